#pragma once
// What the load and memo dialogs share: a frameless modal popup drawn from one skin picture (with
// the owner's logo on it when given), centred over the main window and dragged by its background.

#include "skin/windowdragger.h"

#include <QDialog>
#include <QImage>
#include <QPoint>

namespace talvo {

class SkinnedPopupDialog : public QDialog
{
    Q_OBJECT

public:
    // The main window's size that the dialogs centre on, whatever its real size.
    static constexpr int kOwnerWidth = 1024;
    static constexpr int kOwnerHeight = 600;

    // Where a popup of `size` goes: centred over the owner, taking the owner as 1024 x 600 from its
    // top-left corner on the screen.
    static QPoint CentredOver(const QWidget* owner, const QSize& size);

    // `background` sets the dialog's size; `fallbackSize` is used when the picture is missing.
    SkinnedPopupDialog(QWidget* parent, const QImage& background, const QSize& fallbackSize);
    ~SkinnedPopupDialog() override;

    // Drawn over the background at `position`; none when null.
    void setLogo(const QImage& logo, const QPoint& position);

    // Moves the dialog with the pointer until the left button comes up (a skinned static asks for
    // this when it is pressed).
    void StartDrag(const QPoint& globalPoint);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QImage m_background;
    QImage m_logo;
    QPoint m_logoPosition;
    WindowDragger m_dragger{this};
};

} // namespace talvo
