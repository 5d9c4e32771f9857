#pragma once
// The full-screen window: one camera at a time over a whole screen, with the camera's name and a
// line of key help above it. It has its own player, into which the main window opens the same
// recording; its keys run the main window's player commands.

#include "playback/cdshowplayer.h"
#include "skin/ownerlook.h"

#include <QRect>
#include <QWidget>

class CQrxVideoView;
class CSkinStatic;

namespace talvo {
class IPlayerKeys;
}

class CFullScreenDlg : public QWidget
{
    Q_OBJECT

public:
    // The title row above the picture.
    static constexpr int kTitleHeight = 40;
    static constexpr int kCameraLabelWidth = 100;

    // Created hidden; keys must outlive the window.
    CFullScreenDlg(talvo::IPlayerKeys* keys, const talvo::OwnerLook& look, QWidget* owner);
    ~CFullScreenDlg() override;

    talvo::CDShowPlayer& player() { return m_player; }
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
    // Destroyed before the children: its graph stops drawing before the views' targets go.
    talvo::CDShowPlayer m_player;
};
