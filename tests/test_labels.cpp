// The label tables: texts exact to the character, in both languages, and the lookup rules.
#include "i18n/labels.h"

#include <gtest/gtest.h>

using namespace talvo;

namespace {

// Compares the label tables with texts typed out again here, so a deliberate change of a label has
// to be made in both places. Most tests go through the lookups that take a row and a language and
// return a QString; one sweep reads the raw cells to find null pointers and blanks that spot
// checks would miss. Other tests step just outside the valid indices, where the lookups must
// answer with an empty text. The tests share no changing state and can run in any order.
struct CommonCase
{
    Label label;
    const char16_t* korean;
    const char16_t* english;
};

// Spot checks where a slip is easy: leading ideographic spaces, line feeds, doubled blanks,
// the misspellings the tables keep on purpose, and the two rows that share an English text.
const CommonCase kCommonCases[] = {
    {Label::SelectDrive, u"드라이브 선택", u"Select Drive"},
    {Label::FilterConstant, u"\u3000 상시", u"\u3000 C"},
    {Label::FilterParking, u"\u3000 주차", u"\u3000 P"},
    {Label::Ok, u"확 인", u"Ok"},
    {Label::Speed, u"속  도", u"Speed"},
    {Label::CreateBookmarkQuestion, u"지점에\n북마크를 설정하겠습니까 ?",
     u"Do you want to create the bookmakr?"},
    {Label::CharacterLimited, u"자 까지만 입력이 가능합니다.", u" charater limited."},
    {Label::CreateSettingsFileQuestion, u"설정파일이 존재하지 않습니다.\n 새로운 설정파일을 만들겠습니까 ?",
     u"The file is not available.\nDo you want to create the new setting file?"},
    {Label::SettingsFileNotAvailable, u"설정파일을 불러오지 못했습니다.", u"The file is not available."},
    {Label::RecordingNotAvailable, u"파일을 불러올 수 없습니다.", u"The file is not available."},
    {Label::FullScreenHelp,
     u"[ ESC ] 전체화면 종료         [ 스페이스바 ] 일시정지 / 재생        [ 엔 터 ] 카메라 전환",
     u"[ ESC ] Full Screen Exit      [    SPACE   ] Pause / Play           [ ENTER ] Camera Change "},
    {Label::TipSelectFolder, u"폴더선택", u"Select the Forder"},
    {Label::TipSortDescending, u"오래된 날짜순 정렬", u"Descending Date Sorting"},
    {Label::TipPlayTime, u"현재 재생 시간 / 전체 재생 시간", u"Current Play Time / Total Play Time"},
};

TEST(Labels, CommonRowsInBothLanguages)
{
    for (const CommonCase& c : kCommonCases) {
        // Puts the label's number into a failure message, since the compared texts alone do not
        // say which row they came from.
        SCOPED_TRACE(static_cast<int>(c.label));
        EXPECT_EQ(LabelText(c.label, kLanguageKorean), QString::fromUtf16(c.korean));
        EXPECT_EQ(LabelText(c.label, kLanguageEnglish), QString::fromUtf16(c.english));
    }
}

// Walks the tables from end to end, with the Count values as exclusive upper bounds, so a newly
// added row is covered without touching this test. The common rows need text in Korean and
// English; their other cells need only be non-null.
TEST(Labels, EveryReachableCellIsAValidText)
{
    for (int row = 0; row < static_cast<int>(Label::Count); ++row) {
        const CommonLabelRow& r = CommonRow(static_cast<Label>(row));
        // Null is tested separately because QString::fromUtf16 turns a null pointer into an empty
        // string, which the check for a blank cell below would accept.
        for (const char16_t* cell : r.cells)
            ASSERT_NE(cell, nullptr) << "common row " << row;
        EXPECT_TRUE(QString::fromUtf16(r.cells[4]).isEmpty()) << "common row " << row;
        EXPECT_FALSE(LabelText(static_cast<Label>(row), kLanguageKorean).isEmpty());
        EXPECT_FALSE(LabelText(static_cast<Label>(row), kLanguageEnglish).isEmpty());
    }
    // A failed ASSERT inside the lambda leaves the lambda only, so the loops below go on to the
    // next row. Settings rows are stricter than common ones: every language column must hold text,
    // and the blank cell is number 5 instead of 4.
    auto checkSettingsRow = [](const SettingsLabelRow& r) {
        for (const char16_t* cell : r.cells)
            ASSERT_NE(cell, nullptr);
        EXPECT_TRUE(QString::fromUtf16(r.cells[5]).isEmpty());
        for (int column = 0; column < kLanguageColumns; ++column)
            EXPECT_FALSE(QString::fromUtf16(r.cells[column]).isEmpty()) << column;
    };
    for (int c = 0; c < static_cast<int>(SettingsCaption::Count); ++c)
        checkSettingsRow(CaptionRow(static_cast<SettingsCaption>(c)));
    for (int s = 0; s < kSectionCount; ++s)
        checkSettingsRow(SectionRow(s));
    for (int i = 0; i < kSettingsItemCount; ++i)
        checkSettingsRow(ItemNameRow(i));
    // The row is asked for by its signed hour offset, not by a position from zero, and the last
    // offset is included.
    for (int h = kTimeZoneFirst; h <= kTimeZoneLast; ++h)
        checkSettingsRow(TimeZoneRow(h));
    // Options are addressed by variant, row and position. Empty cells are normal here, as items
    // have different numbers of options, so the sweep asks only for non-null pointers.
    for (int v = 0; v < kOptionVariants; ++v)
        for (int r = 0; r < kOptionRows; ++r)
            for (int p = 0; p < kOptionsPerItem; ++p)
                ASSERT_NE(OptionCell(v, r, p), nullptr) << v << ' ' << r << ' ' << p;
}

// Callers may pass an index just past either end and get an empty text back. The values sit right
// at the borders: item 42 has a name and 43 has none, section 5 has a title and 6 has none, and
// offsets run from -12 to 13.
TEST(Labels, IndicesOutsideTheTablesGiveTheEmptyText)
{
    EXPECT_TRUE(LabelText(Label::Memo, -1).isEmpty());
    EXPECT_TRUE(LabelText(Label::Memo, kLanguageColumns).isEmpty());
    // Count is one past the last label, so it must not reach a row.
    EXPECT_TRUE(LabelText(Label::Count, kLanguageEnglish).isEmpty());
    EXPECT_TRUE(SettingsItemName(43, kLanguageEnglish).isEmpty());
    EXPECT_TRUE(SectionTitle(6, kLanguageEnglish).isEmpty());
    EXPECT_TRUE(TimeZoneName(14, kLanguageEnglish).isEmpty());
    EXPECT_TRUE(TimeZoneName(-13, kLanguageEnglish).isEmpty());
    // Options have no column for the indices that are never chosen.
    EXPECT_TRUE(OptionLabel(4, 0, 3).isEmpty());
    // Comparing with QString() accepts a null or an empty string, as Qt treats the two as equal.
    EXPECT_EQ(QString::fromUtf16(OptionCell(7, 4, 0)), QString());
}

// The leading blanks belong to the stored text and are compared exactly, so trimming or evening
// them out fails here.
TEST(Labels, SettingsTitlesKeepTheirIndent)
{
    struct Case
    {
        int section;
        const char16_t* korean;
        const char16_t* english;
    };
    const Case cases[] = {
        {0, u"     시스템 설정", u"     System Settings"},
        {2, u"     센서 감도 설정", u"      Sensor Sensitivity Settings"}, // six blanks in English
        {5, u"     보안 설정", u"     Security Settings"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SectionTitle(c.section, kLanguageKorean), QString::fromUtf16(c.korean));
        EXPECT_EQ(SectionTitle(c.section, kLanguageEnglish), QString::fromUtf16(c.english));
    }
    EXPECT_EQ(CaptionText(SettingsCaption::Title, kLanguageKorean), QString::fromUtf16(u"환경설정"));
    EXPECT_EQ(CaptionText(SettingsCaption::Version, kLanguageEnglish), QStringLiteral("Version Information"));
    EXPECT_EQ(CaptionText(SettingsCaption::Select, kLanguageKorean), QString::fromUtf16(u"선택"));
}

TEST(Labels, SettingsItemNames)
{
    struct Case
    {
        int item;
        const char16_t* korean;
        const char16_t* english;
    };
    const Case cases[] = {
        {0, u"설정 파일", u"Setting File"},
        {13, u"시스템 시간", u"System Time"},
        {29, u"E && M 메신저 사용", u"E && M Messenger on"}, // the control shows one ampersand
        {34, u"시스템 보호 모드 (온도)", u"System Protection Mode (Temperature)"},
        {41, u"주차모드 진입 모드(전압", u"Parking Mode Entry (Voltage)"},
        {42, u"주차모드 진입 전압", u"Parking Mode Entry Voltage"},
    };
    for (const Case& c : cases) {
        // The item number is streamed into the message because the loop would otherwise hide which
        // case failed.
        EXPECT_EQ(SettingsItemName(c.item, kLanguageKorean), QString::fromUtf16(c.korean)) << c.item;
        EXPECT_EQ(SettingsItemName(c.item, kLanguageEnglish), QString::fromUtf16(c.english)) << c.item;
    }
}

// The number of options differs by item, and a position past the last gives an empty text: item 4
// has options 0 and 1, so 2 is empty, while item 28 has 0 to 4, so 5 is empty. Items 43, 49 and 50
// lie beyond the named settings and must give an empty text too.
TEST(Labels, OptionLabels)
{
    struct Case
    {
        int item;
        int option;
        // A plain column number, because some cases use column 2 besides the Korean and English
        // constants.
        int language;
        const char16_t* text;
    };
    const Case cases[] = {
        {4, 0, kLanguageKorean, u"     녹음안함"},
        {4, 1, kLanguageKorean, u"     녹음"},
        {4, 0, kLanguageEnglish, u"     OFF"},
        {4, 1, kLanguageEnglish, u"     ON"},
        {1, 2, kLanguageKorean, u"둔감(10)"},
        {7, 2, kLanguageEnglish, u"     Set"},
        {13, 1, kLanguageEnglish, u" - "},
        {14, 1, kLanguageKorean, u"선택"},
        {28, 4, kLanguageEnglish, u"     20day"},
        {28, 4, kLanguageKorean, u"     20일"},
        {39, 3, kLanguageEnglish, u"High(24.8)"},
        {42, 0, kLanguageKorean, u"낮음(12.5)"},
        // the shorter variant, present though never chosen
        {17, 1, 2, u"H(1)"},
        {23, 0, 2, u"     1CH"},
        {28, 0, 2, u"     OFF"},
        {28, 1, 2, u"     7day"},
        // positions past the last option, and the rows that hold nothing
        {4, 2, kLanguageEnglish, u""},
        {28, 5, kLanguageKorean, u""},
        {0, 0, kLanguageEnglish, u""},
        {43, 0, kLanguageEnglish, u""},
        {49, 5, kLanguageKorean, u""},
        {50, 0, kLanguageEnglish, u""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "item " << c.item << " option " << c.option << " lang " << c.language);
        EXPECT_EQ(OptionLabel(c.item, c.option, c.language), QString::fromUtf16(c.text));
    }
}

// Covers both ends of the range, -12 and 13, and offsets on either side of zero, so a shifted row
// index shows up as a neighbour's name.
TEST(Labels, TimeZoneNames)
{
    EXPECT_EQ(TimeZoneName(-12, kLanguageEnglish), QStringLiteral("Pacific / Kwajalein"));
    EXPECT_EQ(TimeZoneName(9, kLanguageKorean), QStringLiteral("Asia / Seoul"));
    EXPECT_EQ(TimeZoneName(13, kLanguageEnglish), QStringLiteral("Nukualofa"));
    EXPECT_EQ(TimeZoneName(-2, kLanguageKorean), QStringLiteral("America / Fernando de Noronha"));
    // The Azores row is written two ways.
    EXPECT_EQ(TimeZoneName(-1, kLanguageKorean), QStringLiteral("Atlantic/Azores"));
    EXPECT_EQ(TimeZoneName(-1, kLanguageEnglish), QStringLiteral("Atlantic / Azores"));
    // Column 2 repeats the Korean column's spelling and column 3 the English one, so giving the
    // slash the same spacing everywhere would fail.
    EXPECT_EQ(TimeZoneName(-1, 2), QStringLiteral("Atlantic/Azores"));
    EXPECT_EQ(TimeZoneName(-1, 3), QStringLiteral("Atlantic / Azores"));
}

} // namespace
