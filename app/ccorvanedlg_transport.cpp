// Transport: play, pause, stop, files, bookmarks, steps, speed, sound, mirror and the UI states.
// The session carries each command out on its players; the window shows what follows.
#include "app/ccorvanedlg.h"

#include "app/mainlayout.h"
#include "i18n/cameratitle.h"
#include "map/clargemapdlg.h"
#include "map/csmallmapdlg.h"
#include "playback/cfullscreendlg.h"
#include "playback/cgraphdlg.h"
#include "playback/cqrxvideoview.h"
#include "playback/cvideo2dlg.h"
#include "recordings/creclistdlg.h"
#include "recordings/listlines.h"
#include "recordings/readout.h"
#include "recordings/seekbar.h"
#include "skin/cmysliderctrl.h"
#include "skin/cskinedit.h"
#include "skin/cskinstatic.h"
#include "skin/cxskinbutton.h"

#include <algorithm>

using namespace talvo;
using namespace talvo::layout;

// ---- moving the position ----

void CCorvaneDlg::SetTimeLabel(int second)
{
    m_ui.timeLabel->setText(TimeReadoutText(second, duration()));
}

void CCorvaneDlg::ShowSeekSecond(int second)
{
    m_ui.seekBarPosition = SeekBarPositionAt(m_session.tables(), second);
    m_timers.SetTimer(kTimerSliders, kSliderRedrawMs);
    SetTimeLabel(second);
}

void CCorvaneDlg::RedrawSliders()
{
    MainControls::SetSliderValue(m_ui.seekSlider, m_ui.seekBarPosition);
    MainControls::SetSliderValue(m_ui.volumeSlider, m_settings.volume);
    MainControls::SetSliderValue(m_ui.brightnessSlider, m_settings.bright);
}

void CCorvaneDlg::SeekTo(int second)
{
    m_session.seekToSecond(second);
    m_currentSecond = second;
    ShowSeekSecond(second);
}

void CCorvaneDlg::SeekToSecond(int second)
{
    m_session.seekToSecond(second);
    ShowPositionAt(second);
    ShowSeekSecond(second);
    OnPause();
}

void CCorvaneDlg::OnSeekBarReleased(int second)
{
    const int state = EngineState();
    if (state == kStateRunning || state == kStatePaused)
        m_session.seekToSecond(second);
    ShowPositionAt(second);
    m_currentSecond = second;
    SetTimeLabel(second);
}

void CCorvaneDlg::StepFrame(int frames)
{
    if (m_uiState != Paused || !m_session.stepFrames(frames))
        return;
    const int second = PositionSeconds();
    m_currentSecond = second;
    ShowPositionAt(second);
    ShowSeekSecond(second);
}

// ---- play, pause, stop ----

void CCorvaneDlg::OnPlay()
{
    // The window shown plays; the other one's player stands still.
    m_session.play();
    SetUiState(Playing);
    m_ui.buttons[IDC_PAUSE]->show();
    m_ui.buttons[IDC_PLAY]->hide();
}

void CCorvaneDlg::OnPause()
{
    m_session.pause();
    SetUiState(Paused);
    m_ui.buttons[IDC_PLAY]->show();
    m_ui.buttons[IDC_PAUSE]->hide();
}

void CCorvaneDlg::OnStop()
{
    OnPause();
    if (!m_session.tables().gps.empty())
        ShowPositionAt(0);
    CloseRecording();
    SetTimeLabel(0);
    m_ui.speedLabel->setText(SpeedReadoutText(0));
    m_ui.ShowNeedle(0);
    MainControls::SetSliderValue(m_ui.seekSlider, 0);
    m_currentSecond = 0;
    m_ui.seekBarPosition = 0;
}

// ---- files ----

void CCorvaneDlg::OnPrevFile()
{
    CloseRecording();
    const int index = m_session.currentLine() - 1;
    if (!m_session.playOrder().isEmpty() && index >= 0) {
        SelectListEntry(index);
        OpenRecordingAt(index);
        return;
    }
    ReturnToList();
}

void CCorvaneDlg::OnNextFile()
{
    CloseRecording();
    const int index = m_session.currentLine() + 1;
    if (m_session.currentLine() >= 0 && index < m_session.playOrder().size()) {
        SelectListEntry(index);
        OpenRecordingAt(index);
        return;
    }
    ReturnToList();
}

void CCorvaneDlg::CloseRecording()
{
    SetWaitCursor(false);
    m_session.close();
    m_videos.fullScreen()->hide();
}

// No further recording: back to the list, with no line marked as playing.
void CCorvaneDlg::ReturnToList()
{
    SetUiState(FolderOpen);
    m_recList->clearSelection();
    if (!m_session.playOrder().isEmpty() && m_session.currentLine() >= 0)
        m_recList->setItemData(m_session.currentLine(), kLineOrdinary);
    m_session.setCurrentLine(-1);
}

// ---- bookmarks and steps ----

void CCorvaneDlg::OnPrevMarker()
{
    const std::vector<std::uint8_t>& marks = m_session.bookmarkMarks();
    const int s = PositionSeconds();
    for (int t = std::min(s - 2, static_cast<int>(marks.size()) - 1); t >= 1; --t) {
        if (marks[static_cast<std::size_t>(t)] == 1) {
            SeekTo(t);
            return;
        }
    }
}

void CCorvaneDlg::OnNextMarker()
{
    const std::vector<std::uint8_t>& marks = m_session.bookmarkMarks();
    const int s = PositionSeconds();
    const int last = std::min(duration() - 1, static_cast<int>(marks.size()) - 1);
    for (int t = std::max(s + 2, 0); t <= last; ++t) {
        if (marks[static_cast<std::size_t>(t)] == 1) {
            SeekTo(t);
            return;
        }
    }
}

void CCorvaneDlg::OnPrevStep()
{
    SeekTo(std::max(PositionSeconds() - 5, 0));
}

void CCorvaneDlg::OnNextStep()
{
    SeekTo(std::min(PositionSeconds() + 5, std::max(duration(), 0)));
}

// ---- speed ----

void CCorvaneDlg::OnSlower()
{
    if (m_speedStep > 1) {
        --m_speedStep;
        SetWaveVolume(m_speedStep == kNormalSpeedStep ? m_settings.volume : 0);
    }
    ApplySpeedStep(true);
}

void CCorvaneDlg::OnFaster()
{
    if (m_speedStep < 5) {
        ++m_speedStep;
        SetWaveVolume(m_speedStep == kNormalSpeedStep ? m_settings.volume : 0);
    }
    ApplySpeedStep(false);
}

void CCorvaneDlg::OnNormalSpeed()
{
    m_speedStep = kNormalSpeedStep;
    OnSoundOn();
    ApplySpeedStep(false);
    m_ui.buttons[IDC_NORMAL_SPEED]->setEnabled(false);
    m_ui.buttons[IDC_SLOWER]->setEnabled(true);
    m_ui.buttons[IDC_FASTER]->setEnabled(true);
}

void CCorvaneDlg::ApplySpeedStep(bool afterSlower)
{
    const SpeedStep& step = kSpeedLadder[m_speedStep];
    m_session.setRate(step.rate);
    m_ui.buttons[IDC_NORMAL_SPEED]->setText(QString::fromLatin1(step.caption));
    m_ui.buttons[IDC_NORMAL_SPEED]->setEnabled(m_speedStep != kNormalSpeedStep);
    m_ui.buttons[IDC_SLOWER]->setEnabled(m_speedStep > 0);
    m_ui.buttons[IDC_FASTER]->setEnabled(m_speedStep < (afterSlower ? 6 : 5));
}

// ---- sound and mirror ----

void CCorvaneDlg::SetWaveVolume(int percent)
{
    m_session.setSoundLevel(percent);
}

void CCorvaneDlg::OnMute()
{
    SetWaveVolume(0);
    m_ui.buttons[IDC_NO_SOUND]->show();
    m_ui.buttons[IDC_SOUND]->hide();
}

void CCorvaneDlg::OnSoundOn()
{
    m_ui.buttons[IDC_SOUND]->show();
    m_ui.buttons[IDC_NO_SOUND]->hide();
    SetWaveVolume(m_settings.volume);
}

void CCorvaneDlg::ToggleMirror(int camera)
{
    if (isFullScreenShown())
        return;
    if (camera == 1) {
        m_session.setMirror(1, !m_session.mirrored(1));
        m_ui.buttons[IDC_TITLE]->setText(CameraTitle(1, m_session.mirrored(1), m_languageIndex));
    } else if (camera == 2 && hasTwoVideoStreams()) {
        m_session.setMirror(2, !m_session.mirrored(2));
        m_videos.second()->SetMirrored(m_session.mirrored(2));
    }
}

// ---- keys ----

bool CCorvaneDlg::HandleKey(int key)
{
    const int state = EngineState();
    const bool open = state == kStateRunning || state == kStatePaused;
    switch (key) {
    case Qt::Key_Space:
        if (open)
            PauseOrPlay();
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (open) {
            if (isFullScreenShown()) {
                if (fullScreenHasTwoVideos())
                    SwitchFullScreenCamera();
            } else {
                OnFullScreen();
            }
        }
        return true;
    case Qt::Key_Escape:
        if (open && isFullScreenShown())
            OnFullScreen();
        return true;
    case Qt::Key_1:
        ToggleMirror(1);
        // Taken here: passed on, the key would reach this window again through its parents.
        return true;
    case Qt::Key_2:
        ToggleMirror(2);
        return true;
    default:
        return StepFrameKey(key);
    }
}

bool CCorvaneDlg::isPauseButtonShown() const
{
    return m_ui.buttons.value(IDC_PAUSE) && !m_ui.buttons[IDC_PAUSE]->isHidden();
}

void CCorvaneDlg::UpdateBookmarkButtons()
{
    const bool active = m_uiState == Playing || m_uiState == Paused;
    const bool marks = !m_session.bookmarkMarks().empty();
    m_ui.buttons[IDC_PREV_MARKER]->setEnabled(active && marks);
    m_ui.buttons[IDC_NEXT_MARKER]->setEnabled(active && marks);
}

// ---- UI states ----

void CCorvaneDlg::SetUiState(UiState state)
{
    m_uiState = state;
    if (state == NoFolder || state == FolderOpen) {
        m_ui.seekBarPosition = 0;
        m_timers.SetTimer(kTimerSliders, kSliderRedrawMs);
        m_videos.HideAll();
        if (m_graph)
            m_graph->hide();
        m_ui.buttons[IDC_MEMO]->setEnabled(false);
        m_ui.memoDisplay->SetEditText(QString());
        m_ui.timeLabel->setText(QString());
        m_ui.fileLabel->setText(QString());
        m_ui.speedLabel->setText(SpeedReadoutText(0));
        m_ui.distanceLabel->setText(DistanceSummaryText(0));
        m_ui.averageLabel->setText(SpeedSummaryText(0, 0));
        m_ui.buttons[IDC_PLAY]->hide();
        m_ui.buttons[IDC_PAUSE]->show();
        m_ui.ShowNeedle(0);
    }
    if (state == NoFolder) {
        m_session.setCurrentLine(-1);
        m_currentSecond = 0;
        m_speedStep = kNormalSpeedStep;
        m_ui.buttons[IDC_NORMAL_SPEED]->setText(QString::fromLatin1(kSpeedLadder[kNormalSpeedStep].caption));
        m_ui.buttons[IDC_NORMAL_SPEED]->setEnabled(false);
        m_recList->hide();
        m_maps.HideAll();
        for (const int id : {IDC_NORMAL_CHECK, IDC_EVENT_CHECK, IDC_USER_CHECK, IDC_SORT_ASCENDING})
            m_ui.buttons[id]->show();
        for (const int id : {IDC_NORMAL_UNCHECK, IDC_EVENT_UNCHECK, IDC_USER_UNCHECK, IDC_SORT_DESCENDING})
            m_ui.buttons[id]->hide();
    } else if (state == FolderOpen) {
        m_currentSecond = 0;
        m_recList->show();
        m_recList->setEnabled(true);
        m_ui.buttons[IDC_MAP]->setEnabled(true);
    }

    const bool active = state == Playing || state == Paused;
    m_ui.buttons[IDC_CAPTURE]->setEnabled(active && !isFullScreenShown());
    m_ui.buttons[IDC_PRINT]->setEnabled(active && !isFullScreenShown());
    m_ui.buttons[IDC_FULL_SCREEN]->setEnabled(active);
    for (const int id : {IDC_NORMAL_CHECK, IDC_NORMAL_UNCHECK, IDC_EVENT_CHECK, IDC_EVENT_UNCHECK,
                         IDC_USER_CHECK, IDC_USER_UNCHECK, IDC_SORT_ASCENDING, IDC_SORT_DESCENDING})
        m_ui.buttons[id]->setEnabled(state != NoFolder);
    for (const int id :
         {IDC_SLOWER, IDC_FASTER, IDC_PREV_FILE, IDC_PREV_STEP, IDC_PAUSE, IDC_NEXT_STEP, IDC_NEXT_FILE})
        m_ui.buttons[id]->setEnabled(active);
    UpdateBookmarkButtons();
}
