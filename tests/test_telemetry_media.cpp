// Loading the text track of the generated recordings gives back the drive their generator wrote:
// positions, speeds, G-sensor values and, within the difference of the two distance formulas,
// the total distance.
#include "playback/cdshowplayer.h"
#include "playback/textsamplereader.h"
#include "playback/videoframetarget.h"
#include "recordings/recordingtelemetry.h"
#include "recordings/sidecarnmea.h"
#include "recordings/telemetry.h"
#include "recordings/telemetrysample.h"

#include <QFile>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>
#include <QtEndian>

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <map>
#include <optional>

using namespace talvo;

namespace {

QString mediaPath(const QString& name)
{
    return QStringLiteral(TALVO_MEDIA_DIR "/") + name;
}

// The rows of a generator's .csv truth file, header skipped, as numbers.
std::vector<std::vector<double>> readCsv(const QString& path)
{
    std::vector<std::vector<double>> rows;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return rows;
    const QStringList lines = QString::fromUtf8(file.readAll()).split(u'\n', Qt::SkipEmptyParts);
    for (qsizetype i = 1; i < lines.size(); ++i) {
        std::vector<double> row;
        for (const QString& cell : lines[i].split(u','))
            row.push_back(cell.toDouble());
        rows.push_back(row);
    }
    return rows;
}

// The distance along the route the generator wrote beside a recording ("<stem>.route.txt"), in
// metres; nothing when the file is not there.
std::optional<double> generatorMetres(const QString& stem)
{
    QFile file(mediaPath(stem + QStringLiteral(".route.txt")));
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    return file.readAll().trimmed().toDouble();
}

// Opens the recording and feeds every text sample to a decoder, the way a load does.
TelemetryTables loadTelemetry(const QString& path, int* sampleCount)
{
    TextSampleReader reader;
    *sampleCount = 0;
    if (!reader.open(path))
        return {};
    return LoadTelemetry(
        reader.durationMs(),
        [&reader](char* buffer, int* size, int* timeMs) {
            return reader.readSample(buffer, size, timeMs) == EngineResult::Ok ? 0 : 1;
        },
        sampleCount);
}

// Every second's position and speed, and the speed totals, against the generator's route
// (second, latitude, longitude, km/h per row).
void ExpectTheRoute(const TelemetryTables& t, const std::vector<std::vector<double>>& route)
{
    qint64 speedSum = 0;
    int speedCount = 0;
    int maximum = 0;
    for (const auto& row : route) {
        const int s = static_cast<int>(row[0]);
        EXPECT_NEAR(t.gps[s].latitude, row[1], 1e-6) << "second " << s;
        EXPECT_NEAR(t.gps[s].longitude, row[2], 1e-6) << "second " << s;
        const int kmh = static_cast<int>(row[3]);
        if (kmh > 0) {
            EXPECT_EQ(t.speed[s], kmh) << "second " << s;
            speedSum += kmh;
            ++speedCount;
            maximum = std::max(maximum, kmh);
        } else if (t.speed[s] != 0) {
            // A stop right after driving is bridged with the speed before it.
            EXPECT_TRUE(s > 0 && t.speed[s] == t.speed[s - 1]) << "second " << s;
        }
    }
    EXPECT_EQ(t.totals.maximumSpeed, maximum);
    EXPECT_EQ(t.totals.averageSpeed, speedCount > 0 ? speedSum / speedCount : 0);
}

class GeneratedRecording : public testing::TestWithParam<const char*>
{
};

TEST_P(GeneratedRecording, DecodesToTheGeneratorsDrive)
{
    const QString name = QString::fromLatin1(GetParam());
    // route: second, latitude, longitude, km/h; gsensor: ms, raw x, y, z (1/64 g).
    const auto route = readCsv(mediaPath(name + QStringLiteral(".route.csv")));
    const auto gsensor = readCsv(mediaPath(name + QStringLiteral(".gsensor.csv")));
    const std::optional<double> metres = generatorMetres(name);
    ASSERT_TRUE(metres.has_value());
    ASSERT_FALSE(route.empty());

    int sampleCount = 0;
    const TelemetryTables t = loadTelemetry(mediaPath(name + QStringLiteral(".mp4")), &sampleCount);
    EXPECT_EQ(sampleCount, 3 * static_cast<int>(route.size())); // a sentence and two G-sensor lines a second
    ASSERT_EQ(t.duration, static_cast<int>(route.size()));
    ASSERT_TRUE(t.hasTables());

    ExpectTheRoute(t, route);

    // The last G-sensor line of each second is the one kept.
    std::map<int, std::vector<double>> lastOfSecond;
    for (const auto& row : gsensor)
        lastOfSecond[static_cast<int>(row[0]) / 1000] = row;
    ASSERT_EQ(lastOfSecond.size(), route.size());
    for (const auto& [s, row] : lastOfSecond) {
        const int x = static_cast<int>(row[1]) / 4;
        const int y = static_cast<int>(row[2]) / 4;
        const int z = static_cast<int>(row[3]) / 4;
        EXPECT_EQ(t.gsensor[s].second, s);
        EXPECT_EQ(t.gsensor[s].x, x) << "second " << s;
        EXPECT_EQ(t.gsensor[s].y, y) << "second " << s;
        EXPECT_EQ(t.gsensor[s].z, z) << "second " << s;
        EXPECT_EQ(t.impact[s], std::min(std::abs(x) + std::abs(y) + std::abs(z), 32)) << "second " << s;
    }

    // The generator sums great-circle legs on a sphere; the ellipsoid differs by well under 1 %.
    EXPECT_NEAR(t.totals.distance, *metres, *metres * 0.01);
    std::printf("%s: %.3f m decoded, %.3f m by the generator (%+.3f %%)\n", GetParam(), t.totals.distance,
                *metres, (t.totals.distance - *metres) / *metres * 100);
}

INSTANTIATE_TEST_SUITE_P(Telemetry, GeneratedRecording,
                         testing::Values("drive", "one_camera", "bench_1080p", "long_10min", "gnss"));

TEST(SidecarFile, AnAviWithoutATextTrackTakesItsPositionsFromTheFileBesideIt)
{
    const QString avi = mediaPath(QStringLiteral("sidecar.avi"));
    const auto route = readCsv(mediaPath(QStringLiteral("sidecar.route.csv")));
    ASSERT_FALSE(route.empty());
    EXPECT_EQ(SidecarNmeaPath(avi), mediaPath(QStringLiteral("sidecar.nmea")));

    TextSampleReader reader;
    ASSERT_TRUE(reader.open(avi));
    int sampleCount = -1;
    const TelemetryTables t = LoadTelemetry(
        reader.durationMs(),
        [&reader](char* buffer, int* size, int* timeMs) {
            return reader.readSample(buffer, size, timeMs) == EngineResult::Ok ? 0 : 1;
        },
        &sampleCount, PositionSourcesFor(avi, static_cast<int>(reader.durationMs() / 1000)));
    EXPECT_EQ(sampleCount, 0) << "the AVI has no text track";
    ASSERT_EQ(t.duration, static_cast<int>(route.size()));
    ExpectTheRoute(t, route);
    EXPECT_GT(t.totals.distance, 0);
}

TEST(CameraSidecarFiles, AFrontFileWithoutATrackTakesItsDriveFromTheGpsAnd3gfFiles)
{
    const QString front = mediaPath(QStringLiteral("cameras/sidecars/20260114_084500_NF.mp4"));
    const auto route = readCsv(mediaPath(QStringLiteral("cameras/sidecars/20260114_084500_NF.route.csv")));
    const auto readings = readCsv(mediaPath(QStringLiteral("cameras/sidecars/20260114_084500_NF.gsensor.csv")));
    ASSERT_FALSE(route.empty());
    ASSERT_FALSE(readings.empty());

    const TelemetryTables t = ReadRecordingTelemetry(front);
    ASSERT_EQ(t.duration, static_cast<int>(route.size()));
    ExpectTheRoute(t, route);
    EXPECT_GT(t.totals.distance, 0);
    // Of each second's readings the strongest, as written.
    for (int second = 0; second < t.duration; ++second) {
        const std::vector<double>* strongest = nullptr;
        for (const auto& r : readings) {
            if (static_cast<int>(r[0]) / 1000 != second)
                continue;
            const double impact = std::abs(r[1]) + std::abs(r[2]) + std::abs(r[3]);
            if (!strongest || impact > std::abs((*strongest)[1]) + std::abs((*strongest)[2]) + std::abs((*strongest)[3]))
                strongest = &r;
        }
        ASSERT_NE(strongest, nullptr) << second;
        EXPECT_EQ(t.gsensor[second].x, static_cast<int>((*strongest)[1])) << second;
        EXPECT_EQ(t.gsensor[second].y, static_cast<int>((*strongest)[2])) << second;
        EXPECT_EQ(t.gsensor[second].z, static_cast<int>((*strongest)[3])) << second;
    }
}

// The positions exiftool finds in a recording's embedded GPS blocks, in file order; a block
// without a fix reads there as 0, 0 and is left out, as it is of ours.
std::vector<std::pair<double, double>> exiftoolPositions(const QString& path)
{
    QProcess exiftool;
    exiftool.start(QStringLiteral("exiftool"),
                   {QStringLiteral("-ee"), QStringLiteral("-n"), QStringLiteral("-p"),
                    QStringLiteral("$GPSLatitude,$GPSLongitude"), path});
    // A missing or failing exiftool would otherwise show only as a count of fixes that differs.
    EXPECT_TRUE(exiftool.waitForFinished(60000)) << "exiftool did not run: " << exiftool.errorString().toStdString();
    EXPECT_EQ(exiftool.exitCode(), 0) << exiftool.readAllStandardError().toStdString();
    std::vector<std::pair<double, double>> positions;
    for (const QByteArray& line : exiftool.readAllStandardOutput().split('\n')) {
        const QList<QByteArray> cells = line.split(',');
        if (cells.size() == 2 && (cells[0].toDouble() != 0 || cells[1].toDouble() != 0))
            positions.emplace_back(cells[0].toDouble(), cells[1].toDouble());
    }
    return positions;
}

// Each layout of the blocks, as ExifTool's QuickTime stream reader (QuickTimeStream.pl,
// ProcessFreeGPS) documents them, written by scripts/make-freegps.pl: 20 s with the first two
// seconds void, and ten minutes. Then the line of fields in a QuickTime text track that the same
// reader documents (Process_text), written by scripts/make-telemetry.pl --form fixline.
TEST(FreeGpsBlocks, EachGpsLayoutGivesThePositionsExiftoolReadsFixForFix)
{
    struct Layout
    {
        const char* name;
        const char* recording;
    };
    const Layout layouts[] = {
        {"time at 48, status at 72", "freegps"},
        {"time at 48, status at 72", "freegps_10min"},
        {"time first at 16, status at 40", "freegps_time_first"},
        {"time first at 16, status at 40", "freegps_time_first_10min"},
        {"letters in words of their own, km/h, date at 88", "freegps_split"},
        {"letters in words of their own, km/h, date at 88", "freegps_split_10min"},
        {"status first at 64, longitude before latitude", "freegps_status_first"},
        {"status first at 64, longitude before latitude", "freegps_status_first_10min"},
        {"date and time in ASCII at 52, the receiver's RMC sentence later", "freegps_sentence"},
        {"date and time in ASCII at 52, the receiver's RMC sentence later", "freegps_sentence_10min"},
        {"text track: a line of fields, no sentence", "fixline"},
        {"text track: a line of fields, no sentence", "fixline_10min"},
    };
    for (const Layout& layout : layouts) {
        SCOPED_TRACE(layout.recording);
        const QString name = QLatin1String(layout.recording);
        const QString mp4 = mediaPath(name + QStringLiteral(".mp4"));
        const auto route = readCsv(mediaPath(name + QStringLiteral(".route.csv")));
        const std::optional<double> metres = generatorMetres(name);
        ASSERT_TRUE(metres.has_value());
        ASSERT_FALSE(route.empty());

        const TelemetryTables t = ReadRecordingTelemetry(mp4);
        ASSERT_EQ(t.duration, static_cast<int>(route.size()));
        ExpectTheRoute(t, route);
        EXPECT_NEAR(t.totals.distance, *metres, *metres * 0.01);
        if (route.size() == 20 && name.startsWith(QLatin1String("freegps"))) {
            EXPECT_EQ(t.gps[0].latitude, 0) << "its first seconds are void";
        }

        // An independent reader of the same blocks: every second with a fix, in order.
        const auto other = exiftoolPositions(mp4);
        std::vector<std::pair<double, double>> ours;
        for (const GeoPoint& p : t.gps) {
            if (p.latitude != 0 || p.longitude != 0)
                ours.emplace_back(p.latitude, p.longitude);
        }
        ASSERT_EQ(other.size(), ours.size());
        for (size_t i = 0; i < ours.size(); ++i) {
            EXPECT_NEAR(ours[i].first, other[i].first, 1e-6) << "fix " << i;
            EXPECT_NEAR(ours[i].second, other[i].second, 1e-6) << "fix " << i;
        }
        std::printf("%s (%s): %zu fixes, as exiftool reads them; %.3f m decoded, %.3f m by the generator\n",
                    layout.recording, layout.name, ours.size(), t.totals.distance, *metres);
    }
}

TEST(FreeGpsBlocks, ARecordingWithADamagedGpsListPlaysAndKeepsItsOtherPositions)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QFile source(mediaPath(QStringLiteral("freegps.mp4")));
    ASSERT_TRUE(source.open(QIODevice::ReadOnly));
    QByteArray bytes = source.readAll();
    const auto route = readCsv(mediaPath(QStringLiteral("freegps.route.csv")));

    // The list's first entries: an offset past the end, sizes of 0 and 2^32-1, an offset near 2^32.
    const qsizetype list = bytes.lastIndexOf("gps ") + 4 + 8;
    const auto entry = [&bytes, list](int i, quint32 offset, quint32 size) {
        qToBigEndian(offset, bytes.data() + list + 8 * i);
        qToBigEndian(size, bytes.data() + list + 8 * i + 4);
    };
    const auto sizeOf = [&bytes, list](int i) {
        return qFromBigEndian<quint32>(bytes.constData() + list + 8 * i + 4);
    };
    const auto offsetOf = [&bytes, list](int i) {
        return qFromBigEndian<quint32>(bytes.constData() + list + 8 * i);
    };
    entry(2, static_cast<quint32>(bytes.size()) + 100, sizeOf(2));
    entry(3, offsetOf(3), 0);
    entry(4, offsetOf(4), 0xFFFFFFFFu);
    entry(5, 0xFFFFFFF0u, sizeOf(5));
    const QString damaged = dir.filePath(QStringLiteral("damaged.mp4"));
    QFile out(damaged);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(bytes);
    out.close();

    VideoFrameTarget front;
    CDShowPlayer player;
    player.Attach(&front, nullptr);
    ASSERT_EQ(player.Open(damaged), 1);
    const TelemetryTables t = ReadRecordingTelemetry(damaged);
    ASSERT_EQ(t.duration, static_cast<int>(route.size()));
    for (const auto& row : route) {
        const int s = static_cast<int>(row[0]);
        const bool lost = s >= 2 && s <= 5;
        EXPECT_NEAR(t.gps[s].latitude, lost ? 0 : row[1], 1e-6) << "second " << s;
        EXPECT_NEAR(t.gps[s].longitude, lost ? 0 : row[2], 1e-6) << "second " << s;
    }
    player.Close();
}

TEST(RecordingDuration, TheReaderThePlayerAndTheTablesAgree)
{
    // The whole seconds are what the readout shows and how many rows the tables get.
    struct Case
    {
        const char* file;
        int seconds;
    };
    const Case cases[] = {{"pcm.avi", 10}, {"drive.mp4", 30}, {"one_camera.mp4", 10}, {"fixline.mp4", 20}};
    VideoFrameTarget front;
    VideoFrameTarget rear;
    CDShowPlayer player;
    player.Attach(&front, &rear);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const QString path = mediaPath(QString::fromLatin1(c.file));
        TextSampleReader reader;
        ASSERT_TRUE(reader.open(path));
        EXPECT_EQ(reader.durationMs() / 1000, c.seconds);
        ASSERT_EQ(player.Open(path), 1);
        EXPECT_EQ(SecondsOf(player.duration()), c.seconds);
        const TelemetryTables tables =
            LoadTelemetry(MsOf(player.duration()), [&reader](char* buffer, int* size, int* timeMs) {
                return reader.readSample(buffer, size, timeMs) == EngineResult::Ok ? 0 : 1;
            });
        EXPECT_EQ(tables.duration, c.seconds);
    }
}

} // namespace
