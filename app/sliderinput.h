#pragma once
// The main window's three sliders as the user works them: the seek bar's drag with the second it
// aims at and its tip, the volume and brightness sliders with theirs, and the mouse wheel, which
// moves the last of those two that was pressed.

#include <QPoint>

#include <functional>

class CColorToolTip;
class QString;
class QWidget;

namespace talvo {

class PlaybackSession;
struct MainControls;
struct ViewerSettings;

// The decoders' brightness offset for the slider's 0..100: -150 to +150.
constexpr int BrightnessOffset(int slider)
{
    return slider * 3 - 150;
}

class SliderInput
{
public:
    struct Hooks
    {
        std::function<void()> soundOn;          // the volume changed: the sound comes on at it
        std::function<void(int second)> seekTo; // the seek bar was let go at a second
        std::function<void()> redrawSoon;       // the sliders redraw from their values (timer 1)
    };

    SliderInput(QWidget* window, MainControls& ui, PlaybackSession& session, ViewerSettings& settings,
                Hooks hooks);

    // The slider signals, by control id.
    void Pressed(int id);
    void Dragged(int id);
    void Released(int id);
    void Hovered(int id);
    // True when the wheel moved a slider (and is used up).
    bool Wheel(int delta);
    // Where the pointer was last seen over a slider, in window coordinates: the seek second and
    // the tips go by it.
    void setPointer(QPoint point) { m_pointer = point; }
    // The wheel no longer moves either slider (a list line was chosen).
    void releaseWheel() { m_volumeWheel = m_brightnessWheel = false; }
    bool isDragging() const { return m_dragging; }

private:
    bool LevelSlider(int id);
    void VolumeSlider();
    void BrightnessSlider();
    int DragTargetAt(int x) const;
    void ShowTip(CColorToolTip* tip, const QString& text);

    QWidget* m_window;
    MainControls& m_ui;
    PlaybackSession& m_session;
    ViewerSettings& m_settings;
    Hooks m_hooks;
    QPoint m_pointer;
    int m_dragTarget = 0;
    bool m_dragging = false;
    bool m_volumeWheel = false;
    bool m_brightnessWheel = false;
};

} // namespace talvo
