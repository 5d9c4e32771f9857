// Binary GPS blocks: the block layout, the "gps " list and how a damaged list or block is passed
// over, on small MP4-shaped files built here box by box.
#include "recordings/freegps.h"
#include "recordings/telemetry.h"

#include <QByteArray>
#include <QDateTime>
#include <QFile>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QtEndian>

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <limits>

using namespace talvo;

namespace {

// Builds binary GPS blocks and small MP4 files in memory and checks what the readers make of them.
// A Block holds the fields, blockBytes, FixedBlock and SentenceBlock turn fields or text into
// bytes, and the decoder is tested on those bytes directly. Mp4 places blocks in an mdat box with
// a list of their offsets and sizes, FreeGpsFile writes the result to a temporary folder, and
// FreeGpsPositionsFor reads it back by path. The damage cases start from a sound file and change
// one part of it, so the expected times show which entries should survive.
QByteArray be32(quint32 value)
{
    QByteArray bytes(4, '\0');
    qToBigEndian(value, bytes.data());
    return bytes;
}

// Fields inside a block are little-endian, while box sizes, list entries and the block's own
// leading size go through be32. Swapping the two helpers would produce a file of the right length
// with wrong numbers in it.
QByteArray le32(quint32 value)
{
    QByteArray bytes(4, '\0');
    qToLittleEndian(value, bytes.data());
    return bytes;
}

QByteArray leFloat(float value)
{
    quint32 bits;
    // Copying the bits keeps NaN and infinity exactly as given, which the rejection cases depend
    // on.
    std::memcpy(&bits, &value, sizeof bits);
    return le32(bits);
}

QByteArray box(const char* type, const QByteArray& contents)
{
    // The size counts its own 4 bytes and the 4 of the type as well as the contents, so an empty
    // box has size 8. The type must have at least four characters, because four are read from it
    // whatever its length.
    return be32(static_cast<quint32>(8 + contents.size())) + QByteArray(type, 4) + contents;
}

// One block's fields as a camera fills them.
struct Block
{
    quint32 hour = 23, minute = 40, second = 0, year = 26, month = 1, day = 13;
    char status = 'A', northSouth = 'N', eastWest = 'E';
    float latitude = 3730.1126f;   // ddmm.mmmm
    float longitude = 12647.3599f; // dddmm.mmmm
    float knots = 20.5f;
    int size = 256;
};

QByteArray blockBytes(const Block& b)
{
    QByteArray bytes = be32(static_cast<quint32>(b.size)) + "freeGPS " + le32(0x4c);
    // The size, the tag and the word after it make 16 bytes, so this adds 32 zeros and the hour
    // lands at offset 48. The six numbers then end at 72, the letters take 72 to 74, and a zero
    // byte brings latitude to 76, longitude to 80 and speed to 84.
    bytes.append(48 - bytes.size(), '\0');
    for (quint32 field : {b.hour, b.minute, b.second, b.year, b.month, b.day})
        bytes += le32(field);
    bytes += b.status;
    bytes += b.northSouth;
    bytes += b.eastWest;
    bytes += '\0';
    bytes += leFloat(b.latitude) + leFloat(b.longitude) + leFloat(b.knots) + leFloat(0);
    // 92 bytes are written by now. A larger size is filled up with zeros; a smaller one cuts
    // nothing off, so the block would be longer than the size it states.
    bytes.append(std::max<qsizetype>(0, b.size - bytes.size()), '\0');
    return bytes;
}

// What a reader should make of a ddmm.mmmm float.
double degreesOf(float angle)
{
    // Widening comes first so that the division and the remainder are done in double, as the tests
    // compare to 1e-12. For 3730.1126 the floor of value / 100 is 37, and the remaining 30.1126
    // minutes over 60 give about 37.50188 degrees.
    const double value = angle;
    const double degrees = std::floor(value / 100);
    return degrees + (value - degrees * 100) / 60;
}

// Each second also moves the longitude by 0.01 minute, so a position can be matched to the block
// it came from and a drive of several blocks has a length. The second is stored as given with no
// carry into the minute, so keep it below 60.
Block blockAt(quint32 second)
{
    Block b;
    b.second = second;
    b.longitude = 12647.3599f + static_cast<float>(second) * 0.01f;
    return b;
}

// ftyp, mdat holding the blocks, moov holding a "gps " list: what the list says can be edited
// before it is written, to damage it.
struct Mp4
{
    std::vector<Block> blocks;
    // (offset, size) per entry; filled with the real places when empty.
    std::vector<std::pair<quint32, quint32>> entries;
    quint32 count = std::numeric_limits<quint32>::max(); // max: the number of entries
    QByteArray moovBefore;                               // other boxes in moov before the list

    QByteArray bytes() const
    {
        const QByteArray ftyp = box("ftyp", QByteArray("isom") + be32(512) + "isomiso2mp41");
        QByteArray data;
        std::vector<std::pair<quint32, quint32>> places;
        // Offsets in the list count from the start of the file, so the first block lies after ftyp
        // and the 8-byte mdat header. ftyp is 28 bytes here, which puts the first block at 36 and,
        // at 256 bytes each, the next ones at 292 and 548.
        quint32 at = static_cast<quint32>(ftyp.size() + 8);
        for (const Block& b : blocks) {
            const QByteArray one = blockBytes(b);
            places.emplace_back(at + static_cast<quint32>(data.size()), static_cast<quint32>(one.size()));
            data += one;
        }
        // Empty entries mean the real places, so a list without entries can't be asked for this
        // way; a test that wants nothing listed sets count to 0 instead.
        const auto& listed = entries.empty() ? places : entries;
        // Two words come before the entries, a zero and the count. The count is written as asked
        // even when it disagrees with the entries that follow, which is how a lying count is made.
        QByteArray list =
            be32(0) +
            be32(count == std::numeric_limits<quint32>::max() ? static_cast<quint32>(listed.size()) : count);
        for (const auto& [offset, size] : listed)
            list += be32(offset) + be32(size);
        // moov comes after mdat, so changing the list or adding boxes before it leaves every block
        // offset as it was.
        return ftyp + box("mdat", data) + box("moov", moovBefore + box("gps ", list));
    }
};

class FreeGpsFile : public testing::Test
{
protected:
    // Each call uses a new number, so the cases of one test never overwrite each other's file. The
    // file is closed when it goes out of scope, which puts the bytes on disk before the caller
    // opens the path. The open is checked with EXPECT because ASSERT can't be used in a function
    // that returns a value.
    QString write(const QByteArray& bytes)
    {
        const QString path = m_dir.filePath(QStringLiteral("rec%1.mp4").arg(++m_files));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path;
    }

    // Removes the folder and the files in it when the fixture is destroyed, so paths from write
    // are good only within one test.
    QTemporaryDir m_dir;
    int m_files = 0;
};

} // namespace

TEST(FreeGpsBlock, DecodesTheKnownLayout)
{
    // Each case edits a block that is otherwise valid, so a refusal can only come from the field
    // it changed. The defaults after decoded let refused cases leave out values that are never
    // compared.
    struct Case
    {
        const char* name;
        std::function<void(Block&)> edit;
        bool decoded;
        bool hasFix = false;
        double latitude = 0;
        double longitude = 0;
        // Whole km/h, cut off rather than rounded: 20.5 knots × 1.852 is 37.966 and gives 37.
        int kmh = 0;
    };
    const double lat = degreesOf(Block().latitude);
    const double lon = degreesOf(Block().longitude);
    const Case cases[] = {
        {"north east", [](Block&) {}, true, true, lat, lon, 37},
        {"south west", [](Block& b) { b.northSouth = 'S', b.eastWest = 'W'; }, true, true, -lat, -lon, 37},
        {"year written in full", [](Block& b) { b.year = 2026; }, true, true, lat, lon, 37},
        {"no fix yet: time only", [](Block& b) { b.status = 'V', b.latitude = b.longitude = 0; }, true, false,
         0, 0, 0},
        {"standing still", [](Block& b) { b.knots = 0; }, true, true, lat, lon, 0},
        {"unknown status", [](Block& b) { b.status = 'X'; }, false},
        {"hemisphere missing", [](Block& b) { b.northSouth = '\0'; }, false},
        {"minutes of 60 or more", [](Block& b) { b.latitude = 3760.5f; }, false},
        {"latitude past the pole", [](Block& b) { b.latitude = 9100.0f; }, false},
        {"negative angle", [](Block& b) { b.longitude = -12647.0f; }, false},
        {"angle not a number", [](Block& b) { b.latitude = std::nanf(""); }, false},
        {"speed infinite", [](Block& b) { b.knots = std::numeric_limits<float>::infinity(); }, false},
        {"speed negative", [](Block& b) { b.knots = -3; }, false},
        {"hour 24", [](Block& b) { b.hour = 24; }, false},
        {"month 0 (a camera before its clock is set)", [](Block& b) { b.month = 0; }, false},
        {"31st of February", [](Block& b) { b.month = 2, b.day = 31; }, false},
        {"text where the numbers are (another layout)", [](Block& b) { b.minute = 0x30303030; }, false},
    };
    for (const Case& c : cases) {
        Block b;
        c.edit(b);
        const auto record = DecodeFreeGpsBlock(blockBytes(b));
        ASSERT_EQ(record.has_value(), c.decoded) << c.name;
        if (!record)
            continue;
        EXPECT_EQ(record->hasFix, c.hasFix) << c.name;
        // The expected year is 2026 whatever the block holds, so 26 and 2026 must both lead to it.
        // Seconds are fixed at 0 because no case edits them.
        EXPECT_EQ(record->utcSeconds,
                  QDateTime(QDate(2026, static_cast<int>(b.month), static_cast<int>(b.day)),
                            QTime(static_cast<int>(b.hour), static_cast<int>(b.minute), 0), Qt::UTC)
                      .toSecsSinceEpoch())
            << c.name;
        EXPECT_NEAR(record->fix.latitude, c.latitude, 1e-12) << c.name;
        EXPECT_NEAR(record->fix.longitude, c.longitude, 1e-12) << c.name;
        EXPECT_EQ(record->fix.speedKmh, c.kmh) << c.name;
        // Zero units mark a record without a position, and later tests use the same mark to tell
        // seconds with a position from those without.
        EXPECT_EQ(record->fix.latitudeUnits != 0, c.hasFix) << c.name;
    }

    // A block too short for a record, or without the tag, is not read at all.
    const QByteArray good = blockBytes(Block());
    EXPECT_FALSE(DecodeFreeGpsBlock(good.left(kFreeGpsRecordBytes - 1)));
    QByteArray untagged = good;
    // The replacement is as long as the tag, so no field moves and the tag alone decides the
    // result.
    untagged.replace(4, 8, "freeGPX ");
    EXPECT_FALSE(DecodeFreeGpsBlock(untagged));
}

// Where a layout of fixed fields keeps them (as ExifTool's QuickTime stream reader documents
// the unscrambled "freeGPS " layouts): hour, minute, second, year, month, day; status,
// north/south, east/west; latitude, longitude; speed.
struct FixedLayout
{
    const char* name;
    // Byte offsets from the start of the block, in the order given above; FixedBlock fills its
    // time array in that same order, so the two must change together.
    int time[6];
    int marks[3];
    // Latitude first, then longitude, whichever comes first in the block: the last layout has
    // latitude at 96 and longitude at 92.
    int angles[2];
    int speedAt;
    // False where the speed is stored in km/h already.
    bool knots;
    // True where the year is stored as 2026 rather than 26.
    bool fullYear;
};

const FixedLayout kFixedLayouts[] = {
    {"time at 48", {48, 52, 56, 60, 64, 68}, {72, 73, 74}, {76, 80}, 84, true, false},
    {"time first", {16, 20, 24, 28, 32, 36}, {40, 41, 42}, {44, 48}, 52, true, false},
    {"letters in words of their own", {48, 52, 56, 88, 92, 96}, {60, 68, 76}, {64, 72}, 80, false, true},
    {"status first", {80, 84, 88, 68, 72, 76}, {64, 65, 66}, {96, 92}, 100, true, false},
};

// Every byte that is not a field stays zero, and each replacement is exactly 4 bytes for 4, since
// a different length would shift the fields behind it. The block is always 256 bytes and ignores
// the size in b.
QByteArray FixedBlock(const FixedLayout& layout, const Block& b)
{
    QByteArray bytes = be32(256) + "freeGPS " + le32(0x4c);
    bytes.append(256 - bytes.size(), '\0');
    const quint32 time[] = {b.hour, b.minute, b.second, layout.fullYear ? b.year + 2000 : b.year, b.month, b.day};
    for (int i = 0; i < 6; ++i)
        bytes.replace(layout.time[i], 4, le32(time[i]));
    bytes[layout.marks[0]] = b.status;
    bytes[layout.marks[1]] = b.northSouth;
    bytes[layout.marks[2]] = b.eastWest;
    bytes.replace(layout.angles[0], 4, leFloat(b.latitude));
    bytes.replace(layout.angles[1], 4, leFloat(b.longitude));
    // Both units describe the same speed, so one expected value of 37 km/h serves every layout.
    bytes.replace(layout.speedAt, 4, leFloat(layout.knots ? b.knots : b.knots * 1.852f));
    return bytes;
}

TEST(FreeGpsBlock, EachLayoutIsToldApartByItsFixedBytesAndReadByItsOwnFields)
{
    const double lat = degreesOf(Block().latitude);
    const double lon = degreesOf(Block().longitude);
    // The default Block's date and time, worked out once because all layouts carry the same
    // fields.
    const qint64 utc = QDateTime(QDate(2026, 1, 13), QTime(23, 40, 0), Qt::UTC).toSecsSinceEpoch();
    for (const FixedLayout& layout : kFixedLayouts) {
        SCOPED_TRACE(layout.name);
        const auto fix = DecodeFreeGpsBlock(FixedBlock(layout, Block()));
        ASSERT_TRUE(fix.has_value());
        EXPECT_TRUE(fix->hasFix);
        EXPECT_EQ(fix->utcSeconds, utc);
        EXPECT_NEAR(fix->fix.latitude, lat, 1e-12);
        EXPECT_NEAR(fix->fix.longitude, lon, 1e-12);
        EXPECT_EQ(fix->fix.speedKmh, 37);

        Block southWest;
        southWest.northSouth = 'S';
        southWest.eastWest = 'W';
        const auto other = DecodeFreeGpsBlock(FixedBlock(layout, southWest));
        ASSERT_TRUE(other.has_value());
        EXPECT_NEAR(other->fix.latitude, -lat, 1e-12);
        EXPECT_NEAR(other->fix.longitude, -lon, 1e-12);

        // No fix yet: a "V" with nothing where the letters go tells the time only.
        Block none;
        none.status = 'V';
        none.northSouth = none.eastWest = '\0';
        none.latitude = none.longitude = none.knots = 0;
        const auto time = DecodeFreeGpsBlock(FixedBlock(layout, none));
        ASSERT_TRUE(time.has_value());
        EXPECT_FALSE(time->hasFix);
        EXPECT_EQ(time->utcSeconds, utc);

        // A block marked as this layout whose own fields make no sense is not read as another.
        Block badDate;
        // A month of 13 is refused even though the letters and angles are sound, so a bad date is
        // not passed on as a position without a time.
        badDate.month = 13;
        EXPECT_FALSE(DecodeFreeGpsBlock(FixedBlock(layout, badDate)).has_value());
        Block badAngle;
        badAngle.latitude = 3760.5f;
        EXPECT_FALSE(DecodeFreeGpsBlock(FixedBlock(layout, badAngle)).has_value());
    }
    // A block cut before the last field of its layout is not read.
    EXPECT_FALSE(DecodeFreeGpsBlock(FixedBlock(kFixedLayouts[3], Block()).left(100)).has_value());
}

// A block of the sentence layout: the camera's date and time at byte 52, the sentence later on.
QByteArray SentenceBlock(const char* stamp, const char* sentence, int sentenceAt = 128)
{
    QByteArray block(512, '\0');
    block.replace(4, 8, "freeGPS ");
    // The lengths replaced equal the lengths written, which keeps the block at 512 bytes and the
    // sentence at its offset. A 14-digit stamp fills bytes 52 to 65, well before the sentence at
    // 128.
    block.replace(52, static_cast<qsizetype>(std::strlen(stamp)), stamp);
    block.replace(sentenceAt, static_cast<qsizetype>(std::strlen(sentence)), sentence);
    return block;
}

TEST(FreeGpsBlock, DecodesTheSentenceLayout)
{
    const char* fix = "$GPRMC,234502.000,A,3730.1892,N,12647.8857,E,27.01,76.60,130126,,,A*69\r\n";
    const auto record = DecodeFreeGpsBlock(SentenceBlock("20260114084502", fix));
    ASSERT_TRUE(record.has_value());
    EXPECT_TRUE(record->hasFix);
    EXPECT_NEAR(record->fix.latitude, 37 + 30.1892 / 60, 1e-9);
    EXPECT_NEAR(record->fix.longitude, 126 + 47.8857 / 60, 1e-9);
    EXPECT_EQ(record->fix.speedKmh, 50);
    // The time comes from the sentence, not from the stamp: the stamp reads 08:45:02 on the 14th,
    // nine hours ahead of the sentence's 23:45:02 on the 13th.
    EXPECT_EQ(record->utcSeconds, QDateTime(QDate(2026, 1, 13), QTime(23, 45, 2), Qt::UTC).toSecsSinceEpoch());

    const auto voidRecord =
        DecodeFreeGpsBlock(SentenceBlock("20260114084500", "$GPRMC,234500.000,V,,,,,,,130126,,,N*49\r\n"));
    ASSERT_TRUE(voidRecord.has_value());
    EXPECT_FALSE(voidRecord->hasFix) << "a void sentence tells the time only";

    // Not this layout: no date and time in ASCII, no sentence, or a sentence without its date.
    EXPECT_FALSE(DecodeFreeGpsBlock(SentenceBlock("2026011408450x", fix)).has_value());
    EXPECT_FALSE(DecodeFreeGpsBlock(SentenceBlock("20260114084502", "no sentence here")).has_value());
    EXPECT_FALSE(DecodeFreeGpsBlock(SentenceBlock("20260114084502", "$GPRMC,234502.000,A,3730.1892,N")).has_value());
    // A sentence beyond what was read of the block is not there.
    EXPECT_FALSE(DecodeFreeGpsBlock(SentenceBlock("20260114084502", fix).left(120)).has_value());
}

TEST(FreeGpsBlock, SecondsFollowTheBlockTimes)
{
    // The numbers in the fix don't matter here beyond being non-zero, as only the presence of a
    // position is compared.
    const auto at = [](qint64 utc, bool fix = true) {
        FreeGpsRecord r;
        r.utcSeconds = utc;
        r.hasFix = fix;
        if (fix)
            r.fix = {37.5, 126.8, 1, 1, 40};
        return std::optional<FreeGpsRecord>(r);
    };
    struct Case
    {
        const char* name;
        std::vector<std::optional<FreeGpsRecord>> records;
        std::vector<quint32> timesMs;
        std::vector<bool> positions;
    };
    // The first readable record sets the start, and its place in the list gives its second; later
    // ones follow by the difference in their times. With two unreadable blocks first, time 100 is
    // at place 2 and gives 2000 ms, then 101 gives 3000 ms.
    const Case cases[] = {
        {"one a second", {at(100), at(101), at(102)}, {0, 1000, 2000}, {true, true, true}},
        {"first blocks unreadable: counted by place",
         {std::nullopt, std::nullopt, at(100), at(101)},
         {2000, 3000},
         {true, true}},
        {"a block missing keeps the later ones on their second",
         {at(100), at(101), at(103)},
         {0, 1000, 3000},
         {true, true, true}},
        {"a repeated or earlier time is dropped",
         {at(100), at(101), at(101), at(99), at(102)},
         {0, 1000, 2000},
         {true, true, true}},
        {"no fix yet: the second without a position", {at(100, false), at(101)}, {0, 1000}, {false, true}},
        {"past the recording's end", {at(100), at(101), at(105)}, {0, 1000}, {true, true}},
        {"none", {}, {}, {}},
    };
    for (const Case& c : cases) {
        std::vector<quint32> times;
        std::vector<bool> positions;
        // The limit of 3 seconds includes second 3 itself: time 103 after a start of 100 is kept
        // at 3000 ms, while 105 would be second 5 and is dropped.
        for (const FreeGpsPosition& p : FreeGpsPositions(c.records, 3)) {
            times.push_back(p.timeMs);
            positions.push_back(p.fix.latitudeUnits != 0);
        }
        EXPECT_EQ(times, c.timesMs) << c.name;
        EXPECT_EQ(positions, c.positions) << c.name;
    }
}

TEST_F(FreeGpsFile, ReadsTheListedBlocks)
{
    Mp4 mp4;
    for (quint32 s = 0; s < 4; ++s)
        mp4.blocks.push_back(blockAt(s));
    // A box before the list in moov, as "mvhd" and the tracks are.
    mp4.moovBefore = box("mvhd", QByteArray(100, '\1'));
    const std::vector<FreeGpsPosition> positions = FreeGpsPositionsFor(write(mp4.bytes()), 10);
    ASSERT_EQ(positions.size(), 4u);
    for (quint32 s = 0; s < 4; ++s) {
        EXPECT_EQ(positions[s].timeMs, s * 1000);
        // Longitudes differ from block to block, so this fails if a position is paired with the
        // wrong second or one block is read twice.
        EXPECT_NEAR(positions[s].fix.longitude, degreesOf(blockAt(s).longitude), 1e-12);
    }

    // The tables: the speed, and a distance along the fixes.
    TelemetryDecoder decoder(10000);
    for (const FreeGpsPosition& p : positions)
        decoder.addPosition(p.timeMs, p.fix);
    EXPECT_TRUE(decoder.hasPosition());
    const TelemetryTables t = decoder.finish();
    EXPECT_EQ(t.speed[3], 37);
    // The fixes are 0.01 minute of longitude apart, roughly 15 m at this latitude, so the sum
    // can't be zero if they are joined up.
    EXPECT_GT(t.totals.distance, 0);
}

TEST_F(FreeGpsFile, ADamagedListOrFileGivesWhatIsSoundAndNothingElse)
{
    Mp4 good;
    for (quint32 s = 0; s < 3; ++s)
        good.blocks.push_back(blockAt(s));
    const QByteArray goodBytes = good.bytes();
    const quint32 end = static_cast<quint32>(goodBytes.size());
    // The tag follows the block's 4-byte size, so stepping back 4 gives the block's start, the
    // offset a sound list holds.
    const quint32 firstBlock = static_cast<quint32>(goodBytes.indexOf("freeGPS ") - 4);
    struct Case
    {
        const char* name;
        std::function<QByteArray()> bytes;
        std::vector<quint32> timesMs;
    };
    // Works on a copy, so good stays sound for the other cases. The default count is the value Mp4
    // replaces with the real number of entries.
    const auto listing = [&good](std::vector<std::pair<quint32, quint32>> entries,
                                 quint32 count = UINT32_MAX) {
        Mp4 m = good;
        m.entries = std::move(entries);
        m.count = count;
        return m.bytes();
    };
    const Case cases[] = {
        {"offsets past the end",
         [&] {
             // The last entry's offset plus its size is exactly 2^32, which would wrap to 0 in
             // 32-bit arithmetic and seem to lie inside the file.
             return listing({{firstBlock, 256}, {end + 10, 256}, {0xFFFFFF00u, 256}});
         },
         {0}},
        {"a block running past the end",
         [&] {
             return listing({{firstBlock, 256}, {end - 100, 256}});
         },
         {0}},
        {"sizes of 0 and 2^32-1",
         [&] {
             // The two bad entries still take up seconds 0 and 1, so the sound third one is
             // expected at 2000 ms.
             return listing({{firstBlock, 0}, {firstBlock + 256, 0xFFFFFFFFu}, {firstBlock + 512, 256}});
         },
         {2000}},
        {"a size too small for a record",
         [&] {
             return listing({{firstBlock, 40}, {firstBlock + 256, 256}});
         },
         {1000}},
        {"an offset into the middle of a block",
         [&] {
             return listing({{firstBlock + 100, 256}});
         },
         {}},
        {"a count beyond the entries",
         [&] {
             // One below the largest value, because Mp4 takes the largest to mean the real count.
             return listing({{firstBlock, 256}}, 0xFFFFFFFFu - 1);
         },
         {0}},
        {"a count of 0",
         [&] {
             return listing({{firstBlock, 256}}, 0);
         },
         {}},
        {"no list", [&] { return goodBytes.left(goodBytes.lastIndexOf("gps ") - 4); }, {}},
        {"moov cut short", [&] { return goodBytes.left(goodBytes.size() - 10); }, {}},
        {"a box size smaller than its header",
         [&] {
             QByteArray b = goodBytes;
             // A box can't be smaller than its 8-byte header, and with the first size unusable
             // there is no way to find the boxes after it.
             b.replace(0, 4, be32(4));
             return b;
         },
         {}},
        {"a box size past the end",
         [&] {
             QByteArray b = goodBytes;
             b.replace(0, 4, be32(0xFFFFFFF0u));
             return b;
         },
         {}},
        {"a 64-bit mdat size",
         [&] {
             // ftyp, then mdat as size 1 + type + 64-bit size; every block moves 8 bytes on.
             const qsizetype mdatAt = goodBytes.indexOf("mdat") - 4;
             const quint32 mdatSize = qFromBigEndian<quint32>(goodBytes.constData() + mdatAt);
             // The header grows from 8 to 16 bytes, so the stated size grows by 8 too. The 64-bit
             // size is written as a zero high word and then the low word.
             QByteArray b = goodBytes.left(mdatAt) + be32(1) + "mdat" + be32(0) + be32(mdatSize + 8) +
                            goodBytes.mid(mdatAt + 8);
             // Skips the name and the two words before the entries. The search is case-sensitive,
             // so it can't stop at the "GPS " inside a block's tag. Only the offsets are
             // rewritten, from 36, 292 and 548 to 44, 300 and 556.
             const qsizetype list = b.lastIndexOf("gps ") + 4 + 8;
             for (int i = 0; i < 3; ++i)
                 b.replace(list + 8 * i, 4, be32(firstBlock + 8 + 256u * static_cast<quint32>(i)));
             return b;
         },
         {0, 1000, 2000}},
        {"the last box running to the end (size 0)",
         [&] {
             QByteArray b = goodBytes;
             // Size 0 means the box runs to the end of the file, which works here because moov is
             // the last one.
             b.replace(b.indexOf("moov") - 4, 4, be32(0));
             return b;
         },
         {0, 1000, 2000}},
        {"not an MP4", [] { return QByteArray("RIFF\x10\0\0\0AVI LIST", 16); }, {}},
        {"empty", [] { return QByteArray(); }, {}},
    };
    for (const Case& c : cases) {
        std::vector<quint32> times;
        for (const FreeGpsPosition& p : FreeGpsPositionsFor(write(c.bytes()), 10))
            times.push_back(p.timeMs);
        EXPECT_EQ(times, c.timesMs) << c.name;
    }
    // A file that can't be opened gives no positions, the same answer as a file without a list.
    EXPECT_TRUE(FreeGpsPositionsFor(m_dir.filePath(QStringLiteral("missing.mp4")), 10).empty());
}

TEST_F(FreeGpsFile, ALongListIsReadNoFurtherThanTheRecordingsSeconds)
{
    Mp4 good;
    for (quint32 s = 0; s < 3; ++s)
        good.blocks.push_back(blockAt(s));
    const QByteArray goodBytes = good.bytes();
    const quint32 firstBlock = static_cast<quint32>(goodBytes.indexOf("freeGPS ") - 4);
    const auto listing = [&good](std::vector<std::pair<quint32, quint32>> entries) {
        Mp4 m = good;
        m.entries = std::move(entries);
        return m.bytes();
    };

    // Two million entries of one block (16 MB of list): one block read, one position. A stall
    // of seconds (a seek and a read per entry) fails the bound.
    std::vector<std::pair<quint32, quint32>> repeated(2'000'000, {firstBlock, 256});
    // The file is built and written before the timer starts, so only the reading counts towards
    // the bound.
    const QString repeatedFile = write(listing(std::move(repeated)));
    QElapsedTimer timer;
    timer.start();
    std::vector<quint32> times;
    for (const FreeGpsPosition& p : FreeGpsPositionsFor(repeatedFile, 10))
        times.push_back(p.timeMs);
    // Every entry repeats the same block time, and a repeated time adds no position, so second 0
    // is all that is left.
    EXPECT_EQ(times, std::vector<quint32>{0});
    EXPECT_LT(timer.elapsed(), 4000) << "stalled";

    // Entries past the recording's seconds are not read: a block listed at entry 100 of a 10 s
    // recording would give second 1 after seconds 0, but it is never looked at.
    std::vector<std::pair<quint32, quint32>> late(100, {firstBlock + 100, 256}); // no record there
    late.front() = {firstBlock, 256};
    late.push_back({firstBlock + 256, 256});
    times.clear();
    for (const FreeGpsPosition& p : FreeGpsPositionsFor(write(listing(late)), 10))
        times.push_back(p.timeMs);
    EXPECT_EQ(times, std::vector<quint32>{0});
    // Keeps the sound first entry and four that lead to no record, so the block added next is
    // entry 5, inside the 10 seconds.
    late.resize(5);
    late.push_back({firstBlock + 256, 256});
    times.clear();
    for (const FreeGpsPosition& p : FreeGpsPositionsFor(write(listing(late)), 10))
        times.push_back(p.timeMs);
    // The second position is at 1000 ms though its block is entry 5, because after the first
    // record the block's own time counts and not its place. The extra parentheses stop the macro
    // from splitting the list at its comma.
    EXPECT_EQ(times, (std::vector<quint32>{0, 1000})) << "within the seconds it is read";
}
