// The seek, volume and brightness sliders with their tips, the mouse wheel over the window and
// the transport keys.
#include "app/ccorvanedlg.h"

#include "app/mainlayout.h"
#include "recordings/readout.h"
#include "recordings/seekbar.h"
#include "skin/ccolortooltip.h"
#include "skin/cmysliderctrl.h"

#include <algorithm>

using namespace talvo;
using namespace talvo::layout;

namespace {

constexpr int kWheelStep = 120;
// Pixels by which the hover tip is lifted above the pointer; the tip of a drag is placed at the
// pointer itself.
constexpr int kSeekTipAbove = 12;

// "mm:ss" of a second, for the seek tip.
QString MinuteSecondText(int second)
{
    // Minutes are not carried into hours: second 3725 reads "62:05".
    return QString::asprintf("%02d:%02d", second / 60, second % 60);
}

} // namespace

// Turns an x measured from the bar's left edge into a second. The table holds the x of each second
// in rising order, and the first second whose x plus half a second's width reaches the pointer
// wins. With seconds 10 pixels apart, half is 5: x = 14 gives second 1 (10 + 5 >= 14), x = 16
// gives second 2.
int CCorvaneDlg::DragTargetAt(int x) const
{
    const std::vector<int>& table = m_session.tables().seekBar;
    if (table.empty() || duration() < 0)
        return 0;
    // The nearest second: half a second's width counts towards the next one.
    const float pixelsPerSecond =
        static_cast<float>(kSeekBarWidth) / static_cast<float>(std::max(duration(), 1));
    // The cast drops the fraction, so on a long recording with less than two pixels to a second
    // the half is 0 and a second counts only up to its own x.
    const int half = static_cast<int>(pixelsPerSecond * 0.5f);
    // Bounded by the duration and by the table, whichever is shorter: a 60-second recording gives
    // 59 at most, so a drag cannot land on the end itself.
    const int last = std::min(std::max(duration() - 1, 0), static_cast<int>(table.size()) - 1);
    for (int s = 0; s <= last; ++s) {
        if (table[static_cast<std::size_t>(s)] + half >= x)
            return s;
    }
    // The pointer is right of the last usable second.
    return last;
}

void CCorvaneDlg::ShowSliderTip(CColorToolTip* tip, const QString& text)
{
    // m_sliderPointer is in this window's coordinates. A drag can carry the pointer outside the
    // window, and the tip is hidden then rather than left floating over something else.
    if (!rect().contains(m_sliderPointer)) {
        tip->Hide();
        return;
    }
    const QPoint global = mapToGlobal(m_sliderPointer);
    tip->ShowAt(text, global.x(), global.y());
}

void CCorvaneDlg::OnSliderPressed(int id)
{
    if (id != IDC_SEEK || duration() >= 0)
        setCursor(Qt::PointingHandCursor);
    // OnLevelSlider carries out the change as well as answering, so it has to stand first: volume
    // and brightness then work even while duration() is negative.
    if (OnLevelSlider(id) || duration() < 0)
        return;
    m_seekDragging = true;
    // The pointer is in window coordinates here, hence the subtraction; OnSliderDragged takes its
    // x from the slider instead.
    m_dragTarget = DragTargetAt(m_sliderPointer.x() - kSeekBarLeft);
    m_seekBarPosition = SeekBarPositionAt(m_session.tables(), m_dragTarget);
    m_timers.SetTimer(kTimerSliders, kSliderRedrawMs);
    ShowSliderTip(m_ui.seekTip, MinuteSecondText(m_dragTarget));
}

// A drag moves only the target and the tip. The player is not asked to seek until
// OnSliderReleased, which uses the last target set here.
void CCorvaneDlg::OnSliderDragged(int id)
{
    if (OnLevelSlider(id) || !m_seekDragging)
        return;
    m_dragTarget = DragTargetAt(m_ui.seekSlider->position());
    m_ui.seekSlider->update();
    ShowSliderTip(m_ui.seekTip, MinuteSecondText(m_dragTarget));
}

void CCorvaneDlg::OnSliderReleased(int id)
{
    // Undoes the hand cursor of OnSliderPressed for whichever slider it was, so it comes before
    // the early return.
    unsetCursor();
    if (OnLevelSlider(id) || !m_seekDragging)
        return;
    m_seekDragging = false;
    m_dragTarget = std::min(m_dragTarget, duration());
    m_seekBarPosition = SeekBarPositionAt(m_session.tables(), m_dragTarget);
    m_timers.SetTimer(kTimerSliders, kSliderRedrawMs);
    const int state = EngineState();
    // Only a running or paused engine is asked to seek; the map, the current second and the time
    // label follow the target in either case.
    if (state == kStateRunning || state == kStatePaused)
        m_session.seekToSecond(m_dragTarget);
    ShowPositionAt(m_dragTarget);
    m_currentSecond = m_dragTarget;
    SetTimeLabel(m_dragTarget);
}

// The tip names the last second whose x lies left of the pointer, so it rounds down where a drag
// rounds to the nearest. With the table 0, 10, 20 and x = 16 the loop stops at i = 2 and the tip
// shows second 1.
void CCorvaneDlg::OnSliderHovered(int id)
{
    if (id != IDC_SEEK || m_session.tables().seekBar.empty() || duration() < 0)
        return;
    const int x = m_sliderPointer.x() - kSeekBarLeft;
    const std::vector<int>& table = m_session.tables().seekBar;
    int i = 0;
    const int last = std::min(duration(), static_cast<int>(table.size()) - 1);
    while (i < last && table[static_cast<std::size_t>(i)] < x)
        ++i;
    const int second = std::max(i - 1, 0);
    const QPoint global = mapToGlobal(m_sliderPointer);
    m_ui.seekTip->ShowAt(MinuteSecondText(second), global.x(), global.y() - kSeekTipAbove);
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
    // Tells the caller that the event is dealt with and the seek bar's part is to be skipped.
    return true;
}

void CCorvaneDlg::OnVolumeSlider()
{
    // The slider touched last owns the mouse wheel: each of the two handlers sets its own flag and
    // clears the other, and HandleWheel relies on that.
    m_volumeWheel = true;
    m_brightnessWheel = false;
    m_settings.volume = m_ui.volumeSlider->position();
    MainControls::SetSliderValue(m_ui.volumeSlider, m_settings.volume);
    // Moving the volume ends a mute, and this call also passes the new level to the session.
    OnSoundOn();
    ShowSliderTip(m_ui.volumeTip, QString::number(m_settings.volume));
}

void CCorvaneDlg::OnBrightnessSlider()
{
    m_brightnessWheel = true;
    m_volumeWheel = false;
    m_settings.bright = m_ui.brightnessSlider->position();
    MainControls::SetSliderValue(m_ui.brightnessSlider, m_settings.bright);
    m_session.setBrightness(BrightnessOffset());
    // The tip shows the offset the session is given, not the slider's own position.
    ShowSliderTip(m_ui.brightnessTip, QString::number(BrightnessOffset()));
}

bool CCorvaneDlg::HandleWheel(int delta)
{
    // Until one of the two level sliders has been used the wheel belongs to neither, and false
    // reports it as not taken.
    if (!m_volumeWheel && !m_brightnessWheel)
        return false;
    // A reference, so the step is written straight into m_settings, which the calls below read.
    int& value = m_volumeWheel ? m_settings.volume : m_settings.bright;
    // One unit a call, held to 0..100.
    value = delta == kWheelStep ? std::min(value + 1, 100) : std::max(value - 1, 0);
    if (m_volumeWheel) {
        MainControls::SetSliderValue(m_ui.volumeSlider, m_settings.volume);
        OnSoundOn();
    } else {
        MainControls::SetSliderValue(m_ui.brightnessSlider, m_settings.bright);
        m_session.setBrightness(BrightnessOffset());
    }
    return true;
}

// ---- keys ----

bool CCorvaneDlg::HandleKey(int key)
{
    const int state = EngineState();
    // Keys that need a recording do nothing without one but still return true, so they count as
    // taken.
    const bool open = state == kStateRunning || state == kStatePaused;
    switch (key) {
    case Qt::Key_Space:
        if (open)
            PauseOrPlay();
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (open) {
            // Enter goes to full screen; once there it switches cameras if there are two and
            // otherwise does nothing. Escape is the way back, through the same OnFullScreen.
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
