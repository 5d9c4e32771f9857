/*
 * Creates the main view, the rear camera's floating window and the full-screen window, and
 * switches between them. Create has to run first: it also hands the drawing targets of all of them
 * to the session, and most other methods use the windows without a check. Windowed and full-screen
 * display exclude each other, and the visibility of m_view serves as the sign that the windowed
 * display is on.
 */
#include "app/videowindows.h"

#include "app/mainlayout.h"
#include "core/playerkeys.h"
#include "session/playbacksession.h"

#include <QScreen>
#include <QWidget>

namespace talvo {

VideoWindows::VideoWindows(QWidget* window, IPlayerKeys* keys) : m_window(window), m_keys(keys) {}

void VideoWindows::Create(const OwnerLook& look, PlaybackSession& session, bool rearMirrored)
{
    m_second = new CVideo2Dlg(look, m_window);
    m_second->SetMirrored(rearMirrored);
    m_second->setPlayerKeys(m_keys);
    m_second->hide();
    QObject::connect(m_second, &CVideo2Dlg::mirrorClicked, m_window, [this] { m_keys->ToggleMirror(2); });
    QObject::connect(m_second, &CVideo2Dlg::attachRequested, m_window, [this] { PlaceSecond(); });

    // A window of its own (it covers a whole screen), owned by the main one.
    m_fullScreen = new CFullScreenDlg(m_keys, look, m_window, [&session] { return &session.fullScreenPlayer(); });
    m_fullScreen->hide();

    m_view = new CQrxVideoView(m_window);
    m_view->setWindowTitle(QStringLiteral("Video window 1"));
    m_view->setGeometry(layout::kVideoRect);
    m_view->hide();

    // Both attachments need the windows built above; they are still hidden here, and the session
    // gets their targets once for both kinds of display.
    session.attachMainViews(m_view->target(), m_second->view()->target());
    session.attachFullScreenViews(m_fullScreen->frontView()->target(), m_fullScreen->rearView()->target());
}

void VideoWindows::Destroy()
{
    // Hidden at once because deleteLater only takes effect when control returns to the event loop;
    // until then they would stay on the screen.
    for (QWidget* window : std::initializer_list<QWidget*>{m_second, m_fullScreen}) {
        if (window) {
            window->hide();
            window->deleteLater();
        }
    }
}

void VideoWindows::ShowFirstPicture()
{
    // Painted now, rather than after whatever else waits in the event queue, and before playing
    // starts the decoders competing for the processor.
    m_view->show();
    m_view->repaint();
}

void VideoWindows::ShowSecond(bool twoCameras)
{
    // Placed before it is shown, so that it does not appear at an old spot and then jump.
    PlaceSecond();
    if (m_second && twoCameras && m_view->isVisible())
        m_second->show();
}

void VideoWindows::PlaceSecond()
{
    // The frame geometry includes the title bar and borders, so the second window is placed by the
    // main window's outer edge.
    if (m_second)
        m_second->PlaceBy(m_window->frameGeometry());
}

void VideoWindows::HideAll()
{
    m_view->hide();
    m_second->hide();
    m_fullScreen->hide();
}

void VideoWindows::ShowFullScreen()
{
    m_view->hide();
    m_second->hide();
    const QScreen* here = m_window->screen();
    // A window without a screen gets a fixed area at the origin instead.
    m_fullScreen->CoverScreen(here ? here->geometry() : QRect(0, 0, 1024, 600));
    m_fullScreen->show();
    m_fullScreen->raise();
    m_fullScreen->activateWindow();
    m_fullScreen->repaint();
}

void VideoWindows::ShowInWindow(bool twoCameras)
{
    // Read before the hide below changes it. Only a return from full screen activates the main
    // window; otherwise the focus stays where it is.
    const bool wasFullScreen = m_fullScreen->isVisible();
    m_view->show();
    if (twoCameras)
        m_second->show();
    m_fullScreen->hide();
    if (wasFullScreen)
        m_window->activateWindow();
}

void VideoWindows::FollowWindowState(bool minimized, bool twoCameras)
{
    // While minimized the rear camera's window has nothing to float over.
    if (!m_second)
        return;
    // On restore the rear window comes back only if the main view is visible, so it does not
    // appear during full screen or before a first picture.
    if (minimized)
        m_second->hide();
    else if (m_view && m_view->isVisible() && twoCameras)
        m_second->show();
}

} // namespace talvo
