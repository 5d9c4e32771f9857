#pragma once
// One recording's playback graph, built element by element on GStreamer: the parser (file source
// and demuxer), per camera a decoder with brightness and mirror, colour conversion and a frame
// sink, and the sound chain. Created by CDShowPlayer for every recording it opens.

#include "playback/hresult.h"
#include "playback/streamparser.h"

#include <QImage>
#include <QMutex>
#include <QString>
#include <QStringList>

#include <atomic>
#include <functional>
#include <initializer_list>
#include <memory>
#include <vector>

typedef struct _GstElement GstElement;
typedef struct _GstPad GstPad;
typedef struct _GstBus GstBus;
typedef struct _GstMessage GstMessage;

namespace talvo {

class FrameRenderer;
class VideoFrameTarget;

// The engine's own record of the last command; it is not refreshed from the pipeline, so a
// recording that played to its end still reads as running.
enum PlayState
{
    kStateRunning = 0,
    kStatePaused = 1,
    kStateStopped = 2,
    kStateNothingLoaded = 3
};

// Decoder parameter numbers: picture properties on/brightness, flip on/mirror.
constexpr int kParamPictureEnable = 205;
constexpr int kParamBrightness = 202;
constexpr int kParamFlipEnable = 1101;
constexpr int kParamMirror = 1113;

class CDShowGraph
{
public:
    CDShowGraph(int mode, VideoFrameTarget* front, VideoFrameTarget* rear, int parserOption);
    ~CDShowGraph();
    CDShowGraph(const CDShowGraph&) = delete;
    CDShowGraph& operator=(const CDShowGraph&) = delete;

    // 0 when built (first frame shown, state stopped), 1 for a file that is refused, or a
    // failing code when the graph could not be built (state stays "nothing loaded").
    // whileCueing, when given, runs on the calling thread once the pipeline has started decoding
    // its first frames and before they are waited for: the caller's own work overlaps theirs. The
    // graph then answers for its streams and for the duration the container states; the file may
    // still be refused afterwards. It does not run for a file refused before that.
    HResult Load(const QString& path, const std::function<void()>& whileCueing = {});
    void ReleaseGraph();

    HResult Run();
    HResult Pause();
    HResult Stop();

    // Positions and durations in 100 ns units.
    HResult GetCurrentPosition(qint64* position);
    HResult SetPosition(qint64 position);
    HResult GetDuration(qint64* duration);

    // Moves a paused or stopped recording by `frames` frames (1 forward, -1 back), every camera
    // with it, and shows the frame there. False, and nothing moves, while running, before the
    // first frame is shown, or when the step would leave the recording (from its first frame
    // back, from its last frame on).
    bool StepFrames(int frames);

    HResult SetBrightness(int channel, int value);
    HResult SetMirror(int channel, bool mirrored);
    HResult RepaintVideo();
    // The frame shown now by renderer index (0 front, 1 rear), at the video's own size.
    bool GetCurrentImage(int index, QImage* image) const;

    PlayState GetState() const { return m_state; }
    int GetVideoStreamCount() const { return m_videoStreamCount; }
    bool HasFilterGraph() const { return m_pipeline != nullptr; }
    IStreamParseControl* StreamParseControl() { return m_parser.get(); }

    float rate() const { return m_rate; }
    void setRate(float rate) { m_rate = rate; }
    // Linear gain of our own sound chain: the volume control sets it and never touches the
    // system mixer.
    void SetVolume(double volume);
    const QString& path() const { return m_path; }

    // What the bus reported: the end of the stream since the latest seek, and the first error
    // (such as the card being pulled while playing).
    bool hasEnded() const;
    QString errorText() const;
    // Names of the elements in the pipeline, for tests and diagnostics.
    QStringList elementNames() const;

private:
    struct Channel
    {
        GstElement* head = nullptr; // where the demuxer's pad is linked, before the decoder
        GstElement* balance = nullptr;
        GstElement* flip = nullptr;
        GstElement* converter = nullptr;
        GstElement* renderer = nullptr; // the frame sink
        VideoFrameTarget* target = nullptr;
        std::shared_ptr<FrameRenderer> frames;
        bool pictureEnabled = false;
        int brightness = 0;
        bool flipEnabled = false;
        bool mirrored = false;
    };

    HResult BuildSingle();
    HResult BuildDual();
    HResult BuildGraph(int cameras);
    HResult AddSoundChain(int audioCount);
    HResult AddVideoChain(int index, const ParserPin& pin);
    HResult Cue(const std::function<void()>& whileCueing);
    HResult PutParam(int channel, int paramId, int value);
    void applyPicture(Channel& channel);
    // What a channel's parameters show: the brightness offset applied and whether it is mirrored.
    struct Look
    {
        int brightness = 0;
        bool mirrored = false;
        bool operator==(const Look&) const = default;
    };
    static Look lookOf(const Channel& channel);
    void refreshStillFrame();
    bool seekTo(qint64 nanoseconds, double rate);
    // A flushing seek at the rate in force, waited for; false when the pipeline refused it.
    bool seekAndSettle(qint64 nanoseconds);
    void applyRate(double rate);
    GstElement* makeElement(const char* factory, const char* name);
    // Links each element's "src" pad to the next one's "sink" pad; false when any link failed.
    static bool linkChain(std::initializer_list<GstElement*> chain);

    // The demuxer's streams (cdshowgraph_streams.cpp).
    // Plugs the stream's parser and decoder between from and to; false when nothing installed
    // decodes it (the pipeline is left as it was) or the elements would not link.
    bool plugDecoders(GstPad* pad, GstElement* from, GstElement* to, const QByteArray& parseName,
                      const QByteArray& decoderName);
    void failStream(const QString& text);
    void dropSoundChain();

    static void onPadAdded(GstElement* demuxer, GstPad* pad, void* self);
    static void onNoMorePads(GstElement* demuxer, void* self);
    static int onBusMessage(GstBus* bus, GstMessage* message, void* self);

    int m_mode;
    int m_parserOption;
    PlayState m_state = kStateNothingLoaded;
    int m_videoStreamCount = 0;
    int m_audioCount = 0;
    bool m_graphBuilt = false;
    float m_rate = 1.0f;
    double m_appliedRate = 1.0;
    double m_volume = 1.0;
    qint64 m_cachedDuration = 0; // 100 ns units; 0 = not known yet
    QString m_path;

    std::unique_ptr<CStreamParser> m_parser;
    GstElement* m_pipeline = nullptr;
    GstElement* m_demuxer = nullptr;
    GstElement* m_soundHead = nullptr;    // where the demuxer's sound pad is linked
    GstElement* m_soundConvert = nullptr; // where the sound decoder's output goes
    // The sound chain's elements, sink first, while it is in the pipeline; set up on the caller's
    // thread and taken into (or out of) the pipeline by the demuxer's.
    std::vector<GstElement*> m_soundChain;
    Channel m_channels[2];
    // Whether the demuxer's streams reached their chains (written on its thread).
    std::atomic<bool> m_cameraLinked[2] = {false, false};
    std::atomic<bool> m_soundLinked{false};
    // The volume element goes away on the demuxer's thread when nothing decodes the sound.
    mutable QMutex m_volumeMutex;
    GstElement* m_volumeElement = nullptr; // protected by m_volumeMutex

    // An end of stream counts only when it belongs to the latest seek: the flushing seek hands
    // its sequence number on to the end it leads to, while an end posted by the playback before
    // the seek carries an older one. Without any seek yet, the first run's end counts.
    // m_seekSeqnum is written on the caller's thread, m_endSeqnum by the bus handler.
    static constexpr qint64 kNoSeek = 0;    // no seek since the pipeline was built
    static constexpr qint64 kNotEnded = -1; // no end posted since the pipeline was built
    std::atomic<qint64> m_seekSeqnum{kNoSeek};
    std::atomic<qint64> m_endSeqnum{kNotEnded};
    mutable QMutex m_errorMutex;
    QString m_errorText; // protected by m_errorMutex
};

} // namespace talvo
