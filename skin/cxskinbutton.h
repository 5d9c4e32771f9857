#pragma once
// The bitmap-skinned button every clickable control of the viewer is made of: a push button, a
// check box or a radio button drawn from one picture per state, optionally cut to a shape by a
// mask picture, with its caption drawn over the picture. It tells its owner when the pointer is
// over it and when it leaves, which owners use for cursors and tooltips.

#include <QAbstractButton>
#include <QColor>
#include <QImage>
#include <QPixmap>

class CxSkinButton : public QAbstractButton
{
    Q_OBJECT

public:
    enum Type
    {
        PushButton = 0,
        CheckBox = 2,
        RadioButton = 4
    };
    enum DrawMode
    {
        DrawCopy = 0,    // the picture at its own size from the top-left corner
        DrawStretch = 1, // stretched to the button
        DrawTile = 2     // tiled from the top-left corner
    };
    // What the button shows; each has its own pre-rendered picture.
    enum class Look
    {
        Normal,
        Focus,
        Hover,
        Pressed,
        Disabled
    };

    explicit CxSkinButton(QWidget* parent = nullptr);
    // The create call: caption, type, place in the parent and control id.
    CxSkinButton(const QString& text, Type type, const QRect& rect, QWidget* parent, int id);
    ~CxSkinButton() override;

    // The type a classic button style word stands for: (style & 3) == 3 a check box,
    // (style & 9) == 9 a radio button, anything else a push button.
    static Type TypeFromStyle(int style);

    Type type() const { return m_type; }
    // Where the caption is drawn and with which format (one line always).
    QRect captionRect() const;
    int captionFormat() const;
    void setType(Type type);
    int controlId() const { return m_id; }
    void setControlId(int id) { m_id = id; }

    // Pictures by skin number, 0 meaning none; true when every number given was found. A missing
    // disabled picture takes the normal one. With a mask the button takes the mask's shape and
    // size (its top-left corner stays). Resets the focus margin, the border and the draw mode to 0.
    bool SetBitmaps(int normal, int pressed, int hover, int disabled, int mask);
    // The same with pictures in hand; a null image means none.
    void SetImages(const QImage& normal, const QImage& pressed, const QImage& hover, const QImage& disabled,
                   const QImage& mask = QImage());
    // Shown instead of the normal picture while the button has the keyboard focus.
    void setFocusImage(const QImage& image);

    // The disabled state draws its caption in the disabled colour from now on.
    void UseDisabledTextColour();

    void setFocusMargin(int margin);
    void setBorder(bool border);
    void setDrawMode(int mode);
    // Caption format as DrawText flags; 0 means centred on a single line, anything else is used
    // with DT_SINGLELINE added.
    void setTextFormat(int format);
    // Moves the caption down (or up, when negative).
    void setTextOffset(int offset);
    void setNormalTextColour(const QColor& colour);
    void setHoverTextColour(const QColor& colour);
    void setDisabledTextColour(const QColor& colour);

    Look look() const;
    bool isHovering() const { return m_hovering; }
    int focusMargin() const { return m_focusMargin; }
    int drawMode() const { return m_drawMode; }
    bool hasBorder() const { return m_border; }

    QSize sizeHint() const override;

signals:
    // The button shows its hover or pressed picture: the pointer is over it.
    void pointerEntered(int id);
    // The button shows its normal picture again, or the pointer left it. Always follows a
    // pointerEntered, so owners can pair them.
    void pointerLeft(int id);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool hitButton(const QPoint& pos) const override;
    void nextCheckState() override;

private:
    void UncheckOtherRadios();
    void LookMayHaveChanged();
    void ForgetRenderedLooks();
    const QPixmap& RenderedLook(Look look);
    const QImage& ImageFor(Look look) const;
    QColor TextColourFor(Look look) const;
    void DrawImage(QPainter& painter, const QImage& image) const;

    Type m_type = PushButton;
    int m_id = 0;
    bool m_hovering = false;
    // An entered notification went out and its left notification has not yet.
    bool m_announcedOver = false;
    Look m_shownLook = Look::Normal;

    QImage m_normal;
    QImage m_pressed;
    QImage m_hover;
    QImage m_disabled;
    QImage m_mask;
    QImage m_focus;

    bool m_disabledText = false;
    int m_focusMargin = 0;
    QColor m_normalTextColour;
    QColor m_hoverTextColour;
    QColor m_disabledTextColour;
    int m_textFormat = 0;
    int m_textOffset = 0;
    bool m_border = false;
    int m_drawMode = DrawStretch;

    // Pictures of each look at the current size, made on first use; captions go on top at paint.
    QPixmap m_rendered[5];
};
