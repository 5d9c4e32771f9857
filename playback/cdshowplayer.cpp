#include "playback/cdshowplayer.h"

#include <algorithm>

namespace talvo {

CDShowPlayer::CDShowPlayer() = default;

CDShowPlayer::~CDShowPlayer()
{
    Close();
}

void CDShowPlayer::Attach(VideoFrameTarget* front, VideoFrameTarget* rear)
{
    m_mode = 2;
    m_front = front;
    m_rear = rear;
    if (!m_graph)
        m_graph = std::make_unique<CDShowGraph>(m_mode, m_front, m_rear, m_parserOption);
}

int CDShowPlayer::Open(const QString& path, const std::function<void()>& whileCueing)
{
    if (!m_front || path.isEmpty())
        return 0;
    if (m_graph) {
        // No rewind first: the graph goes away here, and a seek would decode its first frames
        // again for nobody.
        m_graph->Stop();
        Close();
    }
    m_graph = std::make_unique<CDShowGraph>(m_mode, m_front, m_rear, m_parserOption);
    m_graph->SetVolume(m_volume / 100.0);
    const HResult result = m_graph->Load(path, whileCueing);
    // A graph that could not be built would refuse to play: the recording is not available.
    if (result == kS_FALSE || Failed(result)) {
        Close();
        return 0;
    }
    return 1;
}

int CDShowPlayer::Close()
{
    m_graph.reset();
    return 1;
}

qint64 CDShowPlayer::GetDurationMs() const
{
    if (!m_graph)
        return 0;
    qint64 duration = 0;
    m_graph->GetDuration(&duration);
    return duration / 10000;
}

int CDShowPlayer::GetVideoStreamCount() const
{
    return m_graph ? m_graph->GetVideoStreamCount() : 0;
}

int CDShowPlayer::SetRate(float rate)
{
    if (!m_graph || !m_graph->HasFilterGraph())
        return 0;
    const PlayState before = m_graph->GetState();
    m_graph->Pause();
    m_graph->setRate(rate);
    if (before == kStateRunning)
        m_graph->Run();
    return 1;
}

int CDShowPlayer::SeekMs(int ms)
{
    if (!m_graph)
        return 1;
    return m_graph->SetPosition(static_cast<qint64>(ms) * 10000) == kS_OK ? 1 : 0;
}

HResult CDShowPlayer::SetBrightness(int channel, int value)
{
    if (!m_graph || !m_graph->HasFilterGraph())
        return 1;
    return m_graph->SetBrightness(channel, value);
}

HResult CDShowPlayer::SetMirror(int channel, bool mirrored)
{
    if (!m_graph || !m_graph->HasFilterGraph())
        return 1;
    return m_graph->SetMirror(channel, mirrored);
}

bool CDShowPlayer::GrabFrame(int index, QImage& image) const
{
    QImage current;
    if (!m_graph || !m_graph->GetCurrentImage(index, &current))
        return false;
    // The graph hands out a picture of its own, already in 32 bits: no second copy of a full
    // frame (megabytes of fresh memory per grab).
    image = current.format() == QImage::Format_RGB32 ? current : current.convertToFormat(QImage::Format_RGB32);
    return true;
}

void CDShowPlayer::SetVolume(int percent)
{
    m_volume = std::clamp(percent, 0, 100);
    if (m_graph)
        m_graph->SetVolume(m_volume / 100.0);
}

} // namespace talvo
