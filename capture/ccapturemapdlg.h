#pragma once
// The map the report shows: a browser with the map page, never on screen, that the print job
// moves to the position of the second being printed and then takes a picture of.

#include "core/windowtimers.h"
#include "map/cwebpage.h"
#include "map/mappage.h"

#include <QImage>
#include <QWidget>

#include <memory>

namespace talvo {

class CExplorer1;
struct MapTileSettings;
struct MapViewState;

class CCaptureMapDlg : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kWidth = 300;
    static constexpr int kHeight = 450;
    static constexpr int kBrowserId = 1036;
    // Timer 0, once, 500 ms after the load began: takes the page's document when it is there.
    static constexpr int kTimerReady = 0;
    static constexpr int kReadyDelayMs = 500;

    // The page is "_map.html" in tempFolder; with loadNow false it loads when StartLoading is
    // called (or with the first script call).
    CCaptureMapDlg(const QString& tempFolder, const MapTileSettings& tiles, QWidget* parent = nullptr,
                   bool loadNow = true);
    ~CCaptureMapDlg() override;

    void StartLoading();
    bool isLoadStarted() const { return m_page.isLoadStarted(); }
    // The page has loaded (its files may go from the temp folder).
    bool isPageLoaded() const;

    // Moves the marker to the position, both numbers as "%f"; a 0 in either is no fix, and the
    // page is not told.
    void MoveMarker(double latitude, double longitude);
    // The main window's zoom, style and provider, the marker on, and no buttons on the page.
    // `answered` gets the answer to the last of these calls: the page runs them in order, so by
    // then it has had them all. False when they could not be sent.
    bool ApplyPrintOptions(const MapViewState& view, CWebPage::Answered answered = {});
    // A print job's map: the marker at the position and the print options, sent now when the
    // page is there, else as soon as it has loaded.
    void PrepareForPrint(double latitude, double longitude, const MapViewState& view);
    // The page has run every call of the last PrepareForPrint (true before the first).
    bool isPrepared() const { return m_preparedJob == m_printJob; }

    // Sends a call of a page function, taking the page's document first when it has none: false
    // (nothing sent) when the page is not there. The call does not wait; `answered`, when
    // given, later gets whether the page has the function and what it returned.
    bool CallScript(const QString& name, const QStringList& args = {}, CWebPage::Answered answered = {});

    // The window's picture as it shows now, kWidth x kHeight.
    QImage Picture();

    void OnTimer(int id);
    CExplorer1* browser() const { return m_browser; }

signals:
    void pageLoaded();

private:
    void onBeforeNavigate(const QString& address, bool* cancel);
    bool attachDocument();
    // Sends the marker and the print options of the current print job.
    void sendPrintMap(double latitude, double longitude, const MapViewState& view);

    MapPage m_page;
    CExplorer1* m_browser; // the page's, a child
    // A print job's map waiting for the page.
    bool m_pending = false;
    // Print jobs counted by PrepareForPrint, and the last whose calls the page has all run.
    int m_printJob = 0;
    int m_preparedJob = 0;
    double m_pendingLatitude = 0;
    double m_pendingLongitude = 0;
    std::unique_ptr<MapViewState> m_pendingView;
    WindowTimers m_timers;
};

} // namespace talvo
