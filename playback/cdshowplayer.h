#pragma once
// The long-lived player of a window that shows video: bound once to its front and rear frame
// targets, it opens and closes recordings, each into a fresh CDShowGraph.

#include "playback/cdshowgraph.h"

#include <QImage>
#include <QString>

#include <functional>
#include <memory>

namespace talvo {

class VideoFrameTarget;

class CDShowPlayer
{
public:
    CDShowPlayer();
    ~CDShowPlayer();
    CDShowPlayer(const CDShowPlayer&) = delete;
    CDShowPlayer& operator=(const CDShowPlayer&) = delete;

    // Binds the two frame targets (they must outlive the player's graphs) and creates an empty
    // graph object until the first Open.
    void Attach(VideoFrameTarget* front, VideoFrameTarget* rear);

    // 1 when the recording was accepted (first frame shown, stopped), 0 when it was refused.
    // whileCueing runs while the first frames are decoded (see CDShowGraph::Load); graph() is
    // the new graph by then.
    int Open(const QString& path, const std::function<void()>& whileCueing = {});
    // Always 1. Afterwards graph() is null.
    int Close();

    CDShowGraph* graph() const { return m_graph.get(); }
    qint64 GetDurationMs() const;
    int GetVideoStreamCount() const;
    // Stores the rate; a running graph is paused and run again so that it takes effect, any
    // other graph is left paused. 0 when nothing is open.
    int SetRate(float rate);
    int SeekMs(int ms);
    // Picture settings of one camera (1 front, 2 rear): 1 when nothing is open, 0 for a camera
    // the recording does not have.
    HResult SetBrightness(int channel, int value);
    HResult SetMirror(int channel, bool mirrored);
    // A copy of the frame the renderer shows now (0 front, 1 rear), 32 bits per pixel.
    bool GrabFrame(int index, QImage& image) const;

    // The sound level in percent, kept across recordings.
    void SetVolume(int percent);
    int volume() const { return m_volume; }

    void setParserOption(int option) { m_parserOption = option; }
    int parserOption() const { return m_parserOption; }

private:
    int m_mode = 0;
    VideoFrameTarget* m_front = nullptr;
    VideoFrameTarget* m_rear = nullptr;
    std::unique_ptr<CDShowGraph> m_graph;
    int m_parserOption = 1;
    int m_volume = 100;
};

} // namespace talvo
