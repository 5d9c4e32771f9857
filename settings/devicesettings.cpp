/*
 * Keeps the camera's settings as texts and converts them for the controls of the settings page.
 * One table, kSlots, ties item numbers to record members, and both item() and reset() work from
 * it. The slider functions go between three forms, the position, the stored value and the text
 * shown in the field, which differ for the frame rate alone. Typed dates and times are first cut
 * into runs of digits and then checked as real calendar values.
 */
#include "settings/devicesettings.h"

#include "core/inifile.h"

#include <QList>
#include <QStringList>

#include <algorithm>
#include <array>
#include <iterator>

namespace talvo {
namespace {

// The pointer to member lets item() and reset() reach the text in whichever record they are called
// on. A value without a row in kSlots gets no default from the table and cannot be found by
// number.
struct ItemSlot
{
    int number;
    SettingsValue DeviceSettings::*member;
    const char16_t* defaultText;
};

// Every value text of the record with its default, in the record's order. Item 3 has two slots.
constexpr ItemSlot kSlots[] = {
    {kItemDrivingImpactSensor, &DeviceSettings::drivingImpactSensor, u"5"},
    {kItemParkingImpactSensor, &DeviceSettings::parkingImpactSensor, u"2"},
    {kItemMotionSensor, &DeviceSettings::motionFront, u"2"},
    {kItemMotionSensor, &DeviceSettings::motionRear, u"2"},
    {kItemVoiceRecording, &DeviceSettings::voiceRecording, u"1"},
    {kItemSoundEffect, &DeviceSettings::soundEffect, u"1"},
    {kItemSpeakerVolume, &DeviceSettings::speakerVolume, u"4"},
    {kItemRunningMode, &DeviceSettings::runningMode, u"0"},
    {kItemParkingEntryMode, &DeviceSettings::parkingEntryMode, u"10"},
    {kItemSecurityLed, &DeviceSettings::securityLed, u"1"},
    {kItemLedBlinkRate, &DeviceSettings::ledBlinkRate, u"500"},
    {kItemLedOperation, &DeviceSettings::ledOperation, u"2"},
    {kItemSecurityMotion, &DeviceSettings::securityMotion, u"1"},
    {kItemSystemTime, &DeviceSettings::systemTime, u"0"},
    {kItemTimeZone, &DeviceSettings::timeZoneInUse, u"0"},
    {kItemFactoryReset, &DeviceSettings::factoryReset, u"0"},
    {kItemDrivingSensitivityX, &DeviceSettings::drivingSensitivityX, u"3"},
    {kItemDrivingSensitivityY, &DeviceSettings::drivingSensitivityY, u"3"},
    {kItemDrivingSensitivityZ, &DeviceSettings::drivingSensitivityZ, u"3"},
    {kItemParkingSensitivityX, &DeviceSettings::parkingSensitivityX, u"5"},
    {kItemParkingSensitivityY, &DeviceSettings::parkingSensitivityY, u"5"},
    {kItemParkingSensitivityZ, &DeviceSettings::parkingSensitivityZ, u"5"},
    {kItemCameraChannels, &DeviceSettings::cameraChannels, u"2"},
    {kItemFrameRate, &DeviceSettings::frameRate, u"5"},
    {kItemResolution, &DeviceSettings::resolution, u"3"},
    {kItemQuality, &DeviceSettings::quality, u"3"},
    {kItemDisplayType, &DeviceSettings::displayType, u"0"},
    {kItemBatteryVoltage, &DeviceSettings::batteryVoltage, u"0"},
    {kItemBatteryProtection, &DeviceSettings::batteryProtection, u"1"},
    {kItemProtectionVoltage, &DeviceSettings::protectionVoltage, u"12.0"},
    {kItemRestartVoltage, &DeviceSettings::restartVoltage, u"12.5"},
    {kItemParkingEntryByVoltage, &DeviceSettings::parkingEntryByVoltage, u"1"},
    {kItemParkingEntryVoltage, &DeviceSettings::parkingEntryVoltage, u"12.5"},
};

constexpr char16_t kDefaultGmtOffset[] = u"-08";

// setPagePresentFlags() uses the result of item() without a null check, so each number here must
// be one that item() knows; item 3 must not be added.
constexpr int kPageItems[] = {
    kItemVoiceRecording,      kItemSpeakerVolume,       kItemSystemTime,
    kItemDrivingSensitivityX, kItemDrivingSensitivityY, kItemDrivingSensitivityZ,
    kItemFrameRate,           kItemResolution,          kItemQuality,
    kItemDisplayType,
};

const ItemSlot* slotOf(int number)
{
    // Item 3 has two rows, and the search below would hand out the front part as if it were the
    // whole item.
    if (number == kItemMotionSensor)
        return nullptr;
    const auto found = std::find_if(std::begin(kSlots), std::end(kSlots),
                                    [number](const ItemSlot& slot) { return slot.number == number; });
    return found == std::end(kSlots) ? nullptr : found;
}

constexpr char16_t kOn[] = u"1";
constexpr char16_t kOff[] = u"0";

struct OptionGroup
{
    int item;
    std::array<const char16_t*, 3> values; // null past the group's last button
};

// The place in the array is the button's number: for the resolution, button 0 stores "3" and
// button 2 stores "1".
constexpr OptionGroup kOptionGroups[] = {
    {kItemVoiceRecording, {u"0", u"1", nullptr}},
    {kItemResolution, {u"3", u"2", u"1"}},
    {kItemQuality, {u"3", u"2", u"1"}},
    {kItemDisplayType, {u"0", u"1", nullptr}},
};

const OptionGroup* optionGroupOf(int item)
{
    for (const OptionGroup& group : kOptionGroups) {
        if (group.item == item)
            return &group;
    }
    return nullptr;
}

} // namespace

SettingsValue* DeviceSettings::item(int number)
{
    const ItemSlot* slot = slotOf(number);
    return slot ? &(this->*(slot->member)) : nullptr;
}

const SettingsValue* DeviceSettings::item(int number) const
{
    const ItemSlot* slot = slotOf(number);
    return slot ? &(this->*(slot->member)) : nullptr;
}

void DeviceSettings::reset(bool clearIdentity, const QDateTime& now)
{
    if (clearIdentity) {
        modelName.clear();
        hardwareVersion.clear();
        softwareVersion.clear();
    }
    // Assigning the text alone is what leaves the present flags as they were. System Time and the
    // time zone both go to "0" here, so a reset record has neither turned on.
    for (const ItemSlot& slot : kSlots)
        (this->*(slot.member)).text = QString::fromUtf16(slot.defaultText);
    systemDateText = SettingsDateText(now);
    systemTimeText = SettingsTimeText(now);
    gmtOffset = QString::fromUtf16(kDefaultGmtOffset);
}

void DeviceSettings::setPagePresentFlags()
{
    for (int number : kPageItems)
        item(number)->present = true;
}

void DeviceSettings::setSystemTime(bool on, const QDateTime& now)
{
    systemTime.text = QString::fromUtf16(on ? kOn : kOff);
    // Turning it off leaves the time zone and the date and time texts alone, so both settings may
    // be off at once.
    if (!on)
        return;
    timeZoneInUse.text = QString::fromUtf16(kOff);
    systemDateText = SettingsDateText(now);
    systemTimeText = SettingsTimeText(now);
}

void DeviceSettings::setTimeZoneInUse(bool on)
{
    timeZoneInUse.text = QString::fromUtf16(on ? kOn : kOff);
    if (on)
        systemTime.text = QString::fromUtf16(kOff);
}

QString SettingsDateText(const QDateTime& time)
{
    const QDate date = time.date();
    return QString::asprintf("%04d / %02d / %02d", date.year(), date.month(), date.day());
}

QString SettingsTimeText(const QDateTime& time)
{
    const QTime clock = time.time();
    return QString::asprintf("%02d : %02d : %02d", clock.hour(), clock.minute(), clock.second());
}

int SliderMaximum(int item)
{
    switch (item) {
    case kItemDrivingSensitivityX:
    case kItemDrivingSensitivityY:
    case kItemDrivingSensitivityZ:
        return 10;
    case kItemSpeakerVolume:
        return 5;
    case kItemFrameRate:
        return 4;
    default:
        // A maximum of 0 also makes the loops over positions run just once, for position 0, when
        // an item has no slider.
        return 0;
    }
}

QString SliderValueText(int item, int position)
{
    // Position 7 of the frame rate is cut to 4 and stored as "5".
    position = std::clamp(position, 0, SliderMaximum(item));
    return QString::number(item == kItemFrameRate ? position + 1 : position);
}

int SliderPosition(int item, QStringView value)
{
    const qint64 number = TextToInt(value);
    // In 64 bits the subtraction cannot overflow, and the clamp comes before the cast to int. A
    // frame rate of "3" stands at 2; a text without a number gives 0 - 1 = -1 and is raised to 0.
    const qint64 position = item == kItemFrameRate ? number - 1 : number;
    return static_cast<int>(std::clamp<qint64>(position, 0, SliderMaximum(item)));
}

namespace {

// The runs of digits in text, each at most 8 long (longer runs are no part of a valid entry).
std::optional<QList<int>> digitRuns(QStringView text, QList<qsizetype>* lengths)
{
    // Runs and lengths grow in step. The length has to be kept because the number loses its
    // leading zeros: "05" becomes 5 with length 2.
    QList<int> runs;
    qsizetype i = 0;
    while (i < text.size()) {
        if (!text[i].isDigit()) {
            if (text[i] != u' ' && text[i] != u'/' && text[i] != u':' && text[i] != u'-' && text[i] != u'.')
                return std::nullopt;
            ++i;
            continue;
        }
        const qsizetype start = i;
        while (i < text.size() && text[i].isDigit())
            ++i;
        // Eight digits fit an int, so toInt() below cannot overflow.
        if (i - start > 8)
            return std::nullopt;
        runs.append(text.mid(start, i - start).toInt());
        lengths->append(i - start);
    }
    return runs;
}

// Splits one run of fixed-width digits ("20261216") into its parts (4, 2, 2).
QList<int> splitDigits(int number, qsizetype length, const QList<int>& widths)
{
    // For 20261216 with widths 4, 2 and 2, the digits still to the right are 4, 2 and 0: 20261216
    // / 10000 = 2026, then / 100 % 100 = 12, then % 100 = 16. "093005" arrives as 93005 with
    // length 6, and its first part is still 93005 / 10000 = 9.
    QList<int> parts;
    qsizetype left = length;
    for (int width : widths) {
        left -= width;
        int divisor = 1;
        for (qsizetype k = 0; k < left; ++k)
            divisor *= 10;
        int modulus = 1;
        for (int k = 0; k < width; ++k)
            modulus *= 10;
        parts.append(number / divisor % modulus);
    }
    return parts;
}

} // namespace

std::optional<QDate> SettingsDateOfText(QStringView text)
{
    QList<qsizetype> lengths;
    std::optional<QList<int>> runs = digitRuns(text, &lengths);
    if (!runs)
        return std::nullopt;
    // A single run must have all 8 digits. Otherwise the year needs 4 digits while month and day
    // may have one or two, so "2024 / 3 / 5" is taken and "24/03/05" is not.
    if (runs->size() == 1 && lengths[0] == 8)
        runs = splitDigits(runs->front(), 8, {4, 2, 2});
    else if (runs->size() != 3 || lengths[0] != 4 || lengths[1] > 2 || lengths[2] > 2)
        return std::nullopt;
    const QDate date((*runs)[0], (*runs)[1], (*runs)[2]);
    // "2023-02-29" passes the digit checks and is refused here.
    if (!date.isValid() || date.year() < 2000 || date.year() > 2099)
        return std::nullopt;
    return date;
}

std::optional<QTime> SettingsTimeOfText(QStringView text)
{
    QList<qsizetype> lengths;
    std::optional<QList<int>> runs = digitRuns(text, &lengths);
    if (!runs)
        return std::nullopt;
    // The bare forms are "093005" and "0930"; a lone run of any other length falls through to the
    // next test and is refused there. With separators, two or three runs of at most 2 digits each
    // are taken.
    if (runs->size() == 1 && (lengths[0] == 6 || lengths[0] == 4))
        runs = splitDigits(runs->front(), lengths[0], lengths[0] == 6 ? QList<int>{2, 2, 2} : QList<int>{2, 2});
    else if (runs->size() < 2 || runs->size() > 3 || std::any_of(lengths.begin(), lengths.end(), [](qsizetype n) {
                 return n > 2;
             }))
        return std::nullopt;
    // "14 : 03" has no third run and gives 14:03:00; hour 24 or minute 60 makes the time invalid.
    const QTime time((*runs)[0], (*runs)[1], runs->size() == 3 ? (*runs)[2] : 0);
    if (!time.isValid())
        return std::nullopt;
    return time;
}

std::optional<QString> SliderValueOfField(int item, QStringView fieldText)
{
    const QString trimmed = fieldText.trimmed().toString();
    // Searching the positions with the same functions that fill the field keeps both directions in
    // agreement: "15" for the frame rate matches position 1 with the value "2", since 2 x 5 + 5 =
    // 15.
    for (int position = 0; position <= SliderMaximum(item); ++position) {
        const QString value = SliderValueText(item, position);
        if (SliderFieldText(item, value) == trimmed)
            return value;
    }
    // A leading zero ("07") names the same position.
    bool ok = false;
    // The text must differ from the plain form of its number, which limits the call below to one
    // repetition: "07" is tried again as "7", while "11" for a sensitivity ends with nothing.
    const int number = trimmed.toInt(&ok, 10);
    if (ok && number >= 0 && trimmed != QString::number(number))
        return SliderValueOfField(item, QString::number(number));
    return std::nullopt;
}

QString SliderFieldChoices(int item)
{
    QStringList choices;
    for (int position = 0; position <= SliderMaximum(item); ++position)
        choices << SliderFieldText(item, SliderValueText(item, position));
    // The 11 texts of a sensitivity are shortened to "0, 1, ... , 10"; the 6 of the volume and the
    // 5 of the frame rate are listed in full.
    if (choices.size() > 6)
        return choices.front() + QStringLiteral(", ") + choices[1] + QStringLiteral(", ... , ") + choices.back();
    return choices.join(QStringLiteral(", "));
}

QString SliderFieldText(int item, QStringView value)
{
    // The product is taken in 64 bits so that a huge number in the file cannot overflow; "3" gives
    // 20.
    if (item == kItemFrameRate)
        return QString::number(qint64{TextToInt(value)} * 5 + 5);
    return value.toString();
}

int OptionButtonCount(int item)
{
    const OptionGroup* group = optionGroupOf(item);
    if (!group)
        return 0;
    return static_cast<int>(std::count_if(group->values.begin(), group->values.end(),
                                          [](const char16_t* value) { return value != nullptr; }));
}

QString OptionButtonValue(int item, int button)
{
    // The count is 0 for an item without a group, so this test also keeps a null group from being
    // dereferenced below.
    if (button < 0 || button >= OptionButtonCount(item))
        return {};
    return QString::fromUtf16(optionGroupOf(item)->values[static_cast<size_t>(button)]);
}

int ChosenOptionButton(int item, QStringView value)
{
    // The texts are compared as they stand: "01" chooses no button, although it reads as 1.
    for (int button = 0; button < OptionButtonCount(item); ++button) {
        if (OptionButtonValue(item, button) == value)
            return button;
    }
    return -1;
}

} // namespace talvo
