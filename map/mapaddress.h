#pragma once
// The map view both map windows share, and the page's pseudo-address callbacks that change it.
// The page reports a user's action by navigating to an address such as "changeZoom:14&4"; the
// window cancels that navigation and keeps the values as texts.

#include <QString>
#include <QStringList>
#include <QStringView>

#include <optional>

namespace talvo {

// Seven texts held by the main window; every showing of a map window re-applies them.
struct MapViewState
{
    QString sizeFlag = QStringLiteral("0");    // "0" small window, "1" large window
    QString googleZoom = QStringLiteral("15"); // web zoom of the first provider's map
    QString daumLevel = QStringLiteral("3");   // level of the second provider's map
    QString style = QStringLiteral("0");       // map_style: 0 road, 1 hybrid
    QString scroll = QStringLiteral("1");      // map_scroll: 1 follows the marker
    QString provider = QStringLiteral("0");    // map_mode
    QString marker = QStringLiteral("1");      // map_marker
};

inline constexpr char16_t kMapPageName[] = u"_map.html";
// The size callback each window acts on: the small window grows, the large one shrinks.
inline constexpr char16_t kSmallWindowSizeCallback[] = u"changelargemap";
inline constexpr char16_t kLargeWindowSizeCallback[] = u"changesmallmap";

struct MapAddress
{
    enum Kind
    {
        Page,         // the page file itself: the navigation proceeds
        SizeCallback, // the window's own size callback
        Zoom,         // first = web zoom, second = level
        Scroll,
        Style,
        Mode,
        Other, // cancelled and ignored
    };
    Kind kind = Other;
    QString first;
    QString second;

    bool proceeds() const { return kind == Page; }
};

// Reads a requested address: the text after its last "/" (or "\"), or the whole text when it has
// none, compared without regard to case; the first rule that matches wins.
MapAddress ParseMapAddress(QStringView address, QStringView sizeCallback);

// Stores a callback's values into the view state (zoom, scroll, style, mode); the page and the
// size callback change nothing here.
void StoreMapAddress(const MapAddress& address, MapViewState& state);

// The page's "moveMap" arguments for a position, both numbers as "%f"; none when either is 0,
// which means no fix (the page is then not told).
std::optional<QStringList> MoveMapArguments(double latitude, double longitude);

} // namespace talvo
