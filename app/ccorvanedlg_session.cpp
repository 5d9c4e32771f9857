// The main window as the view of the playback session: opening a recording from the list, what
// the window shows once it is open, the position ticks, the end and a recording that cannot play
// further; and the window's timers.
#include "app/ccorvanedlg.h"

#include "app/mainlayout.h"
#include "app/printjob.h"
#include "playback/cgraphdlg.h"
#include "recordings/creclistdlg.h"
#include "recordings/readout.h"
#include "skin/cskinedit.h"
#include "skin/cskinstatic.h"
#include "skin/cxskinbutton.h"

#include <QApplication>
#include <QTimer>

using namespace talvo;
using namespace talvo::layout;

namespace {

constexpr int kSecondVideoDelayMs = 200;

} // namespace

// ---- opening a recording ----

void CCorvaneDlg::OpenRecordingAt(int index)
{
    if (index == m_session.currentLine())
        return;
    SetUiState(FolderOpen);
    m_recList->setEnabled(false);
    if (m_session.currentLine() >= 0)
        m_recList->setItemData(m_session.currentLine(), kLineOrdinary);
    m_session.setCurrentLine(index);
    m_recList->setItemData(index, kLineOpen);
    // The wait cursor and the list at rest until the first frames are there (or the file is
    // refused): the session reads the recording's data now and hears of its frames later.
    m_waitCursor.Set(true);
    if (!m_session.open(index))
        OnRecordingOpenFailed();
}

void CCorvaneDlg::OnRecordingOpened()
{
    m_waitCursor.Set(false);
    const int number = m_session.recordingNumber();
    if (number < 0 || number >= static_cast<int>(m_session.catalogue().size()))
        return;
    const RecordingEntry& entry = m_session.catalogue()[static_cast<std::size_t>(number)];
    SetTimeLabel(0);
    m_ui.fileLabel->setText(entry.stem + QLatin1Char('.') + entry.extension);
    m_ui.buttons[IDC_MEMO]->setEnabled(true);
    m_ui.memoDisplay->SetEditText(m_session.memo());
    ShowDriveSummary();
    ShowRangeMarks();

    if (m_speedStep == kNormalSpeedStep && m_ui.buttons[IDC_NORMAL_SPEED]->isVisible())
        OnNormalSpeed();
    if (hasTwoVideoStreams())
        m_timers.SetTimer(kTimerSecondVideo, kSecondVideoDelayMs);

    m_videos.ShowFirstPicture();
    RequestTripRoute();
    OnPlay();
    m_recList->setEnabled(true);
    // The graph's markers are a few dozen small windows: they are made once the first picture
    // is on the screen, not before it.
    QTimer::singleShot(0, this, [this] {
        if (m_uiState == Playing || m_uiState == Paused)
            RefreshGraph();
    });
}

void CCorvaneDlg::OnRecordingTakenOver(int fromLine, int line)
{
    // Playing went on into the next recording of the trip: the window shows it as if it had been
    // opened, without stopping, hiding the pictures or waiting for a first frame.
    const int number = m_session.recordingNumber();
    if (number < 0 || number >= static_cast<int>(m_session.catalogue().size()))
        return;
    if (fromLine >= 0 && fromLine != line)
        m_recList->setItemData(fromLine, kLineOrdinary);
    m_recList->setItemData(line, kLineOpen);
    SelectListEntry(line);

    const RecordingEntry& entry = m_session.catalogue()[static_cast<std::size_t>(number)];
    m_ui.ClearReadout();
    m_ui.ShowPlaying(m_uiState == Playing);
    m_currentSecond = 0;
    SetTimeLabel(0);
    MainControls::SetSliderValue(m_ui.seekSlider, 0);
    m_ui.fileLabel->setText(entry.stem + QLatin1Char('.') + entry.extension);
    m_ui.buttons[IDC_MEMO]->setEnabled(true);
    m_ui.memoDisplay->SetEditText(m_session.memo());
    ShowDriveSummary();
    ShowRangeMarks();
    UpdateBookmarkButtons();
    RefreshGraph();
    ShowPositionAt(0);
    RequestTripRoute();
}

void CCorvaneDlg::RequestTripRoute()
{
    m_tripRoute.request(m_session.folder(), m_session.catalogue(), m_session.playOrder(), m_session.currentLine());
}

void CCorvaneDlg::ShowTripRoute()
{
    const TripRoute& route = m_tripRoute.route();
    if (!route.holds(m_session.currentLine()) || m_session.phase() == PlaybackSession::Phase::Closed)
        return;
    const auto [from, to] = route.openPiece();
    m_maps.ShowTripRoute(route.json, from, to);
}

void CCorvaneDlg::OnRecordingOpenFailed()
{
    m_waitCursor.Set(false);
    // The line is not left marked as playing: the user may try it again once the file is back
    // (a card put in again).
    const bool gone = m_folder.IsGone();
    ReturnAfterFailure();
    ShowMessage(kMessageWarning, LabelText(gone ? Label::RemovableDiskRemoved : Label::RecordingNotAvailable,
                                           languageIndex()));
}

void CCorvaneDlg::OnPlaybackError()
{
    // Playing has stopped with the picture still up: the user reads why over it, then the window
    // goes back to the list as after a file that could not be opened.
    if (isFullScreenShown())
        m_videos.ShowInWindow(hasTwoVideoStreams());
    OnPause();
    const bool gone = m_folder.IsGone();
    ShowMessage(kMessageWarning,
                LabelText(gone ? Label::RemovableDiskRemoved : Label::CannotPlayFurther, languageIndex()));
    ReturnAfterFailure();
}

void CCorvaneDlg::ReturnAfterFailure()
{
    const int line = m_session.currentLine();
    m_session.close();
    SetUiState(FolderOpen);
    if (line >= 0)
        m_recList->setItemData(line, kLineOrdinary);
    m_session.setCurrentLine(-1);
    if (m_folder.IsGone()) {
        m_session.forgetCatalogue();
        m_recList->showPlaceholderOnly();
    }
    m_recList->setEnabled(true);
}

void CCorvaneDlg::ShowDriveSummary()
{
    const TelemetryTables& tables = m_session.tables();
    if (tables.totals.distance > 0)
        m_ui.distanceLabel->setText(DistanceSummaryText(tables.totals.distance));
    m_ui.averageLabel->setText(SpeedSummaryText(tables.totals.averageSpeed, tables.totals.maximumSpeed));
    m_maps.ShowMapInUse();
}

void CCorvaneDlg::RefreshGraph()
{
    const TelemetryTables& tables = m_session.tables();
    if (!m_graph || (tables.gsensor.empty() && tables.gps.empty() && m_session.bookmarkMarks().empty()))
        return;
    // The panel keeps pointers into the session's tables, which stay until the next recording
    // opens; it is set up again for that one.
    m_graph->Setup(duration(), &tables.seekBar, &tables.impact, &tables.speed, &m_session.bookmarkMarks());
    m_graph->show();
}

void CCorvaneDlg::ShowPositionAt(int second)
{
    const std::vector<GeoPoint>& gps = m_session.tables().gps;
    if (second >= 0 && second < static_cast<int>(gps.size()))
        m_maps.MoveMarkers(gps[static_cast<std::size_t>(second)]);
}

// ---- while it plays ----

void CCorvaneDlg::OnPosition(MediaTime position)
{
    // The session reports no position at or past the duration: that is the end, below.
    const PlaybackReadout readout = ComputePlaybackReadout(position, m_session.tables());
    m_currentSecond = readout.currentSecond;
    m_ui.ShowReadout(readout, !m_sliders.isDragging());
    // The map tick: a zero in either number is no fix for that second, and the maps stay.
    if (m_currentSecond <= duration())
        ShowPositionAt(m_currentSecond);
}

void CCorvaneDlg::OnRecordingEnded()
{
    // The displays never show a second at or past the duration: the next line plays, or the
    // window goes back to the list after the last one.
    m_currentSecond = std::max(duration(), 0);
    OnNextFile();
}

// ---- timers ----

void CCorvaneDlg::OnTimer(int id)
{
    m_timers.KillTimer(id);
    switch (id) {
    case kTimerSliders:
        RedrawSliders();
        break;
    case kTimerSecondVideo:
        m_videos.ShowSecond(hasTwoVideoStreams());
        break;
    case kTimerStartupDelay:
        m_maps.EndStartupDelay();
        break;
    case kTimerPrintStep2:
        m_print->Step2();
        break;
    case kTimerPrintStep3:
        m_print->Step3();
        break;
    case kTimerSmallMap:
        m_maps.PlaceSmallMap();
        break;
    case kTimerBusy:
        m_busy = false;
        break;
    default:
        break;
    }
}
