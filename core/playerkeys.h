#pragma once
// The player commands that the main window's child windows run for their keys (Space, Enter,
// Escape, 1 and 2): the recording list and the large map take the same keys as the main window.
// The main window implements it; tests use fakes.

namespace talvo {

class IPlayerKeys
{
public:
    virtual ~IPlayerKeys() = default;

    virtual bool isFullScreenShown() const = 0;
    // The full-screen window's player shows a recording with two cameras.
    virtual bool fullScreenHasTwoVideos() const = 0;
    virtual void OnFullScreen() = 0; // the full-screen on/off command
    virtual void SwitchFullScreenCamera() = 0;
    virtual bool isPauseButtonShown() const = 0;
    virtual void OnPlay() = 0;
    virtual void OnPause() = 0;
    virtual void ToggleMirror(int camera) = 0; // camera 1 or 2

    // Space: pause while the pause button shows, play otherwise.
    void PauseOrPlay()
    {
        if (isPauseButtonShown())
            OnPause();
        else
            OnPlay();
    }
};

} // namespace talvo
