/*
 * Draws a push button, check box or radio button from one picture per state and reports when the
 * pointer comes and goes. The state is not stored as such: look() derives it from the enabled,
 * down, checked, hover and focus flags, and the event handlers call LookMayHaveChanged after a
 * change to compare it with the look last shown. Painting takes the background from a cache of
 * rendered looks and draws the focus frame and caption over it live. Changes that affect the
 * background must therefore empty the cache, while caption changes need only a repaint.
 */
#include "skin/cxskinbutton.h"

#include "skin/drawtext.h"
#include "skin/skinfonts.h"
#include "skin/skinimages.h"

#include <QMouseEvent>
#include <QPainter>
#include <qdrawutil.h>

namespace {

int Index(CxSkinButton::Look look)
{
    return static_cast<int>(look);
}

} // namespace

CxSkinButton::CxSkinButton(QWidget* parent) : QAbstractButton(parent)
{
    talvo::InstallFontSubstitutions();
    setMouseTracking(true);
    m_normalTextColour = palette().color(QPalette::Active, QPalette::ButtonText);
    m_hoverTextColour = m_normalTextColour;
    m_disabledTextColour = palette().color(QPalette::Disabled, QPalette::ButtonText);
    // toggled covers clicks and setChecked calls alike. Unchecking another radio button raises its
    // own toggled with false, so this does not recurse.
    connect(this, &QAbstractButton::toggled, this, [this](bool checked) {
        if (checked && m_type == RadioButton)
            UncheckOtherRadios();
        LookMayHaveChanged();
    });
}

CxSkinButton::CxSkinButton(const QString& text, Type type, const QRect& rect, QWidget* parent, int id)
    : CxSkinButton(parent)
{
    setText(text);
    setType(type);
    setGeometry(rect);
    m_id = id;
}

CxSkinButton::~CxSkinButton() = default;

// The order matters: 9 has only the lowest of the two bits in 3 and becomes a radio button, but 11
// satisfies both tests and becomes a check box. Values such as 0 or 1 give a push button.
CxSkinButton::Type CxSkinButton::TypeFromStyle(int style)
{
    if ((style & 3) == 3)
        return CheckBox;
    if ((style & 9) == 9)
        return RadioButton;
    return PushButton;
}

void CxSkinButton::setType(Type type)
{
    m_type = type;
    // A push button is never checked. Radio buttons keep their group to themselves (see
    // UncheckOtherRadios) rather than using Qt's auto-exclusive search, which also reaches the
    // buttons of nested widgets.
    setCheckable(type != PushButton);
    setAutoExclusive(false);
    LookMayHaveChanged();
}

void CxSkinButton::nextCheckState()
{
    // A click checks a radio button; only another button of its group unchecks it.
    if (m_type == RadioButton)
        setChecked(true);
    else
        QAbstractButton::nextCheckState();
}

void CxSkinButton::UncheckOtherRadios()
{
    // A QButtonGroup, when the owner made one, decides by itself. Otherwise the group is every
    // radio button with the same parent, whether the user or the owner checked this one.
    if (group() || !parentWidget())
        return;
    const auto siblings = parentWidget()->findChildren<CxSkinButton*>(Qt::FindDirectChildrenOnly);
    for (CxSkinButton* other : siblings) {
        // Buttons that belong to a QButtonGroup are left to that group even when they share the
        // parent.
        if (other != this && other->m_type == RadioButton && !other->group())
            other->setChecked(false);
    }
}

// Number 0 means no picture and does not count as a failure. A number that yields no image makes
// the result false, yet the pictures that did load are still applied.
bool CxSkinButton::SetBitmaps(int normal, int pressed, int hover, int disabled, int mask)
{
    bool found = true;
    auto load = [&found](int number) {
        if (number == 0)
            return QImage();
        QImage image = talvo::SkinBitmap(number);
        found = found && !image.isNull();
        return image;
    };
    const QImage normalImage = load(normal);
    const QImage pressedImage = load(pressed);
    const QImage hoverImage = load(hover);
    const QImage disabledImage = load(disabled);
    const QImage maskImage = load(mask);
    SetImages(normalImage, pressedImage, hoverImage, disabledImage, maskImage);
    return found;
}

// Also resets the focus picture, focus margin, border and draw mode, so their setters have to be
// called after this one. Text colours, format and offset are kept.
void CxSkinButton::SetImages(const QImage& normal, const QImage& pressed, const QImage& hover,
                             const QImage& disabled, const QImage& mask)
{
    m_normal = normal;
    m_pressed = pressed;
    m_hover = hover;
    // Only the disabled picture falls back to the normal one. A missing pressed picture is drawn
    // as a plain button-coloured fill, and a missing hover picture means that look() does not
    // report Hover.
    m_disabled = disabled.isNull() ? normal : disabled;
    m_mask = mask;
    m_focus = QImage();
    m_focusMargin = 0;
    m_border = false;
    m_drawMode = DrawCopy;
    // A mask sets both the button's size and its shape; without one the current size stays and the
    // shape is the full rectangle.
    if (!m_mask.isNull()) {
        resize(m_mask.size());
        setMask(talvo::RegionFromMask(m_mask));
    } else {
        clearMask();
    }
    ForgetRenderedLooks();
    LookMayHaveChanged();
}

void CxSkinButton::setFocusImage(const QImage& image)
{
    m_focus = image;
    ForgetRenderedLooks();
    LookMayHaveChanged();
}

// Until this is called, a disabled button keeps the normal text colour, whatever
// setDisabledTextColour was given.
void CxSkinButton::UseDisabledTextColour()
{
    m_disabledText = true;
    update();
}

// The focus frame is painted live, so a repaint is enough. The border is part of the rendered
// looks, which is why setBorder has to empty the cache.
void CxSkinButton::setFocusMargin(int margin)
{
    m_focusMargin = margin;
    update();
}

void CxSkinButton::setBorder(bool border)
{
    m_border = border;
    ForgetRenderedLooks();
}

void CxSkinButton::setDrawMode(int mode)
{
    m_drawMode = mode;
    ForgetRenderedLooks();
}

void CxSkinButton::setTextFormat(int format)
{
    m_textFormat = format;
    update();
}

void CxSkinButton::setTextOffset(int offset)
{
    m_textOffset = offset;
    update();
}

void CxSkinButton::setNormalTextColour(const QColor& colour)
{
    m_normalTextColour = colour;
    update();
}

void CxSkinButton::setHoverTextColour(const QColor& colour)
{
    m_hoverTextColour = colour;
    update();
}

void CxSkinButton::setDisabledTextColour(const QColor& colour)
{
    m_disabledTextColour = colour;
    update();
}

// The tests run in order of priority: disabled beats pressed, and pressed or checked beats hover
// and focus. Without a normal picture there is no hover or focus look, even if those pictures are
// set.
CxSkinButton::Look CxSkinButton::look() const
{
    if (!isEnabled())
        return Look::Disabled;
    if (isDown() || isChecked())
        return Look::Pressed;
    if (m_normal.isNull())
        return Look::Normal;
    if (m_hovering && !m_hover.isNull())
        return Look::Hover;
    if (hasFocus() && !m_focus.isNull())
        return Look::Focus;
    return Look::Normal;
}

QSize CxSkinButton::sizeHint() const
{
    return m_normal.isNull() ? QSize(75, 23) : m_normal.size();
}

// Has to be called after a change to anything look() reads. m_announcedOver pairs the two signals,
// so a button disabled under the pointer still sends pointerLeft. It is set before the signal goes
// out, so a listener that calls back in does not cause a second one.
void CxSkinButton::LookMayHaveChanged()
{
    const Look now = look();
    // The owner hears about the pointer only while the button shows a picture for it, as the
    // skin draws it: hovered with a hover picture, or held with a pressed picture.
    const bool pointerShown = isEnabled() && (isDown() || m_hovering) &&
                              (now == Look::Hover || (now == Look::Pressed && !m_pressed.isNull()));
    if (pointerShown && !m_announcedOver) {
        m_announcedOver = true;
        emit pointerEntered(m_id);
    } else if (!pointerShown && m_announcedOver) {
        m_announcedOver = false;
        emit pointerLeft(m_id);
    }
    if (now != m_shownLook) {
        m_shownLook = now;
        update();
    }
}

void CxSkinButton::ForgetRenderedLooks()
{
    for (QPixmap& pixmap : m_rendered)
        pixmap = QPixmap();
    update();
}

const QImage& CxSkinButton::ImageFor(Look look) const
{
    switch (look) {
    case Look::Disabled:
        return m_disabled;
    case Look::Pressed:
        return m_pressed;
    case Look::Hover:
        return m_hover;
    case Look::Focus:
        return m_focus;
    case Look::Normal:
        break;
    }
    return m_normal;
}

// A checked button has the Pressed look and so takes the hover text colour too.
QColor CxSkinButton::TextColourFor(Look look) const
{
    switch (look) {
    case Look::Disabled:
        return m_disabledText ? m_disabledTextColour : m_normalTextColour;
    case Look::Pressed:
    case Look::Hover:
        return m_hoverTextColour;
    case Look::Normal:
    case Look::Focus:
        break;
    }
    return m_normalTextColour;
}

// Tiling repeats the picture from the top left corner, copying draws it there unscaled, and other
// mode values stretch it over the whole button.
void CxSkinButton::DrawImage(QPainter& painter, const QImage& image) const
{
    switch (m_drawMode) {
    case DrawTile:
        painter.drawTiledPixmap(rect(), QPixmap::fromImage(image));
        break;
    case DrawCopy:
        painter.drawImage(QPoint(0, 0), image);
        break;
    default:
        painter.drawImage(rect(), image);
        break;
    }
}

const QPixmap& CxSkinButton::RenderedLook(Look look)
{
    QPixmap& pixmap = m_rendered[Index(look)];
    const qreal ratio = devicePixelRatioF();
    // The cache is kept in device pixels: an 80 x 24 button at ratio 1.5 has a 120 x 36 pixmap,
    // which no longer matches once the ratio becomes 1 and is rendered again.
    if (!pixmap.isNull() && pixmap.size() == size() * ratio)
        return pixmap;
    pixmap = QPixmap(size() * ratio);
    // Set before the painter is opened, so that drawing below uses the widget's logical
    // coordinates.
    pixmap.setDevicePixelRatio(ratio);
    // A new pixmap has undefined content, and a copied picture smaller than the button would let
    // it show.
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    const QImage& image = ImageFor(look);
    if (image.isNull())
        painter.fillRect(rect(), palette().color(QPalette::Button));
    else
        DrawImage(painter, image);
    if (m_border)
        qDrawWinButton(&painter, rect(), palette(), look == Look::Pressed);
    return pixmap;
}

void CxSkinButton::paintEvent(QPaintEvent*)
{
    const Look now = look();
    QPainter painter(this);
    painter.drawPixmap(0, 0, RenderedLook(now));
    if (now != Look::Disabled && now != Look::Pressed && hasFocus() && m_focusMargin > 0) {
        const QRect focus = rect().adjusted(m_focusMargin, m_focusMargin, -m_focusMargin, -m_focusMargin);
        painter.setPen(QPen(TextColourFor(now), 1, Qt::DotLine));
        // A one-pixel pen makes drawRect cover one pixel more than the given width and height,
        // hence the -1.
        painter.drawRect(focus.adjusted(0, 0, -1, -1));
    }
    painter.setPen(TextColourFor(now));
    painter.setFont(font());
    talvo::DrawSkinText(painter, captionRect(), captionFormat(), text());
}

// The sides clear the focus frame by 2 pixels: a margin of 4 on a button 80 wide leaves 68 for the
// caption. The offset moves only the top edge, so it also shortens the rectangle.
QRect CxSkinButton::captionRect() const
{
    const int inset = m_focusMargin + 2;
    return rect().adjusted(inset, m_textOffset, -inset, 0);
}

// Format 0 stands for centred both ways; other formats are kept but forced onto a single line.
int CxSkinButton::captionFormat() const
{
    return m_textFormat == 0 ? (talvo::DT_CENTER | talvo::DT_VCENTER | talvo::DT_SINGLELINE)
                             : (m_textFormat | talvo::DT_SINGLELINE);
}

void CxSkinButton::resizeEvent(QResizeEvent* event)
{
    QAbstractButton::resizeEvent(event);
    ForgetRenderedLooks();
}

void CxSkinButton::enterEvent(QEnterEvent* event)
{
    QAbstractButton::enterEvent(event);
    m_hovering = true;
    LookMayHaveChanged();
}

void CxSkinButton::leaveEvent(QEvent* event)
{
    QAbstractButton::leaveEvent(event);
    m_hovering = false;
    LookMayHaveChanged();
}

void CxSkinButton::mouseMoveEvent(QMouseEvent* event)
{
    // The base class keeps the pressed look following the pointer while the button is held.
    // While held, the button receives the moves even off its shape; it is over it only on it.
    QAbstractButton::mouseMoveEvent(event);
    m_hovering = event->buttons() == Qt::NoButton || hitButton(event->position().toPoint());
    LookMayHaveChanged();
}

void CxSkinButton::mousePressEvent(QMouseEvent* event)
{
    QAbstractButton::mousePressEvent(event);
    // Comes after the base class, which sets the down state that look() reads.
    LookMayHaveChanged();
}

void CxSkinButton::mouseReleaseEvent(QMouseEvent* event)
{
    // Released over the shape: click, and a check box toggles, a radio button checks itself.
    // Released elsewhere: nothing but the released look.
    QAbstractButton::mouseReleaseEvent(event);
    LookMayHaveChanged();
}

void CxSkinButton::focusInEvent(QFocusEvent* event)
{
    QAbstractButton::focusInEvent(event);
    LookMayHaveChanged();
    // The focus frame can appear without a change of look, for instance when there is no focus
    // picture, and LookMayHaveChanged would then not repaint.
    update();
}

void CxSkinButton::focusOutEvent(QFocusEvent* event)
{
    // The base class lets go of a held button when the focus goes.
    QAbstractButton::focusOutEvent(event);
    LookMayHaveChanged();
    update();
}

void CxSkinButton::changeEvent(QEvent* event)
{
    QAbstractButton::changeEvent(event);
    // The plain fill and the border are rendered in palette colours, so cached looks are out of
    // date after a palette change.
    if (event->type() == QEvent::PaletteChange)
        ForgetRenderedLooks();
    if (event->type() == QEvent::EnabledChange)
        LookMayHaveChanged();
}

// The base class asks this on press, move and release, so clicks outside the mask's shape do not
// count.
bool CxSkinButton::hitButton(const QPoint& pos) const
{
    return m_mask.isNull() ? rect().contains(pos) : mask().contains(pos);
}
