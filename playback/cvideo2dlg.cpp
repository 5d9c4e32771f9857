/*
 * Shows the second camera in a frameless tool window that is small, enlarged or collapsed to its
 * title row, and either docked to its owner or detached. Three flags, m_expanded, m_enlarged and
 * m_docked, hold that state. The button handlers change the flags and then call LayOut, which
 * derives the size, the child places and the visible buttons from them and has PlaceBy move the
 * window. Dragging works only when detached and expanded, and keys go to the shared key handler.
 */
#include "playback/cvideo2dlg.h"

#include "core/playerkeys.h"
#include "i18n/cameratitle.h"
#include "i18n/labels.h"
#include "playback/cqrxvideoview.h"
#include "skin/cskinstatic.h"
#include "skin/cxskinbutton.h"
#include "skin/dockplace.h"
#include "skin/skinimages.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

namespace {

const QColor kTitleColour(204, 204, 204);
const QSize kButtonSize(24, 16);

// Where the children sit in the small and the enlarged window. The collapsed window keeps the
// small one's places: only its title row shows.
struct ChildPlaces
{
    QSize window;
    QRect view;
    QRect caption;
    QRect mirrorLabel;
    QPoint zoom;
    QPoint collapse;
    QPoint detach; // attach takes the same place
};
const ChildPlaces kSmallPlaces{
    {CVideo2Dlg::kWidth, CVideo2Dlg::kHeight},
    {2, 19, CVideo2Dlg::kPictureWidth, CVideo2Dlg::kPictureHeight},
    {1, 1, 172, 16},
    {41, 0, 104, 18},
    {175, 1},
    {200, 1},
    {200, 1},
};
// The buttons stand 25 pixels apart, a 24 pixel button and a gap of one: the lock at 576, zoom at
// 601, collapse at 626.
const ChildPlaces kEnlargedPlaces{
    {CVideo2Dlg::kEnlargedWidth, CVideo2Dlg::kEnlargedHeight},
    {2, 40, 660, 495},
    {68, 12, 530, 16},
    {260, 10, 104, 18},
    {601, 12},
    {626, 12},
    {576, 12},
};
const QPoint kRestorePlace(200, 1);

// Against the owner's top-left corner: the front picture is 800 x 450 at (10, 42), and the
// expanded window's right and bottom edges sit on that picture's; collapsed, the title row keeps
// the same bottom edge. Enlarged, the window stands just right of the 1024 pixel wide owner.
const QPoint kExpandedOffset(10 + 800 - CVideo2Dlg::kPictureWidth - 4,
                             42 + 450 - CVideo2Dlg::kPictureHeight - 21);
const QPoint kCollapsedOffset =
    kExpandedOffset + QPoint(0, CVideo2Dlg::kHeight - CVideo2Dlg::kCollapsedHeight);
const QPoint kEnlargedOffset(1024 + 1, 0);

} // namespace

CVideo2Dlg::CVideo2Dlg(const talvo::OwnerLook& look, QWidget* owner, talvo::IPlayerKeys* keys)
    : QWidget(owner, Qt::Tool | Qt::FramelessWindowHint), m_look(look), m_keys(keys)
{
    // Showing the window leaves the keyboard with the window that has it.
    setAttribute(Qt::WA_ShowWithoutActivating);
    // Keys pressed here are this window's own: no child takes the focus from it.
    setFocusPolicy(Qt::ClickFocus);
    m_background = talvo::SkinBitmap(kBackgroundBitmap);
    m_enlargedBackground = talvo::SkinBitmap(kEnlargedBackgroundBitmap);

    m_view = new CQrxVideoView(this);
    m_view->setWindowTitle(QStringLiteral("Video window 2"));
    // The picture only shows: clicks reach this window, which is dragged by them when detached.
    m_view->setAttribute(Qt::WA_TransparentForMouseEvents);

    m_caption = new CSkinStatic(this);
    m_caption->setTextColour(kTitleColour);
    m_caption->setBackgroundColour(Qt::black);
    m_caption->setSkinFont(look.firstFont);
    m_caption->setText(talvo::LabelText(talvo::Label::Camera2, look.languageIndex));
    m_caption->hide();
    connect(m_caption, &CSkinStatic::dragRequested, this, &CVideo2Dlg::StartDrag);

    m_mirrorLabel =
        new CxSkinButton(talvo::CameraTitle(2, false, look.languageIndex), CxSkinButton::PushButton,
                         kSmallPlaces.mirrorLabel, this, IDC_MIRROR_LABEL);
    // One picture serves all the states, and the two text colours below are equal, so the label
    // does not change under the pointer although it can be clicked.
    m_mirrorLabel->SetBitmaps(kMirrorLabelBitmap, kMirrorLabelBitmap, kMirrorLabelBitmap, kMirrorLabelBitmap,
                              0);
    m_mirrorLabel->setFont(look.firstFont);
    m_mirrorLabel->setNormalTextColour(kTitleColour);
    m_mirrorLabel->setHoverTextColour(kTitleColour);
    m_mirrorLabel->setFocusPolicy(Qt::NoFocus);
    connect(m_mirrorLabel, &CxSkinButton::clicked, this, &CVideo2Dlg::mirrorClicked);

    m_zoom = MakeButton(IDC_ZOOM, 2235, 2236, 2237, 2234);
    m_zoom->setToolTip(talvo::LabelText(talvo::Label::TipScreenToggle, look.languageIndex));
    m_zoom->hide();
    m_collapse = MakeButton(IDC_COLLAPSE, 2032, 2033, 2034, 2032);
    m_restore = MakeButton(IDC_RESTORE, 2288, 2289, 2290, 2288);
    // The lock pictures are the large map window's, bigger than these buttons: shown whole.
    m_detach = MakeButton(IDC_DETACH, 2213, 2214, 2215, 2213);
    m_detach->setDrawMode(CxSkinButton::DrawStretch);
    m_attach = MakeButton(IDC_ATTACH, 2216, 2217, 2218, 2216);
    m_attach->setDrawMode(CxSkinButton::DrawStretch);
    connect(m_zoom, &CxSkinButton::clicked, this, &CVideo2Dlg::OnZoom);
    connect(m_collapse, &CxSkinButton::clicked, this, &CVideo2Dlg::OnCollapse);
    connect(m_restore, &CxSkinButton::clicked, this, &CVideo2Dlg::OnRestore);
    connect(m_detach, &CxSkinButton::clicked, this, &CVideo2Dlg::OnDetach);
    connect(m_attach, &CxSkinButton::clicked, this, &CVideo2Dlg::OnAttach);

    // Comes last because LayOut uses every child made above.
    LayOut();
}

CVideo2Dlg::~CVideo2Dlg() = default;

CxSkinButton* CVideo2Dlg::MakeButton(int id, int normal, int pressed, int hover, int disabled)
{
    // The button starts at the origin; LayOut moves it to its place.
    auto* button =
        new CxSkinButton(QString(), CxSkinButton::PushButton, QRect(QPoint(), kButtonSize), this, id);
    button->SetBitmaps(normal, pressed, hover, disabled, 0);
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}

CxSkinButton* CVideo2Dlg::button(int id) const
{
    switch (id) {
    case IDC_ATTACH:
        return m_attach;
    case IDC_MIRROR_LABEL:
        return m_mirrorLabel;
    case IDC_ZOOM:
        return m_zoom;
    case IDC_COLLAPSE:
        return m_collapse;
    case IDC_RESTORE:
        return m_restore;
    case IDC_DETACH:
        return m_detach;
    default:
        return nullptr;
    }
}

// Changes the title alone; nothing here touches the picture.
void CVideo2Dlg::SetMirrored(bool mirrored)
{
    m_mirrorLabel->setText(talvo::CameraTitle(2, mirrored, m_look.languageIndex));
}

// Gives the place that follows from the owner's corner, or nothing for an expanded, enlarged,
// detached window, which stays where the user put it. The collapsed test comes first, so a
// collapsed window has a place whatever the other two flags say. With the owner at (100, 50), the
// docked enlarged window goes to (1125, 50).
std::optional<QRect> CVideo2Dlg::PlacementFor(const QPoint& ownerTopLeft, bool expanded, bool enlarged,
                                              bool docked)
{
    if (!expanded)
        return QRect(ownerTopLeft + kCollapsedOffset, QSize(kWidth, kCollapsedHeight));
    if (!enlarged)
        return QRect(ownerTopLeft + kExpandedOffset, QSize(kWidth, kHeight));
    if (docked)
        return QRect(ownerTopLeft + kEnlargedOffset, QSize(kEnlargedWidth, kEnlargedHeight));
    return std::nullopt;
}

QPoint CVideo2Dlg::Placement(const QPoint& ownerTopLeft)
{
    return ownerTopLeft + kExpandedOffset;
}

void CVideo2Dlg::PlaceBy(const QRect& ownerFrame)
{
    std::optional<QRect> place = PlacementFor(ownerFrame.topLeft(), m_expanded, m_enlarged, m_docked);
    if (!place)
        return;
    // Only the enlarged window stands beside the owner and is fitted to the screen; the other two
    // places lie over the owner's front picture.
    if (m_expanded && m_enlarged)
        place = talvo::DockedOnScreen(*place, ownerFrame, talvo::ScreenAreaOf(ownerFrame));
    // Only the position is taken from the rectangle; LayOut has already set the size.
    move(place->topLeft());
}

void CVideo2Dlg::PlaceByOwner()
{
    // The owner may be a child widget, so the frame is that of the top-level window it belongs to.
    // Without an owner the window stays where it is.
    if (const QWidget* owner = parentWidget())
        PlaceBy(owner->window()->frameGeometry());
}

// Brings the whole window in line with the flags, so it must run after every change to them.
// Expanded, enlarged and detached, for example, it shows collapse and attach and hides zoom,
// restore and detach.
void CVideo2Dlg::LayOut()
{
    const bool large = m_expanded && m_enlarged;
    const ChildPlaces& places = large ? kEnlargedPlaces : kSmallPlaces;
    // While collapsed, m_enlarged may still be true; the height of the title row wins over it.
    setFixedSize(m_expanded ? places.window : QSize(kWidth, kCollapsedHeight));
    PlaceByOwner();

    m_view->setGeometry(places.view);
    m_caption->setGeometry(places.caption);
    m_mirrorLabel->setGeometry(places.mirrorLabel);
    m_zoom->move(places.zoom);
    m_collapse->move(places.collapse);
    // Restore takes the spot of the small window's collapse button; the two are never shown
    // together.
    m_restore->move(kRestorePlace);
    m_detach->move(places.detach);
    m_attach->move(places.detach);

    // Detached, the zoom would dock the window again: only attach does that.
    m_zoom->setVisible(!large || m_docked);
    // Collapsed, the zoom button stays in the title row but cannot be clicked.
    m_zoom->setEnabled(m_expanded);
    m_collapse->setVisible(m_expanded);
    m_restore->setVisible(!m_expanded);
    // Detach and attach share one place, and their conditions exclude each other. Small or
    // collapsed, neither shows.
    m_detach->setVisible(large && m_docked);
    m_attach->setVisible(large && !m_docked);
    update();
}

void CVideo2Dlg::OnZoom()
{
    // Docking goes with the change of size, so PlacementFor has a place for the new window.
    m_docked = true;
    m_enlarged = !m_enlarged;
    LayOut();
}

void CVideo2Dlg::OnCollapse()
{
    // m_enlarged and m_docked are kept, so restoring returns to the same size and docking. The
    // dragged position is not: a detached window moves to the collapsed place and opens again from
    // there.
    m_expanded = false;
    LayOut();
}

void CVideo2Dlg::OnRestore()
{
    m_expanded = true;
    LayOut();
}

void CVideo2Dlg::OnDetach()
{
    // From here on PlacementFor returns nothing, so the window stays put until it is dragged.
    m_docked = false;
    LayOut();
}

void CVideo2Dlg::OnAttach()
{
    m_docked = true;
    LayOut();
    // Sent after LayOut, so a receiver finds the window already docked and moved back.
    emit attachRequested();
}

void CVideo2Dlg::StartDrag(const QPoint& globalPoint)
{
    // Docked, the window follows its owner; collapsed, it is only a title row at its place.
    if (!m_docked && m_expanded)
        m_dragger.Start(globalPoint);
}

void CVideo2Dlg::mousePressEvent(QMouseEvent* event)
{
    // Presses on the picture arrive here too, since the view lets the mouse through.
    if (event->button() == Qt::LeftButton)
        StartDrag(event->globalPosition().toPoint());
}

void CVideo2Dlg::mouseMoveEvent(QMouseEvent* event)
{
    m_dragger.Move(event);
}

void CVideo2Dlg::mouseReleaseEvent(QMouseEvent* event)
{
    m_dragger.Release(event);
}

bool CVideo2Dlg::event(QEvent* event)
{
    // Every key pressed here belongs to this window: none may run a shortcut of the owner's.
    if (event->type() == QEvent::ShortcutOverride) {
        event->accept();
        return true;
    }
    return QWidget::event(event);
}

void CVideo2Dlg::keyPressEvent(QKeyEvent* event)
{
    event->accept();
    // Without a key handler the key is still accepted, but does nothing.
    if (!m_keys)
        return;
    m_keys->RunPlayerKey(event->key(), event->modifiers());
}

void CVideo2Dlg::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // The background is drawn unscaled from the top-left corner, so any part it does not reach
    // stays black.
    painter.fillRect(rect(), Qt::black);
    painter.drawImage(QPoint(0, 0), m_expanded && m_enlarged ? m_enlargedBackground : m_background);
}

void CVideo2Dlg::showEvent(QShowEvent*)
{
    // The owner may have moved while this window was hidden, so its place is worked out again.
    LayOut();
}
