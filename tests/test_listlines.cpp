// The recording list's lines: the text for each stem form in both languages, and which lines
// the fill produces for a catalogue, a sort direction, the filters and the open recording.
#include "i18n/labels.h"
#include "recordings/listlines.h"
#include "recordings/recordingnames.h"

#include <gtest/gtest.h>

using namespace talvo;

namespace {

TEST(ListLines, TextForEveryStemForm)
{
    struct Case
    {
        const char16_t* fileName; // an entry is made from it; nullptr: use stem below
        const char16_t* stem;
        RecordingKind kind;
        int language;
        const char16_t* text;
    };
    const Case cases[] = {
        {u"130512_142233_EF.mp4", nullptr, {}, kLanguageEnglish, u"113.05.12 - 14h22m33s"},
        {u"130512_142233_EF.mp4", nullptr, {}, kLanguageKorean, u"113.05.12 - 14시22분33초"},
        {u"H000101_235901_P.mp4", nullptr, {}, kLanguageEnglish, u"200.01.01 - 23h59m01s"},
        {u"20130512_142233_IF.MP4", nullptr, {}, kLanguageEnglish, u"013.05.12 - 14h22m33s"},
        {u"20991231_000000_EF.avi", nullptr, {}, kLanguageKorean, u"199.12.31 - 00시00분00초"},
        // A camera with a file per camera and a file counter; its kind is its folder's.
        {nullptr, u"2026_0119_081500_0001F", RecordingKind::Event, kLanguageEnglish, u"126.01.19 - 08h15m00s"},
        {nullptr, u"2026_0119_081500_0001R", RecordingKind::Constant, kLanguageKorean, u"026.01.19 - 08시15분00초"},
        {nullptr, u"2026-0119-081500-0001F", RecordingKind::Constant, kLanguageEnglish, u"2026-0119-081500-0001F"},
        // A file number, the camera and the quality after the time.
        {nullptr, u"240915_143027_001_FH", RecordingKind::Constant, kLanguageEnglish, u"024.09.15 - 14h30m27s"},
        {nullptr, u"240915_143027_001_RL", RecordingKind::Event, kLanguageKorean, u"124.09.15 - 14시30분27초"},
        {nullptr, u"240915-143027-001-FH", RecordingKind::Constant, kLanguageEnglish, u"240915-143027-001-FH"},
        // The stem is cut by position only, whatever characters sit there.
        {nullptr, u"ab3456789012345z", RecordingKind::Parking, kLanguageEnglish, u"2ab.34.56 - 89h01m23s"},
        // Any other length is the line text as it is.
        {nullptr, u"H130512_142233", RecordingKind::Event, kLanguageEnglish, u"H130512_142233"},
        {nullptr, u"", RecordingKind::Event, kLanguageEnglish, u""},
    };
    for (const Case& c : cases) {
        RecordingEntry entry;
        if (c.fileName) {
            entry = MakeRecordingEntry(QString(), QString::fromUtf16(c.fileName));
        } else {
            entry.stem = QString::fromUtf16(c.stem);
            entry.kind = c.kind;
        }
        EXPECT_EQ(RecordingLineText(entry, c.language), QString::fromUtf16(c.text))
            << entry.stem.toStdString();
    }
}

TEST(ListLines, IconStripByFirstCharacter)
{
    EXPECT_EQ(LineIconStrip(u"013.05.12 - 14h22m33s"), kIconStripConstant);
    EXPECT_EQ(LineIconStrip(u"113.05.12 - 14h22m33s"), kIconStripEvent);
    EXPECT_EQ(LineIconStrip(u"213.05.12 - 14h22m33s"), kIconStripParking);
    EXPECT_EQ(LineIconStrip(u"H130512_142233"), kIconStripParking);
    EXPECT_EQ(LineIconStrip(u""), kIconStripParking);
}

// n entries one second apart, kinds cycling Constant, Event, Parking.
RecordingCatalogue catalogueOf(int n)
{
    RecordingCatalogue catalogue;
    for (int i = 0; i < n; ++i) {
        const char letters[] = {'I', 'E', 'P'};
        const QString name = QStringLiteral("130512_1422%1_%2F.mp4")
                                 .arg(i, 2, 10, QLatin1Char('0'))
                                 .arg(QLatin1Char(letters[i % 3]));
        catalogue.push_back(MakeRecordingEntry(QString(), name));
    }
    return catalogue;
}

constexpr KindFilters kAll = {true, true, true};

TEST(FillRecordingList, ShortOrScrolledListByCatalogueSize)
{
    EXPECT_EQ(FillRecordingList(catalogueOf(0), -1, true, kAll, kLanguageEnglish).visibleList, 0);
    EXPECT_TRUE(FillRecordingList(catalogueOf(0), -1, true, kAll, kLanguageEnglish).lines.empty());
    EXPECT_EQ(FillRecordingList(catalogueOf(1), -1, true, kAll, kLanguageEnglish).visibleList,
              kRecordingListShort);
    EXPECT_EQ(FillRecordingList(catalogueOf(11), -1, true, kAll, kLanguageEnglish).visibleList,
              kRecordingListShort);
    // Twelve entries use the scrolled list even when the filters show only four lines.
    const RecordingListFill fill =
        FillRecordingList(catalogueOf(12), -1, true, {false, true, false}, kLanguageEnglish);
    EXPECT_EQ(fill.visibleList, kRecordingListScrolled);
    EXPECT_EQ(fill.lines.size(), 4u);
}

TEST(FillRecordingList, OrderFiltersAndTheOpenRecording)
{
    const RecordingCatalogue catalogue = catalogueOf(6); // kinds 0 1 2 0 1 2
    struct Case
    {
        bool ascending;
        KindFilters filters;
        int openIndex;
        std::vector<int> order;
        int currentListIndex;
    };
    const Case cases[] = {
        {true, kAll, -1, {0, 1, 2, 3, 4, 5}, -1},         {true, kAll, 4, {0, 1, 2, 3, 4, 5}, 4},
        {false, kAll, 4, {5, 4, 3, 2, 1, 0}, 1},          {false, {true, false, true}, 3, {5, 3, 2, 0}, 1},
        {true, {true, false, true}, 4, {0, 2, 3, 5}, -1}, // the open one is filtered out
        {true, {false, false, true}, 5, {2, 5}, 1},
    };
    for (const Case& c : cases) {
        QList<int> playOrder;
        for (const int index : c.order)
            playOrder << index;
        SCOPED_TRACE(testing::PrintToString(std::vector<int>(playOrder.begin(), playOrder.end())));
        const RecordingListFill fill =
            FillRecordingList(catalogue, c.openIndex, c.ascending, c.filters, kLanguageEnglish);
        EXPECT_EQ(fill.playOrder, playOrder);
        EXPECT_EQ(fill.currentListIndex, c.currentListIndex);
        ASSERT_EQ(fill.lines.size(), c.order.size());
        for (std::size_t line = 0; line < fill.lines.size(); ++line) {
            const auto& entry = catalogue[static_cast<std::size_t>(c.order[line])];
            EXPECT_EQ(fill.lines[line].text, RecordingLineText(entry, kLanguageEnglish));
            EXPECT_EQ(fill.lines[line].itemData,
                      static_cast<int>(line) == c.currentListIndex ? kLineOpen : kLineOrdinary);
        }
    }
}

TEST(FillRecordingList, PlaceholderWhenTheFiltersHideEverything)
{
    const RecordingListFill fill =
        FillRecordingList(catalogueOf(3), 1, true, {false, false, false}, kLanguageKorean);
    EXPECT_EQ(fill.visibleList, kRecordingListShort);
    ASSERT_EQ(fill.lines.size(), 1u);
    EXPECT_TRUE(fill.lines[0].text.isEmpty());
    EXPECT_EQ(fill.lines[0].itemData, kLinePlaceholder);
    EXPECT_TRUE(fill.playOrder.isEmpty());
    EXPECT_EQ(fill.currentListIndex, -1);
}

} // namespace
