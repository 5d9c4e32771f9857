// The GPX and KML track files, judged by other programs: xmllint validates the GPX against the
// published GPX 1.1 schema, gpsbabel reads both back, and what it reads must be the seconds with a
// position, in place and at their time.
#include "recordings/trackexport.h"
#include "filesizelimit.h"
#include "trackfiles.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTimeZone>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace talvo;
using namespace talvo::test;

namespace {

// A second as the test expects to read it back.
struct Expected
{
    // Index of the second in the gps and speed vectors, and also the seconds added to the start to
    // get the point's time.
    int second;
    double latitude;
    double longitude;
    int speed;
};

// Both angles must be kNone for a second without a fix. A single zero is still a position: the
// third case keeps latitude 0.0 with longitude 5.5.
constexpr double kNone = 0;
// NaN compares unequal to 0, so a check for 0,0 alone would take it for a position. The fourth
// case expects such a second to be left out.
const double kNaN = std::numeric_limits<double>::quiet_NaN();

// One drive with what must be read back from its file. TablesOf and InfoOf turn the first part
// into the arguments of ExportTrack, and the GPX and KML tests both run over the same cases.
struct TrackCase
{
    const char* what;
    const char16_t* stem;
    const char16_t* nameWritten; // the stem as the files carry it
    // Carries its own offset from UTC. An invalid value means the date is unknown, and then the
    // times read back must be empty.
    QDateTime start;
    // One fix per second (0,0: none), with its speed.
    std::vector<GeoPoint> gps;
    // Runs parallel to gps, one entry per second, with an entry even where there is no fix.
    std::vector<int> speed;
    // Just the seconds that have a position, in rising order. It must not be empty, because the
    // tests call front() and back() on it.
    std::vector<Expected> expected;
    const char* firstTime; // of the first point, UTC; nullptr when no time is written
};

TelemetryTables TablesOf(const TrackCase& c)
{
    TelemetryTables tables;
    // The tables have a row for second 0 and one for the last second, so there is one row more
    // than the duration: three fixes give a duration of 2.
    tables.duration = static_cast<int>(c.gps.size()) - 1;
    tables.gps = c.gps;
    tables.speed = c.speed;
    return tables;
}

// Leaves the names of the start and end points alone; the KML test sets them on its own copy.
TrackInfo InfoOf(const TrackCase& c)
{
    TrackInfo info;
    info.name = QString::fromUtf16(c.stem);
    info.start = c.start;
    return info;
}

// Nine hours ahead of UTC, so 07:45:01 on the 12th has to be written as 22:45:01 on the 11th. A
// file that carried local time or the local date would fail on it.
const QDateTime kSeoulMorning(QDate(2026, 1, 12), QTime(7, 45, 1), QTimeZone(9 * 3600));

// In the antimeridian case both 180.0 and 179.99999999 are expected as -180.0, since the GPX
// schema allows longitudes from -180 up to but not including 180. Latitude 95 and longitude -181
// lie outside the range and drop their seconds, which leaves seconds 0 and 4.
std::vector<TrackCase> TrackCases()
{
    return {
        {"a drive north and east of the meridian, started in a zone nine hours ahead",
         u"H260112_074501_N",
         u"H260112_074501_N",
         kSeoulMorning,
         {{37.5016902, 126.789332}, {37.5017, 126.78945}, {37.50181, 126.78961}},
         {31, 33, 35},
         {{0, 37.5016902, 126.789332, 31}, {1, 37.5017, 126.78945, 33}, {2, 37.50181, 126.78961, 35}},
         "2026/01/11 22:45:01"},
        {"south and west, with seconds without a fix in the middle (skipped, not 0,0)",
         u"260114_083512_E0",
         u"260114_083512_E0",
         QDateTime(QDate(2026, 1, 14), QTime(8, 35, 12), QTimeZone::utc()),
         {{-34.6037, -58.3816}, {kNone, kNone}, {kNone, kNone}, {-34.6041, -58.3822}, {-34.60425, -58.38253}},
         {50, 0, 0, 48, 47},
         {{0, -34.6037, -58.3816, 50}, {3, -34.6041, -58.3822, 48}, {4, -34.60425, -58.38253, 47}},
         "2026/01/14 08:35:12"},
        {"a name that needs escaping, and one character XML cannot carry at all",
         u"A&B <\"x\"> \u0001'k'",
         u"A&B <\"x\"> 'k'",
         QDateTime(QDate(2025, 12, 31), QTime(23, 59, 59), QTimeZone(-5 * 3600)),
         {{kNone, kNone}, {0.0, 5.5}, {-0.000001, -0.000001}},
         {0, 12, 13},
         {{1, 0.0, 5.5, 12}, {2, -0.000001, -0.000001, 13}},
         "2026/01/01 05:00:00"},
        {"the antimeridian is written as -180, and impossible angles are no position",
         u"20260116_120000_P1",
         u"20260116_120000_P1",
         QDateTime(QDate(2026, 1, 16), QTime(12, 0, 0), QTimeZone::utc()),
         {{-16.5, 180.0}, {95.0, 10.0}, {kNaN, 10.0}, {-16.5001, -181.0}, {-16.5002, 179.99999999}},
         {3, 4, 5, 6, 7},
         {{0, -16.5, -180.0, 3}, {4, -16.5002, -180.0, 7}},
         "2026/01/16 12:00:00"},
        {"a single fix and a start whose date is unknown: no time written",
         u"H260115_064000_P",
         u"H260115_064000_P",
         QDateTime(),
         {{kNone, kNone}, {kNone, kNone}, {51.4779, -0.0015}},
         {0, 0, 0},
         {{2, 51.4779, -0.0015, 0}},
         nullptr},
    };
}

// The time as text in UTC, in the form the read-back points have it, or an empty string when the
// start is unknown. In the second case second 3 gives 08:35:12 plus 3 s, so 08:35:15: skipped
// seconds still count towards the time.
QString ExpectedTime(const TrackCase& c, const Expected& e)
{
    return c.start.isValid()
               ? c.start.toUTC().addSecs(e.second).toString(QStringLiteral("yyyy/MM/dd hh:mm:ss"))
               : QString();
}

// GoogleTest builds a new fixture for each test, so every test starts with an empty folder of its
// own, which is deleted with the fixture.
class TrackExportTest : public testing::Test
{
protected:
    QString path(const QString& name) const { return m_dir.filePath(name); }

    QTemporaryDir m_dir;
};

// Each case overwrites the same track.gpx, so from the second case on the export also has to
// replace an existing file completely.
TEST_F(TrackExportTest, GpxValidatesAndReadsBackToTheSecondsWithAPosition)
{
    for (const TrackCase& c : TrackCases()) {
        SCOPED_TRACE(c.what);
        const TrackInfo info = InfoOf(c);
        const QString file = path(QStringLiteral("track.gpx"));
        // Stops the test on failure, because everything below would otherwise read a missing file
        // or the one from the case before.
        ASSERT_EQ(ExportTrack(file, TrackFormat::Gpx, info, TablesOf(c)).status, TrackExportStatus::Written);

        const QString invalid = GpxSchemaErrors(file);
        EXPECT_TRUE(invalid.isEmpty()) << invalid.toStdString();

        // The elements are in the GPX namespace, where a bare name in XPath 1.0 matches nothing,
        // hence local-name() in these queries.
        EXPECT_EQ(XPath(file, QStringLiteral("string(/*[local-name()='gpx']/@version)")),
                  QStringLiteral("1.1"));
        EXPECT_EQ(XPath(file, QStringLiteral("string(/*[local-name()='gpx']/@creator)")),
                  QStringLiteral("Talvo Viewer"));
        // In the case with the control character, U+0001 is dropped while the space before it
        // stays, and the markup characters come back unescaped.
        EXPECT_EQ(XPath(file, QStringLiteral("string(//*[local-name()='trk']/*[local-name()='name'])")),
                  QString::fromUtf16(c.nameWritten));
        // Seconds without a fix do not split the track: the second case has two of them in the
        // middle and still one segment.
        EXPECT_EQ(XPath(file, QStringLiteral("count(//*[local-name()='trkseg'])")), QStringLiteral("1"));
        EXPECT_EQ(XPath(file, QStringLiteral("count(//*[local-name()='ele'])")), QStringLiteral("0"));

        const std::vector<ReadPoint> read = ReadBack(QStringLiteral("gpx"), file, "-t");
        // The loop indexes c.expected by the position in read, so the sizes must agree before it
        // runs.
        ASSERT_EQ(read.size(), c.expected.size());
        QStringList speeds;
        for (std::size_t i = 0; i < read.size(); ++i) {
            const Expected& e = c.expected[i];
            EXPECT_NEAR(read[i].latitude, e.latitude, 1e-6) << i;
            EXPECT_NEAR(read[i].longitude, e.longitude, 1e-6) << i;
            EXPECT_EQ(read[i].time, ExpectedTime(c, e)) << i;
            // A speed of 0 is collected too: the last case expects its single point to carry a 0,
            // not to go without the element.
            speeds << QString::number(e.speed);
        }
        // Checks against a time spelled out in the case, so a mistake in ExpectedTime itself
        // cannot go unnoticed. In the third case 23:59:59 at five hours behind UTC is 04:59:59 the
        // next day, and the first fix, at second 1, is at 05:00:00.
        EXPECT_EQ(read.front().time, c.firstTime ? QString::fromLatin1(c.firstTime) : QString());
        // Our own element, in our own namespace, one per point.
        const QString speedPath =
            QStringLiteral("//*[namespace-uri()='%1' and local-name()='speedKmh']/text()")
                .arg(QString::fromUtf16(kTrackExtensionNamespace));
        // Comparing the whole list at once catches a missing, extra or misplaced value. The first
        // case expects 31, 33 and 35 on three lines.
        EXPECT_EQ(XPath(file, speedPath), speeds.join(QLatin1Char('\n')));
    }
}

TEST_F(TrackExportTest, KmlReadsBackAsTheLineWithItsStartAndEnd)
{
    for (const TrackCase& c : TrackCases()) {
        SCOPED_TRACE(c.what);
        TrackInfo info = InfoOf(c);
        info.startName = QString::fromUtf16(u"출발");
        // Holds characters that must be escaped in XML, and gpsbabel has to give them back
        // unchanged.
        info.endName = QString::fromUtf16(u"도착 & <end>");
        const QString file = path(QStringLiteral("track.kml"));
        ASSERT_EQ(ExportTrack(file, TrackFormat::Kml, info, TablesOf(c)).status, TrackExportStatus::Written);

        // Without a schema xmllint checks well-formedness only; the structure is judged by the
        // queries and by gpsbabel below.
        const ToolRun wellFormed = RunTool(QStringLiteral("xmllint"), {QStringLiteral("--noout"), file});
        EXPECT_EQ(wellFormed.exitCode, 0) << wellFormed.err.toStdString();
        EXPECT_EQ(XPath(file, QStringLiteral("namespace-uri(/*)")),
                  QStringLiteral("http://www.opengis.net/kml/2.2"));
        EXPECT_EQ(XPath(file, QStringLiteral("string(/*/*[local-name()='Document']/*[local-name()='name'])")),
                  QString::fromUtf16(c.nameWritten));

        // A line needs two points: a single fix has none.
        const std::vector<ReadPoint> line = ReadBack(QStringLiteral("kml"), file, "-t");
        ASSERT_EQ(line.size(), c.expected.size() >= 2 ? c.expected.size() : 0);
        for (std::size_t i = 0; i < line.size(); ++i) {
            EXPECT_NEAR(line[i].latitude, c.expected[i].latitude, 1e-6) << i;
            EXPECT_NEAR(line[i].longitude, c.expected[i].longitude, 1e-6) << i;
        }

        // The option -w reads the waypoints, here the start and the end, where -t above read the
        // line. Both are expected even for a single fix, and then they share one position and
        // time.
        const std::vector<ReadPoint> ends = ReadBack(QStringLiteral("kml"), file, "-w");
        ASSERT_EQ(ends.size(), 2u);
        EXPECT_EQ(ends[0].name, info.startName);
        EXPECT_EQ(ends[1].name, info.endName);
        EXPECT_NEAR(ends[0].latitude, c.expected.front().latitude, 1e-6);
        EXPECT_NEAR(ends[0].longitude, c.expected.front().longitude, 1e-6);
        EXPECT_NEAR(ends[1].latitude, c.expected.back().latitude, 1e-6);
        EXPECT_NEAR(ends[1].longitude, c.expected.back().longitude, 1e-6);
        EXPECT_EQ(ends[0].time, ExpectedTime(c, c.expected.front()));
        EXPECT_EQ(ends[1].time, ExpectedTime(c, c.expected.back()));
    }
}

TEST_F(TrackExportTest, NothingIsWrittenWithoutAPositionOrWhereTheFileCannotGo)
{
    QFile notAFolder(path(QStringLiteral("plain-file")));
    ASSERT_TRUE(notAFolder.open(QIODevice::WriteOnly));
    notAFolder.close();
    const QByteArray earlier("an earlier export\n");
    QFile kept(path(QStringLiteral("kept.gpx")));
    ASSERT_TRUE(kept.open(QIODevice::WriteOnly));
    kept.write(earlier);
    kept.close();

    // Four rows for a duration of 3, all with default positions, which must count as seconds
    // without a fix.
    TelemetryTables noFix;
    noFix.duration = 3;
    noFix.gps.assign(4, GeoPoint{});
    noFix.speed.assign(4, 0);
    const TelemetryTables absent;
    // One position is enough for a track, so in the cases that use it the path alone makes the
    // export fail.
    TelemetryTables oneFix = noFix;
    oneFix.gps[1] = {37.5, 127.0};

    struct Case
    {
        const char* what;
        const TelemetryTables* tables;
        QString file;
        TrackExportStatus status;
    };
    const Case cases[] = {
        {"no fix at all", &noFix, path(QStringLiteral("none.gpx")), TrackExportStatus::NoPosition},
        {"tables absent (the file was no recording)", &absent, path(QStringLiteral("absent.kml")),
         TrackExportStatus::NoPosition},
        {"no fix does not touch a file already there", &noFix, path(QStringLiteral("kept.gpx")),
         TrackExportStatus::NoPosition},
        {"a folder that does not exist", &oneFix, path(QStringLiteral("missing/track.gpx")),
         TrackExportStatus::NotWritten},
        {"a file where the folder should be", &oneFix, path(QStringLiteral("plain-file/track.kml")),
         TrackExportStatus::NotWritten},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Taken before the exports, since kept.gpx must still be there afterwards and the other
        // files must still be absent.
        const bool existed = QFile::exists(c.file);
        for (const TrackFormat format : {TrackFormat::Gpx, TrackFormat::Kml}) {
            const TrackExportResult result = ExportTrack(c.file, format, TrackInfo(), *c.tables);
            EXPECT_EQ(result.status, c.status);
            // An error text comes with NotWritten and with no other status here: having no
            // position is reported by the status alone.
            EXPECT_EQ(result.error.isEmpty(), c.status != TrackExportStatus::NotWritten)
                << result.error.toStdString();
            EXPECT_EQ(QFile::exists(c.file), existed);
        }
    }
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), earlier);
    EXPECT_EQ(QDir(m_dir.path()).entryList(QDir::Files | QDir::NoDotAndDotDot),
              QStringList({QStringLiteral("kept.gpx"), QStringLiteral("plain-file")}))
        << "no temporary file is left behind";
}

TEST_F(TrackExportTest, AnExportCutShortByTheDiskLeavesTheEarlierFileAndSaysSo)
{
    // Ten minutes of fixes make a track well past the 4 KB the disk will take.
    TelemetryTables tables;
    // The loop includes the last second, so this makes 600 rows, 0 to 599.
    tables.duration = 599;
    for (int second = 0; second <= tables.duration; ++second) {
        tables.gps.push_back({37.5 + second * 1e-4, 127.0 + second * 1e-4});
        tables.speed.push_back(40);
    }
    const QByteArray earlier("an earlier export\n");
    for (const TrackFormat format : {TrackFormat::Gpx, TrackFormat::Kml}) {
        SCOPED_TRACE(TrackFileSuffix(format).toStdString());
        const QString file = path(QStringLiteral("kept.") + TrackFileSuffix(format));
        QFile kept(file);
        ASSERT_TRUE(kept.open(QIODevice::WriteOnly));
        kept.write(earlier);
        kept.close();
        TrackExportResult result;
        {
            // The inner block ends the limit's lifetime before the checks, and before the next
            // pass writes its own earlier file.
            const FileSizeLimit limit(4096);
            result = ExportTrack(file, format, TrackInfo(), tables);
        }
        EXPECT_EQ(result.status, TrackExportStatus::NotWritten);
        EXPECT_FALSE(result.error.isEmpty());
        ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
        EXPECT_EQ(kept.readAll(), earlier);
    }
}

TEST(TrackFileChoice, TheTypedExtensionWinsOverTheFilter)
{
    struct Case
    {
        const char* chosen;
        TrackFormat filter;
        const char* path;
        TrackFormat format;
    };
    // The ending is matched without regard to case and the path keeps it as typed, as with
    // trip.KML. An unknown ending such as .v2 is kept and the filter's suffix added after it, a
    // trailing dot is not doubled, and a dot in a folder name is no extension.
    const Case cases[] = {
        {"/home/u/H260112_074501_N", TrackFormat::Gpx, "/home/u/H260112_074501_N.gpx", TrackFormat::Gpx},
        {"/home/u/H260112_074501_N", TrackFormat::Kml, "/home/u/H260112_074501_N.kml", TrackFormat::Kml},
        {"/home/u/trip.KML", TrackFormat::Gpx, "/home/u/trip.KML", TrackFormat::Kml},
        {"/home/u/trip.gpx", TrackFormat::Kml, "/home/u/trip.gpx", TrackFormat::Gpx},
        {"/home/u/trip.v2", TrackFormat::Kml, "/home/u/trip.v2.kml", TrackFormat::Kml},
        {"/home/u/trip.", TrackFormat::Gpx, "/home/u/trip.gpx", TrackFormat::Gpx},
        {"/home/u.gpx/trip", TrackFormat::Kml, "/home/u.gpx/trip.kml", TrackFormat::Kml},
    };
    for (const Case& c : cases) {
        const TrackFileChoice choice = ResolveTrackFile(QString::fromUtf8(c.chosen), c.filter);
        EXPECT_EQ(choice.path, QString::fromUtf8(c.path)) << c.chosen;
        EXPECT_EQ(choice.format, c.format) << c.chosen;
    }
}

} // namespace
