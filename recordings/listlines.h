#pragma once
// What the recording list shows: one line per catalogue entry ("<kind>YY.MM.DD - hh h mm m ss s"
// in the current language's units), filtered by kind and walked in the chosen order. The list
// window puts these lines into its list boxes; nothing here draws.

#include "recordings/catalogue.h"
#include "recordings/recordingentry.h"

#include <QString>
#include <QStringList>
#include <QStringView>

#include <array>
#include <vector>

namespace talvo {

// The two list boxes; only one is visible at a time.
constexpr int kRecordingListShort = 1031;
constexpr int kRecordingListScrolled = 1033;
// From this many catalogue entries on the scrolled list is used, whatever the filters show.
constexpr int kScrolledListFrom = 12;

// Item data of a line.
constexpr int kLineOrdinary = 0;
constexpr int kLineOpen = 1;
constexpr int kLinePlaceholder = -1;

// Kind icon strips, picked by the first character of a line.
constexpr int kIconStripConstant = 2010;
constexpr int kIconStripEvent = 2219;
constexpr int kIconStripParking = 2220;

// Which kinds the main window's filter buttons let through, indexed by RecordingKind.
using KindFilters = std::array<bool, 3>;

// The line text for an entry. Its first character is the kind digit, used for the icon only.
// A stem that is neither 16 nor 18 characters long is the line text itself.
QString RecordingLineText(const RecordingEntry& entry, int languageIndex);

int LineIconStrip(QStringView lineText);

struct RecordingListLine
{
    QString text;
    int itemData = kLineOrdinary;
};

struct RecordingListFill
{
    int visibleList = 0; // kRecordingListShort or kRecordingListScrolled; 0 when both stay hidden
    std::vector<RecordingListLine> lines;
    QList<int> playOrder;      // each line's catalogue index: the play order
    int currentListIndex = -1; // line of the open recording; -1 when it is not shown
};

// The lists' content for the catalogue. openIndex is the catalogue index of the open recording
// (-1 for none); ascending walks oldest first.
RecordingListFill FillRecordingList(const RecordingCatalogue& catalogue, int openIndex, bool ascending,
                                    const KindFilters& filters, int languageIndex);

} // namespace talvo
