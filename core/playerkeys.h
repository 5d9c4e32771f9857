#pragma once
// The player keys (Space, Enter, Escape, 1 and 2, "." and ",", I and O, Ctrl+Shift+E) and the
// commands they run: one
// dispatcher for every window of the viewer, so that a key does the same wherever the focus is.
// The main window implements the commands; tests use fakes.

#include <QtCore/qnamespace.h>

namespace talvo {

class IPlayerKeys
{
public:
    virtual ~IPlayerKeys() = default;

    // A recording is open (playing or paused): Space, Enter and Escape act only then.
    virtual bool isRecordingShown() const = 0;
    virtual bool isFullScreenShown() const = 0;
    // The full-screen window's player shows a recording with two cameras.
    virtual bool fullScreenHasTwoVideos() const = 0;
    virtual void OnFullScreen() = 0; // the full-screen on/off command
    virtual void SwitchFullScreenCamera() = 0;
    virtual bool isPauseButtonShown() const = 0;
    virtual void OnPlay() = 0;
    virtual void OnPause() = 0;
    virtual void ToggleMirror(int camera) = 0; // camera 1 or 2
    // Paused: the recording shown one frame on (1) or back (-1).
    virtual void StepFrame(int frames) = 0;
    // The clip range of the open recording: its start (or end) at the second shown, or no range.
    virtual void MarkRange(bool end) { (void)end; }
    virtual void ClearRange() {}
    // The export dialog for the open recording.
    virtual void ExportVideo() {}

    // "." steps a frame on, "," a frame back: true when key was one of them (and is used up).
    bool StepFrameKey(int key)
    {
        if (key != Qt::Key_Period && key != Qt::Key_Comma)
            return false;
        StepFrame(key == Qt::Key_Period ? 1 : -1);
        return true;
    }

    // Space: pause while the pause button shows, play otherwise.
    void PauseOrPlay()
    {
        if (isPauseButtonShown())
            OnPause();
        else
            OnPlay();
    }

    // The player keys, the same in every window: Space pauses or plays, Enter goes to full screen
    // or there switches camera, Escape leaves full screen or else clears the clip range, I and O
    // mark the range's start and end, Ctrl+Shift+E exports it (those while a recording is shown),
    // 1 and 2 of the main block (not the keypad's) mirror a camera, "." and "," step frames. True
    // when the key was one of them (and is used up, so that no control takes it as its own: a
    // list would search for the line starting with it).
    bool RunPlayerKey(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        const bool shown = isRecordingShown();
        switch (key) {
        case Qt::Key_Space:
            if (shown)
                PauseOrPlay();
            return true;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            if (shown && !isFullScreenShown())
                OnFullScreen();
            else if (shown && fullScreenHasTwoVideos())
                SwitchFullScreenCamera();
            return true;
        case Qt::Key_Escape:
            if (shown && isFullScreenShown())
                OnFullScreen();
            else if (shown)
                ClearRange();
            return true;
        case Qt::Key_I:
        case Qt::Key_O:
            if (modifiers & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
                return false;
            if (shown)
                MarkRange(key == Qt::Key_O);
            return true;
        case Qt::Key_E:
            if ((modifiers & (Qt::ControlModifier | Qt::ShiftModifier)) != (Qt::ControlModifier | Qt::ShiftModifier))
                return false;
            if (shown)
                ExportVideo();
            return true;
        case Qt::Key_1:
        case Qt::Key_2:
            if (modifiers & Qt::KeypadModifier)
                return false;
            ToggleMirror(key == Qt::Key_1 ? 1 : 2);
            return true;
        default:
            return StepFrameKey(key);
        }
    }
};

} // namespace talvo
