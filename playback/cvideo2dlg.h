#pragma once
// The second video window: the rear camera of a two-camera recording, in a small popup over the
// bottom-right corner of the main window's video area, with the camera's title (and its mirror
// mark) above the picture. It is fed by the main window's player.

#include "skin/ownerlook.h"

#include <QPoint>
#include <QWidget>

class CQrxVideoView;
class CxSkinButton;

class CVideo2Dlg : public QWidget
{
    Q_OBJECT

public:
    enum ControlId
    {
        IDC_MIRROR_LABEL = 1045
    };
    static constexpr int kMirrorLabelBitmap = 2286;
    // The picture, and the window around it with the title row.
    static constexpr int kPictureWidth = 220;
    static constexpr int kPictureHeight = 165;
    static constexpr int kWidth = 224;
    static constexpr int kHeight = 186;

    CVideo2Dlg(const talvo::OwnerLook& look, QWidget* owner);
    ~CVideo2Dlg() override;

    CQrxVideoView* view() const { return m_view; }
    CxSkinButton* mirrorLabel() const { return m_mirrorLabel; }
    // The title: "Camera 2", after the mirror mark while the rear camera is mirrored.
    void SetMirrored(bool mirrored);

    // Over the owner's video area, its right and bottom edges on the area's: (left + 586, top + 306).
    static QPoint Placement(const QPoint& ownerTopLeft);

signals:
    // The title was clicked: the owner toggles the rear camera's mirror.
    void mirrorClicked();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    talvo::OwnerLook m_look;
    CQrxVideoView* m_view = nullptr;       // child
    CxSkinButton* m_mirrorLabel = nullptr; // child
};
