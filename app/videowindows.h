#pragma once
// Where the main window shows the open recording: its video view (front camera), the second
// video window (rear camera) over the view's corner or beside the window, and the full-screen
// window, which shows the session's full-screen player on the screen the window is on.

#include "playback/cfullscreendlg.h"
#include "playback/cqrxvideoview.h"
#include "playback/cvideo2dlg.h"

#include <QPointer>

class QWidget;

namespace talvo {

class IPlayerKeys;
class PlaybackSession;
struct OwnerLook;

class VideoWindows
{
public:
    // `window` is the main window; `keys` run the keys pressed in the video windows.
    VideoWindows(QWidget* window, IPlayerKeys* keys);

    // Makes the three windows and gives their frame targets to the session's players.
    void Create(const OwnerLook& look, PlaybackSession& session, bool rearMirrored);
    // The windows go with the main window's close.
    void Destroy();

    CQrxVideoView* view() const { return m_view; }
    CVideo2Dlg* second() const { return m_second; }
    CFullScreenDlg* fullScreen() const { return m_fullScreen; }
    bool isFullScreenShown() const { return m_fullScreen && m_fullScreen->isVisible(); }
    bool fullScreenHasTwoVideos() const { return m_fullScreen && m_fullScreen->hasTwoVideos(); }
    void SwitchFullScreenCamera()
    {
        if (m_fullScreen)
            m_fullScreen->SwapCamera();
    }

    // A recording's first picture in the view, painted now.
    void ShowFirstPicture();
    // The rear camera's window in its place, shown while the view is (timer 3).
    void ShowSecond(bool twoCameras);
    // Over the view's corner, as a bar along its bottom, or enlarged beside the window; an
    // enlarged window the user detached stays where it was put.
    void PlaceSecond();
    // Nothing open: no view, no rear window, no full screen.
    void HideAll();
    // The full-screen window over the screen the main window is on, the window's views hidden.
    void ShowFullScreen();
    // Back in the main window's views.
    void ShowInWindow(bool twoCameras);
    // The main window was minimised or came back: the rear window goes and comes with it.
    void FollowWindowState(bool minimized, bool twoCameras);

private:
    QWidget* m_window;
    IPlayerKeys* m_keys;
    QPointer<CQrxVideoView> m_view;
    QPointer<CVideo2Dlg> m_second;
    QPointer<CFullScreenDlg> m_fullScreen; // a window of its own, deleted with the main one
};

} // namespace talvo
