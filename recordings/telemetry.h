#pragma once
// The per-second tables and drive totals of an open recording, decoded from its telemetry
// samples. A decoder serves one load: the distance chain and the speed sums live in it.

#include <QByteArray>
#include <QtGlobal>

#include <functional>
#include <vector>

namespace talvo {

struct GprmcFix;

// The tables cover at most this many seconds (24.8 days): the player reports durations as a
// 32-bit millisecond count, and a damaged header claiming more must not size them. Readers of
// other sources bound their seconds by it before they become millisecond times.
constexpr int kMaxTableSeconds = 2147483647 / 1000;

// The last G-sensor reading of a second; all zero when the second had none.
struct GSensorSample
{
    qint32 second = 0;
    qint32 x = 0;
    qint32 y = 0;
    qint32 z = 0;
};

// Decimal degrees, south and west negative; both zero means no position for that second.
struct GeoPoint
{
    double latitude = 0;
    double longitude = 0;
};

struct DriveTotals
{
    double distance = 0;  // metres along consecutive fixes
    int averageSpeed = 0; // km/h, over the seconds with a speed above 0
    int maximumSpeed = 0; // km/h, before gaps are filled
};

// What a load hands to the readout, the graph, the map and the report.
struct TelemetryTables
{
    // Whole seconds; 0 for a recording shorter than one second, which has no telemetry tables.
    int duration = 0;
    // duration + 1 entries each, indexed by second, or empty when absent.
    std::vector<GSensorSample> gsensor;
    std::vector<GeoPoint> gps;
    std::vector<int> impact; // |x| + |y| + |z|: at most 32 from text samples, see ScaleImpacts
    std::vector<int> speed;  // km/h, 0 = stopped or no speed
    // Always present: duration + 1 entries, or 101 for a recording shorter than one second.
    std::vector<int> seekBar;
    DriveTotals totals;

    bool hasTables() const { return !speed.empty(); }
};

// One sample as the engine reads it: its bytes (at most the first kTelemetrySampleSize count)
// and its time in milliseconds from the start of the recording.
struct TelemetrySample
{
    QByteArray bytes;
    quint32 timeMs = 0;
};

// Byte samples have no fixed range: when their largest impact reaches 60 or more, every impact
// up to lastSecond is divided by (maximum div 30). Maxima of 31 to 59 leave the table alone.
void ScaleImpacts(std::vector<int>& impact, int lastSecond, int byteImpactMaximum);

// Bridges GPS dropouts while driving: at most two consecutive seconds without speed that follow
// two seconds above 5 km/h (one at the very start) take the speed of the second before them.
void FillSpeedGaps(std::vector<int>& speed, int lastSecond);

class TelemetryDecoder
{
public:
    // durationMs is the player's duration; the tables cover its whole seconds.
    explicit TelemetryDecoder(qint64 durationMs);

    int duration() const { return m_tables.duration; }
    // Whether a sample so far gave a position (both angles present).
    bool hasPosition() const { return m_hasPosition; }

    // One sample: buffer is a zero-filled sample buffer of kTelemetrySampleSize bytes. Samples
    // come in file order; those past the duration are dropped.
    void addSample(const char* buffer, quint32 timeMs);
    // Samples held elsewhere (a sidecar file), each copied into a sample buffer and added.
    void addSamples(const std::vector<TelemetrySample>& samples);
    // A position read from something other than a sentence (a binary GPS record), taken as a
    // position sentence of the second timeMs falls in would be.
    void addPosition(quint32 timeMs, const GprmcFix& fix);
    // A G-sensor reading of another form (a sidecar's binary record), in the units of the byte
    // samples: impacts are scaled after the load like theirs. Of several readings in one second
    // the strongest is kept.
    void addGSensor(quint32 timeMs, int x, int y, int z);

    // Scales the impacts, works out the average speed and fills speed gaps, then hands the
    // tables over; also after a read failed part way, so the tables keep what came before it.
    // The decoder is spent afterwards.
    TelemetryTables finish();

private:
    void addGpsText(const char* buffer, int second);
    void addFix(const GprmcFix& fix, int second);
    // The second a sample of timeMs belongs to, or -1 when it is past the tables.
    int secondOf(quint32 timeMs);

    TelemetryTables m_tables;
    // The distance chain: the fix of the previous GPS sentence, zero when it had none.
    GeoPoint m_previousFix;
    qint64 m_speedSum = 0; // 64 bits: a garbled speed field can read as millions of km/h
    int m_speedCount = 0;
    int m_byteImpactMaximum = 0;
    int m_lastSecond = 0; // of the last sample read, whatever its form
    bool m_hasPosition = false;
};

// Where a load gets its samples from: answers 0 with the next sample in buffer (zero-filled by the
// caller, NUL-terminated) and its time in ms; anything else at the end or on an error.
using TelemetrySampleSource = std::function<int(char* buffer, int* size, int* timeMs)>;

// Positions from elsewhere than the recording's own track (binary GPS blocks, a sidecar file): adds
// them to the decoder. Asked for only while nothing before it gave a position.
using PositionSource = std::function<void(TelemetryDecoder&)>;

// The telemetry stage of opening a recording: reads samples until the source stops answering 0,
// decoding each one, then, while none of them gave a position, each fallback in turn.
// sampleCount, when given, receives how many were read from the source.
TelemetryTables LoadTelemetry(qint64 durationMs, const TelemetrySampleSource& next,
                              int* sampleCount = nullptr, const std::vector<PositionSource>& fallbacks = {});

// Feeds the samples to a decoder in order and finishes it.
TelemetryTables DecodeTelemetry(qint64 durationMs, const std::vector<TelemetrySample>& samples);

} // namespace talvo
