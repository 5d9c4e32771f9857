// The main window's commands besides transport, list and close: minimise, map on/off, settings,
// the category filters and date order, About, full screen, the graph panel's questions, capture,
// print and the track export.
#include "app/ccorvanedlg.h"

#include "app/capturecommand.h"
#include "app/dialogcommands.h"
#include "app/mainlayout.h"
#include "app/printjob.h"
#include "app/trackexportcommand.h"
#include "app/videoexportcommand.h"
#include "recordings/creclistdlg.h"
#include "skin/cmsgboxdlg.h"
#include "skin/cmysliderctrl.h"

using namespace talvo;
using namespace talvo::layout;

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

void CCorvaneDlg::RunModal(const std::function<void()>& action)
{
    if (m_busy)
        return;
    LeaveFullScreen();
    StoreEngineState();
    action();
    ResumeIfWasRunning();
}

void CCorvaneDlg::OnSettingsCommand()
{
    RunModal([this] { RunSettingsDialog(*this, m_settingsFolder); });
}

void CCorvaneDlg::OnAbout()
{
    RunModal([this] { RunAboutBox(*this); });
}

// ---- the list's categories and order ----

void CCorvaneDlg::OnCategory(int id)
{
    // The list refilled says where the open recording's line is now (-1 when filtered out); the
    // last category shown stays, and so does the line of the recording playing.
    if (m_ui.ToggleCategory(id))
        m_recList->FillRecordingList(isAscendingShown());
}

void CCorvaneDlg::OnDateOrder(int id)
{
    m_ui.ToggleDateOrder(id);
    if (m_session.playOrder().size() >= 2)
        m_recList->FillRecordingList(isAscendingShown());
}

// ---- full screen ----

void CCorvaneDlg::LeaveFullScreen()
{
    // Left for a command of the window (close, minimise, a dialog): a paused recording stays
    // paused under it.
    if (isFullScreenShown())
        SwitchFullScreen(m_uiState != Paused);
}

void CCorvaneDlg::OnFullScreen()
{
    SwitchFullScreen(true);
}

void CCorvaneDlg::SwitchFullScreen(bool play)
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
    if (play)
        OnPlay();
    else
        OnPause();
}

// ---- the graph panel's questions ----

bool CCorvaneDlg::AskYesNoAt(const QString& text, const QPoint& topLeft)
{
    const int answer = m_hooks.askAt ? m_hooks.askAt(this, text, topLeft)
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

void CCorvaneDlg::MarkRange(bool end)
{
    // Where the player is (or is going, while a seek settles): the second the readout shows.
    const int second = PositionSeconds();
    if (end)
        m_session.markRangeEnd(second);
    else
        m_session.markRangeStart(second);
}

void CCorvaneDlg::ShowRangeMarks()
{
    const std::vector<int>& positions = m_session.tables().seekBar;
    const auto positionOf = [&positions](int second) {
        return second >= 0 && static_cast<std::size_t>(second) < positions.size()
                   ? positions[static_cast<std::size_t>(second)]
                   : -1;
    };
    m_ui.seekSlider->SetRangeMarks(positionOf(m_session.rangeStart()), positionOf(m_session.rangeEnd()));
}

void CCorvaneDlg::ExportVideo()
{
    if (m_busy || loadDialog() || !isRecordingShown() || isFullScreenShown())
        return;
    // The dialog is modal: playing pauses under it, as under the track export's.
    StoreEngineState();
    ExportVideoOf(*this);
    ResumeIfWasRunning();
}

void CCorvaneDlg::OnExportVideo(int line)
{
    if (line == m_session.currentLine())
        ExportVideo();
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
