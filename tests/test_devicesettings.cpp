// The camera's settings record: defaults, reset, present flags and the conversions of the page's
// sliders and option buttons.
#include "settings/devicesettings.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>

using namespace talvo;

namespace {

// A fixed time keeps the expected texts stable. Its month, day, minute and second have one digit
// each, so missing zero padding would show.
const QDateTime kMarchFifth(QDate(2024, 3, 5), QTime(14, 3, 9));

std::string text(const QString& s)
{
    return s.toStdString();
}

TEST(DeviceSettings, ResetStoresEveryDefault)
{
    struct Case
    {
        int item;
        const char16_t* value;
    };
    // Item 3 and the numbers without a value are left out, because item() gives null for them.
    const Case cases[] = {
        {1, u"5"},     {2, u"2"},  {4, u"1"},     {5, u"1"},  {6, u"0"},  {7, u"10"}, {8, u"1"},
        {9, u"500"},   {10, u"2"}, {11, u"1"},    {12, u"4"}, {13, u"0"}, {14, u"0"}, {16, u"0"},
        {17, u"3"},    {18, u"3"}, {19, u"3"},    {20, u"5"}, {21, u"5"}, {22, u"5"}, {23, u"2"},
        {24, u"5"},    {25, u"3"}, {26, u"3"},    {27, u"0"}, {37, u"0"}, {38, u"1"}, {39, u"12.0"},
        {40, u"12.5"}, {41, u"1"}, {42, u"12.5"},
    };
    DeviceSettings record;
    // The time is passed in rather than read from the clock; reset builds the two display texts
    // from it.
    record.reset(true, kMarchFifth);
    for (const Case& c : cases) {
        const SettingsValue* item = record.item(c.item);
        ASSERT_NE(item, nullptr) << c.item;
        EXPECT_EQ(item->text, QString::fromUtf16(c.value)) << c.item;
    }
    // The two motion values are read from their fields, as no row of the table covers them.
    EXPECT_EQ(record.motionFront.text, u"2");
    EXPECT_EQ(record.motionRear.text, u"2");
    EXPECT_EQ(record.gmtOffset, u"-08");
    // The display texts of System Time, with the blanks around the separators.
    EXPECT_EQ(record.systemDateText, u"2024 / 03 / 05");
    EXPECT_EQ(record.systemTimeText, u"14 : 03 : 09");
}

TEST(DeviceSettings, ItemNumbersWithoutASingleValue)
{
    // 3 has two parts; 0, 15 and 28 to 36 have no value in the record.
    DeviceSettings record;
    // These cover gaps inside the range as well as numbers on either side of it. Callers have to
    // check for null before using the result.
    for (int number : {0, 3, 15, 28, 32, 36, 43, -1})
        EXPECT_EQ(record.item(number), nullptr) << number;
    // The address is compared, not the text: item() points into the record itself, so the pointer
    // is good only while the record lives.
    EXPECT_EQ(record.item(kItemTimeZone), &record.timeZoneInUse);
    EXPECT_EQ(record.item(kItemSoundEffect), &record.soundEffect);
}

TEST(DeviceSettings, ResetKeepsIdentityUnlessClearedAndNeverTouchesPresentFlags)
{
    for (bool clearIdentity : {false, true}) {
        SCOPED_TRACE(clearIdentity ? "clear identity" : "keep identity");
        DeviceSettings record;
        record.modelName = QStringLiteral("K2");
        record.hardwareVersion = QStringLiteral("A1");
        record.softwareVersion = QStringLiteral("1.0");
        // One flag starts true and the other false, so a reset that forced flags either way would
        // be caught. Both texts differ from their defaults, 3 and 500.
        record.drivingSensitivityX = {QStringLiteral("9"), true};
        record.ledBlinkRate = {QStringLiteral("900"), false};
        record.reset(clearIdentity, kMarchFifth);

        // Each field must be empty exactly when clearing was asked for, so one comparison serves
        // both rounds.
        EXPECT_EQ(record.modelName.isEmpty(), clearIdentity);
        EXPECT_EQ(record.hardwareVersion.isEmpty(), clearIdentity);
        EXPECT_EQ(record.softwareVersion.isEmpty(), clearIdentity);
        EXPECT_EQ(record.drivingSensitivityX, (SettingsValue{QStringLiteral("3"), true}));
        EXPECT_EQ(record.ledBlinkRate, (SettingsValue{QStringLiteral("500"), false}));
    }
}

TEST(DeviceSettings, PagePresentFlagsAreExactlyThePageItems)
{
    const int pageItems[] = {4, 12, 13, 17, 18, 19, 24, 25, 26, 27};
    DeviceSettings record;
    record.setPagePresentFlags();
    // Walks every number up to the last item and skips those without a single value.
    for (int number = 0; number <= 42; ++number) {
        if (const SettingsValue* item = record.item(number)) {
            const bool onPage =
                std::find(std::begin(pageItems), std::end(pageItems), number) != std::end(pageItems);
            // Compared in both directions: a page item without its flag fails, and so does a flag
            // on an item outside the page.
            EXPECT_EQ(item->present, onPage) << number;
        }
    }
    EXPECT_FALSE(record.motionFront.present);
    EXPECT_FALSE(record.motionRear.present);
}

TEST(DeviceSettings, SystemTimeAndTimeZoneExcludeEachOther)
{
    DeviceSettings record;
    record.reset(true, kMarchFifth);
    record.setTimeZoneInUse(true);
    EXPECT_EQ(record.timeZoneInUse.text, u"1");

    // Differs from the reset time in date and time, so the new display texts prove that the call
    // took it over.
    const QDateTime later(QDate(2025, 12, 31), QTime(23, 59, 58));
    // Turning one of the two on switches the other off; the texts "1" and "0" stand for on and
    // off.
    record.setSystemTime(true, later);
    EXPECT_EQ(record.systemTime.text, u"1");
    EXPECT_EQ(record.timeZoneInUse.text, u"0");
    EXPECT_EQ(record.systemDateText, u"2025 / 12 / 31");
    EXPECT_EQ(record.systemTimeText, u"23 : 59 : 58");

    record.setTimeZoneInUse(true);
    EXPECT_EQ(record.timeZoneInUse.text, u"1");
    EXPECT_EQ(record.systemTime.text, u"0");

    // Turning either off leaves the other off.
    record.setTimeZoneInUse(false);
    EXPECT_EQ(record.timeZoneInUse.text, u"0");
    EXPECT_EQ(record.systemTime.text, u"0");
    // Turned on again first, so that the next call has something to switch off. That call gets
    // another date, which must not reach the display text.
    record.setSystemTime(true, later);
    record.setSystemTime(false, kMarchFifth);
    EXPECT_EQ(record.systemTime.text, u"0");
    EXPECT_EQ(record.timeZoneInUse.text, u"0");
    EXPECT_EQ(record.systemDateText, u"2025 / 12 / 31"); // only turning on takes the time
}

TEST(SettingsConversions, SliderPositionsToValues)
{
    struct Case
    {
        int item;
        int position;
        const char16_t* value;
        const char16_t* shown; // in the field beside the slider
    };
    // Positions are clamped to the slider's range: 11 on item 19 gives "10". Item 24 counts its
    // values from 1, so position 2 gives "3", and its field shows five times the value plus one:
    // (3 + 1) * 5 = 20.
    const Case cases[] = {
        {17, 0, u"0", u"0"},  {17, 10, u"10", u"10"}, {18, 4, u"4", u"4"},   {19, 11, u"10", u"10"},
        {12, 0, u"0", u"0"},  {12, 5, u"5", u"5"},    {12, 6, u"5", u"5"},   {24, 0, u"1", u"10"},
        {24, 2, u"3", u"20"}, {24, 4, u"5", u"30"},   {24, -1, u"1", u"10"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "item " << c.item << " position " << c.position);
        const QString value = SliderValueText(c.item, c.position);
        EXPECT_EQ(value, QString::fromUtf16(c.value));
        EXPECT_EQ(SliderFieldText(c.item, value), QString::fromUtf16(c.shown));
    }
}

TEST(SettingsConversions, ValuesBackOntoSliders)
{
    struct Case
    {
        int item;
        const char16_t* value;
        int position;
        const char16_t* shown;
    };
    // Only the position is clamped; the field still shows what the value says. For item 24, "9"
    // puts the slider at its last position, 4, while the field shows (9 + 1) * 5 = 50. Text
    // without a number puts the slider at 0 and is shown unchanged.
    const Case cases[] = {
        {24, u"5", 4, u"30"},  {24, u"1", 0, u"10"},
        {24, u"0", 0, u"5"},   {24, u"9", 4, u"50"},
        {17, u"7", 7, u"7"},   {17, u"15", 10, u"15"},
        {18, u"-3", 0, u"-3"}, {12, u"abc", 0, u"abc"},
        {12, u" 2", 2, u" 2"}, {12, u"99999999999", 5, u"99999999999"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "item " << c.item << " value " << text(QString::fromUtf16(c.value)));
        EXPECT_EQ(SliderPosition(c.item, QStringView(c.value)), c.position);
        EXPECT_EQ(SliderFieldText(c.item, QStringView(c.value)), QString::fromUtf16(c.shown));
    }
}

TEST(SettingsConversions, OptionButtons)
{
    struct Case
    {
        int item;
        std::vector<const char16_t*> values; // in button order
    };
    // Resolution and quality count down, so button 0 holds "3". Speaker volume has no option
    // buttons and stands for the empty case.
    const Case cases[] = {
        {kItemVoiceRecording, {u"0", u"1"}},
        {kItemResolution, {u"3", u"2", u"1"}},
        {kItemQuality, {u"3", u"2", u"1"}},
        {kItemDisplayType, {u"0", u"1"}},
        {kItemSpeakerVolume, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.item);
        // A wrong count has to stop the test, since the loop below uses it to index the expected
        // values.
        ASSERT_EQ(OptionButtonCount(c.item), static_cast<int>(c.values.size()));
        for (int button = 0; button < OptionButtonCount(c.item); ++button) {
            const QString value = QString::fromUtf16(c.values[static_cast<size_t>(button)]);
            EXPECT_EQ(OptionButtonValue(c.item, button), value);
            // The two conversions must undo each other: the value of a button leads back to that
            // same button.
            EXPECT_EQ(ChosenOptionButton(c.item, value), button);
        }
        // One past the last button gives an empty text; with no buttons at all, that is already
        // index 0.
        EXPECT_EQ(OptionButtonValue(c.item, OptionButtonCount(c.item)), QString());
    }
    // Item 25 at "2" marks D1, the middle button; a value no button holds marks none.
    EXPECT_EQ(ChosenOptionButton(kItemResolution, u"2"), 1);
    EXPECT_EQ(ChosenOptionButton(kItemResolution, u"4"), -1);
    // Buttons match the exact text, so a leading blank finds none, whereas the sliders read " 2"
    // as 2.
    EXPECT_EQ(ChosenOptionButton(kItemDisplayType, u" 1"), -1);
}

} // namespace
