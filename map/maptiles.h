#pragma once
// Where the map page gets its tiles, and the browser profile that fetches them.
//
// Tile sources live in the viewer's settings file, section "MAP", one URL template per provider
// and style ({z}, {x}, {y}, {s} as Leaflet reads them; {key} is replaced by the provider's key):
//
//   TILE_URL_0            first provider, road map  default https://tile.openstreetmap.org/{z}/{x}/{y}.png
//   TILE_ATTRIBUTION_0                              default "© OpenStreetMap contributors"
//   TILE_URL_0_HYBRID     first provider, hybrid    default empty
//   TILE_ATTRIBUTION_0_HYBRID                       default empty
//   TILE_KEY_0            first provider's API key  default empty
//   TILE_URL_1, TILE_ATTRIBUTION_1, TILE_URL_1_HYBRID, TILE_ATTRIBUTION_1_HYBRID, TILE_KEY_1
//                         the second provider (Korean page only)       default empty
//   TILE_MAX_ZOOM         highest web zoom the sources serve           default 19
//
// Only the OpenStreetMap road tiles have a default: their usage policy allows light interactive
// use by an application that names itself in its User-Agent, shows the attribution, caches
// tiles and never prefetches. The other sources need an agreement or a key, so they stay empty
// (the page shows its tiles-unavailable note) until the user sets them. No key is built in.

#include <QString>
#include <QStringView>

class QWebEngineProfile;
class QWebEngineScript;

namespace talvo {

class CIniFile;

inline constexpr char16_t kMapSettingsSection[] = u"MAP";
inline constexpr char16_t kDefaultRoadTiles[] = u"https://tile.openstreetmap.org/{z}/{x}/{y}.png";
inline constexpr char16_t kDefaultRoadAttribution[] = u"© OpenStreetMap contributors";
inline constexpr char16_t kBrowserUserAgent[] = u"Talvo Viewer/1.0";

struct TileSource
{
    QString url;
    QString attribution;
};

struct MapTileSettings
{
    struct Provider
    {
        TileSource road;
        TileSource hybrid;
        QString key;
    };
    Provider providers[2] = {
        {{QString::fromUtf16(kDefaultRoadTiles), QString::fromUtf16(kDefaultRoadAttribution)}, {}, {}},
        {},
    };
    int maxZoom = 19;
};

// Reads section "MAP"; absent or empty values keep the defaults above.
MapTileSettings ReadMapTileSettings(const CIniFile& settingsFile);

// The page's tile configuration as a script setting window.talvo_map_config before the page's
// own scripts run. Every value is JSON-encoded; keys are put into their templates here.
QString MapConfigScriptSource(const MapTileSettings& settings);
QWebEngineScript MapConfigScript(const MapTileSettings& settings);

// Makes a profile fit for fetching tiles: names the viewer in its User-Agent and keeps an HTTP
// cache on disk in cacheFolder (a persistent profile; an off-the-record one keeps it in memory).
void ConfigureBrowserProfile(QWebEngineProfile* profile, const QString& cacheFolder);

// The viewer's own browser profile, created at first use: persistent, its cache under the user's
// cache folder. Lives until the application ends.
QWebEngineProfile* ViewerBrowserProfile();

} // namespace talvo
