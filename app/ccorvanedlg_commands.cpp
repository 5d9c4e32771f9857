// The main window's commands besides transport, list and close: minimise, map on/off, settings,
// the category filters and date order, About, full screen with its own player, and the graph
// panel's bookmarks.
#include "app/ccorvanedlg.h"

#include "app/capturecommand.h"
#include "app/mainlayout.h"
#include "app/printjob.h"
#include "app/trackexportcommand.h"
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
    if (QWidget* map = m_maps.mapInUse())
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
        about.setFirstLine(QString::fromUtf16(kProductTitle));
        about.setSecondLine(QString::fromUtf16(kVersionText));
        about.setWebAddress(m_settings.makerUrl);
        about.exec();
    }
    ResumeIfWasRunning();
}

// ---- the list's categories and order ----

void CCorvaneDlg::OnCategory(int id)
{
    m_session.setCurrentLine(-1);
    for (const CategoryPair& pair : kCategories) {
        if (id == pair.check) {
            // The last category shown stays: a list of nothing would only puzzle.
            int othersShown = 0;
            for (const CategoryPair& other : kCategories)
                othersShown += other.check != id && IsCategoryShown(other.check) ? 1 : 0;
            if (othersShown == 0)
                return;
            m_ui.buttons[pair.uncheck]->show();
            m_ui.buttons[pair.check]->hide();
        } else if (id == pair.uncheck) {
            m_ui.buttons[pair.check]->show();
            m_ui.buttons[pair.uncheck]->hide();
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
    m_ui.buttons[IDC_SORT_ASCENDING]->setVisible(ascendingNow);
    m_ui.buttons[IDC_SORT_DESCENDING]->setVisible(!ascendingNow);
    if (m_session.playOrder().size() >= 2)
        m_recList->FillRecordingList(isAscendingShown());
}

// ---- full screen ----

bool CCorvaneDlg::fullScreenHasTwoVideos() const
{
    return m_videos.fullScreen() && m_videos.fullScreen()->hasTwoVideos();
}

void CCorvaneDlg::SwitchFullScreenCamera()
{
    if (m_videos.fullScreen())
        m_videos.fullScreen()->SwapCamera();
}

void CCorvaneDlg::LeaveFullScreen()
{
    if (isFullScreenShown())
        OnFullScreen();
}

void CCorvaneDlg::OnFullScreen()
{
    if (isFullScreenShown()) {
        // The main window's player goes on from where the full-screen one was.
        m_session.leaveFullScreen();
        m_videos.ShowInWindow(hasTwoVideoStreams());
    } else {
        // The full-screen player takes over where the main one is; opened on first use, it shows
        // its first picture once that is decoded.
        if (!m_session.enterFullScreen())
            return;
        m_videos.ShowFullScreen();
    }
    // Play also offers capture and print again only with the main window's pictures.
    OnPlay();
}

// ---- the graph panel's questions ----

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

// ---- capture, print and the track export ----

namespace {

// The busy times: the guarded commands stay inactive this long after a capture or print began.
constexpr int kCaptureBusyMs = 3000;
constexpr int kPrintBusyMs = 6000;

} // namespace

void CCorvaneDlg::OnCapture()
{
    if (!BeginBusyJob(kCaptureBusyMs))
        return;
    SaveShownFrames(*this);
    setEnabled(true);
    ResumeIfWasRunning();
}

void CCorvaneDlg::OnPrint()
{
    if (!BeginBusyJob(kPrintBusyMs))
        return;
    m_print->Start();
}

ReportValues CCorvaneDlg::ReportValuesNow() const
{
    return m_print->Values();
}

void CCorvaneDlg::setPrintDialogFunction(CPrintDlg::PrintDialogFunction function)
{
    m_print->setPrintDialogFunction(std::move(function));
}

CPrintDlg* CCorvaneDlg::printWindow() const
{
    return m_print ? m_print->printWindow() : nullptr;
}

void CCorvaneDlg::OnExportTrack(int line)
{
    if (m_busy || loadDialog())
        return;
    const int index = m_session.playOrder().value(line, -1);
    if (index < 0 || index >= static_cast<int>(m_session.catalogue().size()))
        return;
    // A copy: the catalogue is the session's, and the dialogs below run the event loop.
    const RecordingEntry entry = m_session.catalogue()[static_cast<std::size_t>(index)];
    // The save dialog is modal: playing pauses under it, as under the memo dialog.
    StoreEngineState();
    ExportTrackOf(*this, entry);
    ResumeIfWasRunning();
}
