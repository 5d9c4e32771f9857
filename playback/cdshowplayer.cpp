/*
 * Keeps one graph for the player's whole life and forwards its signals, while an open flag decides
 * whether callers can reach it. Attach must come first, since loading needs the front target. Open
 * and Prepare share one loading path that sets the flag from the result, and Close or a late
 * refusal clears it. The remaining calls go through that flag, so without a recording they answer
 * with a default instead of touching the graph.
 */
#include "playback/cdshowplayer.h"

#include <algorithm>

namespace talvo {

CDShowPlayer::CDShowPlayer(QObject* parent) : QObject(parent) {}

CDShowPlayer::~CDShowPlayer()
{
    Close();
}

void CDShowPlayer::makeGraph()
{
    // Targets and parser option are handed over only here, so a parser option has to be set before
    // the first Attach to reach the graph.
    m_graph = std::make_unique<CDShowGraph>(m_mode, m_front, m_rear, m_parserOption);
    connect(m_graph.get(), &CDShowGraph::cued, this, &CDShowPlayer::cued);
    connect(m_graph.get(), &CDShowGraph::refused, this, [this](const QString& reason) {
        // Cleared before the signal goes out, so a directly connected handler already finds
        // graph() null.
        m_open = false;
        emit refused(reason);
    });
    connect(m_graph.get(), &CDShowGraph::seeked, this, &CDShowPlayer::seeked);
    connect(m_graph.get(), &CDShowGraph::ended, this, &CDShowPlayer::ended);
    connect(m_graph.get(), &CDShowGraph::failed, this, &CDShowPlayer::failed);
}

void CDShowPlayer::Attach(VideoFrameTarget* front, VideoFrameTarget* rear)
{
    m_mode = 2;
    m_front = front;
    m_rear = rear;
    if (!m_graph)
        makeGraph();
    // The graph is reachable from here on with nothing loaded, which is why the setters below also
    // ask HasFilterGraph.
    m_open = true;
}

int CDShowPlayer::Open(const QString& path, const CameraPictures& pictures, MediaTime start, const QString& rearPath)
{
    // The lambda delays the use of m_graph until load has made sure it exists; it runs before this
    // call returns, so capturing by reference holds.
    return load(path, [&] { return m_graph->Load(path, pictures, start, rearPath); });
}

int CDShowPlayer::Prepare(const QString& path, const CameraPictures& pictures, const QString& rearPath)
{
    return load(path, [&] { return m_graph->Prepare(path, pictures, rearPath); });
}

int CDShowPlayer::load(const QString& path, const std::function<EngineResult()>& start)
{
    if (!m_front || path.isEmpty())
        return 0;
    if (!m_graph)
        makeGraph();
    // Set before the start so that the first sound already has the stored level: 40 percent
    // becomes 0.4.
    m_graph->SetVolume(m_volume / 100.0);
    const EngineResult result = start();
    // A graph that could not be built would refuse to play: the recording is not available.
    m_open = result == EngineResult::Ok;
    if (!m_open)
        m_graph->ReleaseGraph();
    return m_open ? 1 : 0;
}

int CDShowPlayer::Close(CDShowGraph::Views views)
{
    if (m_graph)
        m_graph->ReleaseGraph(views);
    m_open = false;
    return 1;
}

MediaTime CDShowPlayer::duration() const
{
    MediaTime duration{};
    if (graph())
        m_graph->GetDuration(&duration);
    return duration;
}

int CDShowPlayer::GetVideoStreamCount() const
{
    return graph() ? m_graph->GetVideoStreamCount() : 0;
}

int CDShowPlayer::SetRate(float rate)
{
    if (!graph() || !m_graph->HasFilterGraph())
        return 0;
    // Read before Pause, which would otherwise hide whether to run again.
    const PlayState before = m_graph->GetState();
    m_graph->Pause();
    m_graph->setRate(rate);
    if (before == kStateRunning)
        m_graph->Run();
    return 1;
}

int CDShowPlayer::Seek(MediaTime position)
{
    if (!graph())
        return 1;
    return m_graph->SetPosition(position) == EngineResult::Ok ? 1 : 0;
}

EngineResult CDShowPlayer::SetBrightness(int channel, int value)
{
    if (!graph() || !m_graph->HasFilterGraph())
        return EngineResult::Ok;
    return m_graph->SetBrightness(channel, value);
}

EngineResult CDShowPlayer::SetMirror(int channel, bool mirrored)
{
    if (!graph() || !m_graph->HasFilterGraph())
        return EngineResult::Ok;
    return m_graph->SetMirror(channel, mirrored);
}

bool CDShowPlayer::GrabFrame(int index, QImage& image) const
{
    QImage current;
    if (!graph() || !m_graph->GetCurrentImage(index, &current))
        return false;
    // The graph hands out a picture of its own, already in 32 bits: no second copy of a full
    // frame (megabytes of fresh memory per grab).
    image =
        current.format() == QImage::Format_RGB32 ? current : current.convertToFormat(QImage::Format_RGB32);
    return true;
}

void CDShowPlayer::SetVolume(int percent)
{
    // Kept even without a graph, for the next load; 130 is stored as 100.
    m_volume = std::clamp(percent, 0, 100);
    if (m_graph)
        m_graph->SetVolume(m_volume / 100.0);
}

} // namespace talvo
