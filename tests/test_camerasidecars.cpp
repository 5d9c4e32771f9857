// The .gps and .3gf sidecars of cameras that write a file per camera.
#include "recordings/camerasidecars.h"
#include "recordings/telemetry.h"
#include "nmeasentences.h"

#include "core/wholefile.h"

#include <QDateTime>
#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace talvo;
using talvo::test::SecondsOf;

namespace {

// An RMC sentence for second s of a drive, with its checksum.
QByteArray Rmc(int second, const char* status = "A", bool goodChecksum = true)
{
    // The time field starts at 08:30:10, so second 2 gives 083012.00 and a speed field of 4.0. The
    // position stays the same for every second. The argument must stay below 50, or the seconds
    // field would pass 59.
    const QByteArray sentence = test::WithChecksum(
        QByteArray("GPRMC,0830") + QByteArray::number(10 + second).rightJustified(2, '0') + ".00," + status +
        ",3730.1014,N,12647.3598,E," + QByteArray::number(second * 2) + ".0,90.0,140126,,,A");
    if (goodChecksum)
        return sentence;
    // The last hex digit one off.
    QByteArray bad = sentence;
    // A '0' becomes '1' and any other digit becomes '0', so the result always differs but is still
    // a hex digit. The sentence keeps its form and fails on the checksum alone.
    bad.back() = bad.back() == '0' ? '1' : '0';
    return bad;
}

// The line of second s: "[unix ms]sentence".
QByteArray Line(qint64 startMs, int second, const QByteArray& sentence)
{
    // The extra 120 ms keeps the stamps off whole seconds, so second 1 after kStart is written as
    // [1768347011120] and must still count as second 1.
    return '[' + QByteArray::number(startMs + second * 1000 + 120) + ']' + sentence;
}

// In UTC this is 23:30:10 on 13 January 2026, which is 08:30:10 on the 14th in a zone nine hours
// ahead, the clock time that Rmc writes.
constexpr qint64 kStart = 1768347010000; // a recording's start as Unix time

TEST(GpsSidecar, EveryLineEndAndThePassedOverLines)
{
    struct Case
    {
        const char* what;
        QByteArray text;
        std::vector<int> seconds;
    };
    // A faulty line costs only itself, and the lines around it still count. Several texts end
    // without a line break, so a complete last line must be read too. The overlong line holds a
    // valid sentence followed by 300 spaces and is dropped whole, not trimmed.
    const Case cases[] = {
        {"blank lines between", Line(kStart, 0, Rmc(0)) + "\n\n" + Line(kStart, 1, Rmc(1)) + "\n\n", {0, 1}},
        {"CR LF", Line(kStart, 0, Rmc(0)) + "\r\n\r\n" + Line(kStart, 1, Rmc(1)) + "\r\n", {0, 1}},
        {"CR alone", Line(kStart, 0, Rmc(0)) + "\r" + Line(kStart, 1, Rmc(1)) + "\r", {0, 1}},
        {"comment and other sentences",
         "# camera log\n" + Line(kStart, 0, "$GPGGA,083010.00,3730.1014,N,12647.3598,E,1,08,1.0,20.0,M,,,,*00") +
             "\n" + Line(kStart, 1, Rmc(1)) + "\n",
         {1}},
        {"a cut last line", Line(kStart, 0, Rmc(0)) + "\n" + Line(kStart, 1, Rmc(1)).left(40), {0}},
        {"a checksum that does not match", Line(kStart, 0, Rmc(0, "A", false)) + "\n" + Line(kStart, 1, Rmc(1)),
         {1}},
        {"no bracketed time", Rmc(0) + "\n[12x]" + Rmc(1) + "\n" + Line(kStart, 2, Rmc(2)), {2}},
        {"past the recording", Line(kStart, 4, Rmc(4)) + "\n" + Line(kStart, 7, Rmc(7)), {4}},
        {"an overlong line", Line(kStart, 0, Rmc(0) + QByteArray(300, ' ')) + "\n" + Line(kStart, 1, Rmc(1)), {1}},
        {"nothing at all", QByteArray(), {}},
        {"separators only", QByteArray(100000, '\n'), {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The recording is 5 seconds long here, which is why second 4 is kept and second 7 is not.
        EXPECT_EQ(SecondsOf(GpsSidecarSamples(c.text, kStart, 5)), c.seconds);
    }
}

TEST(GpsSidecar, ACameraClockInAnotherZoneCountsFromItsFirstLine)
{
    // The stamps lie nine hours before the recording's start, so measured from kStart no line
    // would fall inside it. Measured from the first line they give 0 and 2, and the gap at second
    // 1 remains.
    const qint64 nineHoursOff = kStart - 9 * 3600 * 1000;
    const QByteArray text = Line(nineHoursOff, 0, Rmc(0)) + "\n" + Line(nineHoursOff, 2, Rmc(2)) + "\n";
    EXPECT_EQ(SecondsOf(GpsSidecarSamples(text, kStart, 5)), (std::vector<int>{0, 2}));
}

// Builds one ten-byte record, high byte first: four bytes of time, then two for each axis. A time
// of 1000 is 00 00 03 E8, and an axis value of -2 is FF FE.
QByteArray Record(quint32 ms, qint16 x, qint16 y, qint16 z)
{
    QByteArray r;
    for (const int shift : {24, 16, 8, 0})
        r += char((ms >> shift) & 0xff);
    for (const qint16 v : {x, y, z}) {
        r += char((quint16(v) >> 8) & 0xff);
        r += char(quint16(v) & 0xff);
    }
    return r;
}

TEST(GSensorSidecar, RecordsWithinTheRecordingAndACutLastOneDropped)
{
    // The record at 6100 ms lies past the 5 seconds and is left out, but the one at 1000 ms after
    // it is kept, so reading must not stop at the first late record. The last record has only 7 of
    // its 10 bytes.
    const QByteArray bytes = Record(0, 1, -2, 64) + Record(500, -300, 2, 60) + Record(6100, 9, 9, 9) +
                             Record(1000, 32767, -32768, 0) + Record(1500, 1, 1, 1).left(7);
    const auto records = GSensorSidecarRecords(bytes, 5);
    ASSERT_EQ(records.size(), 3u);
    EXPECT_EQ(records[0].timeMs, 0u);
    EXPECT_EQ(records[1].axes.x, -300);
    EXPECT_EQ(records[2].axes.x, 32767);
    EXPECT_EQ(records[2].axes.y, -32768);

    // Times from some other origin (the camera's power-on): counted from the first record.
    const QByteArray later = Record(900000, 1, 1, 1) + Record(901000, 2, 2, 2);
    // Taken as they stand, both times would be past the recording. Less the first one, 900000,
    // they become 0 and 1000.
    const auto shifted = GSensorSidecarRecords(later, 5);
    ASSERT_EQ(shifted.size(), 2u);
    EXPECT_EQ(shifted[1].timeMs, 1000u);
    // Nine bytes are one short of a record.
    EXPECT_TRUE(GSensorSidecarRecords(QByteArray(9, '\0'), 5).empty());
}

TEST(CameraSidecars, TheDecoderTakesBothBesideALayoutEFile)
{
    QTemporaryDir dir;
    const QString folder = dir.path() + QLatin1Char('/');
    const QString recording = folder + QStringLiteral("20260114_083010_NF.mp4");
    // The content is no video, so the sidecars have to be found from the recording's name alone.
    ASSERT_TRUE(WriteWholeFile(recording, QByteArray("not read")).isEmpty());
    // Built in local time like the clock time in the file name, so the stamps agree with the name
    // in whatever zone the test runs.
    const qint64 start = QDateTime(QDate(2026, 1, 14), QTime(8, 30, 10), Qt::LocalTime).toMSecsSinceEpoch();
    // The sidecar's name is the recording's without the camera letter: NF becomes N. The other
    // sidecar is written as .3GF to show that the extension's case does not matter.
    ASSERT_TRUE(WriteWholeFile(folder + QStringLiteral("20260114_083010_N.gps"),
                               Line(start, 1, Rmc(1)) + "\r\n\r\n" + Line(start, 2, Rmc(2)) + "\r\n")
                    .isEmpty());
    ASSERT_TRUE(WriteWholeFile(folder + QStringLiteral("20260114_083010_N.3GF"),
                               Record(1000, 10, 0, 0) + Record(1100, 40, 0, 0) + Record(1200, 20, 0, 0))
                    .isEmpty());
    EXPECT_TRUE(CameraSidecarPath(folder + QStringLiteral("20260114_083010_N0.mp4"), ".gps").isEmpty())
        << "a described layout C name has no such sidecars";

    TelemetryDecoder decoder(5000);
    AddCameraSidecars(recording, decoder);
    const TelemetryTables tables = decoder.finish();
    ASSERT_TRUE(tables.hasTables());
    // The sentence gives degrees and minutes: 3730.1014 is 37 + 30.1014 / 60 = 37.50169.
    EXPECT_NEAR(tables.gps[1].latitude, 37.50169, 1e-5);
    EXPECT_NEAR(tables.gps[2].longitude, 126.78933, 1e-5);
    // The first line is for second 1, so second 0 stays at zero and is not filled from its
    // neighbour.
    EXPECT_EQ(tables.gps[0].latitude, 0);
    // All three readings fall in second 1, and the largest, 40, is neither the first nor the last
    // of them.
    EXPECT_EQ(tables.gsensor[1].x, 40) << "the strongest reading of the second";
    EXPECT_EQ(tables.impact[1], 40);
}

} // namespace
