#pragma once
// The long-lived player of a window that shows video: bound once to its front and rear frame
// targets, it opens and closes recordings in its graph and passes on what the graph reports.

#include "playback/cdshowgraph.h"
#include "playback/videoframetarget.h"

#include <QImage>
#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>
#include <memory>

namespace talvo {

class VideoFrameTarget;

class CDShowPlayer : public QObject
{
    Q_OBJECT

public:
    explicit CDShowPlayer(QObject* parent = nullptr);
    ~CDShowPlayer() override;
    CDShowPlayer(const CDShowPlayer&) = delete;
    CDShowPlayer& operator=(const CDShowPlayer&) = delete;

    // Binds the two frame targets (they must outlive the player) and creates an empty graph
    // object until the first Open.
    void Attach(VideoFrameTarget* front, VideoFrameTarget* rear);

    // 1 when the recording was accepted and is cueing (cued() or refused() follows), 0 when it
    // was refused at once. The pictures and the start position are those of the first frames.
    // `rearPath`: the rear camera's own file of the same moment, if it has one (see CDShowGraph).
    int Open(const QString& path, const CameraPictures& pictures = {}, MediaTime start = {},
             const QString& rearPath = {});
    // Open for a recording that is to follow the one playing in another player on the same
    // views: it cues in the background, and nothing of it shows before its graph's RunAt.
    int Prepare(const QString& path, const CameraPictures& pictures = {}, const QString& rearPath = {});
    // Always 1. Afterwards graph() is null. Views::Kept leaves the last frames on the views.
    int Close(CDShowGraph::Views views = CDShowGraph::Views::Cleared);

    // The graph of the recording open or cueing; null while none is.
    CDShowGraph* graph() const { return m_open ? m_graph.get() : nullptr; }
    // The container's duration; zero without a recording.
    MediaTime duration() const;
    int GetVideoStreamCount() const;
    // Stores the rate; a running graph is paused and run again so that it takes effect, any
    // other graph is left paused. 0 when nothing is open.
    int SetRate(float rate);
    int Seek(MediaTime position);
    // Picture settings of one camera (1 front, 2 rear): Ok when nothing is open, NoInterface for
    // a camera the recording does not have.
    EngineResult SetBrightness(int channel, int value);
    EngineResult SetMirror(int channel, bool mirrored);
    // A copy of the frame the renderer shows now (0 front, 1 rear), 32 bits per pixel.
    bool GrabFrame(int index, QImage& image) const;

    // The sound level in percent, kept across recordings.
    void SetVolume(int percent);
    int volume() const { return m_volume; }

    void setParserOption(int option) { m_parserOption = option; }
    int parserOption() const { return m_parserOption; }

signals:
    // The graph's reports, for the recording open now (see CDShowGraph).
    void cued();
    void refused(const QString& reason);
    void seeked();
    void ended();
    void failed(const QString& reason);

private:
    void makeGraph();
    // Loads with `start` into the graph: 1 when it is cueing, 0 (and nothing open) when refused.
    int load(const QString& path, const std::function<EngineResult()>& start);

    int m_mode = 0;
    // The views' targets: a window closing may take them before the player goes.
    QPointer<VideoFrameTarget> m_front;
    QPointer<VideoFrameTarget> m_rear;
    // One graph object for the player's life: it reports through queued events, and an object
    // replaced while one of its own events runs would be deleted under its own feet.
    std::unique_ptr<CDShowGraph> m_graph;
    bool m_open = false;
    int m_parserOption = 1;
    int m_volume = 100;
};

} // namespace talvo
