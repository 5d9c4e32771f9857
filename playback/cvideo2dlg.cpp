#include "playback/cvideo2dlg.h"

#include "i18n/cameratitle.h"
#include "playback/cqrxvideoview.h"
#include "skin/cxskinbutton.h"

#include <QPainter>

namespace {

const QRect kViewRect(2, 19, CVideo2Dlg::kPictureWidth, CVideo2Dlg::kPictureHeight);
const QRect kMirrorLabelRect(41, 0, 104, 18);
const QColor kTitleColour(204, 204, 204);
// Where the window sits against the owner's top-left corner: the front picture is 800 x 450 at
// (10, 42), and this window's right and bottom edges sit on that picture's.
const QPoint kOffsetFromOwner(10 + 800 - CVideo2Dlg::kPictureWidth - 4,
                              42 + 450 - CVideo2Dlg::kPictureHeight - 21);

} // namespace

CVideo2Dlg::CVideo2Dlg(const talvo::OwnerLook& look, QWidget* owner)
    : QWidget(owner, Qt::Tool | Qt::FramelessWindowHint), m_look(look)
{
    setAttribute(Qt::WA_ShowWithoutActivating);
    setFixedSize(kWidth, kHeight);

    m_mirrorLabel = new CxSkinButton(talvo::CameraTitle(2, false, look.languageIndex),
                                     CxSkinButton::PushButton, kMirrorLabelRect, this, IDC_MIRROR_LABEL);
    m_mirrorLabel->SetBitmaps(kMirrorLabelBitmap, kMirrorLabelBitmap, kMirrorLabelBitmap, kMirrorLabelBitmap,
                              0);
    m_mirrorLabel->setFont(look.firstFont);
    m_mirrorLabel->setNormalTextColour(kTitleColour);
    m_mirrorLabel->setHoverTextColour(kTitleColour);
    m_mirrorLabel->setFocusPolicy(Qt::NoFocus);
    connect(m_mirrorLabel, &CxSkinButton::clicked, this, &CVideo2Dlg::mirrorClicked);

    m_view = new CQrxVideoView(this);
    m_view->setWindowTitle(QStringLiteral("Video window 2"));
    m_view->setGeometry(kViewRect);
    // The picture only shows: clicks reach this window.
    m_view->setAttribute(Qt::WA_TransparentForMouseEvents);
}

CVideo2Dlg::~CVideo2Dlg() = default;

void CVideo2Dlg::SetMirrored(bool mirrored)
{
    m_mirrorLabel->setText(talvo::CameraTitle(2, mirrored, m_look.languageIndex));
}

QPoint CVideo2Dlg::Placement(const QPoint& ownerTopLeft)
{
    return ownerTopLeft + kOffsetFromOwner;
}

void CVideo2Dlg::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), Qt::black);
}
