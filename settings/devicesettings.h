#pragma once
// The camera's settings while the settings dialog is open: every value held as the text read from
// or written to the card (so values survive unchanged unless a control changes them), a present
// flag per item, the defaults, and the conversions between values and the page's controls.

#include <QDateTime>
#include <QString>
#include <QStringView>

#include <optional>

namespace talvo {

// Settings item numbers; the label tables' item names and option labels use the same numbers.
constexpr int kItemDrivingImpactSensor = 1;
constexpr int kItemParkingImpactSensor = 2;
constexpr int kItemMotionSensor = 3;
constexpr int kItemVoiceRecording = 4;
constexpr int kItemSoundEffect = 5;
constexpr int kItemRunningMode = 6;
constexpr int kItemParkingEntryMode = 7;
constexpr int kItemSecurityLed = 8;
constexpr int kItemLedBlinkRate = 9;
constexpr int kItemLedOperation = 10;
constexpr int kItemSecurityMotion = 11;
constexpr int kItemSpeakerVolume = 12;
constexpr int kItemSystemTime = 13;
constexpr int kItemTimeZone = 14;
constexpr int kItemFactoryReset = 16;
constexpr int kItemDrivingSensitivityX = 17;
constexpr int kItemDrivingSensitivityY = 18;
constexpr int kItemDrivingSensitivityZ = 19;
constexpr int kItemParkingSensitivityX = 20;
constexpr int kItemParkingSensitivityY = 21;
constexpr int kItemParkingSensitivityZ = 22;
constexpr int kItemCameraChannels = 23;
constexpr int kItemFrameRate = 24;
constexpr int kItemResolution = 25;
constexpr int kItemQuality = 26;
constexpr int kItemDisplayType = 27;
constexpr int kItemBatteryVoltage = 37;
constexpr int kItemBatteryProtection = 38;
constexpr int kItemProtectionVoltage = 39;
constexpr int kItemRestartVoltage = 40;
constexpr int kItemParkingEntryByVoltage = 41;
constexpr int kItemParkingEntryVoltage = 42;

// One value text and its present flag. Writers write an item's line only when the flag is set,
// and the dialog shows an item's controls only then.
struct SettingsValue
{
    QString text;
    bool present = false;

    bool operator==(const SettingsValue&) const = default;
};

// A plain record, in the camera's order. Everything starts empty and absent; reset() fills in the
// defaults. Items 15 and 28 to 36 have neither a file line nor a control and are not held.
struct DeviceSettings
{
    QString modelName; // written only in the Korean headings layout
    QString hardwareVersion;
    QString softwareVersion;

    SettingsValue drivingImpactSensor;   // 1: 0 off, 1 most sensitive .. 10
    SettingsValue parkingImpactSensor;   // 2: 1 most sensitive .. 3
    SettingsValue motionFront;           // 3, front level 1..3, with its own present flag
    SettingsValue motionRear;            // 3, rear level 1..3, with its own present flag
    SettingsValue voiceRecording;        // 4: "0" off, "1" on
    SettingsValue soundEffect;           // 5: the event beep, "0" off, "1" on
    SettingsValue speakerVolume;         // 12: 0..5
    SettingsValue runningMode;           // 6: "0", "1", "2" (A, B, C in the Korean layout)
    SettingsValue parkingEntryMode;      // 7: minutes, 5..20
    SettingsValue securityLed;           // 8: "0" off, "1" on
    SettingsValue ledBlinkRate;          // 9: milliseconds, 100..2000
    SettingsValue ledOperation;          // 10: "0" white, "1" blue, "2" both
    SettingsValue securityMotion;        // 11: "0" off, "1" on
    SettingsValue systemTime;            // 13: "1" sets the camera's clock from time.cfg
    QString systemDateText;              // 13, for display only: "2024 / 03 / 05"
    QString systemTimeText;              // 13, for display only: "14 : 03 : 09"
    SettingsValue timeZoneInUse;         // 14: "0" or "1"; its present flag covers the offset
    QString gmtOffset;                   // 14: -12..+13 as text, "-08", "+09"
    SettingsValue factoryReset;          // 16: "0" no, "1" yes
    SettingsValue drivingSensitivityX;   // 17: 0..10
    SettingsValue drivingSensitivityY;   // 18
    SettingsValue drivingSensitivityZ;   // 19
    SettingsValue parkingSensitivityX;   // 20: 1..30
    SettingsValue parkingSensitivityY;   // 21
    SettingsValue parkingSensitivityZ;   // 22
    SettingsValue cameraChannels;        // 23: "1" or "2"
    SettingsValue frameRate;             // 24: code 1..5, code x 5 + 5 frames per second
    SettingsValue resolution;            // 25: "3" 720p, "2" D1, "1" VGA
    SettingsValue quality;               // 26: "3" high, "2" middle, "1" low
    SettingsValue displayType;           // 27: "0" LCD, "1" TV out
    SettingsValue batteryVoltage;        // 37: "0" 12 V system, "1" 24 V system
    SettingsValue batteryProtection;     // 38: "0" no, "1" yes
    SettingsValue protectionVoltage;     // 39: volts, "%.1f"
    SettingsValue restartVoltage;        // 40: volts, "%.1f"
    SettingsValue parkingEntryByVoltage; // 41: "0" no, "1" yes
    SettingsValue parkingEntryVoltage;   // 42: volts, "%.1f"

    bool operator==(const DeviceSettings&) const = default;

    // The value of a single-valued item by its number (item 14: the in-use value); null for
    // item 3, which has two parts, and for numbers the record does not hold.
    SettingsValue* item(int number);
    const SettingsValue* item(int number) const;

    // Stores every default and the date and time texts of now; empties the model name and the
    // versions when asked to. Present flags stay as they are.
    void reset(bool clearIdentity, const QDateTime& now = QDateTime::currentDateTime());

    // The items the settings page always shows: 4, 12, 13, 17, 18, 19, 24, 25, 26 and 27.
    void setPagePresentFlags();

    // System Time and the time zone exclude each other: turning one on turns the other off.
    // Turning System Time on also takes the date and time texts from now.
    void setSystemTime(bool on, const QDateTime& now = QDateTime::currentDateTime());
    void setTimeZoneInUse(bool on);
};

// The display texts of item 13, blanks around the separators included.
QString SettingsDateText(const QDateTime& time); // "%04d / %02d / %02d"
QString SettingsTimeText(const QDateTime& time); // "%02d : %02d : %02d"

// Slider items: 17, 18 and 19 (0..10), 12 (0..5) and 24 (0..4). The highest position, 0 for an
// item without a slider.
int SliderMaximum(int item);
// The value a slider position stores (item 24: position + 1).
QString SliderValueText(int item, int position);
// The slider position of a value (item 24: value - 1), limited to the slider's range; a value that
// is not a number stands at 0.
int SliderPosition(int item, QStringView value);
// What the value field beside a slider shows for a value: the value as stored, except item 24,
// which shows its frame rate (value x 5 + 5).
QString SliderFieldText(int item, QStringView value);
// The other way: the value a typed field text stands for, or nothing when the slider has no
// position for it ("12" for the frame rate, "11" for a sensitivity, "", "3x").
std::optional<QString> SliderValueOfField(int item, QStringView fieldText);
// Every text the field takes, for a message: "0, 1, 2, ..., 10", "10, 15, 20, 25, 30".
QString SliderFieldChoices(int item);

// The date and time a user typed in the fields of item 13, in the forms the fields show or as
// bare digits ("20261216", "093005"); seconds may be left out. Nothing for a date that does not
// exist or lies outside 2000-2099 (the clock file keeps two digits of the year), or a time that
// does not.
std::optional<QDate> SettingsDateOfText(QStringView text);
std::optional<QTime> SettingsTimeOfText(QStringView text);

// Option-button groups: 4 (OFF, ON), 25 (720p, D1, VGA), 26 (High, Middle, Low), 27 (LCD, TV Out).
// Buttons are counted in that order; 0 buttons for other items.
int OptionButtonCount(int item);
QString OptionButtonValue(int item, int button);
// The button whose value the item holds, -1 when none does.
int ChosenOptionButton(int item, QStringView value);

} // namespace talvo
