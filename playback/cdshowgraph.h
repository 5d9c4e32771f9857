#pragma once
// One recording's playback graph, built element by element on GStreamer: the parser (file source
// and demuxer), per camera a decoder with brightness and mirror, colour conversion and a frame
// sink, and the sound chain. Created by CDShowPlayer for every recording it opens.
//
// The graph never waits for its pipeline. Load starts the pipeline towards its first frames and
// returns; what the pipeline does later (first frames ready, a seek settled, the end, an error)
// reaches the graph's thread as a queued event and leaves it as one of the signals below. Every
// method is called on the thread that made the graph (the GUI thread); the pipeline's own threads
// only post events and hand frames to the renderers.

#include "playback/engineresult.h"
#include "playback/mediatime.h"
#include "playback/streamparser.h"
#include "playback/videoframetarget.h"

#include <QImage>
#include <QMutex>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QTimer>

#include <array>
#include <atomic>
#include <thread>
#include <initializer_list>
#include <memory>
#include <optional>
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

// How one camera's picture is shown: the decoder's brightness offset (-150..150) and the mirror.
struct PictureSettings
{
    int brightness = 0;
    bool mirrored = false;
};
using CameraPictures = std::array<PictureSettings, 2>;

class CDShowGraph : public QObject
{
    Q_OBJECT

public:
    // A file whose first frames have not come by then is refused.
    static constexpr int kCueTimeoutMs = 10000;
    // A file whose streams are too far apart to start together fills a chain's queue before every
    // camera has its first frame: the demuxer then waits on that queue for good, and a sink still
    // waiting for its first data gets none. Found so this long after a queue filled, it is
    // refused; a decoder merely slow to give its first frame has data and is waited for.
    static constexpr int kStallGraceMs = 1000;
    // A seek that has not settled by then is given up (the position reads from the pipeline again).
    static constexpr int kSeekTimeoutMs = 3000;

    CDShowGraph(int mode, VideoFrameTarget* front, VideoFrameTarget* rear, int parserOption);
    ~CDShowGraph() override;
    CDShowGraph(const CDShowGraph&) = delete;
    CDShowGraph& operator=(const CDShowGraph&) = delete;

    // Starts the recording towards its first frames, shown with `pictures` and at `startMs` (the
    // frames before it never reach the views). Ok: the graph is built and cueing; cued() or
    // refused() follows. Declined: refused at once (no file, not a recording, no camera). A
    // failure: the graph could not be built. Either way nothing is shown.
    //
    // `rearPath`, when given, is the rear camera's own file of the same moment (cameras that write
    // a file per camera): the front file's first picture and sound, the rear file's first picture,
    // played by the same pipeline on one clock, so every seek, pause, step, rate and end acts on
    // both.
    EngineResult Load(const QString& path, const CameraPictures& pictures = {}, MediaTime start = {},
                      const QString& rearPath = {});
    // Lets go of the recording. Kept, the views go on showing its last frames (a recording that
    // follows it without a seam draws over them); cleared, they show nothing.
    enum class Views
    {
        Cleared,
        Kept
    };
    void ReleaseGraph(Views views = Views::Cleared);

    // ---- following another recording without a seam ----
    // Every graph runs on the same clock, so one can start exactly where another one ends.
    // Loads a recording that is to follow the one playing: like Load from its start, except that
    // its frames stay away from the views after cueing, until RunAt.
    EngineResult Prepare(const QString& path, const CameraPictures& pictures = {}, const QString& rearPath = {});
    bool isPrepared() const { return m_prepared; }
    // Cued, paused and at the rate it is to play at: RunAt may be called.
    bool isReadyToRun() const;
    // Brings a prepared graph to the rate it is to play at (a seek to its start at that rate);
    // seeked() follows.
    void PrepareRate(float rate);
    // The time on the clock at which the running recording reaches its end, in nanoseconds; -1
    // when it is not running (or a seek is on its way).
    qint64 EndClockTime() const;
    // Runs a prepared graph so that its first frame shows at clockTime and its sound starts
    // then; its frames reach the views from then on. False, and nothing changes, when it is not
    // ready.
    bool RunAt(qint64 clockTime);
    // Started by RunAt and its time has not come: back to its start, paused, frames held.
    void CancelRun();
    // Started by RunAt: from now on the graph keeps its own time again (pauses and seeks as any
    // other graph).
    void EndScheduledRun();
    bool isScheduled() const { return m_scheduled; }

    // The state commands. While the graph cues they are recorded and carried out once it has
    // cued.
    EngineResult Run();
    EngineResult Pause();
    EngineResult Stop();

    // While a seek is on its way the position reads as its target.
    EngineResult GetCurrentPosition(MediaTime* position);
    // A flushing, accurate seek. The seek goes out at once unless one is still on its way; then
    // it follows when that one has settled (and only the latest of those waiting goes out).
    EngineResult SetPosition(MediaTime position);
    EngineResult GetDuration(MediaTime* duration);

    // Moves a paused or stopped recording by `frames` frames (1 forward, -1 back), every camera
    // with it; seeked() follows once the frame is there. False, and nothing moves, while running,
    // before the first frame is shown, or when the step would leave the recording (from its first
    // frame back, from its last frame on).
    bool StepFrames(int frames);

    EngineResult SetBrightness(int channel, int value);
    EngineResult SetMirror(int channel, bool mirrored);
    EngineResult RepaintVideo();
    // The frame shown now by renderer index (0 front, 1 rear), at the video's own size.
    bool GetCurrentImage(int index, QImage* image) const;

    PlayState GetState() const { return m_state; }
    // Cameras shown: 1 or 2 (a file with more shows its first two).
    int GetVideoStreamCount() const { return m_videoStreamCount; }
    bool HasFilterGraph() const { return m_pipeline != nullptr; }
    // Load was accepted and the first frames are not there yet.
    bool isCueing() const { return m_cueing; }
    // The first frames were shown.
    bool isCued() const { return m_graphBuilt; }
    // A seek (or step, or rate change) has not settled yet.
    bool isSeeking() const { return m_seekInFlight || m_queuedSeek.has_value(); }
    IStreamParseControl* StreamParseControl() { return m_parser.get(); }

    static constexpr float kSlowestRate = 0.125f;
    static constexpr float kFastestRate = 8.0f;
    float rate() const { return m_rate; }
    void setRate(float rate) { m_rate = rate; }
    // Linear gain of our own sound chain: the volume control sets it and never touches the
    // system mixer.
    void SetVolume(double volume);
    const QString& path() const { return m_path; }

    // The end of the stream was reached since the latest seek.
    bool hasEnded() const;
    // The first error the pipeline reported (such as the card being pulled while playing), or why
    // the file was refused; empty while none.
    QString errorText() const;
    // Names of the elements in the pipeline, for tests and diagnostics.
    QStringList elementNames() const;

    // For tests: posts an error on the pipeline's bus, as a failing element would.
    void PostErrorForTest(const QString& text);
    // For benchmarks: called on the graph's thread with every pipeline once it is built, before
    // it starts (to watch its sinks). Null: none.
    using PipelineHook = void (*)(GstElement* pipeline);
    static void SetPipelineHookForTest(PipelineHook hook);

signals:
    // The first frames are shown (at the start position), the state commands given meanwhile
    // are carried out.
    void cued();
    // The file cannot be shown after all (a stream failed, nothing decodes a camera, no frame in
    // time); the graph holds nothing any more.
    void refused(const QString& reason);
    // Every seek, step and rate change asked for has settled: the frame of the position is shown.
    void seeked();
    // The end of the stream, for the latest seek.
    void ended();
    // An error once the graph had cued: the pipeline cannot go on.
    void failed(const QString& reason);
    // Something the pipeline warned about; it goes on.
    void warned(const QString& text);

private:
    struct Channel
    {
        GstElement* head = nullptr; // where the demuxer's pad is linked, before the decoder
        GstElement* balance = nullptr;
        GstElement* flip = nullptr;
        GstElement* converter = nullptr;
        GstElement* renderer = nullptr; // the frame sink
        // The view's; it may go before the graph (a window closing), and then frames go nowhere.
        QPointer<VideoFrameTarget> target;
        std::shared_ptr<FrameRenderer> frames;
        bool pictureEnabled = false;
        int brightness = 0;
        bool flipEnabled = false;
        bool mirrored = false;
    };
    // What the pipeline's threads tell the graph's thread.
    enum class BusEvent
    {
        AsyncDone,
        FramePresented, // a renderer showed the first frame of a new segment
        Ended,
        Error,
        Warning,
        QueueFull // a chain's queue reached its limit
    };
    struct Seek
    {
        qint64 nanoseconds = 0; // where the seek goes
        double rate = 1.0;
        qint64 reported = 0; // the position it reads as meanwhile, in nanoseconds
    };

    EngineResult BuildGraph(int cameras, const CameraPictures& pictures);
    EngineResult AddSoundChain(int audioCount);
    EngineResult AddVideoChain(int index, const PictureSettings& picture);
    EngineResult Cue();
    EngineResult PutParam(int channel, int paramId, int value);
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
    // Asks for a seek: at once, or after the one on its way.
    void requestSeek(const Seek& seek);
    bool sendSeek(const Seek& seek);
    void applyRate(double rate);
    // The position the pipeline reads, in nanoseconds; false when it does not answer.
    bool queryPosition(qint64* nanoseconds) const;
    void applyCommandedState();
    GstElement* makeElement(const char* factory, const char* name);
    // Links each element's "src" pad to the next one's "sink" pad; false when any link failed.
    static bool linkChain(std::initializer_list<GstElement*> chain);

    // The pipeline's events on the graph's thread.
    void onBusEvent(BusEvent event, const QString& text);
    void onAsyncDone();
    // Every camera shows a frame of the seek on its way.
    bool seekShown() const;
    void finishCue();
    void refuse(const QString& reason);
    void holdFrames(bool held);
    // Any thread: queues an event for the graph's thread. Events of a pipeline that has gone
    // since are dropped there; those still queued when the graph goes are never delivered.
    void post(BusEvent event, const QString& text = {});
    void recordError(const QString& text);

    // The demuxer's streams (cdshowgraph_streams.cpp).
    // Plugs the stream's parser and decoder between from and to; false when nothing installed
    // decodes it (the pipeline is left as it was) or the elements would not link.
    bool plugDecoders(GstPad* pad, GstElement* from, GstElement* to, const QByteArray& parseName,
                      const QByteArray& decoderName);
    void failStream(const QString& text);
    void dropSoundChain();

    // Tells the cue when the queue fills (see kStallGraceMs).
    void watchQueue(GstElement* queue);
    // Whether the cue can no longer finish: see kStallGraceMs.
    bool startIsStuck() const;
    static void onPadAdded(GstElement* demuxer, GstPad* pad, void* self);
    static void onNoMorePads(GstElement* demuxer, void* self);
    // The rear camera's own file: its first picture is camera 2, the rest is dropped.
    static void onRearPadAdded(GstElement* demuxer, GstPad* pad, void* self);
    static void onRearNoMorePads(GstElement* demuxer, void* self);
    // Links a demuxer's picture pad to a camera's chain; false (the stream failed) when nothing
    // decodes it.
    bool linkCamera(GstPad* pad, int index);
    // Adds the rear file's source and demuxer; false when they cannot be made.
    bool addRearSource(const QString& rearPath);
    // The demuxer's streams are no longer wanted: its handlers go.
    void disconnectDemuxers();
    static int onBusMessage(GstBus* bus, GstMessage* message, void* self);

    // Everything below without a note is only touched on the graph's thread.
    int m_mode;
    bool m_preparing = false; // within Prepare's Load
    bool m_prepared = false;  // loaded by Prepare and not run yet: frames held after cueing
    bool m_scheduled = false; // RunAt set the base time; the pipeline does not keep its own
    int m_parserOption;
    PlayState m_state = kStateNothingLoaded;
    int m_videoStreamCount = 0; // read by the demuxer's thread, written before the pipeline starts
    int m_audioCount = 0;
    bool m_cueing = false;
    bool m_graphBuilt = false;
    float m_rate = 1.0f;
    double m_appliedRate = 1.0;
    double m_volume = 1.0;
    MediaTime m_cachedDuration{}; // zero: not known yet
    QString m_path;

    // The seek on its way and the one waiting for it to settle.
    bool m_seekInFlight = false;
    Seek m_seekOut;
    std::optional<Seek> m_queuedSeek;
    QTimer m_seekTimeout;
    QTimer m_cueTimeout;
    QTimer m_stallTimeout;

    std::unique_ptr<CStreamParser> m_parser;
    GstElement* m_pipeline = nullptr;
    GstElement* m_demuxer = nullptr;
    GstElement* m_rearDemuxer = nullptr; // the rear camera's own file, when it has one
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

    // Stops a pipeline let go of with its views kept, off the graph's thread: stopping the
    // decoders' threads takes milliseconds the next recording's first frames should not wait for.
    // Joined before the next one starts and when the graph goes.
    std::thread m_disposer;
    void disposeElsewhere();

    // Counts the pipelines: an event carries the count of the pipeline that posted it. Read by
    // the pipeline's threads; raised on the graph's thread once a pipeline's threads have stopped.
    std::atomic<int> m_generation{0};
    // The pipeline's failure went out already (elements report one failure several times).
    bool m_failureReported = false;

    // An end of stream counts only when it belongs to the latest seek: the flushing seek hands
    // its sequence number on to the end it leads to, while an end posted by the playback before
    // the seek carries an older one. Without any seek yet, the first run's end counts.
    // m_seekSeqnum is written on the graph's thread, m_endSeqnum by the bus handler.
    static constexpr qint64 kNoSeek = 0;    // no seek since the pipeline was built
    static constexpr qint64 kNotEnded = -1; // no end posted since the pipeline was built
    std::atomic<qint64> m_seekSeqnum{kNoSeek};
    std::atomic<qint64> m_endSeqnum{kNotEnded};
    mutable QMutex m_errorMutex;
    QString m_errorText; // protected by m_errorMutex
};

} // namespace talvo
