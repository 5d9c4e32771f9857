#pragma once
// The main window's three map windows (the small one over the video, the large one beside the
// window, and the report's map that never shows, made for the first report) with what they
// share: the view texts the pages report, the start-up delay counter and the map page's files in
// the temp folder. It is the map windows' owner; their keys run the main window's player commands.

#include "capture/ccapturemapdlg.h"
#include "map/clargemapdlg.h"
#include "map/csmallmapdlg.h"
#include "map/mapaddress.h"
#include "map/mapowner.h"
#include "map/maptiles.h"

#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>

namespace talvo {

struct AppPaths;
struct GeoPoint;
struct MapTileSettings;

class MapWindows : public IMapOwner
{
public:
    // `window` places and parents the maps and runs their keys; `mapSetting` is the settings
    // value MAP (1 shown, 0 switched off), read whenever a map is to show.
    MapWindows(QWidget* window, IPlayerKeys* keys, const AppPaths& paths, const int* mapSetting);

    // Made once, after the main window's own surface exists.
    void Create(const MapTileSettings& tiles);
    // The windows go with the main window's close.
    void Destroy();

    // The report's map: null until the first print job asks for it.
    CCaptureMapDlg* captureMap() const { return m_captureMap; }
    // Makes the report's map when it is not there yet (its page files put back in the temp
    // folder for it) and starts its page loading. A viewer that never prints never holds it.
    CCaptureMapDlg* EnsureCaptureMap(int languageIndex);
    // The map window in use: the small one, or the large one once the user switched to it.
    QWidget* mapInUse() const;
    // Shows the map in use unless MAP is 0 or it shows already.
    void ShowMapInUse();
    // Both maps' markers to a fix; a zero in either number is no fix, and the maps stay.
    void MoveMarkers(const GeoPoint& point);
    // The large map's route of the open recording's trip (see CLargeMapDlg::ShowTripRoute); an
    // empty list clears it.
    void ShowTripRoute(const QString& points, int openFrom, int openTo);
    // A folder was opened: the marker as the view has it, the pages centred on their default.
    void StartOver();
    void HideAll();
    // Enables the visible map windows (off while a modal dialog of the main window runs).
    void EnableVisible(bool enable);
    // The viewer became or stopped being the application in use.
    void FollowActivation(bool active);
    // Timer 6: the small map over the video area, shown as MAP says.
    void PlaceSmallMap();
    // Timer 5: the start-up delay is over; the large map loads anyway.
    void EndStartupDelay();
    // What the main window does when it moved besides docking the maps.
    void setOwnerMoved(std::function<void()> moved) { m_ownerMoved = std::move(moved); }

    // ---- IMapOwner ----
    MapViewState& mapView() override { return m_view; }
    void AddStartupDelay() override;
    int startupDelay() const override { return m_startupDelay; }
    int mapSetting() const override { return *m_mapSetting; }
    QString mapTempFolder() const override;
    void DeleteMapFiles() override;
    QRect ownerRect() const override { return m_window->frameGeometry(); }
    void OnOwnerMove() override;
    CSmallMapDlg* smallMap() override { return m_small; }
    CLargeMapDlg* largeMap() override { return m_large; }

    // ---- IPlayerKeys: the main window's ----
    bool isRecordingShown() const override { return m_keys->isRecordingShown(); }
    bool isFullScreenShown() const override { return m_keys->isFullScreenShown(); }
    bool fullScreenHasTwoVideos() const override { return m_keys->fullScreenHasTwoVideos(); }
    void OnFullScreen() override { m_keys->OnFullScreen(); }
    void SwitchFullScreenCamera() override { m_keys->SwitchFullScreenCamera(); }
    bool isPauseButtonShown() const override { return m_keys->isPauseButtonShown(); }
    void OnPlay() override { m_keys->OnPlay(); }
    void OnPause() override { m_keys->OnPause(); }
    void ToggleMirror(int camera) override { m_keys->ToggleMirror(camera); }
    void StepFrame(int frames) override { m_keys->StepFrame(frames); }

private:
    void DeleteMapFilesWhenLoaded();

    QWidget* m_window;
    IPlayerKeys* m_keys;
    QString m_driveRoot;
    QString m_tempFolder;
    const int* m_mapSetting;
    std::function<void()> m_ownerMoved;
    QPointer<CSmallMapDlg> m_small;
    QPointer<CLargeMapDlg> m_large;
    QPointer<CCaptureMapDlg> m_captureMap;
    MapTileSettings m_tiles;
    MapViewState m_view;
    int m_startupDelay = 0;
    // The small map asked for the map page's files to go while the large map still loads them.
    bool m_filesPending = false;
};

} // namespace talvo
