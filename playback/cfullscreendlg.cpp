/*
 * Covers a screen with two stacked picture views, one of them showing, under a title row with the
 * camera's name and the key help. Keys come in through keyPressEvent: Enter swaps the views while
 * a recording with two streams runs, and other keys go on to the shared key handler. The player is
 * fetched through its source at each use, so no pointer to it is kept between calls.
 */
#include "playback/cfullscreendlg.h"

#include "core/playerkeys.h"
#include "i18n/labels.h"
#include "playback/cdshowplayer.h"
#include "playback/cqrxvideoview.h"
#include "skin/cskinstatic.h"

#include <QKeyEvent>
#include <QPainter>

CFullScreenDlg::CFullScreenDlg(talvo::IPlayerKeys* keys, const talvo::OwnerLook& look, QWidget* owner,
                               PlayerSource player)
    : QWidget(owner, Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint), m_keys(keys),
      m_look(look), m_player(std::move(player))
{
    setFocusPolicy(Qt::StrongFocus);

    m_front = new CQrxVideoView(this);
    m_front->setWindowTitle(QStringLiteral("Video window 1"));
    m_rear = new CQrxVideoView(this);
    m_rear->setWindowTitle(QStringLiteral("Video window 2"));
    m_rear->hide();

    m_cameraLabel = MakeLabel(talvo::LabelText(talvo::Label::Camera1, look.languageIndex));
    m_helpLine = MakeLabel(talvo::LabelText(talvo::Label::FullScreenHelp, look.languageIndex));
    LayOut();
}

CFullScreenDlg::~CFullScreenDlg() = default;

CSkinStatic* CFullScreenDlg::MakeLabel(const QString& text)
{
    auto* label = new CSkinStatic(this);
    label->setTextColour(Qt::white);
    label->setBackgroundColour(Qt::black);
    label->setSkinFont(m_look.secondFont);
    label->setText(text);
    return label;
}

void CFullScreenDlg::CoverScreen(const QRect& screenGeometry)
{
    setGeometry(screenGeometry);
    // A hidden window gets its resize event only when shown; the owner may ask for the places
    // before that.
    LayOut();
}

void CFullScreenDlg::LayOut()
{
    m_cameraLabel->setGeometry(0, 0, kCameraLabelWidth, kTitleHeight);
    // A label's width stays free at both ends, which keeps the help line about the window's
    // middle: 1920 pixels wide, it gets 1720 from x = 100.
    m_helpLine->setGeometry(kCameraLabelWidth, 0, width() - 2 * kCameraLabelWidth, kTitleHeight);
    const QRect picture(0, kTitleHeight, width(), height() - kTitleHeight);
    m_front->setGeometry(picture);
    m_rear->setGeometry(picture);
}

bool CFullScreenDlg::hasTwoVideos() const
{
    // Either the player or its graph may be absent; both cases count as not having two videos.
    const talvo::CDShowGraph* graph = player() ? player()->graph() : nullptr;
    return graph && graph->GetVideoStreamCount() > 1;
}

void CFullScreenDlg::SwapCamera()
{
    // isHidden, not isVisible: the swap also holds while the window itself is hidden.
    const bool frontNow = m_front->isHidden();
    // The two calls get opposite values, so one view is left showing whatever the state was
    // before.
    m_front->setVisible(frontNow);
    m_rear->setVisible(!frontNow);
    m_cameraLabel->setText(
        talvo::LabelText(frontNow ? talvo::Label::Camera1 : talvo::Label::Camera2, m_look.languageIndex));
    update();
}

bool CFullScreenDlg::event(QEvent* event)
{
    // Every key pressed here belongs to this window: none may run a shortcut of the owner's.
    if (event->type() == QEvent::ShortcutOverride) {
        event->accept();
        return true;
    }
    return QWidget::event(event);
}

void CFullScreenDlg::keyPressEvent(QKeyEvent* event)
{
    event->accept();
    if (!m_keys)
        return;
    // Enter is this window's own: it shows the other camera, while the recording plays.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        // hasTwoVideos has to be tested first: it is false without a player or a graph, so the
        // state is not read through a null pointer.
        if (hasTwoVideos() && player()->graph()->GetState() == talvo::kStateRunning)
            SwapCamera();
        // Enter ends here even when nothing was swapped, so the player commands never see it.
        return;
    }
    m_keys->RunPlayerKey(event->key(), event->modifiers());
}

void CFullScreenDlg::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), Qt::black);
}

void CFullScreenDlg::resizeEvent(QResizeEvent*)
{
    LayOut();
}

void CFullScreenDlg::showEvent(QShowEvent*)
{
    // Each showing starts on camera 1, which also drops a swap made while the window was hidden.
    m_front->show();
    m_rear->hide();
    m_cameraLabel->setText(talvo::LabelText(talvo::Label::Camera1, m_look.languageIndex));
    if (talvo::CDShowGraph* graph = player() ? player()->graph() : nullptr; graph && graph->HasFilterGraph())
        graph->RepaintVideo();
    // Focus alone brings no keys to an inactive window, so the window is activated as well.
    activateWindow();
    setFocus();
}
