#pragma once
// A plain child window that shows one camera: the newest frame of its target, stretched to the
// whole window (the picture's aspect ratio is not kept). Before the first frame it draws nothing.
// The window tells its target its size, so that frames arrive already scaled to it.

#include "playback/videoframetarget.h"

#include <QWidget>

class CQrxVideoView : public QWidget
{
    Q_OBJECT

public:
    explicit CQrxVideoView(QWidget* parent = nullptr);

    // What a player is attached to.
    talvo::VideoFrameTarget* target() { return &m_target; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void onFrameChanged();
    void updateOpaque();

    talvo::VideoFrameTarget m_target;
};
