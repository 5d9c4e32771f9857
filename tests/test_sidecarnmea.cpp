// The sidecar NMEA reader on damaged and unusual files: line ends, byte-order marks and UTF-16,
// sentences whose checksum fails, files of nothing but separators, and times past the tables.
#include "recordings/camerasidecars.h"
#include "recordings/freegps.h"
#include "recordings/sidecarnmea.h"
#include "recordings/telemetry.h"
#include "nmeasentences.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <functional>

using namespace talvo;
using talvo::test::SecondsOf;
using talvo::test::WithChecksum;

namespace {

// Second s of a drive north at about 20 m/s from 37°30' N, on 13 January 2026 from 12:00:00 UTC.
QByteArray DriveBody(int s)
{
    const int totalMinutes = 300000 + s * 108; // ten-thousandths of a minute: 0.0108' = 20 m
    const QByteArray latitude = QByteArray::number(3700 + totalMinutes / 10000) + '.' +
                                QByteArray::number(totalMinutes % 10000).rightJustified(4, '0');
    const QByteArray time = QByteArray::number(12) + QByteArray::number(s / 60).rightJustified(2, '0') +
                            QByteArray::number(s % 60).rightJustified(2, '0') + ".000";
    return "GPRMC," + time + ",A," + latitude + ",N,12647.3599,E,38.9,0.0,130126,,,A";
}

QByteArray Drive(int seconds, const char* lineEnd)
{
    QByteArray text;
    for (int s = 0; s < seconds; ++s)
        text += WithChecksum(DriveBody(s)) + lineEnd;
    return text;
}

QByteArray Utf16(const QByteArray& ascii, bool littleEndian, bool mark)
{
    QByteArray bytes;
    if (mark)
        bytes += littleEndian ? "\xFF\xFE" : "\xFE\xFF";
    for (const char c : ascii) {
        if (littleEndian)
            bytes += c, bytes += '\0';
        else
            bytes += '\0', bytes += c;
    }
    return bytes;
}

// The peak resident memory, in MiB, of a child process that runs `work`.
long PeakMemoryMiBOf(const std::function<void()>& work)
{
    const pid_t child = fork();
    if (child == 0) {
        work();
        _exit(0);
    }
    int status = 0;
    rusage usage{};
    if (child < 0 || wait4(child, &status, 0, &usage) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return -1;
    return usage.ru_maxrss / 1024;
}

} // namespace

TEST(SidecarNmeaText, EveryLineEndByteOrderMarkAndUtf16)
{
    const std::vector<int> all{0, 1, 2, 3, 4};
    struct Case
    {
        const char* name;
        QByteArray bytes;
    };
    const Case cases[] = {
        {"LF", Drive(5, "\n")},
        {"CR LF", Drive(5, "\r\n")},
        {"CR alone", Drive(5, "\r")},
        {"no end on the last line", Drive(5, "\r\n").chopped(2)},
        {"UTF-8 byte-order mark", "\xEF\xBB\xBF" + Drive(5, "\r\n")},
        {"UTF-16 little-endian with its mark", Utf16(Drive(5, "\r\n"), true, true)},
        {"UTF-16 big-endian with its mark", Utf16(Drive(5, "\r\n"), false, true)},
        {"UTF-16 little-endian without a mark", Utf16(Drive(5, "\n"), true, false)},
        {"UTF-16 big-endian without a mark, CR alone", Utf16(Drive(5, "\r"), false, false)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(SecondsOf(SidecarSamples(c.bytes, 10)), all);
    }
    // A character beyond ASCII in a UTF-16 file spoils only its own sentence.
    QByteArray spoiled = Utf16(Drive(5, "\n"), true, true);
    spoiled[2 + 2 * 10 + 1] = '\x04'; // a character of the first sentence's time becomes U+04xx
    EXPECT_EQ(SecondsOf(SidecarSamples(spoiled, 10)), (std::vector<int>{0, 1, 2, 3}));
}

TEST(SidecarNmeaText, SentencesWhoseChecksumFailsArePassedOver)
{
    const QByteArray clean = Drive(130, "\r\n");
    const TelemetryTables cleanTables = DecodeTelemetry(131000, SidecarSamples(clean, 130));
    ASSERT_EQ(SidecarSamples(clean, 130).size(), 130u);

    // A flipped digit after the receiver summed the sentence: the checksum no longer holds.
    const auto damaged = [&clean](int sentence, const QByteArray& from, const QByteArray& to) {
        QList<QByteArray> lines = clean.split('\n');
        lines[sentence].replace(from, to);
        return lines.join('\n');
    };
    // The first sentence's hour: it would make the recording start an hour early and every good
    // sentence after it fall outside the recording.
    const std::vector<TelemetrySample> firstDamaged = SidecarSamples(damaged(0, ",120000.000,", ",110000.000,"), 130);
    EXPECT_EQ(firstDamaged.size(), 129u);
    EXPECT_EQ(firstDamaged.front().timeMs, 0u) << "the first good sentence is the first second";
    // Its date, the same.
    EXPECT_EQ(SidecarSamples(damaged(0, ",130126,", ",130127,"), 130).size(), 129u);
    // A latitude in the middle: it would put a 9 km spike in the route.
    const QByteArray spike = damaged(60, ",3730.6480,", ",3735.6480,");
    ASSERT_NE(spike, clean);
    const TelemetryTables spiked = DecodeTelemetry(131000, SidecarSamples(spike, 130));
    EXPECT_NEAR(spiked.totals.distance, cleanTables.totals.distance, 1.0);
    EXPECT_EQ(spiked.gps[60].latitude, 0) << "the damaged second has no position";

    // Sentences without a checksum are taken as they are; one that ends in "*" and one hex digit
    // is cut short.
    QByteArray unsummed;
    for (int s = 0; s < 3; ++s)
        unsummed += '$' + DriveBody(s) + "\n";
    EXPECT_EQ(SecondsOf(SidecarSamples(unsummed, 10)), (std::vector<int>{0, 1, 2}));
    EXPECT_TRUE(SidecarSamples(WithChecksum(DriveBody(0)).chopped(1), 10).empty());
}

TEST(SidecarNmeaText, OverlongLinesAndFilesOfSeparatorsCostOnePass)
{
    // A line longer than any sentence is passed over, even when it ends in one.
    const QByteArray sentence = WithChecksum(DriveBody(0));
    const QByteArray text = QByteArray(300, ' ') + sentence + "\n" + WithChecksum(DriveBody(1));
    EXPECT_EQ(SidecarSamples(text, 10).size(), 1u);

    // 60 MB of commas on one line, or 10 million line feeds, once took up to 1.5 GB: the reader
    // split the whole file into lines and each line into fields. Walked in place, the file itself
    // is all it holds.
    for (const char separator : {',', '\n'}) {
        SCOPED_TRACE(separator == ',' ? "commas" : "line feeds");
        const int count = separator == ',' ? 60'000'000 : 10'000'000;
        const long peak = PeakMemoryMiBOf([&] {
            QByteArray text(count, separator);
            text.prepend(WithChecksum(DriveBody(0)) + "\n");
            text.append("\n" + WithChecksum(DriveBody(1)));
            if (SidecarSamples(text, 10).size() != 2)
                _exit(3);
        });
        ASSERT_GT(peak, 0) << "the reader kept both sentences";
        EXPECT_LT(peak, 400) << "MiB at the peak";
    }
}

TEST(SidecarNmeaText, TimesPastTheTablesAreNotWrappedIntoTheFirstSeconds)
{
    // 50 days after the first fix is 4,320,000 s: as 32-bit milliseconds it would wrap to about
    // second 25 of the recording. The tables end long before; a claimed duration of any length
    // does not move that.
    const QByteArray first = WithChecksum(DriveBody(0));
    const QByteArray fiftyDaysOn = WithChecksum(QByteArray(DriveBody(0)).replace(",130126,", ",040326,"));
    const QByteArray text = first + "\n" + fiftyDaysOn;
    const std::vector<TelemetrySample> nmea = SidecarSamples(text, INT_MAX);
    EXPECT_EQ(SecondsOf(nmea), std::vector<int>{0});

    // The GPS blocks' records, the same.
    FreeGpsRecord record;
    record.hasFix = true;
    record.utcSeconds = 1768305600;
    FreeGpsRecord later = record;
    later.utcSeconds += 50 * 86400;
    const std::vector<FreeGpsPosition> positions = FreeGpsPositions({record, later}, INT_MAX);
    ASSERT_EQ(positions.size(), 1u);
    EXPECT_EQ(positions[0].timeMs, 0u);

    // And the .gps sidecar's bracketed times.
    const qint64 startMs = 1768305600000;
    const QByteArray lines = '[' + QByteArray::number(startMs) + ']' + first + "\n[" +
                             QByteArray::number(startMs + 50LL * 86400 * 1000) + ']' + first;
    EXPECT_EQ(SecondsOf(GpsSidecarSamples(lines, startMs, INT_MAX)), std::vector<int>{0});
}
