/*
 * Turns the slider signals and the mouse wheel into volume, brightness and seek changes. A press
 * on the seek bar starts a drag, moves only change the target second and its tip, and the release
 * hands that second to seekTo, so one drag seeks once. Volume and brightness take effect at each
 * press, drag and release, and the last one touched is the one the wheel moves. The pressed second
 * and the tips' places come from m_pointer, so setPointer has to run before the signal is handled.
 */
#include "app/sliderinput.h"

#include "app/maincontrols.h"
#include "app/mainlayout.h"
#include "core/viewersettings.h"
#include "recordings/readout.h"
#include "recordings/seekbar.h"
#include "session/playbacksession.h"
#include "skin/ccolortooltip.h"
#include "skin/cmysliderctrl.h"

#include <QWidget>

#include <algorithm>

namespace talvo {

using namespace layout;

namespace {

constexpr int kWheelStep = 120;
constexpr int kSeekTipAbove = 12;

// "mm:ss" of a second, for the seek tip.
QString MinuteSecondText(int second)
{
    return QString::asprintf("%02d:%02d", second / 60, second % 60);
}

} // namespace

SliderInput::SliderInput(QWidget* window, MainControls& ui, PlaybackSession& session,
                         ViewerSettings& settings, Hooks hooks)
    : m_window(window), m_ui(ui), m_session(session), m_settings(settings), m_hooks(std::move(hooks))
{}

int SliderInput::DragTargetAt(int x) const
{
    // The table holds the x of each second, counted from the bar's left edge. Without a table or
    // an open duration the target is second 0.
    const std::vector<int>& table = m_session.tables().seekBar;
    if (table.empty() || m_session.duration() < 0)
        return 0;
    // The nearest second: half a second's width counts towards the next one.
    const float pixelsPerSecond =
        static_cast<float>(kSeekBarWidth) / static_cast<float>(std::max(m_session.duration(), 1));
    const int half = static_cast<int>(pixelsPerSecond * 0.5f);
    const int last = std::min(std::max(m_session.duration() - 1, 0), static_cast<int>(table.size()) - 1);
    // The first second whose x plus half a second's width reaches the pointer wins. With 4 pixels
    // per second, half is 2: a second at x 40 takes the pointer up to 42, and 43 goes to the next
    // one at 44. This needs a table in rising order. A pointer beyond the last entry gives the
    // last second.
    for (int s = 0; s <= last; ++s) {
        if (table[static_cast<std::size_t>(s)] + half >= x)
            return s;
    }
    return last;
}

void SliderInput::ShowTip(CColorToolTip* tip, const QString& text)
{
    // A drag can leave the window with the button still held; the tip then goes away instead of
    // following the pointer outside.
    if (!m_window->rect().contains(m_pointer)) {
        tip->Hide();
        return;
    }
    const QPoint global = m_window->mapToGlobal(m_pointer);
    tip->ShowAt(text, global.x(), global.y());
}

void SliderInput::Pressed(int id)
{
    if (id != IDC_SEEK || m_session.duration() >= 0)
        m_window->setCursor(Qt::PointingHandCursor);
    // LevelSlider does the volume or brightness work itself and returns true, so the lines below
    // see the seek bar only. A negative duration starts no drag, which makes the later drag and
    // release signals do nothing.
    if (LevelSlider(id) || m_session.duration() < 0)
        return;
    m_dragging = true;
    m_dragTarget = DragTargetAt(m_pointer.x() - kSeekBarLeft);
    m_ui.seekBarPosition = SeekBarPositionAt(m_session.tables(), m_dragTarget);
    m_hooks.redrawSoon();
    ShowTip(m_ui.seekTip, MinuteSecondText(m_dragTarget));
}

void SliderInput::Dragged(int id)
{
    if (LevelSlider(id) || !m_dragging)
        return;
    // The slider's own position is used here, not m_pointer as in Pressed. seekBarPosition stays
    // as the press left it until the release.
    m_dragTarget = DragTargetAt(m_ui.seekSlider->position());
    m_ui.seekSlider->update();
    ShowTip(m_ui.seekTip, MinuteSecondText(m_dragTarget));
}

void SliderInput::Released(int id)
{
    // Comes before the early return, so the hand cursor set by any of the sliders is taken back.
    m_window->unsetCursor();
    if (LevelSlider(id) || !m_dragging)
        return;
    m_dragging = false;
    // Held to the duration as it is now, since the target was worked out during the drag.
    m_dragTarget = std::min(m_dragTarget, m_session.duration());
    m_ui.seekBarPosition = SeekBarPositionAt(m_session.tables(), m_dragTarget);
    m_hooks.redrawSoon();
    m_hooks.seekTo(m_dragTarget);
}

void SliderInput::Hovered(int id)
{
    if (id != IDC_SEEK || m_session.tables().seekBar.empty() || m_session.duration() < 0)
        return;
    const int x = m_pointer.x() - kSeekBarLeft;
    const std::vector<int>& table = m_session.tables().seekBar;
    int i = 0;
    const int last = std::min(m_session.duration(), static_cast<int>(table.size()) - 1);
    // Stops at the first second at or right of the pointer; the one before it is shown. With
    // entries 0, 4, 8 and x 5, i stops at 2 and the tip says 00:01. The drag rounds to the nearest
    // second instead.
    while (i < last && table[static_cast<std::size_t>(i)] < x)
        ++i;
    const int second = std::max(i - 1, 0);
    const QPoint global = m_window->mapToGlobal(m_pointer);
    m_ui.seekTip->ShowAt(MinuteSecondText(second), global.x(), global.y() - kSeekTipAbove);
}

bool SliderInput::LevelSlider(int id)
{
    // The volume and brightness sliders act alike on press, drag and release.
    if (id == IDC_VOLUME)
        VolumeSlider();
    else if (id == IDC_BRIGHTNESS)
        BrightnessSlider();
    else
        return false;
    return true;
}

void SliderInput::VolumeSlider()
{
    // Exactly one of the two wheel flags is set after a press, because Wheel looks at the volume
    // flag first.
    m_volumeWheel = true;
    m_brightnessWheel = false;
    m_settings.volume = m_ui.volumeSlider->position();
    MainControls::SetSliderValue(m_ui.volumeSlider, m_settings.volume);
    m_hooks.soundOn();
    ShowTip(m_ui.volumeTip, QString::number(m_settings.volume));
}

void SliderInput::BrightnessSlider()
{
    m_brightnessWheel = true;
    m_volumeWheel = false;
    m_settings.bright = m_ui.brightnessSlider->position();
    MainControls::SetSliderValue(m_ui.brightnessSlider, m_settings.bright);
    // The setting keeps the slider's 0..100 while the decoders and the tip get the offset: 60 is
    // stored, +30 is applied and shown.
    m_session.setBrightness(BrightnessOffset(m_settings.bright));
    ShowTip(m_ui.brightnessTip, QString::number(BrightnessOffset(m_settings.bright)));
}

bool SliderInput::Wheel(int delta)
{
    if (!m_volumeWheel && !m_brightnessWheel)
        return false;
    // A reference into the settings, so the step below changes the stored value itself, one unit
    // per call and held within 0..100. The slider and the sound or picture are then brought in
    // line with it.
    int& value = m_volumeWheel ? m_settings.volume : m_settings.bright;
    value = delta == kWheelStep ? std::min(value + 1, 100) : std::max(value - 1, 0);
    if (m_volumeWheel) {
        MainControls::SetSliderValue(m_ui.volumeSlider, m_settings.volume);
        m_hooks.soundOn();
    } else {
        MainControls::SetSliderValue(m_ui.brightnessSlider, m_settings.bright);
        m_session.setBrightness(BrightnessOffset(m_settings.bright));
    }
    return true;
}

} // namespace talvo
