// The pictures of a graph: brightness and mirror of each camera, the frame shown again after a
// change while paused, the frames grabbed, and the sound chain's volume.
#include "playback/cdshowgraph.h"

#include "playback/framerenderer.h"
#include "playback/videoframetarget.h"

#include <QMutexLocker>

#include <gst/base/gstbasetransform.h>
#include <gst/gst.h>

#include <algorithm>

namespace talvo {

EngineResult CDShowGraph::PutParam(int channelNumber, int paramId, int value)
{
    if (channelNumber < 1 || channelNumber > 2)
        return EngineResult::NoInterface;
    Channel& channel = m_channels[channelNumber - 1];
    if (!channel.balance)
        return EngineResult::NoInterface;
    switch (paramId) {
    case kParamPictureEnable:
        channel.pictureEnabled = value != 0;
        break;
    case kParamBrightness:
        channel.brightness = value;
        break;
    case kParamFlipEnable:
        channel.flipEnabled = value != 0;
        break;
    case kParamMirror:
        channel.mirrored = value != 0;
        break;
    default:
        return EngineResult::Failed;
    }
    applyPicture(channel);
    return EngineResult::Ok;
}

void CDShowGraph::applyPicture(Channel& channel)
{
    if (!channel.balance || !channel.flip)
        return;
    // The decoder's brightness is a luma offset of -150..150 levels; the balance element takes
    // the same offset as a fraction of the full range.
    const double brightness =
        channel.pictureEnabled ? std::clamp(channel.brightness / 255.0, -1.0, 1.0) : 0.0;
    g_object_set(channel.balance, "brightness", brightness, nullptr);
    const bool mirrored = channel.flipEnabled && channel.mirrored;
    g_object_set(channel.flip, "video-direction", mirrored ? 4 : 0, nullptr);
    // The flip passes pictures through untouched only after its direction has changed: left at
    // the identity it starts out with, it copies every frame into a buffer of its own (12 MB a
    // frame at 4K). Said here, it is true from the first frame.
    gst_base_transform_set_passthrough(GST_BASE_TRANSFORM(channel.flip), !mirrored);
}

CDShowGraph::Look CDShowGraph::lookOf(const Channel& channel)
{
    return {channel.pictureEnabled ? channel.brightness : 0, channel.flipEnabled && channel.mirrored};
}

void CDShowGraph::refreshStillFrame()
{
    // A paused picture would keep the old look until the next frame: show it again now. Only a
    // change the user can see is worth it: each refresh decodes the frame again, and opening a
    // recording sets every parameter once.
    if (m_graphBuilt && m_state != kStateRunning) {
        MediaTime position{};
        if (!hasEnded() && GetCurrentPosition(&position) == EngineResult::Ok)
            requestSeek({NanosecondsOf(position), m_appliedRate, NanosecondsOf(position)});
    }
}

EngineResult CDShowGraph::SetBrightness(int channel, int value)
{
    if (channel < 1 || channel > 2 || !m_channels[channel - 1].balance)
        return EngineResult::NoInterface;
    const Look before = lookOf(m_channels[channel - 1]);
    PutParam(channel, kParamPictureEnable, 1);
    const EngineResult hr = PutParam(channel, kParamBrightness, value);
    if (lookOf(m_channels[channel - 1]) != before)
        refreshStillFrame();
    return hr;
}

EngineResult CDShowGraph::SetMirror(int channel, bool mirrored)
{
    if (channel < 1 || channel > 2 || !m_channels[channel - 1].balance)
        return EngineResult::NoInterface;
    const Look before = lookOf(m_channels[channel - 1]);
    PutParam(channel, kParamFlipEnable, 1);
    const EngineResult hr = PutParam(channel, kParamMirror, mirrored ? 1 : 0);
    if (lookOf(m_channels[channel - 1]) != before)
        refreshStillFrame();
    return hr;
}

EngineResult CDShowGraph::RepaintVideo()
{
    for (int i = 0; i < 2 && i < m_mode; ++i) {
        const Channel& channel = m_channels[i];
        if (channel.frames)
            channel.frames->presentAgain();
        if (channel.target)
            channel.target->requestRepaint();
    }
    return EngineResult::Ok;
}

bool CDShowGraph::GetCurrentImage(int index, QImage* image) const
{
    if (!image || index < 0 || index > 1 || (index == 1 && m_mode != 2))
        return false;
    const Channel& channel = m_channels[index];
    if (!channel.renderer || !channel.frames)
        return false;
    *image = channel.frames->fullFrame();
    return !image->isNull();
}

void CDShowGraph::SetVolume(double volume)
{
    QMutexLocker lock(&m_volumeMutex);
    m_volume = std::clamp(volume, 0.0, 1.0);
    if (m_volumeElement)
        g_object_set(m_volumeElement, "volume", m_volume, nullptr);
}

} // namespace talvo
