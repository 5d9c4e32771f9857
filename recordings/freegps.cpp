#include "recordings/freegps.h"

#include "recordings/telemetry.h"

#include <QDate>
#include <QDateTime>
#include <QFile>
#include <QList>
#include <QTime>
#include <QtEndian>

#include <algorithm>
#include <cmath>
#include <cstring>

#include <unordered_map>

namespace talvo {
namespace {

constexpr int kBoxHeaderBytes = 8;
constexpr int kListHeaderBytes = 8;      // version, count
constexpr int kListEntryBytes = 8;       // offset, size
constexpr char kBlockTag[] = "freeGPS "; // the box type "free" followed by "GPS "
constexpr int kBlockTagAt = 4;
// An hour of blocks lists 3600 entries in 28 KiB; a box claiming more than this is not read whole.
constexpr qint64 kMaxListBytes = 16 * 1024 * 1024;
// List entries read past the recording's last second.
constexpr std::size_t kListSlack = 30;
// A camera's MP4 has a handful of boxes at the top level and in moov; one whose boxes go on past
// this is not looked through further.
constexpr int kMaxBoxesAtOneLevel = 4096;

// Where a layout of fixed fields keeps them, as offsets from the start of the block: numbers
// 32-bit little-endian, status and hemispheres as letters, angles (ddmm.mmmm) and speed as
// 32-bit little-endian floats.
struct BinaryLayout
{
    int hourAt, minuteAt, secondAt, yearAt, monthAt, dayAt;
    int statusAt, northSouthAt, eastWestAt;
    int latitudeAt, longitudeAt, speedAt;
    bool speedInKnots; // else km/h
    int bytes;         // how far into the block the record reaches
};
// The time at byte 48, the status at 72, the angles and speed in knots after it.
constexpr BinaryLayout kBinary{48, 52, 56, 60, 64, 68, 72, 73, 74, 76, 80, 84, true, 88};
// The time first, at byte 16; status at 40 behind three zero bytes, angles and knots from 44.
constexpr BinaryLayout kTimeFirst{16, 20, 24, 28, 32, 36, 40, 41, 42, 44, 48, 52, true, 56};
// Each letter in a 32-bit word of its own after the value it qualifies; time of day at 48, the
// date at 88, speed in km/h.
constexpr BinaryLayout kSplit{48, 52, 56, 88, 92, 96, 60, 68, 76, 64, 72, 80, false, 100};
// Status and hemispheres at 64, then year, month, day, hour, minute, second; longitude before
// latitude, knots.
constexpr BinaryLayout kStatusFirst{80, 84, 88, 68, 72, 76, 64, 65, 66, 96, 92, 100, true, 104};
// The sentence layout: the camera's date and time in ASCII, then the sentence anywhere after.
constexpr int kSentenceStampAt = 52;
// How much of a block is read: the sentence layout's text lies past the binary record.
constexpr qint64 kMaxBlockRead = 1024;
constexpr qint64 kFirstBlockRead = 256;

constexpr double kMaxLatitude = 9000;   // ddmm.mmmm
constexpr double kMaxLongitude = 18000; // dddmm.mmmm
constexpr double kMaxKnots = 1000;      // well beyond any car
constexpr double kMaxKmh = 1852;
constexpr int kUnitsPerMinute = 10000;  // as NMEA angles are counted

quint32 le32(QByteArrayView bytes, int at)
{
    return qFromLittleEndian<quint32>(bytes.data() + at);
}

float leFloat(QByteArrayView bytes, int at)
{
    const quint32 bits = le32(bytes, at);
    float value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

// An NMEA-style angle held as a float: degrees from ddmm.mmmm, or nullopt when it cannot be one.
std::optional<double> AngleDegrees(float value, double maximum)
{
    const double angle = value;
    if (!std::isfinite(angle) || angle < 0 || angle > maximum)
        return std::nullopt;
    const double degrees = std::floor(angle / 100);
    const double minutes = angle - degrees * 100;
    if (minutes >= 60)
        return std::nullopt;
    return degrees + minutes / 60;
}

// What a void sentence gives: the second is known, the position is not.
GprmcFix NoPosition()
{
    return {};
}

bool HasZeros(QByteArrayView head, int at, int count);
bool HasStatusMarks(QByteArrayView head, const BinaryLayout& layout);
bool IsSentenceBlock(QByteArrayView head);
std::optional<FreeGpsRecord> DecodeBinaryBlock(QByteArrayView head, const BinaryLayout& layout);
std::optional<FreeGpsRecord> DecodeSentenceBlock(QByteArrayView head);

// An RMC sentence's date and time (see RmcUtcSeconds), its fields found in place.
std::optional<qint64> SentenceUtcSeconds(QByteArrayView sentence)
{
    // Where fields 1 (time) and 9 (date) start, and where each ends.
    qsizetype begin[11] = {};
    int count = 0;
    for (qsizetype i = 0; i < sentence.size() && count < 10; ++i) {
        if (sentence[i] == ',')
            begin[++count] = i + 1;
    }
    if (count < 9)
        return std::nullopt;
    const auto field = [&](int n) {
        qsizetype end = begin[n];
        while (end < sentence.size() && sentence[end] != ',' && sentence[end] != '*')
            ++end;
        return sentence.sliced(begin[n], end - begin[n]);
    };
    return RmcUtcSeconds(field(1), field(9));
}

// Reads a box header at offset: its type and where its contents start and end. False at the end
// of the file or on a header that cannot be (a size smaller than the header itself).
bool ReadBoxHeader(QFile& file, qint64 offset, qint64 end, char type[4], qint64* contents, qint64* boxEnd)
{
    if (offset + kBoxHeaderBytes > end || !file.seek(offset))
        return false;
    char header[16];
    if (file.read(header, kBoxHeaderBytes) != kBoxHeaderBytes)
        return false;
    std::memcpy(type, header + 4, 4);
    quint64 size = qFromBigEndian<quint32>(header);
    qint64 headerBytes = kBoxHeaderBytes;
    if (size == 1) { // a 64-bit size follows the type
        if (file.read(header + kBoxHeaderBytes, 8) != 8)
            return false;
        size = qFromBigEndian<quint64>(header + kBoxHeaderBytes);
        headerBytes += 8;
    } else if (size == 0) { // the box runs to the end of its parent
        size = static_cast<quint64>(end - offset);
    }
    if (size < static_cast<quint64>(headerBytes) || size > static_cast<quint64>(end - offset))
        return false;
    *contents = offset + headerBytes;
    *boxEnd = offset + static_cast<qint64>(size);
    return true;
}

// The contents of the first box of the type among those from begin to end.
std::optional<std::pair<qint64, qint64>> FindBox(QFile& file, qint64 begin, qint64 end,
                                                 const char (&wanted)[5])
{
    qint64 offset = begin;
    for (int boxes = 0; boxes < kMaxBoxesAtOneLevel; ++boxes) {
        char type[4];
        qint64 contents = 0;
        qint64 boxEnd = 0;
        if (!ReadBoxHeader(file, offset, end, type, &contents, &boxEnd))
            return std::nullopt;
        if (std::memcmp(type, wanted, 4) == 0)
            return std::make_pair(contents, boxEnd);
        offset = boxEnd;
    }
    return std::nullopt;
}

} // namespace

std::vector<FreeGpsBlockRef> ParseFreeGpsList(QByteArrayView contents)
{
    std::vector<FreeGpsBlockRef> blocks;
    if (contents.size() < kListHeaderBytes)
        return blocks;
    const qint64 listed = qFromBigEndian<quint32>(contents.data() + 4);
    const qint64 held = (contents.size() - kListHeaderBytes) / kListEntryBytes;
    const qint64 count = std::min(listed, held);
    blocks.reserve(static_cast<size_t>(count));
    for (qint64 i = 0; i < count; ++i) {
        const char* entry = contents.data() + kListHeaderBytes + i * kListEntryBytes;
        blocks.push_back({qFromBigEndian<quint32>(entry), qFromBigEndian<quint32>(entry + 4)});
    }
    return blocks;
}

std::optional<FreeGpsRecord> DecodeFreeGpsBlock(QByteArrayView head)
{
    if (head.size() < kFreeGpsRecordBytes ||
        std::memcmp(head.data() + kBlockTagAt, kBlockTag, sizeof kBlockTag - 1) != 0)
        return std::nullopt;
    // The layouts are told apart by their fixed bytes, in this order; a block is read by the
    // first whose marks it bears and by no other.
    if (IsSentenceBlock(head))
        return DecodeSentenceBlock(head);
    if (HasZeros(head, 37, 3) && HasStatusMarks(head, kTimeFirst))
        return DecodeBinaryBlock(head, kTimeFirst);
    if (HasStatusMarks(head, kSplit) && HasZeros(head, 61, 3) && HasZeros(head, 69, 3) && HasZeros(head, 77, 3))
        return DecodeBinaryBlock(head, kSplit);
    if (HasStatusMarks(head, kStatusFirst) && HasZeros(head, 67, 1))
        return DecodeBinaryBlock(head, kStatusFirst);
    return DecodeBinaryBlock(head, kBinary);
}

namespace {

bool HasZeros(QByteArrayView head, int at, int count)
{
    return at + count <= head.size() && std::all_of(head.begin() + at, head.begin() + at + count,
                                                     [](char c) { return c == '\0'; });
}

bool IsNorthSouth(char c)
{
    return c == 'N' || c == 'S';
}

bool IsEastWest(char c)
{
    return c == 'E' || c == 'W';
}

// "A" with both hemispheres where the layout keeps them, or "V" with letters or nothing there.
bool HasStatusMarks(QByteArrayView head, const BinaryLayout& layout)
{
    if (head.size() < layout.bytes)
        return false;
    const char status = head[layout.statusAt];
    const char northSouth = head[layout.northSouthAt];
    const char eastWest = head[layout.eastWestAt];
    if (status == 'A')
        return IsNorthSouth(northSouth) && IsEastWest(eastWest);
    return status == 'V' && (northSouth == '\0' || IsNorthSouth(northSouth)) &&
           (eastWest == '\0' || IsEastWest(eastWest));
}

// Fields of a layout of fixed fields; a "V" block tells the time only.
std::optional<FreeGpsRecord> DecodeBinaryBlock(QByteArrayView head, const BinaryLayout& layout)
{
    if (head.size() < layout.bytes)
        return std::nullopt;
    const quint32 hour = le32(head, layout.hourAt);
    const quint32 minute = le32(head, layout.minuteAt);
    const quint32 second = le32(head, layout.secondAt);
    const quint32 month = le32(head, layout.monthAt);
    const quint32 day = le32(head, layout.dayAt);
    quint32 year = le32(head, layout.yearAt);
    if (year < 100) // years since 2000, as most cameras count them
        year += 2000;
    if (hour > 23 || minute > 59 || second > 59 || year < 2000 || year > 2199 || month > 12 || day > 31)
        return std::nullopt;
    const QDate date(static_cast<int>(year), static_cast<int>(month), static_cast<int>(day));
    if (!date.isValid())
        return std::nullopt;

    FreeGpsRecord record;
    record.utcSeconds =
        QDateTime(date, QTime(static_cast<int>(hour), static_cast<int>(minute), static_cast<int>(second)), Qt::UTC)
            .toSecsSinceEpoch();

    const char status = head[layout.statusAt];
    if (status == 'V')
        return record;
    const char northSouth = head[layout.northSouthAt];
    const char eastWest = head[layout.eastWestAt];
    if (status != 'A' || !IsNorthSouth(northSouth) || !IsEastWest(eastWest))
        return std::nullopt;
    const float rawLatitude = leFloat(head, layout.latitudeAt);
    const float rawLongitude = leFloat(head, layout.longitudeAt);
    const std::optional<double> latitude = AngleDegrees(rawLatitude, kMaxLatitude);
    const std::optional<double> longitude = AngleDegrees(rawLongitude, kMaxLongitude);
    const double speed = leFloat(head, layout.speedAt);
    if (!latitude || !longitude || !std::isfinite(speed) || speed < 0 ||
        speed > (layout.speedInKnots ? kMaxKnots : kMaxKmh))
        return std::nullopt;

    record.hasFix = true;
    // The units only say whether an angle is there, as they do for a sentence: an angle of
    // exactly 0 is none.
    record.fix.latitudeUnits = static_cast<qint32>(std::ceil(rawLatitude * kUnitsPerMinute));
    record.fix.longitudeUnits = static_cast<qint32>(std::ceil(rawLongitude * kUnitsPerMinute));
    record.fix.latitude = northSouth == 'S' ? -*latitude : *latitude;
    record.fix.longitude = eastWest == 'W' ? -*longitude : *longitude;
    record.fix.speedKmh = layout.speedInKnots ? KnotsToKmh(speed) : TruncToInt32(speed);
    return record;
}

bool IsSentenceBlock(QByteArrayView head)
{
    return AllAsciiDigits(head.sliced(kSentenceStampAt, 14));
}

// Sentence: the camera's own date and time as 14 ASCII digits at byte 52 ("YYYYMMDDhhmmss"),
// and the receiver's RMC sentence as text further on in the block.
std::optional<FreeGpsRecord> DecodeSentenceBlock(QByteArrayView head)
{
    // "$GPRMC," or "$GNRMC,": the first "RMC," with its talker before it.
    qsizetype at = -1;
    for (qsizetype rmc = head.indexOf("RMC,"); rmc >= 0; rmc = head.indexOf("RMC,", rmc + 4)) {
        if (rmc >= 3 && head[rmc - 3] == '$' && head[rmc - 2] == 'G' && (head[rmc - 1] == 'P' || head[rmc - 1] == 'N')) {
            at = rmc - 3;
            break;
        }
    }
    if (at < 0)
        return std::nullopt;
    qsizetype end = at;
    while (end < head.size() && head[end] != '\0' && head[end] != '\r' && head[end] != '\n')
        ++end;
    const QByteArrayView sentence = head.sliced(at, end - at);
    const std::optional<qint64> time = SentenceUtcSeconds(sentence);
    if (!time)
        return std::nullopt;
    FreeGpsRecord record;
    record.utcSeconds = *time;
    // The status after the time field: only "A" has a position.
    const qsizetype status = sentence.indexOf(',', 7) + 1;
    if (status <= 0 || status >= sentence.size() || sentence[status] != 'A')
        return record;
    const auto fix = DecodeGprmc(QString::fromLatin1(sentence));
    if (!fix || fix->latitudeUnits == 0 || fix->longitudeUnits == 0)
        return record;
    record.hasFix = true;
    record.fix = *fix;
    return record;
}

} // namespace

std::vector<FreeGpsPosition> FreeGpsPositions(const std::vector<std::optional<FreeGpsRecord>>& records,
                                              int durationSeconds)
{
    std::vector<FreeGpsPosition> positions;
    // Seconds past the tables would wrap when made milliseconds below.
    const qint64 lastSecond = std::min(durationSeconds, kMaxTableSeconds);
    qint64 firstSecond = -1;
    qint64 firstTime = 0;
    qint64 previous = -1;
    for (size_t i = 0; i < records.size(); ++i) {
        const std::optional<FreeGpsRecord>& record = records[i];
        if (!record)
            continue;
        if (firstSecond < 0) {
            firstSecond = static_cast<qint64>(i);
            firstTime = record->utcSeconds;
        }
        const qint64 second = firstSecond + (record->utcSeconds - firstTime);
        if (second <= previous || second > lastSecond)
            continue;
        previous = second;
        positions.push_back(
            {static_cast<quint32>(second * 1000), record->hasFix ? record->fix : NoPosition()});
    }
    return positions;
}

std::vector<FreeGpsPosition> FreeGpsPositionsFor(const QString& path, int durationSeconds)
{
    QFile file(path);
    // Unbuffered: each block is a small read at its own place, and a buffered file would fill
    // its buffer from there every time.
    if (!file.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
        return {};
    const qint64 fileSize = file.size();
    const auto moov = FindBox(file, 0, fileSize, "moov");
    if (!moov)
        return {};
    const auto list = FindBox(file, moov->first, moov->second, "gps ");
    if (!list || !file.seek(list->first))
        return {};
    const QByteArray contents = file.read(std::min(list->second - list->first, kMaxListBytes));

    const std::vector<FreeGpsBlockRef> blocks = ParseFreeGpsList(contents);
    // The camera lists one block a second from the recording's start, so entry i holds second i:
    // past the recording's seconds (and a few more for a list that starts early) an entry can
    // only repeat or contradict what was read. A damaged list of millions of entries is read no
    // further, and a block listed many times is read once.
    const std::size_t wanted =
        std::min(blocks.size(), static_cast<std::size_t>(std::max(durationSeconds, 0)) + 1 + kListSlack);
    std::vector<std::optional<FreeGpsRecord>> records;
    records.reserve(wanted);
    std::unordered_map<quint64, std::optional<FreeGpsRecord>> readAt;
    char head[kMaxBlockRead];
    for (std::size_t i = 0; i < wanted; ++i) {
        const FreeGpsBlockRef& block = blocks[i];
        if (block.size < kFreeGpsRecordBytes || block.offset + block.size > static_cast<quint64>(fileSize)) {
            records.push_back(std::nullopt);
            continue;
        }
        auto known = readAt.find(block.offset);
        if (known == readAt.end()) {
            std::optional<FreeGpsRecord> record;
            // Most blocks tell all in their first bytes; a sentence further on is read for.
            for (const qint64 limit : {kFirstBlockRead, kMaxBlockRead}) {
                const qint64 wantedBytes = std::min<qint64>(block.size, limit);
                if (!file.seek(static_cast<qint64>(block.offset)) || file.read(head, wantedBytes) != wantedBytes)
                    break;
                record = DecodeFreeGpsBlock(QByteArrayView(head, wantedBytes));
                if (record || wantedBytes < limit)
                    break;
            }
            known = readAt.emplace(block.offset, record).first;
        }
        records.push_back(known->second);
    }
    return FreeGpsPositions(records, durationSeconds);
}

} // namespace talvo
