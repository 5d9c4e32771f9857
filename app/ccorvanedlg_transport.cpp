// Transport: play, pause, stop, files, bookmarks, steps, speed, sound, mirror and the UI states.
// The session carries each command out on its players; the window shows what follows.
#include "app/ccorvanedlg.h"

#include "app/mainlayout.h"
#include "i18n/cameratitle.h"
#include "playback/cgraphdlg.h"
#include "recordings/creclistdlg.h"
#include "recordings/readout.h"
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
    // The slider itself moves later, when kTimerSliders fires and RedrawSliders reads this stored
    // position. The player and the map are left to the caller.
    m_ui.seekBarPosition = SeekBarPositionAt(m_session.tables(), second);
    m_timers.SetTimer(kTimerSliders, kSliderRedrawMs);
    SetTimeLabel(second);
}

// Runs when kTimerSliders fires and puts the stored values back into all three sliders.
void CCorvaneDlg::RedrawSliders()
{
    MainControls::SetSliderValue(m_ui.seekSlider, m_ui.seekBarPosition);
    MainControls::SetSliderValue(m_ui.volumeSlider, m_settings.volume);
    MainControls::SetSliderValue(m_ui.brightnessSlider, m_settings.bright);
}

// Used by the bookmark and five-second steps; it leaves playing or paused as it was, unlike
// SeekToSecond, which ends in a pause.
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
    // Frames are stepped only from a pause, and a step the session turns down leaves the displays
    // alone.
    if (m_uiState != Paused || !m_session.stepFrames(frames))
        return;
    // Read back from the player instead of being computed from the frame count, since a few frames
    // may or may not cross into another second.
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
    m_ui.ShowPlaying(true);
}

// Leaves the state at Paused even when called on the way to something else, so ReturnAfterFailure,
// for one, sets the state again afterwards.
void CCorvaneDlg::OnPause()
{
    m_session.pause();
    SetUiState(Paused);
    m_ui.ShowPlaying(false);
}

// Pauses, puts the map at the start of the drive, closes the recording and sets the displays to
// zero. The current line is not reset, so OnPrevFile and OnNextFile still count from it.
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
    // Without the first test, no current line (-1) would give index 0 and open the first
    // recording.
    if (m_session.currentLine() >= 0 && index < m_session.playOrder().size()) {
        SelectListEntry(index);
        OpenRecordingAt(index);
        return;
    }
    ReturnToList();
}

// Leaves the UI state and the current line to its callers, which go on to another recording, to
// the list or to a stopped display.
void CCorvaneDlg::CloseRecording()
{
    // The recording may be closed before its first frames arrived, while the wait cursor is still
    // on.
    m_waitCursor.Set(false);
    m_session.close();
    ShowRangeMarks();
    m_videos.fullScreen()->hide();
}

// No further recording: back to the list, with no line marked as playing.
void CCorvaneDlg::ReturnToList()
{
    SetUiState(FolderOpen);
    m_recList->clearSelection();
    // The mark is taken off before the line is reset below, because its number is needed to find
    // it.
    if (!m_session.playOrder().isEmpty() && m_session.currentLine() >= 0)
        m_recList->setItemData(m_session.currentLine(), kLineOrdinary);
    m_session.setCurrentLine(-1);
}

// ---- bookmarks and steps ----

void CCorvaneDlg::OnPrevMarker()
{
    // A negative second means there is no bookmark in that direction, and the position stays.
    if (const int second = m_session.previousBookmark(PositionSeconds()); second >= 0)
        SeekTo(second);
}

void CCorvaneDlg::OnNextMarker()
{
    if (const int second = m_session.nextBookmark(PositionSeconds()); second >= 0)
        SeekTo(second);
}

void CCorvaneDlg::OnPrevStep()
{
    SeekTo(std::max(PositionSeconds() - 5, 0));
}

void CCorvaneDlg::OnNextStep()
{
    // Held to the duration: from 58 in a 60-second recording the step goes to 60, not 63. The
    // inner max turns a negative duration into 0.
    SeekTo(std::min(PositionSeconds() + 5, std::max(duration(), 0)));
}

// ---- speed ----

void CCorvaneDlg::OnSlower()
{
    // At either end of the ladder the step stays where it is and is simply applied again.
    if (m_speedStep > 0)
        --m_speedStep;
    ApplySpeedStep();
}

void CCorvaneDlg::OnFaster()
{
    if (m_speedStep < int(std::size(kSpeedLadder)) - 1)
        ++m_speedStep;
    ApplySpeedStep();
}

void CCorvaneDlg::OnNormalSpeed()
{
    // Set before the sound is turned on, because ApplySoundLevel gives silence at any other step.
    // Returning to normal speed also ends a mute.
    m_speedStep = kNormalSpeedStep;
    OnSoundOn();
    ApplySpeedStep();
}

void CCorvaneDlg::ApplySpeedStep()
{
    m_session.setRate(kSpeedLadder[m_speedStep].rate);
    m_ui.ShowSpeedStep(m_speedStep);
    // Leaving or reaching normal speed changes whether sound may be heard, so the level is worked
    // out again with each step.
    ApplySoundLevel();
}

// ---- sound and mirror ----

void CCorvaneDlg::ApplySoundLevel()
{
    // Sound plays at 1x only, and never while the mute button says it is off; the volume and
    // the sound button keep what the user chose for when both allow it again.
    m_session.setSoundLevel(!m_muted && m_speedStep == kNormalSpeedStep ? m_settings.volume : 0);
}

void CCorvaneDlg::OnMute()
{
    m_muted = true;
    m_ui.ShowSound(false);
    ApplySoundLevel();
}

void CCorvaneDlg::OnSoundOn()
{
    // Clears the mute at any speed, but away from normal speed the level sent is still 0.
    m_muted = false;
    m_ui.ShowSound(true);
    ApplySoundLevel();
}

void CCorvaneDlg::ToggleMirror(int camera)
{
    // The mirror keys have no effect in full screen.
    if (isFullScreenShown())
        return;
    if (camera == 1) {
        m_session.setMirror(1, !m_session.mirrored(1));
        // The title depends on the mirror state, so it is built after the session has been
        // switched.
        m_ui.buttons[IDC_TITLE]->setText(CameraTitle(1, m_session.mirrored(1), languageIndex()));
    } else if (camera == 2 && hasTwoVideoStreams()) {
        m_session.setMirror(2, !m_session.mirrored(2));
        m_videos.second()->SetMirrored(m_session.mirrored(2));
    }
}

// Depends on both the UI state and the bookmarks, so it has to run again when either changes:
// SetUiState calls it, and so does the takeover by a trip's next recording.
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
    // Stored first, since UpdateBookmarkButtons at the end reads the member and not the argument.
    m_uiState = state;
    if (state == NoFolder || state == FolderOpen) {
        // No recording open, no trip on the map.
        m_tripRoute.cancel();
        m_maps.ShowTripRoute(QString(), 0, 0);
        m_ui.ClearReadout();
        m_timers.SetTimer(kTimerSliders, kSliderRedrawMs);
        m_videos.HideAll();
        if (m_graph)
            m_graph->hide();
    }
    if (state == NoFolder) {
        m_session.setCurrentLine(-1);
        m_currentSecond = 0;
        // Only losing the folder resets the speed; going back to the list keeps the chosen step
        // for the next recording.
        m_speedStep = kNormalSpeedStep;
        ApplySpeedStep();
        m_recList->hide();
        m_maps.HideAll();
        m_ui.ResetFilters();
    } else if (state == FolderOpen) {
        m_currentSecond = 0;
        m_recList->show();
        // OpenRecordingAt disables the list again right after this call, so that order matters
        // there.
        m_recList->setEnabled(true);
        m_ui.buttons[IDC_MAP]->setEnabled(true);
    }
    m_ui.EnableFor(state == Playing || state == Paused, state != NoFolder, isFullScreenShown());
    UpdateBookmarkButtons();
}
