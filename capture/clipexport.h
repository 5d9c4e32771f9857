#pragma once
// Writes a range of a recording to one MP4 clip: the cameras composed into one picture with the
// telemetry drawn into it, the sound, and a text track of $GPRMC sentences (one a second) so that
// the clip opens in the viewer with its map, speed and graph. The pipeline runs on GStreamer's
// threads; progress and the end come as signals on the GUI thread. The clip is written to a
// temporary file beside the target and renamed at the end: a cancel or a failure leaves no
// partial file, and a target that existed stays as it was.

#include "recordings/telemetry.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QObject>
#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QTimer>

#include <atomic>
#include <memory>

typedef struct _GstElement GstElement;
typedef struct _GstPad GstPad;
typedef struct _GstBus GstBus;
typedef struct _GstMessage GstMessage;

namespace talvo {

// The encoder's settings: constant quality, so the picture stays close to the recording's (35 dB
// and more) at a size near the camera's own.
constexpr int kClipQuality = 20;
constexpr char kClipSpeedPreset[] = "veryfast";

// How the cameras share the clip's picture.
enum class ClipPicture
{
    FrontOnly,
    RearInset,  // the rear camera small in the bottom right corner of the front's picture
    SideBySide, // both at half size, side by side, with bands above and below
};

// What is drawn into every frame.
struct ClipOverlays
{
    bool dateTime = true; // of each frame, from the recording's start and the frame's place
    bool speed = true;    // km/h
    bool position = true; // latitude and longitude
    bool gForce = true;   // the shock level of the graph

    bool any() const { return dateTime || speed || position || gForce; }
};

struct ClipRequest
{
    QString frontPath; // the recording; its rear camera too when both are in it
    QString rearPath;  // the rear camera's file of its own, or empty
    bool hasRear = false;
    qint64 startMs = 0;
    qint64 endMs = 0; // past the start, at most the recording's duration
    ClipPicture picture = ClipPicture::RearInset;
    ClipOverlays overlays;
    QSize frontSize; // as recorded
    QSize rearSize;  // as recorded; the inset takes its shape
    QSize size;      // of the clip; empty: as recorded
    QString outputPath;
    TelemetryTables tables;
    QDateTime start; // the recording's first second, local time, from its name
};

// Where each camera goes in a clip of the given size.
struct ClipLayout
{
    QSize size;
    QRect front;
    QRect rear; // empty: no rear camera in the picture
};
// rearSize: the rear camera's picture size (its shape is kept; empty: the clip's). bandHeight:
// the telemetry band along the bottom, which the rear inset stays above.
ClipLayout LayoutClip(ClipPicture picture, QSize size, bool hasRear, QSize rearSize = {}, int bandHeight = 0);

// The height of the telemetry band in a clip of the given size.
int ClipBandHeight(QSize size);

// The clip's text track: for second i of the range (0 = its start) the $GPRMC sentence of the
// recording's second startSecond + i, its time in UTC; "V" and empty fields for a second without
// a position.
QStringList ClipSentences(const TelemetryTables& tables, const QDateTime& start, int startSecond, int seconds);

class ClipExporter : public QObject
{
    Q_OBJECT
public:
    explicit ClipExporter(QObject* parent = nullptr);
    ~ClipExporter() override;
    ClipExporter(const ClipExporter&) = delete;
    ClipExporter& operator=(const ClipExporter&) = delete;

    // Starts the export; false (with errorText()) when it cannot: no such file, an empty range,
    // a missing encoder, an output folder that cannot be written.
    bool start(const ClipRequest& request);
    // Stops a running export and removes what it wrote; cancelled() follows.
    void cancel();
    bool isRunning() const { return m_pipeline != nullptr; }
    QString errorText() const { return m_error; }

    // The temporary file the clip is written to before it takes the target's name.
    static QString TemporaryPathFor(const QString& outputPath);
    // Where the muxer keeps the pictures until the index is written in front of them.
    static QString FaststartPathFor(const QString& temporaryPath);

signals:
    void progress(double fraction, qint64 msLeft);
    void finished(const QString& outputPath);
    void failed(const QString& reason);
    void cancelled();

private:
    struct Overlay;

    bool build();
    bool addSource(const QString& path, const char* name);
    void linkDemuxedPad(GstElement* demux, GstPad* pad);
    // The chains of a stream ("front/video_0": the demuxer's name and its pad's), their queue
    // named after it.
    bool addVideoChain(const char* stream, const QRect& place, bool repeatAfterEnd);
    bool addSoundChain(const char* stream);
    void pushSentences();
    // Counts the chain in, and tells onPrerolled() when its decoder is in place.
    void announceDecoded(GstElement* decode);
    void onPrerolled();
    void onEnded();
    void onError(const QString& text);
    void onTick();
    // The pipeline down, and what it wrote removed.
    void discard();
    void teardown();
    template<typename Handler>
    void post(Handler handler);
    static int onBusMessage(GstBus* bus, GstMessage* message, void* self);

    ClipRequest m_request;
    ClipLayout m_layout;
    QString m_temporary;
    QString m_error;
    GstElement* m_pipeline = nullptr;
    GstElement* m_compositor = nullptr;
    GstElement* m_muxer = nullptr;
    GstElement* m_sentences = nullptr;
    std::unique_ptr<Overlay> m_overlay;
    bool m_seeked = false; // the range's seek has gone out
    int m_demuxersReady = 0;
    int m_chains = 0;        // streams the clip takes
    int m_chainsDecoded = 0; // of those, the ones whose decoder is in place
    QTimer m_startTimeout;
    std::atomic<int> m_generation{0};
    QTimer m_tick;
    QElapsedTimer m_clock;
};

} // namespace talvo
