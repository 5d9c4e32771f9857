/*
 * Formats playback and drive figures as text and maps speeds and seconds to display positions.
 * ComputePlaybackReadout handles one tick: it cuts the play position to a whole second, compares
 * that with the duration, then looks up the speed once for both needle and text. Table lookups go
 * through entryAt, so a second without an entry reads as zero. No state is kept between ticks.
 */
#include "recordings/readout.h"

#include "recordings/telemetry.h"

#include <algorithm>
#include <climits>

namespace talvo {
namespace {

constexpr char kTimeFormat[] = "%02d:%02d / %02d:%02d";
constexpr char kSpeedFormat[] = "%d km/h";
constexpr char kDistanceFormat[] = "%.2f km ";
constexpr char16_t kDistanceResetText[] = u"0 km ";
constexpr char kSpeedSummaryFormat[] = "%d / %d km/h ";
constexpr double kKmhPerNeedleStep = 2.5;
constexpr double kMetresPerKm = 1000;

template<typename T>
T entryAt(const std::vector<T>& table, int index)
{
    return index >= 0 && index < static_cast<int>(table.size()) ? table[index] : T();
}

} // namespace

int NeedleIndex(int speedKmh)
{
    if (speedKmh <= 0)
        return 0;
    // The clamp covers both ends: 2 km/h gives 0 - 1 = -1, raised to 0, while 220 km/h gives 88 -
    // 1 = 87, the last position, which higher speeds share.
    const int n = static_cast<int>(speedKmh / kKmhPerNeedleStep) - 1;
    return std::clamp(n, 0, kNeedlePositions - 1);
}

// The field width is a minimum, so 3725 seconds reads "62:05".
QString TimeReadoutText(int currentSecond, int durationSeconds)
{
    return QString::asprintf(kTimeFormat, currentSecond / 60, currentSecond % 60, durationSeconds / 60,
                             durationSeconds % 60);
}

QString SpeedReadoutText(int speedKmh)
{
    return QString::asprintf(kSpeedFormat, speedKmh);
}

QString DistanceSummaryText(double metres)
{
    // Written as a negation so that NaN, which fails every comparison, also gets the reset text.
    if (!(metres > 0))
        return QString::fromUtf16(kDistanceResetText);
    return QString::asprintf(kDistanceFormat, metres / kMetresPerKm);
}

QString SpeedSummaryText(int averageKmh, int maximumKmh)
{
    return QString::asprintf(kSpeedSummaryFormat, averageKmh, maximumKmh);
}

int SpeedAt(const TelemetryTables& tables, int second)
{
    return entryAt(tables.speed, second);
}

int SeekBarPositionAt(const TelemetryTables& tables, int second)
{
    return entryAt(tables.seekBar, second);
}

PlaybackReadout ComputePlaybackReadout(MediaTime position, const TelemetryTables& tables)
{
    PlaybackReadout readout;
    const qint64 seconds = std::chrono::duration_cast<std::chrono::seconds>(position).count();
    // Narrowing follows the clamp, so a position too large for int stays at the limit instead of
    // wrapping. The cast above drops fractions: 2999 ms is still second 2.
    readout.currentSecond = static_cast<int>(std::clamp<qint64>(seconds, INT_MIN, INT_MAX));
    // The remaining fields keep their defaults here, so callers must test ended before using them.
    // A duration of 0 ends at the first tick.
    if (readout.currentSecond >= tables.duration) {
        readout.ended = true;
        return readout;
    }
    const int speed = SpeedAt(tables, readout.currentSecond);
    readout.needle = NeedleIndex(speed);
    readout.timeText = TimeReadoutText(readout.currentSecond, tables.duration);
    readout.speedText = SpeedReadoutText(speed);
    readout.seekBarPosition = SeekBarPositionAt(tables, readout.currentSecond);
    return readout;
}

} // namespace talvo
