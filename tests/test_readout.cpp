// The playback readout and the drive summary: needle, texts and seek-bar positions.
#include "recordings/readout.h"
#include "recordings/seekbar.h"
#include "recordings/telemetry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace talvo;

namespace {

// The table pins both ends of the needle's range: zero and negative speeds rest at 0, and from 220
// up the index stays at 87. The largest int is there because scaling a speed before capping it
// could overflow.
TEST(Readout, NeedleIndex)
{
    struct Case
    {
        int kmh;
        int needle;
    };
    const Case cases[] = {
        {-5, 0},    {0, 0},
        {1, 0},     {2, 0},
        {3, 0},     {5, 1},
        {6, 1},     {7, 1},
        {100, 39},  {219, 86},
        {220, 87},  {222, 87},
        {1000, 87}, {std::numeric_limits<int>::max(), 87},
    };
    for (const Case& c : cases)
        EXPECT_EQ(NeedleIndex(c.kmh), c.needle) << c.kmh;
}

TEST(Readout, Texts)
{
    EXPECT_EQ(TimeReadoutText(0, 30), QStringLiteral("00:00 / 00:30"));
    EXPECT_EQ(TimeReadoutText(61, 3725), QStringLiteral("01:01 / 62:05")); // minutes go past 59
    EXPECT_EQ(TimeReadoutText(5999, 6000), QStringLiteral("99:59 / 100:00"));
    EXPECT_EQ(SpeedReadoutText(41), QStringLiteral("41 km/h"));
    EXPECT_EQ(SpeedReadoutText(0), QStringLiteral("0 km/h"));

    // Metres become kilometres rounded to two decimals, so 12345.6 reads 12.35. The trailing space
    // belongs to the text.
    EXPECT_EQ(DistanceSummaryText(12345.6), QStringLiteral("12.35 km "));
    EXPECT_EQ(DistanceSummaryText(4.9), QStringLiteral("0.00 km ")); // driven, if not much
    EXPECT_EQ(DistanceSummaryText(0), QStringLiteral("0 km "));
    // NaN must read like a drive of zero length, without decimals, and not reach the number
    // formatting.
    EXPECT_EQ(DistanceSummaryText(std::nan("")), QStringLiteral("0 km "));
    EXPECT_EQ(SpeedSummaryText(25, 110), QStringLiteral("25 / 110 km/h "));
    EXPECT_EQ(SpeedSummaryText(0, 0), QStringLiteral("0 / 0 km/h "));
}

// A table holds one bar position per second, from 0 to 720, in steps of 720 / duration cut down to
// an int. For 30 seconds the step is 24, so second 29 lands on 696. A duration below 1 gets 101
// entries with a step of 7.2.
TEST(Readout, SeekBarTable)
{
    struct Case
    {
        int duration;
        int second;
        int position;
    };
    const Case cases[] = {
        {30, 0, 0},    {30, 1, 24},   {30, 29, 696},
        {30, 30, 720}, {87, 29, 239}, // 29 × 8.275862f, in single precision; exactly it would be 240
        {87, 86, 711}, {87, 87, 720}, {1, 0, 0},
        {1, 1, 720},   {0, 5, 36}, // 5 × 7.2f rounds up to 36 in single precision
        {0, 99, 712},  {0, 100, 720}, {-1, 100, 720},
    };
    for (const Case& c : cases) {
        const std::vector<int> table = BuildSeekBarTable(c.duration);
        // Both ends are included, hence duration + 1 entries. The check is fatal because the next
        // line indexes the table without a bounds check.
        ASSERT_EQ(table.size(), c.duration < 1 ? 101u : static_cast<size_t>(c.duration) + 1) << c.duration;
        EXPECT_EQ(table[static_cast<size_t>(c.second)], c.position) << c.duration << ' ' << c.second;
    }
}

TEST(Readout, PlaybackTick)
{
    TelemetryTables tables;
    tables.duration = 3;
    // One speed per second, from 0 to the duration inclusive. Milliseconds are cut down to whole
    // seconds, so 1999 ms still reads entry 1: 100 km/h, needle 39, bar 240.
    tables.speed = {0, 100, 6, 0};
    tables.seekBar = BuildSeekBarTable(3);

    struct Case
    {
        qint64 positionMs;
        bool ended;
        int needle;
        const char16_t* time;
        const char16_t* speed;
        int seekBar;
    };
    const Case cases[] = {
        {0, false, 0, u"00:00 / 00:03", u"0 km/h", 0},
        {1999, false, 39, u"00:01 / 00:03", u"100 km/h", 240},
        {2000, false, 1, u"00:02 / 00:03", u"6 km/h", 480},
        {3000, true, 0, u"", u"", 0}, // at the duration: move on, show nothing
        {99000, true, 0, u"", u"", 0},
    };
    for (const Case& c : cases) {
        const PlaybackReadout r = ComputePlaybackReadout(Milliseconds(c.positionMs), tables);
        EXPECT_EQ(r.ended, c.ended) << c.positionMs;
        EXPECT_EQ(r.needle, c.needle) << c.positionMs;
        EXPECT_EQ(r.timeText, QString::fromUtf16(c.time)) << c.positionMs;
        EXPECT_EQ(r.speedText, QString::fromUtf16(c.speed)) << c.positionMs;
        EXPECT_EQ(r.seekBarPosition, c.seekBar) << c.positionMs;
    }

    // Without a speed table the speed reads 0.
    TelemetryTables noSpeed;
    noSpeed.duration = 3;
    noSpeed.seekBar = BuildSeekBarTable(3);
    const PlaybackReadout r = ComputePlaybackReadout(Milliseconds(1500), noSpeed);
    EXPECT_EQ(r.speedText, QStringLiteral("0 km/h"));
    EXPECT_EQ(r.needle, 0);
    EXPECT_EQ(SpeedAt(noSpeed, 1), 0);
    // Seconds outside the table, here before 0 and past the last index 3, read as speed 0 instead
    // of indexing the vector.
    EXPECT_EQ(SpeedAt(tables, -1), 0);
    EXPECT_EQ(SpeedAt(tables, 4), 0);

    // A recording shorter than a second ends at once.
    EXPECT_TRUE(ComputePlaybackReadout(MediaTime::zero(), DecodeTelemetry(999, {})).ended);
}

} // namespace
