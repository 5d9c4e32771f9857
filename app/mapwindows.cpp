#include "app/mapwindows.h"

#include "capture/ccapturemapdlg.h"
#include "core/apppaths.h"
#include "core/tempfiles.h"
#include "map/clargemapdlg.h"
#include "map/csmallmapdlg.h"
#include "recordings/telemetry.h"

#include <QApplication>

namespace talvo {

namespace {

// Timer 5 sets the start-up delay counter to this: past 2, the map windows follow the window.
constexpr int kStartupDelayDone = 3;
// Where the map pages centre after a folder was opened, until the first position comes.
const QString kDefaultCentreLatitude = QStringLiteral("37.5016902");
const QString kDefaultCentreLongitude = QStringLiteral("126.789332");

} // namespace

MapWindows::MapWindows(QWidget* window, IPlayerKeys* keys, const AppPaths& paths, const int* mapSetting)
    : m_window(window), m_keys(keys), m_driveRoot(paths.driveRoot), m_tempFolder(paths.tempFolder()),
      m_mapSetting(mapSetting)
{}

void MapWindows::Create(const MapTileSettings& tiles)
{
    m_tiles = tiles;
    m_small = new CSmallMapDlg(this, tiles, m_window);
    m_large = new CLargeMapDlg(this, tiles, m_window, false);
}

CCaptureMapDlg* MapWindows::EnsureCaptureMap(int languageIndex)
{
    if (m_captureMap)
        return m_captureMap;
    // A third browser page costs as much memory as the other two maps together: it is made for
    // the first report, not at start-up. The page's files went once the other maps had loaded.
    ExtractMapFiles(m_driveRoot, languageIndex);
    m_captureMap = new CCaptureMapDlg(m_tempFolder, m_tiles, m_window, false);
    QObject::connect(m_captureMap, &CCaptureMapDlg::pageLoaded, m_window, [this] {
        m_filesPending = true;
        DeleteMapFilesWhenLoaded();
    });
    m_captureMap->StartLoading();
    return m_captureMap;
}

void MapWindows::Destroy()
{
    for (QWidget* map : std::initializer_list<QWidget*>{m_small, m_large, m_captureMap}) {
        if (map) {
            map->hide();
            map->deleteLater();
        }
    }
}

QWidget* MapWindows::mapInUse() const
{
    return m_view.sizeFlag == QLatin1String("0") ? static_cast<QWidget*>(m_small.data())
                                                 : static_cast<QWidget*>(m_large.data());
}

void MapWindows::ShowTripRoute(const QString& points, int openFrom, int openTo)
{
    if (m_large)
        m_large->ShowTripRoute(points, openFrom, openTo);
}

void MapWindows::ShowMapInUse()
{
    QWidget* map = mapInUse();
    if (*m_mapSetting != 0 && map && map->isHidden())
        map->show();
}

void MapWindows::MoveMarkers(const GeoPoint& point)
{
    if (point.latitude == 0 || point.longitude == 0)
        return;
    if (m_small)
        m_small->MoveMarker(point.latitude, point.longitude);
    if (m_large)
        m_large->MoveMarker(point.latitude, point.longitude);
}

void MapWindows::StartOver()
{
    for (MapWindow* map : std::initializer_list<MapWindow*>{m_small, m_large}) {
        if (!map)
            continue;
        map->SetMarker(m_view.marker);
        map->CenterMap(kDefaultCentreLatitude, kDefaultCentreLongitude);
    }
}

void MapWindows::HideAll()
{
    if (m_small)
        m_small->hide();
    if (m_large)
        m_large->hide();
}

void MapWindows::EnableVisible(bool enable)
{
    for (QWidget* map : std::initializer_list<QWidget*>{m_small, m_large}) {
        if (map && map->isVisible())
            map->setEnabled(enable);
    }
}

void MapWindows::FollowActivation(bool active)
{
    // The map windows take clicks while the viewer is the application in use; the viewer's own
    // windows (a map, the full-screen window) taking the activation keep them enabled.
    for (QWidget* map : std::initializer_list<QWidget*>{m_small, m_large}) {
        if (map && !QApplication::activeModalWidget())
            map->setEnabled(active);
    }
}

void MapWindows::PlaceSmallMap()
{
    if (!m_small)
        return;
    m_small->setGeometry(CSmallMapDlg::Placement(ownerRect()));
    m_small->setVisible(*m_mapSetting != 0);
}

void MapWindows::EndStartupDelay()
{
    m_startupDelay = kStartupDelayDone;
    // Without a small map page by now, the large one loads anyway.
    if (m_large)
        m_large->StartLoading();
}

QString MapWindows::mapTempFolder() const
{
    return m_tempFolder;
}

void MapWindows::AddStartupDelay()
{
    ++m_startupDelay;
    // The large map's page loads once the small one is there: loading both at once holds up
    // the first map the user sees.
    if (m_large)
        m_large->StartLoading();
    DeleteMapFilesWhenLoaded();
}

void MapWindows::DeleteMapFiles()
{
    m_filesPending = true;
    DeleteMapFilesWhenLoaded();
}

void MapWindows::DeleteMapFilesWhenLoaded()
{
    // The files stay until every page has them.
    if (!m_filesPending || (m_large && !m_large->isPageReady()) ||
        (m_captureMap && !m_captureMap->isPageLoaded()))
        return;
    m_filesPending = false;
    talvo::DeleteMapFiles(m_driveRoot);
}

void MapWindows::OnOwnerMove()
{
    DockMapWindows(ownerRect(), m_startupDelay, m_small, m_large);
    if (m_ownerMoved)
        m_ownerMoved();
}

} // namespace talvo
