#include "recordings/freegps.h"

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

// The record's fields, offsets from the start of the block.
constexpr int kHourAt = 48; // then minute, second, year, month, day: 32-bit little-endian each
constexpr int kStatusAt = 72;
constexpr int kNorthSouthAt = 73;
constexpr int kEastWestAt = 74;
constexpr int kLatitudeAt = 76; // then longitude, speed in knots: 32-bit little-endian floats
constexpr int kLongitudeAt = 80;
constexpr int kSpeedAt = 84;
// The sentence layout: the camera's date and time in ASCII, then the sentence anywhere after.
constexpr int kSentenceStampAt = 52;
// How much of a block is read: the sentence layout's text lies past the binary record.
constexpr qint64 kMaxBlockRead = 1024;
constexpr qint64 kFirstBlockRead = 256;

constexpr double kMaxLatitude = 9000;   // ddmm.mmmm
constexpr double kMaxLongitude = 18000; // dddmm.mmmm
constexpr double kMaxKnots = 1000;      // well beyond any car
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

std::optional<FreeGpsRecord> DecodeBinaryBlock(QByteArrayView head);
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
    if (auto record = DecodeBinaryBlock(head))
        return record;
    return DecodeSentenceBlock(head);
}

namespace {

// Binary: UTC time and date as 32-bit little-endian numbers, status and hemispheres as letters,
// angles and speed as floats.
std::optional<FreeGpsRecord> DecodeBinaryBlock(QByteArrayView head)
{
    quint32 fields[6]; // hour, minute, second, year, month, day
    for (int i = 0; i < 6; ++i)
        fields[i] = le32(head, kHourAt + 4 * i);
    quint32 year = fields[3];
    if (year < 100)
        year += 2000;
    if (fields[0] > 23 || fields[1] > 59 || fields[2] > 59 || year < 2000 || year > 2199)
        return std::nullopt;
    const QDate date(static_cast<int>(year), static_cast<int>(fields[4]), static_cast<int>(fields[5]));
    if (!date.isValid())
        return std::nullopt;

    FreeGpsRecord record;
    record.utcSeconds = QDateTime(date,
                                  QTime(static_cast<int>(fields[0]), static_cast<int>(fields[1]),
                                        static_cast<int>(fields[2])),
                                  Qt::UTC)
                            .toSecsSinceEpoch();

    const char status = head[kStatusAt];
    if (status == 'V')
        return record;
    const char northSouth = head[kNorthSouthAt];
    const char eastWest = head[kEastWestAt];
    if (status != 'A' || (northSouth != 'N' && northSouth != 'S') || (eastWest != 'E' && eastWest != 'W'))
        return std::nullopt;
    const float rawLatitude = leFloat(head, kLatitudeAt);
    const float rawLongitude = leFloat(head, kLongitudeAt);
    const std::optional<double> latitude = AngleDegrees(rawLatitude, kMaxLatitude);
    const std::optional<double> longitude = AngleDegrees(rawLongitude, kMaxLongitude);
    const double knots = leFloat(head, kSpeedAt);
    if (!latitude || !longitude || !std::isfinite(knots) || knots < 0 || knots > kMaxKnots)
        return std::nullopt;

    record.hasFix = true;
    // The units only say whether an angle is there, as they do for a sentence: an angle of
    // exactly 0 is none.
    record.fix.latitudeUnits = static_cast<qint32>(std::ceil(rawLatitude * kUnitsPerMinute));
    record.fix.longitudeUnits = static_cast<qint32>(std::ceil(rawLongitude * kUnitsPerMinute));
    record.fix.latitude = northSouth == 'S' ? -*latitude : *latitude;
    record.fix.longitude = eastWest == 'W' ? -*longitude : *longitude;
    record.fix.speedKmh = KnotsToKmh(knots);
    return record;
}

// Sentence: the camera's own date and time as 14 ASCII digits at byte 52 ("YYYYMMDDhhmmss"),
// and the receiver's RMC sentence as text further on in the block.
std::optional<FreeGpsRecord> DecodeSentenceBlock(QByteArrayView head)
{
    const QByteArrayView stamp = head.sliced(kSentenceStampAt, 14);
    if (!std::all_of(stamp.begin(), stamp.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return std::nullopt;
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
        if (second <= previous || second > durationSeconds)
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
