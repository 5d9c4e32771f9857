// Transport: play, pause, stop, files, bookmarks, steps, speed, sound, the sliders, the keys and
// the UI states.
#include "app/ccorvanedlg.h"

#include "app/mainlayout.h"
#include "i18n/cameratitle.h"
#include "map/clargemapdlg.h"
#include "map/csmallmapdlg.h"
#include "playback/cfullscreendlg.h"
#include "playback/cgraphdlg.h"
#include "playback/cqrxvideoview.h"
#include "playback/cvideo2dlg.h"
#include "recordings/ciconlistbox.h"
#include "recordings/creclistdlg.h"
#include "recordings/readout.h"
#include "recordings/seekbar.h"
#include "skin/ccolortooltip.h"
#include "skin/cmysliderctrl.h"
#include "skin/cskinedit.h"
#include "skin/cskinstatic.h"
#include "skin/cxskinbutton.h"

#include <QCursor>

#include <algorithm>

using namespace talvo;
using namespace talvo::layout;

namespace {

constexpr qint64 k100nsPerSecond = 10000000;
constexpr int kWheelStep = 120;
constexpr int kSeekTipAbove = 12;

// "mm:ss" of a second, for the seek tip.
QString MinuteSecondText(int second)
{
    return QString::asprintf("%02d:%02d", second / 60, second % 60);
}

} // namespace

// ---- reading and moving the position ----

int CCorvaneDlg::PositionSeconds() const
{
    CDShowGraph* graph = ActiveGraph();
    if (!graph || !graph->HasFilterGraph())
        return 0;
    qint64 position = 0;
    graph->GetCurrentPosition(&position);
    return static_cast<int>(position / 10000 / 1000);
}

void CCorvaneDlg::SetTimeLabel(int second)
{
    m_timeLabel->setText(TimeReadoutText(second, m_duration));
}

void CCorvaneDlg::ShowSeekSecond(int second)
{
    m_seekBarPosition = SeekBarPositionAt(m_tables, second);
    m_timers.SetTimer(kTimerSliders, kSliderRedrawMs);
    SetTimeLabel(second);
}

void CCorvaneDlg::SeekTo(int second)
{
    ForEachPlayer(
        [second](CDShowPlayer&, CDShowGraph& graph) { graph.SetPosition(second * k100nsPerSecond); });
    m_currentSecond = second;
    ShowSeekSecond(second);
}

void CCorvaneDlg::SeekToSecond(int second)
{
    ForEachPlayer([second](CDShowPlayer& player, CDShowGraph&) { player.SeekMs(second * 1000); });
    ShowPositionAt(second);
    ShowSeekSecond(second);
    OnPause();
}

void CCorvaneDlg::StepFrame(int frames)
{
    CDShowGraph* graph = ActiveGraph();
    if (m_uiState != Paused || !graph || !graph->HasFilterGraph() || !graph->StepFrames(frames))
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
    CDShowPlayer* shown = &m_player;
    CDShowPlayer* other = m_fullScreen ? &m_fullScreen->player() : nullptr;
    if (isFullScreenShown())
        std::swap(shown, other);
    if (CDShowGraph* graph = other ? other->graph() : nullptr; graph && graph->HasFilterGraph())
        graph->Stop();
    if (CDShowGraph* graph = shown->graph(); graph && graph->HasFilterGraph())
        graph->Run();
    SetUiState(Playing);
    m_timers.SetTimer(kTimerReadout, kTickMs);
    m_timers.SetTimer(kTimerMap, kTickMs);
    m_buttons[IDC_PAUSE]->show();
    m_buttons[IDC_PLAY]->hide();
}

void CCorvaneDlg::OnPause()
{
    ForEachPlayer([](CDShowPlayer&, CDShowGraph& graph) { graph.Pause(); });
    SetUiState(Paused);
    m_timers.KillTimer(kTimerReadout);
    m_timers.KillTimer(kTimerMap);
    m_buttons[IDC_PLAY]->show();
    m_buttons[IDC_PAUSE]->hide();
}

void CCorvaneDlg::OnStop()
{
    OnPause();
    CloseRecording();
    SetTimeLabel(0);
    m_speedLabel->setText(SpeedReadoutText(0));
    ShowNeedle(0);
    SetSliderValue(m_seekSlider, 0);
    m_currentSecond = 0;
    m_seekBarPosition = 0;
    if (!m_tables.gps.empty())
        ShowPositionAt(0);
}

// ---- files ----

void CCorvaneDlg::OnPrevFile()
{
    CloseRecording();
    if (!m_playOrder.isEmpty() && m_currentListIndex - 1 >= 0) {
        const int index = m_currentListIndex - 1;
        SelectListEntry(index);
        OpenRecordingAt(index);
        return;
    }
    ReturnToList();
}

void CCorvaneDlg::OnNextFile()
{
    CloseRecording();
    if (m_currentListIndex >= 0 && !m_playOrder.isEmpty() && m_currentListIndex + 1 < m_playOrder.size()) {
        const int index = m_currentListIndex + 1;
        SelectListEntry(index);
        OpenRecordingAt(index);
        return;
    }
    ReturnToList();
}

void CCorvaneDlg::CloseRecording()
{
    if (CDShowGraph* graph = m_player.graph())
        graph->Stop();
    m_player.Close();
    CloseFullScreenRecording();
}

// No further recording: back to the list, with no line marked as playing.
void CCorvaneDlg::ReturnToList()
{
    SetUiState(FolderOpen);
    m_recList->clearSelection();
    if (!m_playOrder.isEmpty() && m_currentListIndex >= 0)
        m_recList->setItemData(m_currentListIndex, kLineOrdinary);
    m_currentListIndex = -1;
}

// ---- bookmarks and steps ----

void CCorvaneDlg::OnPrevMarker()
{
    if (m_marks.empty())
        return;
    const int s = PositionSeconds();
    for (int t = std::min(s - 2, static_cast<int>(m_marks.size()) - 1); t >= 1; --t) {
        if (m_marks[static_cast<std::size_t>(t)] == 1) {
            SeekTo(t);
            return;
        }
    }
}

void CCorvaneDlg::OnNextMarker()
{
    if (m_marks.empty())
        return;
    const int s = PositionSeconds();
    const int last = std::min(m_duration - 1, static_cast<int>(m_marks.size()) - 1);
    for (int t = std::max(s + 2, 0); t <= last; ++t) {
        if (m_marks[static_cast<std::size_t>(t)] == 1) {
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
    SeekTo(std::min(PositionSeconds() + 5, std::max(m_duration, 0)));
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
    m_buttons[IDC_NORMAL_SPEED]->setEnabled(false);
    m_buttons[IDC_SLOWER]->setEnabled(true);
    m_buttons[IDC_FASTER]->setEnabled(true);
}

void CCorvaneDlg::ApplySpeedStep(bool afterSlower)
{
    const SpeedStep& step = kSpeedLadder[m_speedStep];
    ForEachPlayer([&step](CDShowPlayer& player, CDShowGraph&) { player.SetRate(step.rate); });
    m_buttons[IDC_NORMAL_SPEED]->setText(QString::fromLatin1(step.caption));
    m_buttons[IDC_NORMAL_SPEED]->setEnabled(m_speedStep != kNormalSpeedStep);
    m_buttons[IDC_SLOWER]->setEnabled(m_speedStep > 0);
    m_buttons[IDC_FASTER]->setEnabled(m_speedStep < (afterSlower ? 6 : 5));
}

// ---- sound ----

void CCorvaneDlg::SetWaveVolume(int percent)
{
    // Our own sound chain's level: the system's mixer is never touched.
    m_player.SetVolume(percent);
    if (m_fullScreen)
        m_fullScreen->player().SetVolume(percent);
}

void CCorvaneDlg::OnMute()
{
    SetWaveVolume(0);
    m_buttons[IDC_NO_SOUND]->show();
    m_buttons[IDC_SOUND]->hide();
}

void CCorvaneDlg::OnSoundOn()
{
    m_buttons[IDC_SOUND]->show();
    m_buttons[IDC_NO_SOUND]->hide();
    SetWaveVolume(m_settings.volume);
}

// ---- mirror ----

void CCorvaneDlg::ToggleMirror(int camera)
{
    if (isFullScreenShown())
        return;
    bool mirrored = false;
    if (camera == 1) {
        m_settings.mirrorCam1 = mirrored = !m_settings.mirrorCam1;
        m_buttons[IDC_TITLE]->setText(CameraTitle(1, mirrored, m_languageIndex));
    } else if (camera == 2 && hasTwoVideoStreams()) {
        m_settings.mirrorCam2 = mirrored = !m_settings.mirrorCam2;
        if (m_video2)
            m_video2->SetMirrored(mirrored);
    } else {
        return;
    }
    ForEachPlayer(
        [camera, mirrored](CDShowPlayer&, CDShowGraph& graph) { graph.SetMirror(camera, mirrored); });
}

// ---- sliders ----

void CCorvaneDlg::SetSliderValue(CMySliderCtrl* slider, int value)
{
    // The owner sets the value directly: the thumb follows, also outside the range (a volume of
    // 100 draws the thumb at the end, where 99 does).
    slider->setPosition(value);
    slider->update();
}

int CCorvaneDlg::DragTargetAt(int x) const
{
    const std::vector<int>& table = m_tables.seekBar;
    if (table.empty() || m_duration < 0)
        return 0;
    // The nearest second: half a second's width counts towards the next one.
    const float pixelsPerSecond =
        static_cast<float>(kSeekBarWidth) / static_cast<float>(std::max(m_duration, 1));
    const int half = static_cast<int>(pixelsPerSecond * 0.5f);
    const int last = std::min(std::max(m_duration - 1, 0), static_cast<int>(table.size()) - 1);
    for (int s = 0; s <= last; ++s) {
        if (table[static_cast<std::size_t>(s)] + half >= x)
            return s;
    }
    return last;
}

void CCorvaneDlg::ShowSliderTip(CColorToolTip* tip, const QString& text)
{
    if (!rect().contains(m_sliderPointer)) {
        tip->Hide();
        return;
    }
    const QPoint global = mapToGlobal(m_sliderPointer);
    tip->ShowAt(text, global.x(), global.y());
}

void CCorvaneDlg::OnSliderPressed(int id)
{
    if (id != IDC_SEEK || m_duration >= 0)
        setCursor(Qt::PointingHandCursor);
    if (OnLevelSlider(id) || m_duration < 0)
        return;
    m_seekDragging = true;
    m_dragTarget = DragTargetAt(m_sliderPointer.x() - kSeekBarLeft);
    m_seekBarPosition = SeekBarPositionAt(m_tables, m_dragTarget);
    m_timers.SetTimer(kTimerSliders, kSliderRedrawMs);
    ShowSliderTip(m_seekTip, MinuteSecondText(m_dragTarget));
}

void CCorvaneDlg::OnSliderDragged(int id)
{
    if (OnLevelSlider(id) || !m_seekDragging)
        return;
    m_dragTarget = DragTargetAt(m_seekSlider->position());
    m_seekSlider->update();
    ShowSliderTip(m_seekTip, MinuteSecondText(m_dragTarget));
}

void CCorvaneDlg::OnSliderReleased(int id)
{
    unsetCursor();
    if (OnLevelSlider(id) || !m_seekDragging)
        return;
    m_seekDragging = false;
    m_dragTarget = std::min(m_dragTarget, m_duration);
    m_seekBarPosition = SeekBarPositionAt(m_tables, m_dragTarget);
    m_timers.SetTimer(kTimerSliders, kSliderRedrawMs);
    const int state = EngineState();
    if (state == kStateRunning || state == kStatePaused) {
        if (CDShowGraph* graph = m_player.graph(); graph && graph->HasFilterGraph())
            graph->SetPosition(m_dragTarget * k100nsPerSecond);
        if (m_fullScreen && m_fullScreen->player().graph())
            m_fullScreen->player().SeekMs(m_dragTarget * 1000);
    }
    ShowPositionAt(m_dragTarget);
    m_currentSecond = m_dragTarget;
    SetTimeLabel(m_dragTarget);
}

void CCorvaneDlg::OnSliderHovered(int id)
{
    if (id != IDC_SEEK || m_tables.seekBar.empty() || m_duration < 0)
        return;
    const int x = m_sliderPointer.x() - kSeekBarLeft;
    const std::vector<int>& table = m_tables.seekBar;
    int i = 0;
    const int last = std::min(m_duration, static_cast<int>(table.size()) - 1);
    while (i < last && table[static_cast<std::size_t>(i)] < x)
        ++i;
    const int second = std::max(i - 1, 0);
    const QPoint global = mapToGlobal(m_sliderPointer);
    m_seekTip->ShowAt(MinuteSecondText(second), global.x(), global.y() - kSeekTipAbove);
}

bool CCorvaneDlg::OnLevelSlider(int id)
{
    // The volume and brightness sliders act alike on press, drag and release.
    if (id == IDC_VOLUME)
        OnVolumeSlider();
    else if (id == IDC_BRIGHTNESS)
        OnBrightnessSlider();
    else
        return false;
    return true;
}

void CCorvaneDlg::OnVolumeSlider()
{
    m_volumeWheel = true;
    m_brightnessWheel = false;
    m_settings.volume = m_volumeSlider->position();
    SetSliderValue(m_volumeSlider, m_settings.volume);
    OnSoundOn();
    ShowSliderTip(m_volumeTip, QString::number(m_settings.volume));
}

void CCorvaneDlg::OnBrightnessSlider()
{
    m_brightnessWheel = true;
    m_volumeWheel = false;
    m_settings.bright = m_brightnessSlider->position();
    SetSliderValue(m_brightnessSlider, m_settings.bright);
    ApplyBrightness();
    ShowSliderTip(m_brightnessTip, QString::number(BrightnessOffset()));
}

void CCorvaneDlg::ApplyBrightness()
{
    const int value = BrightnessOffset();
    ForEachPlayer([value](CDShowPlayer& player, CDShowGraph&) {
        player.SetBrightness(1, value);
        if (player.GetVideoStreamCount() > 1)
            player.SetBrightness(2, value);
    });
}

bool CCorvaneDlg::HandleWheel(int delta)
{
    if (!m_volumeWheel && !m_brightnessWheel)
        return false;
    int& value = m_volumeWheel ? m_settings.volume : m_settings.bright;
    value = delta == kWheelStep ? std::min(value + 1, 100) : std::max(value - 1, 0);
    if (m_volumeWheel) {
        SetSliderValue(m_volumeSlider, m_settings.volume);
        OnSoundOn();
    } else {
        SetSliderValue(m_brightnessSlider, m_settings.bright);
        ApplyBrightness();
    }
    return true;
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
    return m_buttons.value(IDC_PAUSE) && !m_buttons[IDC_PAUSE]->isHidden();
}

void CCorvaneDlg::UpdateBookmarkButtons()
{
    const bool active = m_uiState == Playing || m_uiState == Paused;
    m_buttons[IDC_PREV_MARKER]->setEnabled(active && !m_marks.empty());
    m_buttons[IDC_NEXT_MARKER]->setEnabled(active && !m_marks.empty());
}

// ---- UI states ----

void CCorvaneDlg::SetUiState(UiState state)
{
    m_uiState = state;
    if (state == NoFolder || state == FolderOpen) {
        m_timers.KillTimer(kTimerReadout);
        m_timers.KillTimer(kTimerMap);
        m_duration = -1;
        m_recordingNumber = -1;
        m_seekBarPosition = 0;
        m_timers.SetTimer(kTimerSliders, kSliderRedrawMs);
        m_videoView->hide();
        m_video2->hide();
        if (m_graph)
            m_graph->hide();
        m_buttons[IDC_MEMO]->setEnabled(false);
        m_memoDisplay->SetEditText(QString());
        m_timeLabel->setText(QString());
        m_fileLabel->setText(QString());
        m_speedLabel->setText(SpeedReadoutText(0));
        m_distanceLabel->setText(DistanceSummaryText(0));
        m_averageLabel->setText(SpeedSummaryText(0, 0));
        m_buttons[IDC_PLAY]->hide();
        m_buttons[IDC_PAUSE]->show();
        ShowNeedle(0);
    }
    if (state == NoFolder) {
        m_info.close();
        m_currentListIndex = -1;
        m_currentSecond = 0;
        m_speedStep = kNormalSpeedStep;
        m_buttons[IDC_NORMAL_SPEED]->setText(QString::fromLatin1(kSpeedLadder[kNormalSpeedStep].caption));
        m_buttons[IDC_NORMAL_SPEED]->setEnabled(false);
        m_recList->hide();
        if (m_smallMap)
            m_smallMap->hide();
        if (m_largeMap)
            m_largeMap->hide();
        for (const int id : {IDC_NORMAL_CHECK, IDC_EVENT_CHECK, IDC_USER_CHECK, IDC_SORT_ASCENDING})
            m_buttons[id]->show();
        for (const int id : {IDC_NORMAL_UNCHECK, IDC_EVENT_UNCHECK, IDC_USER_UNCHECK, IDC_SORT_DESCENDING})
            m_buttons[id]->hide();
    } else if (state == FolderOpen) {
        m_currentSecond = 0;
        m_recList->show();
        m_recList->setEnabled(true);
        m_buttons[IDC_MAP]->setEnabled(true);
    }

    const bool active = state == Playing || state == Paused;
    m_buttons[IDC_CAPTURE]->setEnabled(active && !isFullScreenShown());
    m_buttons[IDC_PRINT]->setEnabled(active && !isFullScreenShown());
    m_buttons[IDC_FULL_SCREEN]->setEnabled(active);
    for (const int id : {IDC_NORMAL_CHECK, IDC_NORMAL_UNCHECK, IDC_EVENT_CHECK, IDC_EVENT_UNCHECK,
                         IDC_USER_CHECK, IDC_USER_UNCHECK, IDC_SORT_ASCENDING, IDC_SORT_DESCENDING})
        m_buttons[id]->setEnabled(state != NoFolder);
    for (const int id :
         {IDC_SLOWER, IDC_FASTER, IDC_PREV_FILE, IDC_PREV_STEP, IDC_PAUSE, IDC_NEXT_STEP, IDC_NEXT_FILE})
        m_buttons[id]->setEnabled(active);
    UpdateBookmarkButtons();
}
