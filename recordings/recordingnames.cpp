#include "recordings/recordingnames.h"

#include "core/cnumbers.h"

#include <algorithm>
#include <charconv>
#include <limits>
#include <optional>
#include <string>

namespace talvo {
namespace {

constexpr qsizetype kShortNameLength = 20; // layouts A and B
constexpr qsizetype kLongNameLength = 22;  // layouts C and D
constexpr qsizetype kDotAndExtension = 4;
constexpr qsizetype kExtensionLength = 3;
constexpr double kLargestRecId = 999999999999.0;

bool hasMp4(QStringView name)
{
    return name.contains(u".mp4") || name.contains(u".MP4");
}

bool hasAvi(QStringView name)
{
    return name.contains(u".avi") || name.contains(u".AVI");
}

struct Positions
{
    qsizetype date;
    qsizetype time;
    qsizetype kind; // -1: the kind is searched for in the whole name
};

Positions positionsOf(NameLayout layout)
{
    switch (layout) {
    case NameLayout::A:
        return {1, 8, 15};
    case NameLayout::B:
        return {0, 7, 14};
    case NameLayout::C:
        return {2, 9, 16};
    case NameLayout::D:
    case NameLayout::None:
        break;
    }
    return {2, 9, -1};
}

RecordingKind kindOfLetter(NameLayout layout, QChar letter)
{
    if (letter == u'E')
        return RecordingKind::Event;
    if (letter == u'P')
        return RecordingKind::Parking;
    // Layout A knows no "M": there it is an unknown letter like any other.
    if (letter == u'M' && layout != NameLayout::A)
        return RecordingKind::Parking;
    return RecordingKind::Constant;
}

// The name's twelve date and time digits read as one number, as the info database keys it; digits
// that are no number read as 0. Empty for a name of no layout, and for digits that read as a
// number outside YYMMDDhhmmss's range (an exponent, a sign): such a name is no recording.
std::optional<double> RecIdDigits(QStringView fileName)
{
    const NameLayout layout = LayoutOfName(fileName);
    if (layout == NameLayout::None)
        return std::nullopt;
    const Positions at = positionsOf(layout);
    const QString digits = fileName.mid(at.date, 6) + fileName.mid(at.time, 6);
    const double recId = LeadingDecimal(digits).value_or(0);
    if (!(recId >= 0 && recId <= kLargestRecId))
        return std::nullopt;
    return recId;
}

} // namespace

bool IsAcceptedRecordingName(QStringView fileName)
{
    return RecIdDigits(fileName).has_value();
}

NameLayout LayoutOfName(QStringView fileName)
{
    if (fileName.size() == kShortNameLength && hasMp4(fileName))
        return fileName.front() == u'H' ? NameLayout::A : NameLayout::B;
    if (fileName.size() == kLongNameLength) {
        if (hasMp4(fileName))
            return NameLayout::C;
        if (hasAvi(fileName))
            return NameLayout::D;
    }
    return NameLayout::None;
}

RecordingKind KindOfName(QStringView fileName)
{
    const NameLayout layout = LayoutOfName(fileName);
    if (layout == NameLayout::None)
        return RecordingKind::Constant;
    const Positions at = positionsOf(layout);
    if (at.kind >= 0)
        return kindOfLetter(layout, fileName[at.kind]);
    // Searching the whole name includes the extension: ".AVI" always reads as Constant.
    if (fileName.contains(u'I'))
        return RecordingKind::Constant;
    if (fileName.contains(u'E'))
        return RecordingKind::Event;
    if (fileName.contains(u'P'))
        return RecordingKind::Parking;
    return RecordingKind::Constant;
}

double RecIdOfName(QStringView fileName)
{
    return RecIdDigits(fileName).value_or(0);
}

QDateTime RecordingStartTime(double recId)
{
    // YYMMDDhhmmss: twelve digits, the year in this century.
    const QString digits = RecIdText(recId);
    if (digits.size() != 12)
        return {};
    const auto number = [&digits](int at) {
        return digits.mid(at, 2).toInt();
    };
    const QDate date(2000 + number(0), number(2), number(4));
    const QTime time(number(6), number(8), number(10));
    if (!date.isValid() || !time.isValid())
        return {};
    return QDateTime(date, time, Qt::LocalTime);
}

QString DuplicateKeyOfName(QStringView fileName)
{
    QStringView stem = fileName.chopped(std::min(fileName.size(), kDotAndExtension));
    if (LayoutOfName(fileName) == NameLayout::A)
        stem = stem.mid(1);
    return stem.toString();
}

RecordingEntry MakeRecordingEntry(const QString& relativePath, const QString& fileName)
{
    RecordingEntry entry;
    if (!relativePath.isEmpty())
        entry.folderPrefix = relativePath + QLatin1Char('/');
    entry.stem = fileName.chopped(std::min(fileName.size(), kDotAndExtension));
    entry.extension = fileName.right(kExtensionLength);
    entry.kind = KindOfName(fileName);
    entry.recId = RecIdOfName(fileName);
    return entry;
}

} // namespace talvo
