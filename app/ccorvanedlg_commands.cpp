// The main window's commands besides transport, list and close: minimise, map on/off, settings,
// the category filters and date order, About, full screen with its own player, and the graph
// panel's bookmarks.
#include "app/ccorvanedlg.h"

#include "app/mainlayout.h"
#include "i18n/labels.h"
#include "map/clargemapdlg.h"
#include "map/csmallmapdlg.h"
#include "playback/cfullscreendlg.h"
#include "playback/cgraphdlg.h"
#include "playback/cqrxvideoview.h"
#include "playback/cvideo2dlg.h"
#include "recordings/creclistdlg.h"
#include "settings/cconfigexdlg.h"
#include "skin/caboutdlg.h"
#include "skin/cmsgboxdlg.h"
#include "skin/cxskinbutton.h"

#include <QScreen>

using namespace talvo;
using namespace talvo::layout;

namespace {

// The category pairs: each "check" button (shown while its category is listed) with its
// "uncheck" button.
struct CategoryPair
{
    int check;
    int uncheck;
};
constexpr CategoryPair kCategories[] = {
    {IDC_NORMAL_CHECK, IDC_NORMAL_UNCHECK},
    {IDC_EVENT_CHECK, IDC_EVENT_UNCHECK},
    {IDC_USER_CHECK, IDC_USER_UNCHECK},
};

} // namespace

// ---- players ----

void CCorvaneDlg::ForEachPlayer(const std::function<void(CDShowPlayer& player, CDShowGraph& graph)>& action)
{
    for (CDShowPlayer* player : {&m_player, m_fullScreen ? &m_fullScreen->player() : nullptr}) {
        if (!player)
            continue;
        if (CDShowGraph* graph = player->graph(); graph && graph->HasFilterGraph())
            action(*player, *graph);
    }
}

CDShowGraph* CCorvaneDlg::ActiveGraph() const
{
    return isFullScreenShown() ? m_fullScreen->player().graph() : m_player.graph();
}

// ---- minimise, map, settings, About ----

void CCorvaneDlg::OnMinimize()
{
    if (m_busy)
        return;
    LeaveFullScreen();
    showMinimized();
}

void CCorvaneDlg::OnMapCommand()
{
    setFocus();
    m_settings.map = m_settings.map ? 0 : 1;
    QWidget* map = m_mapView.sizeFlag == QLatin1String("0") ? static_cast<QWidget*>(m_smallMap.data())
                                                            : static_cast<QWidget*>(m_largeMap.data());
    if (!map)
        return;
    map->setVisible(m_settings.map != 0);
}

void CCorvaneDlg::OnSettingsCommand()
{
    if (m_busy)
        return;
    LeaveFullScreen();
    StoreEngineState();
    ConfigDialogSetup setup;
    setup.look = ownerLook();
    setup.settingsFolder = m_settingsFolder;
    setup.viewerSettingsFile = m_paths.settingsFile();
    setup.folderChosen = [this](const QString& folder) {
        m_settingsFolder = folder;
    };
    setup.showMessage = m_showMessage;
    setup.chooseFolder = [this](QWidget* owner, const QString& start) {
        return m_chooseFolder(owner, LabelText(Label::SelectDrive, m_languageIndex), start);
    };
    {
        CConfigExDlg dialog(this, setup);
        // A dialog whose folder question was cancelled never shows.
        if (dialog.OnInitDialog())
            dialog.exec();
    }
    ResumeIfWasRunning();
}

void CCorvaneDlg::OnAbout()
{
    if (m_busy)
        return;
    LeaveFullScreen();
    StoreEngineState();
    {
        CAboutDlg about(this, ownerLook());
        about.setFirstLine(m_productTitle);
        about.setSecondLine(m_versionText);
        about.setWebAddress(m_settings.makerUrl);
        about.exec();
    }
    ResumeIfWasRunning();
}

// ---- the list's categories and order ----

void CCorvaneDlg::OnCategory(int id)
{
    m_currentListIndex = -1;
    for (const CategoryPair& pair : kCategories) {
        if (id == pair.check) {
            // The last category shown stays: a list of nothing would only puzzle.
            int othersShown = 0;
            for (const CategoryPair& other : kCategories)
                othersShown += other.check != id && IsCategoryShown(other.check) ? 1 : 0;
            if (othersShown == 0)
                return;
            m_buttons[pair.uncheck]->show();
            m_buttons[pair.check]->hide();
        } else if (id == pair.uncheck) {
            m_buttons[pair.check]->show();
            m_buttons[pair.uncheck]->hide();
        } else {
            continue;
        }
        m_recList->FillRecordingList(isAscendingShown());
        return;
    }
}

void CCorvaneDlg::OnDateOrder(int id)
{
    const bool ascendingNow = id == IDC_SORT_DESCENDING;
    m_buttons[IDC_SORT_ASCENDING]->setVisible(ascendingNow);
    m_buttons[IDC_SORT_DESCENDING]->setVisible(!ascendingNow);
    if (m_playOrder.size() >= 2)
        m_recList->FillRecordingList(isAscendingShown());
}

// ---- full screen ----

bool CCorvaneDlg::isFullScreenShown() const
{
    return m_fullScreen && m_fullScreen->isVisible();
}

bool CCorvaneDlg::fullScreenHasTwoVideos() const
{
    return m_fullScreen && m_fullScreen->hasTwoVideos();
}

void CCorvaneDlg::SwitchFullScreenCamera()
{
    if (m_fullScreen)
        m_fullScreen->SwapCamera();
}

bool CCorvaneDlg::OpenFullScreenRecording()
{
    CDShowPlayer& full = m_fullScreen->player();
    const CDShowGraph* graph = m_player.graph();
    if (!graph)
        return false;
    if (full.graph() && m_fullScreenPath == graph->path())
        return true;
    // Opened on first use rather than with every recording: most recordings are never watched
    // in full screen, and a second pipeline would double the time and memory of every open.
    full.setParserOption(1);
    full.SetVolume(m_player.volume());
    if (full.Open(graph->path()) != 1) {
        m_fullScreenPath.clear();
        return false;
    }
    m_fullScreenPath = graph->path();
    full.SetRate(kSpeedLadder[m_speedStep].rate);
    ApplyPictureSettings(full, 1);
    if (full.GetVideoStreamCount() > 1)
        ApplyPictureSettings(full, 2);
    return true;
}

void CCorvaneDlg::CloseFullScreenRecording()
{
    if (!m_fullScreen)
        return;
    m_fullScreen->hide();
    if (CDShowGraph* graph = m_fullScreen->player().graph())
        graph->Stop();
    m_fullScreen->player().Close();
    m_fullScreenPath.clear();
}

void CCorvaneDlg::LeaveFullScreen()
{
    if (isFullScreenShown())
        OnFullScreen();
}

void CCorvaneDlg::OnFullScreen()
{
    if (!m_fullScreen)
        return;
    CDShowPlayer* from = &m_player;
    CDShowPlayer* to = &m_fullScreen->player();
    if (m_fullScreen->isVisible()) {
        std::swap(from, to);
        m_videoView->show();
        if (hasTwoVideoStreams())
            m_video2->show();
        m_fullScreen->hide();
        activateWindow();
    } else {
        if (!OpenFullScreenRecording())
            return;
        m_videoView->hide();
        m_video2->hide();
        const QScreen* here = screen();
        m_fullScreen->CoverScreen(here ? here->geometry() : QRect(0, 0, 1024, 600));
        m_fullScreen->show();
        m_fullScreen->raise();
        m_fullScreen->activateWindow();
        m_fullScreen->repaint();
    }
    // The recording goes on where it was, in whole milliseconds.
    if (CDShowGraph* source = from->graph(); source && source->HasFilterGraph()) {
        qint64 position = 0;
        source->GetCurrentPosition(&position);
        if (CDShowGraph* target = to->graph(); target && target->HasFilterGraph())
            to->SeekMs(static_cast<int>(position / 10000));
    }
    // Play also offers capture and print again only with the main window's pictures.
    OnPlay();
}

// ---- the graph panel's bookmarks ----

bool CCorvaneDlg::InsertBookmark(int second)
{
    if (m_info.InsertBookmark(second) != 1)
        return false;
    m_marks = m_info.bookmarkMarks();
    UpdateBookmarkButtons();
    return true;
}

bool CCorvaneDlg::DeleteBookmark(int second)
{
    if (m_info.DeleteBookmark(second) != 1)
        return false;
    m_marks = m_info.bookmarkMarks();
    UpdateBookmarkButtons();
    return true;
}

bool CCorvaneDlg::AskYesNoAt(const QString& text, const QPoint& topLeft)
{
    const int answer = m_askAt ? m_askAt(this, text, topLeft)
                               : CMsgBoxDlg::AskAt(this, ownerLook(), text, topLeft.y(), topLeft.x());
    return answer == kIdOk;
}

void CCorvaneDlg::ShowWarning(const QString& text)
{
    ShowMessage(kMessageWarning, text);
}
