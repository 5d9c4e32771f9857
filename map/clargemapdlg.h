#pragma once
// The large map window: 500 x 600, docked against the main window's left edge or, once its lock
// is undone, floating wherever it is dragged by its background. Its keys drive the player.

#include "map/mapwindow.h"

#include <QPoint>

class CxSkinButton;

#include <utility>

namespace talvo {

class CLargeMapDlg : public MapWindow
{
    Q_OBJECT
public:
    enum ControlId
    {
        IDC_EXPLORER = 1004,
        IDC_CLOSE = 1039,
        IDC_MAP_LOCK = 1040,
        IDC_MAP_UNLOCK = 1041
    };
    static constexpr int kBackground = 2007;
    static constexpr int kWidth = 500;
    static constexpr int kHeight = 600;

    // With `loadNow` false the page loads when StartLoading is called or the window first shows.
    CLargeMapDlg(IMapOwner* owner, const MapTileSettings& tiles, QWidget* parent = nullptr,
                 bool loadNow = true);
    ~CLargeMapDlg() override;

    // Docked while the "map lock" button shows; the owner's move handling moves it only then.
    bool isDocked() const;
    // The page's large-map options are still to be applied (they go out once per run).
    bool largeMapOptionsPending() const { return m_largeMapOptionsPending; }

    // The route of the open recording's trip: points as the page takes them ("[[lat, lng, kmh],
    // ...]") and the open recording's part, [openFrom, openTo). Drawn once the page is ready;
    // the latest one given is what the page shows. An empty list clears it.
    void ShowTripRoute(const QString& points, int openFrom, int openTo);
    // The route last given, and whether the page has taken it.
    const QString& tripRoutePoints() const { return m_routePoints; }
    std::pair<int, int> tripRouteOpenPart() const { return {m_routeFrom, m_routeTo}; }
    bool isTripRouteShown() const { return m_routeShown; }

    CxSkinButton* lockButton() const { return m_lock; }
    CxSkinButton* unlockButton() const { return m_unlock; }
    CxSkinButton* closeButton() const { return m_close; }

    // Docked against the owner's left edge: one pixel of gap, same top.
    static QRect Placement(const QRect& ownerRect);

    // Every key press inside the window, the browser included, comes here and goes no further.
    void OnKeyDown(int key, Qt::KeyboardModifiers modifiers);

protected:
    QRect placement(const QRect& ownerRect) const override { return Placement(ownerRect); }
    void beforeShow() override;
    void afterShow() override;
    void pageReady() override;
    void switchSize() override;

    bool eventFilter(QObject* watched, QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void OnMapLock();
    void OnMapUnlock();
    void applyLargeMapOptions();

    CxSkinButton* m_lock = nullptr; // children
    CxSkinButton* m_unlock = nullptr;
    CxSkinButton* m_close = nullptr;
    // One large window lives for the whole run, so its own flag is the run's flag.
    void sendTripRoute();

    bool m_largeMapOptionsPending = true;
    QString m_routePoints = QStringLiteral("[]");
    int m_routeFrom = 0;
    int m_routeTo = 0;
    bool m_routeShown = true; // nothing to show yet
    int m_routeGeneration = 0;
    // A call of them is on its way and its answer has not come: no second one goes out.
    bool m_largeMapOptionsSent = false;
    // Dragging by the background while floating, where the window system does not move it.
    bool m_dragging = false;
    QPoint m_dragOffset;
};

} // namespace talvo
