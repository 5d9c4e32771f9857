#pragma once
// The full-screen window: one camera at a time over a whole screen, with the camera's name and a
// line of key help above it. It shows the playback session's full-screen player, which holds the
// same recording as the main one; its keys run the main window's player commands.

#include "skin/ownerlook.h"

#include <QRect>
#include <QWidget>

#include <functional>

class CQrxVideoView;
class CSkinStatic;

namespace talvo {
class CDShowPlayer;
class IPlayerKeys;
} // namespace talvo

class CFullScreenDlg : public QWidget
{
    Q_OBJECT

public:
    // The title row above the picture.
    static constexpr int kTitleHeight = 40;
    static constexpr int kCameraLabelWidth = 100;

    // Which player it shows is asked each time: the one holding the recording changes when a
    // trip goes on into its next recording.
    using PlayerSource = std::function<talvo::CDShowPlayer*()>;
    // Created hidden; keys and the players must outlive the window. Without a source it shows
    // none.
    CFullScreenDlg(talvo::IPlayerKeys* keys, const talvo::OwnerLook& look, QWidget* owner,
                   PlayerSource player = {});
    ~CFullScreenDlg() override;

    talvo::CDShowPlayer* player() const { return m_player ? m_player() : nullptr; }
    CQrxVideoView* frontView() const { return m_front; }
    CQrxVideoView* rearView() const { return m_rear; }
    CSkinStatic* cameraLabel() const { return m_cameraLabel; }
    CSkinStatic* helpLine() const { return m_helpLine; }

    // Takes the geometry of the screen the owner is on.
    void CoverScreen(const QRect& screenGeometry);
    // Shows the other camera.
    void SwapCamera();
    bool hasTwoVideos() const;

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    CSkinStatic* MakeLabel(const QString& text);
    void LayOut();

    talvo::IPlayerKeys* m_keys; // not owned
    talvo::OwnerLook m_look;
    CQrxVideoView* m_front = nullptr; // child
    CQrxVideoView* m_rear = nullptr;  // child
    CSkinStatic* m_cameraLabel = nullptr;
    CSkinStatic* m_helpLine = nullptr;
    PlayerSource m_player;
};
