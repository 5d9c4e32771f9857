/*
 * Turns catalogue entries into the recording list's lines, play order and marked line.
 * FillRecordingList walks the catalogue once and appends a line and its catalogue index together,
 * so a line number is also a position in playOrder. RecordingLineText puts the kind digit in front
 * of the date, and LineIconStrip later reads the kind back from that text alone, so the two have
 * to change together. Nothing is kept between calls.
 */
#include "recordings/listlines.h"

#include "i18n/labels.h"

namespace talvo {
namespace {

// Start of each two-character piece in a stem: year, month, day, hour, minute, second.
using PiecePositions = std::array<qsizetype, 6>;
constexpr PiecePositions kLayoutA = {1, 3, 5, 8, 10, 12};
constexpr PiecePositions kLayoutB = {0, 2, 4, 7, 9, 11};
constexpr PiecePositions kLayoutCD = {2, 4, 6, 9, 11, 13};
// "YYYY_MMDD_HHMMSS_NNNNC", a camera with a file per camera and a file counter.
constexpr PiecePositions kLayoutCounted = {2, 5, 7, 10, 12, 14};

constexpr qsizetype kShortStem = 16;
constexpr qsizetype kLongStem = 18;
constexpr qsizetype kCountedStem = 22;
// "YYMMDD_hhmmss_NNN_CQ": the date and time where layout B has them.
constexpr qsizetype kNumberedStem = 20;

} // namespace

// The stem's length picks the layout, and the longer counted and numbered forms must also have
// underscores in fixed places. Lengths are compared first, which keeps front() and the indexed
// characters in range. For kind 0, "240131_094512_NI" has 16 characters and no leading H, so
// layout B gives "024.01.31 - " followed by 09, 45 and 12 with their units.
QString RecordingLineText(const RecordingEntry& entry, int languageIndex)
{
    const QString& stem = entry.stem;
    PiecePositions at;
    if (stem.size() == kShortStem)
        at = stem.front() == u'H' ? kLayoutA : kLayoutB;
    else if (stem.size() == kLongStem)
        at = kLayoutCD;
    else if (stem.size() == kCountedStem && stem[4] == u'_' && stem[9] == u'_' && stem[16] == u'_')
        at = kLayoutCounted;
    else if (stem.size() == kNumberedStem && stem[6] == u'_' && stem[13] == u'_' && stem[17] == u'_')
        at = kLayoutB;
    else
        return stem;
    const auto piece = [&](int i) {
        return QStringView(stem).mid(at[static_cast<std::size_t>(i)], 2);
    };
    return QString::number(static_cast<int>(entry.kind)) + piece(0) + u'.' + piece(1) + u'.' + piece(2) +
           QLatin1String(" - ") + piece(3) + LabelText(Label::UnitHour, languageIndex) + piece(4) +
           LabelText(Label::UnitMinute, languageIndex) + piece(5) +
           LabelText(Label::UnitSecond, languageIndex);
}

int LineIconStrip(QStringView lineText)
{
    // Anything but a leading 0 or 1 gets the parking strip, including the empty text of the
    // placeholder line.
    if (lineText.startsWith(u'0'))
        return kIconStripConstant;
    if (lineText.startsWith(u'1'))
        return kIconStripEvent;
    return kIconStripParking;
}

RecordingListFill FillRecordingList(const RecordingCatalogue& catalogue, int openIndex, bool ascending,
                                    const KindFilters& filters, int languageIndex)
{
    RecordingListFill fill;
    if (catalogue.empty())
        return fill;
    const int count = static_cast<int>(catalogue.size());
    fill.visibleList = count < kScrolledListFrom ? kRecordingListShort : kRecordingListScrolled;

    for (int step = 0; step < count; ++step) {
        const int index = ascending ? step : count - 1 - step;
        const RecordingEntry& entry = catalogue[static_cast<std::size_t>(index)];
        const auto kind = static_cast<std::size_t>(entry.kind);
        // The range check comes first because the kind indexes the filter array; an entry of a
        // kind without a filter is left out.
        if (kind >= filters.size() || !filters[kind])
            continue;
        if (index == openIndex)
            fill.currentListIndex = static_cast<int>(fill.lines.size());
        fill.lines.push_back({RecordingLineText(entry, languageIndex), kLineOrdinary});
        fill.playOrder.append(index);
    }

    // When the filters hide everything, the placeholder has no partner in playOrder, which stays
    // empty. An empty catalogue has returned earlier, without even this line.
    if (fill.lines.empty())
        fill.lines.push_back({QString(), kLinePlaceholder});
    else if (fill.currentListIndex >= 0)
        fill.lines[static_cast<std::size_t>(fill.currentListIndex)].itemData = kLineOpen;
    return fill;
}

} // namespace talvo
