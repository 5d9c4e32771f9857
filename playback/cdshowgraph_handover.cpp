// Following another recording without a seam: a graph prepared with its frames held, started on
// the shared clock at the moment the one before it ends; and letting go of a pipeline whose last
// frames stay on the views, stopped on another thread.
#include "playback/cdshowgraph.h"

#include "playback/framerenderer.h"

#include <gst/gst.h>

#include <algorithm>

namespace talvo {

EngineResult CDShowGraph::Prepare(const QString& path, const CameraPictures& pictures, const QString& rearPath)
{
    m_preparing = true;
    const EngineResult result = Load(path, pictures, {}, rearPath);
    m_preparing = false;
    return result;
}

bool CDShowGraph::isReadyToRun() const
{
    return m_prepared && m_pipeline && m_graphBuilt && !m_cueing && !isSeeking() && m_state != kStateRunning &&
           m_appliedRate == double(std::clamp(m_rate, kSlowestRate, kFastestRate));
}

void CDShowGraph::PrepareRate(float rate)
{
    m_rate = std::clamp(rate, kSlowestRate, kFastestRate);
    if (!m_prepared || !m_pipeline || m_appliedRate == double(m_rate))
        return;
    requestSeek({0, m_rate, 0});
}

qint64 CDShowGraph::EndClockTime() const
{
    if (!m_pipeline || !m_graphBuilt || m_cueing || isSeeking() || m_state != kStateRunning || hasEnded())
        return -1;
    GstClock* clock = gst_element_get_clock(m_pipeline);
    if (!clock)
        return -1;
    const GstClockTime now = gst_clock_get_time(clock);
    gst_object_unref(clock);
    qint64 position = 0;
    if (!queryPosition(&position) || m_cachedDuration <= MediaTime::zero())
        return -1;
    const qint64 left = std::max<qint64>(0, NanosecondsOf(m_cachedDuration) - position);
    return static_cast<qint64>(now) + static_cast<qint64>(double(left) / std::max(m_appliedRate, 0.001));
}

bool CDShowGraph::RunAt(qint64 clockTime)
{
    if (!isReadyToRun() || clockTime < 0)
        return false;
    // The pipeline would set its base time from the clock as it starts; told not to, it keeps
    // the one given, and its first frame waits for that time.
    gst_element_set_start_time(m_pipeline, GST_CLOCK_TIME_NONE);
    gst_element_set_base_time(m_pipeline, static_cast<GstClockTime>(clockTime));
    m_scheduled = true;
    m_prepared = false;
    for (Channel& channel : m_channels) {
        if (channel.frames)
            channel.frames->setHeld(false, false);
    }
    m_state = kStateRunning;
    if (gst_element_set_state(m_pipeline, GST_STATE_PLAYING) == GST_STATE_CHANGE_FAILURE) {
        CancelRun();
        return false;
    }
    return true;
}

void CDShowGraph::CancelRun()
{
    if (!m_scheduled || !m_pipeline)
        return;
    holdFrames(true);
    gst_element_set_state(m_pipeline, GST_STATE_PAUSED);
    EndScheduledRun();
    m_state = kStatePaused;
    m_prepared = true;
    // Back to the first frame (still held), at the rate it had.
    requestSeek({0, m_appliedRate, 0});
}

void CDShowGraph::EndScheduledRun()
{
    if (!m_scheduled)
        return;
    m_scheduled = false;
    if (m_pipeline)
        gst_element_set_start_time(m_pipeline, 0);
}

void CDShowGraph::disposeElsewhere()
{
    // Nothing of the pipeline reaches the graph any more: not its messages, not the demuxer's
    // pads, not its frames. What its threads still use goes with it to the disposer.
    GstBus* bus = gst_element_get_bus(m_pipeline);
    gst_bus_set_sync_handler(bus, nullptr, nullptr, nullptr);
    gst_bus_set_flushing(bus, TRUE);
    gst_object_unref(bus);
    disconnectDemuxers();
    std::vector<std::shared_ptr<FrameRenderer>> renderers;
    for (Channel& channel : m_channels) {
        if (channel.frames) {
            channel.frames->detach();
            renderers.push_back(channel.frames);
        }
    }
    if (m_disposer.joinable())
        m_disposer.join();
    m_disposer = std::thread([pipeline = m_pipeline, renderers = std::move(renderers)] {
        gst_element_set_state(pipeline, GST_STATE_NULL);
        gst_object_unref(pipeline);
    });
    m_pipeline = nullptr;
}

} // namespace talvo
