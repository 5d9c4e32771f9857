#pragma once
// The second video window: the rear camera of a two-camera recording, in a small popup over the
// bottom-right corner of the main window's video area, with the camera's title (and its mirror
// mark) above the picture. It is fed by the main window's player.
//
// Three layouts: expanded (the small picture), enlarged (a large picture beside the main window,
// which can be detached and dragged anywhere) and collapsed (the title row only). Restoring a
// collapsed window brings back whichever of the first two it had.

#include "skin/ownerlook.h"
#include "skin/windowdragger.h"

#include <QImage>
#include <QPoint>
#include <QRect>
#include <QWidget>

#include <optional>

class CQrxVideoView;
class CSkinStatic;
class CxSkinButton;

namespace talvo {
class IPlayerKeys;
}

class CVideo2Dlg : public QWidget
{
    Q_OBJECT

public:
    enum ControlId
    {
        IDC_ATTACH = 1044,
        IDC_MIRROR_LABEL = 1045,
        IDC_ZOOM = 1066,
        IDC_COLLAPSE = 1067,
        IDC_RESTORE = 1068,
        IDC_DETACH = 1069
    };
    static constexpr int kBackgroundBitmap = 2284;
    static constexpr int kEnlargedBackgroundBitmap = 2285;
    static constexpr int kMirrorLabelBitmap = 2286;
    // The picture, and the window around it with the title row.
    static constexpr int kPictureWidth = 220;
    static constexpr int kPictureHeight = 165;
    static constexpr int kWidth = 224;
    static constexpr int kHeight = 186;
    static constexpr int kEnlargedWidth = 664;
    static constexpr int kEnlargedHeight = 537;
    static constexpr int kCollapsedHeight = 18;

    CVideo2Dlg(const talvo::OwnerLook& look, QWidget* owner, talvo::IPlayerKeys* keys = nullptr);
    ~CVideo2Dlg() override;

    CQrxVideoView* view() const { return m_view; }
    CxSkinButton* mirrorLabel() const { return m_mirrorLabel; }
    // One of the ControlId buttons; null for any other id.
    CxSkinButton* button(int id) const;
    CSkinStatic* caption() const { return m_caption; }
    // The title: "Camera 2", after the mirror mark while the rear camera is mirrored.
    void SetMirrored(bool mirrored);

    // Who runs Space, Enter, Escape, 1 and 2 pressed here; null ignores them.
    void setPlayerKeys(talvo::IPlayerKeys* keys) { m_keys = keys; }

    bool isExpanded() const { return m_expanded; }
    bool isEnlarged() const { return m_enlarged; }
    bool isDocked() const { return m_docked; }

    // Where the window belongs for the owner's top-left screen corner: collapsed at the bottom of
    // the owner's video area, expanded over its bottom-right corner, enlarged beside the owner.
    // An enlarged window the user detached stays where it is: no placement.
    static std::optional<QRect> PlacementFor(const QPoint& ownerTopLeft, bool expanded, bool enlarged,
                                             bool docked);
    // The expanded window's top-left corner: (left + 586, top + 306).
    static QPoint Placement(const QPoint& ownerTopLeft);
    // Moves the window where PlacementFor puts it now; the owner calls it whenever it moves. The
    // enlarged window docks on the owner's other side, or over it, where the owner's screen has
    // no room beside it.
    void PlaceBy(const QRect& ownerFrame);

signals:
    // The title was clicked: the owner toggles the rear camera's mirror.
    void mirrorClicked();
    // The detached window was attached again: the owner places it at once.
    void attachRequested();

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    CxSkinButton* MakeButton(int id, int normal, int pressed, int hover, int disabled);
    void LayOut();
    void PlaceByOwner();
    void StartDrag(const QPoint& globalPoint);
    void OnZoom();
    void OnCollapse();
    void OnRestore();
    void OnDetach();
    void OnAttach();

    talvo::OwnerLook m_look;
    talvo::IPlayerKeys* m_keys = nullptr; // not owned
    talvo::WindowDragger m_dragger{this};
    QImage m_background;
    QImage m_enlargedBackground;
    bool m_expanded = true;
    bool m_enlarged = false;
    bool m_docked = true;

    CQrxVideoView* m_view = nullptr; // child
    CSkinStatic* m_caption = nullptr;
    CxSkinButton* m_mirrorLabel = nullptr;
    CxSkinButton* m_zoom = nullptr;
    CxSkinButton* m_collapse = nullptr;
    CxSkinButton* m_restore = nullptr;
    CxSkinButton* m_detach = nullptr;
    CxSkinButton* m_attach = nullptr;
};
