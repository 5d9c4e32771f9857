/*
 * Reads and writes the camera's settings file in its two layouts, and writes or removes its small
 * clock file. Reading cuts the bytes into lines the way the camera's line buffer does, takes the
 * layout from the first marker found, and lets the matching parser fill the caller's record from a
 * table of keys or headings. The English writer walks the same table as its parser; the Korean
 * writer spells its headings out, so they must match the table's text to be read back. Paths come
 * first, because at a card's root both files belong in a subfolder.
 */
#include "settings/settingsfile.h"

#include "core/apppaths.h"
#include "core/cp949.h"
#include "core/inifile.h"
#include "core/wholefile.h"
#include "settings/devicesettings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStorageInfo>

#include <charconv>
#include <string>

namespace talvo {
namespace {

constexpr char16_t kSetupFolderName[] = u"SETUP";
constexpr char16_t kSettingsFileName[] = u"setup.cfg";
constexpr char16_t kClockFileName[] = u"time.cfg";

// The camera's line buffer is 1024 bytes with room for the terminating zero.
constexpr qsizetype kLinePieceBytes = 1023;

// Keys are padded with blanks to this width so that the colons line up; the reader looks for the
// first colon and does not depend on it.
constexpr qsizetype kEnglishKeyWidth = 24;

// The camera writes a few kilobytes; a file far larger is not its settings file.
constexpr qint64 kMaxSettingsFileBytes = 1024 * 1024;

// These are also the first three texts of each layout's table. A file without any of the six is
// Unknown, and ReadSettingsFile() then stores nothing from it.
const char16_t* const kKoreanMarkers[] = {u"모 델 명", u"H/W 버젼", u"S/W 버젼"};
const char16_t* const kEnglishMarkers[] = {u"Product Name", u"H/W Version", u"S/W Version"};

bool containsAny(QStringView line, const auto& markers)
{
    for (const char16_t* marker : markers) {
        if (line.contains(QStringView(marker)))
            return true;
    }
    return false;
}

// Keeps the style of the folder it is given: "E:\" yields a backslash, "/media/card/" a slash. A
// folder without a final separator gets a slash.
QChar separatorOf(QStringView folder)
{
    return !folder.isEmpty() && folder.back() == u'\\' ? u'\\' : u'/';
}

QString withSeparator(const QString& folder)
{
    if (folder.endsWith(u'/') || folder.endsWith(u'\\'))
        return folder;
    return folder + u'/';
}

// The lines of a file that may be read and written; nothing for any other.
std::optional<QStringList> linesOfAvailableFile(const QString& path)
{
    // A file that can be read but not written counts as unavailable too, since the settings are to
    // be saved to the same place.
    if (!IsReadWritableFile(path))
        return std::nullopt;
    const std::optional<QByteArray> bytes = ReadWholeFile(path, kMaxSettingsFileBytes);
    if (!bytes)
        return std::nullopt;
    return SettingsFileLines(*bytes);
}

// A whole integer such as "07" or "-3" within the range, written with "%d"; nothing for "7abc",
// an empty text or a number out of range.
std::optional<QString> integerInRange(QStringView text, int minimum, int maximum)
{
    bool ok = false;
    // toInt() needs the whole text to be a number and reports a value too large for an int as a
    // failure, so both cases end in the refusal below. "07" passes and comes back as "7".
    const int value = text.toInt(&ok, 10);
    if (!ok || value < minimum || value > maximum)
        return std::nullopt;
    return QString::number(value);
}

// The camera's number conversion for "%d" positions: leading digits, 0 when there are none.
QString numberText(const SettingsValue& value)
{
    // A text without leading digits is therefore written as 0 and not left blank.
    return QString::number(TextToInt(value.text));
}

// ---- English keys layout ----

enum class EnglishWrite
{
    // Rows that are read but have no line when writing: the "DISPLAY" spelling, whose item already
    // goes out under "Display", and the three parking triggers.
    Never,
    IfPresent,
    Always,
};

// One of the two member pointers is set and the other is null; the parser and the writer test
// identity first and use item otherwise. The limits count only when ranged is true.
struct EnglishKey
{
    const char16_t* key;
    QString DeviceSettings::*identity;   // either this ...
    SettingsValue DeviceSettings::*item; // ... or this
    bool ranged;
    int minimum;
    int maximum;
    EnglishWrite write;
};

// Reading tries the keys in this order and the first one found in a line decides; writing goes
// through the same rows in the same order. "Video Channles " keeps the camera's spelling and its
// blank, which the padding to 24 characters then covers.
const EnglishKey kEnglishKeys[] = {
    {u"Product Name", &DeviceSettings::modelName, nullptr, false, 0, 0, EnglishWrite::Always},
    {u"H/W Version", &DeviceSettings::hardwareVersion, nullptr, false, 0, 0, EnglishWrite::Always},
    {u"S/W Version", &DeviceSettings::softwareVersion, nullptr, false, 0, 0, EnglishWrite::Always},
    {u"Acc Trigger Level X", nullptr, &DeviceSettings::drivingSensitivityX, true, 0, 10,
     EnglishWrite::IfPresent},
    {u"Acc Trigger Level Y", nullptr, &DeviceSettings::drivingSensitivityY, true, 0, 10,
     EnglishWrite::IfPresent},
    {u"Acc Trigger Level Z", nullptr, &DeviceSettings::drivingSensitivityZ, true, 0, 10,
     EnglishWrite::IfPresent},
    {u"REC Video Resolution", nullptr, &DeviceSettings::resolution, false, 0, 0, EnglishWrite::IfPresent},
    {u"REC Video FPS", nullptr, &DeviceSettings::frameRate, false, 0, 0, EnglishWrite::IfPresent},
    {u"REC Video Bitrate", nullptr, &DeviceSettings::quality, false, 0, 0, EnglishWrite::IfPresent},
    {u"Display", nullptr, &DeviceSettings::displayType, false, 0, 0, EnglishWrite::IfPresent},
    {u"DISPLAY", nullptr, &DeviceSettings::displayType, false, 0, 0, EnglishWrite::Never},
    {u"REC Audio Enable", nullptr, &DeviceSettings::voiceRecording, false, 0, 0, EnglishWrite::IfPresent},
    {u"SPK Vol", nullptr, &DeviceSettings::speakerVolume, false, 0, 0, EnglishWrite::IfPresent},
    {u"Event Beep", nullptr, &DeviceSettings::soundEffect, false, 0, 0, EnglishWrite::Always},
    {u"ACC Parking Trigger X", nullptr, &DeviceSettings::parkingSensitivityX, true, 1, 30,
     EnglishWrite::Never},
    {u"ACC Parking Trigger Y", nullptr, &DeviceSettings::parkingSensitivityY, true, 1, 30,
     EnglishWrite::Never},
    {u"ACC Parking Trigger Z", nullptr, &DeviceSettings::parkingSensitivityZ, true, 1, 30,
     EnglishWrite::Never},
    {u"Video Channles ", nullptr, &DeviceSettings::cameraChannels, false, 0, 0, EnglishWrite::IfPresent},
};

// The search is case-sensitive and accepts the key anywhere in the line, so the order of the table
// decides when a line holds more than one key.
const EnglishKey* englishKeyOf(QStringView line)
{
    for (const EnglishKey& key : kEnglishKeys) {
        if (line.contains(QStringView(key.key)))
            return &key;
    }
    return nullptr;
}

// ---- Korean headings layout ----

enum class ValueAt
{
    Nowhere,         // a heading that is never read back
    SameLine,        // the bracket of the heading's own line
    NextBracketLine, // the first line from the heading on that holds "["
    TwoBracketLines, // that line for the front part and the next such line for the rear part
};

// How a bracket text becomes the stored text. Integer alone uses the limits of its heading. The
// word and letter rules have a fallback and accept any text: an empty bracket under OffIsZero
// gives "1", and under RunningLetter "0".
enum class Rule
{
    Identity,         // stored only when not empty
    GmtOffset,        // stored as it is
    Integer,          // within its range, written back with "%d"
    Decimal,          // through single precision, with "%.1f"
    OffIsZero,        // "OFF" 0, anything else 1
    NoIsZero,         // "NO" 0, anything else 1
    TwelveVoltIsZero, // "12V" 0, anything else 1
    LedLetter,        // "A" 0, "B" 1, anything else 2
    RunningLetter,    // "C" 2, "B" 1, anything else 0
};

// An identity text has no present flag, which is why it is reached through its own pointer. Both
// pointers are null for the factory reset heading, which is recognised but stores nothing. For the
// motion heading item names the front part, and the parser addresses both parts itself.
struct KoreanHeading
{
    const char16_t* heading;
    ValueAt at;
    Rule rule;
    QString DeviceSettings::*identity;
    SettingsValue DeviceSettings::*item;
    int minimum;
    int maximum;
};

// Tried in this order on every line, the first heading found deciding: a heading that contains a
// shorter one ("- 시큐리티 동작감지", "... 모드 전압") comes before it.
const KoreanHeading kKoreanHeadings[] = {
    {u"모 델 명", ValueAt::SameLine, Rule::Identity, &DeviceSettings::modelName, nullptr, 0, 0},
    {u"H/W 버젼", ValueAt::SameLine, Rule::Identity, &DeviceSettings::hardwareVersion, nullptr, 0, 0},
    {u"S/W 버젼", ValueAt::SameLine, Rule::Identity, &DeviceSettings::softwareVersion, nullptr, 0, 0},
    {u"공장 초기화!", ValueAt::Nowhere, Rule::Identity, nullptr, nullptr, 0, 0},
    {u"GMT 설정", ValueAt::SameLine, Rule::GmtOffset, nullptr, &DeviceSettings::timeZoneInUse, 0, 0},
    {u"- 운행모드 > G 센서", ValueAt::NextBracketLine, Rule::Integer, nullptr,
     &DeviceSettings::drivingImpactSensor, 0, 10},
    {u"- 주차모드 > G 센서", ValueAt::NextBracketLine, Rule::Integer, nullptr,
     &DeviceSettings::parkingImpactSensor, 1, 3},
    {u"- 주차모드 > 모션", ValueAt::TwoBracketLines, Rule::Integer, nullptr, &DeviceSettings::motionFront, 1,
     3},
    {u"- 음성녹음", ValueAt::NextBracketLine, Rule::OffIsZero, nullptr, &DeviceSettings::voiceRecording, 0,
     0},
    {u"- 비프음", ValueAt::NextBracketLine, Rule::OffIsZero, nullptr, &DeviceSettings::soundEffect, 0, 0},
    {u"- 스피커 볼륨", ValueAt::NextBracketLine, Rule::Integer, nullptr, &DeviceSettings::speakerVolume, 0,
     5},
    {u"- 시큐리티 LED", ValueAt::NextBracketLine, Rule::OffIsZero, nullptr, &DeviceSettings::securityLed, 0,
     0},
    {u"- 시큐리티 점멸", ValueAt::NextBracketLine, Rule::Integer, nullptr, &DeviceSettings::ledBlinkRate, 100,
     2000},
    {u"- 시큐리티 동작감지", ValueAt::NextBracketLine, Rule::OffIsZero, nullptr,
     &DeviceSettings::securityMotion, 0, 0},
    {u"- 시큐리티 동작", ValueAt::NextBracketLine, Rule::LedLetter, nullptr, &DeviceSettings::ledOperation, 0,
     0},
    {u"- 동작 시스템", ValueAt::NextBracketLine, Rule::RunningLetter, nullptr, &DeviceSettings::runningMode,
     0, 0},
    {u"- 주차모드 진입 시간", ValueAt::NextBracketLine, Rule::Integer, nullptr,
     &DeviceSettings::parkingEntryMode, 5, 20},
    {u"- 주차모드 > 배터리 보호 모드 전압", ValueAt::NextBracketLine, Rule::Decimal, nullptr,
     &DeviceSettings::protectionVoltage, 0, 0},
    {u"- 주차모드 > 배터리 보호 모드", ValueAt::NextBracketLine, Rule::NoIsZero, nullptr,
     &DeviceSettings::batteryProtection, 0, 0},
    {u"- 차량 입력 전원", ValueAt::NextBracketLine, Rule::TwelveVoltIsZero, nullptr,
     &DeviceSettings::batteryVoltage, 0, 0},
    {u"- 주차모드 > 배터리 주차 모드 전압", ValueAt::NextBracketLine, Rule::Decimal, nullptr,
     &DeviceSettings::parkingEntryVoltage, 0, 0},
    {u"- 주차모드 > 배터리 주차 모드", ValueAt::NextBracketLine, Rule::NoIsZero, nullptr,
     &DeviceSettings::parkingEntryByVoltage, 0, 0},
    {u"- 주차모드 > 시동 판단 전압", ValueAt::NextBracketLine, Rule::Decimal, nullptr,
     &DeviceSettings::restartVoltage, 0, 0},
};

const KoreanHeading* koreanHeadingOf(QStringView line)
{
    for (const KoreanHeading& heading : kKoreanHeadings) {
        if (line.contains(QStringView(heading.heading)))
            return &heading;
    }
    return nullptr;
}

// The text between the line's first "[" and its first "]", trimmed; empty when there is none.
QString bracketText(QStringView line)
{
    // A value line carries a second bracket that explains the choices. Taking the first "[" and
    // the first "]" leaves it out: "[05]   [ 설 정 : 00 ~ 05 ]" gives "05". A line whose "]" comes
    // before its "[" gives an empty text.
    const qsizetype open = line.indexOf(u'[');
    const qsizetype close = line.indexOf(u']');
    if (open < 0 || close <= open)
        return {};
    return line.mid(open + 1, close - open - 1).trimmed().toString();
}

// The index of the first line from `from` on that holds "[", or -1 at the end of the file.
qsizetype nextBracketLine(const QStringList& lines, qsizetype from)
{
    // The starting line itself counts, so a value in the heading's own line is found as well. To
    // get past a line already used, the caller passes the index after it.
    for (qsizetype i = from; i < lines.size(); ++i) {
        if (lines[i].contains(u'['))
            return i;
    }
    return -1;
}

// The text a bracket value stores under its heading's rule; nothing when the item keeps its value.
std::optional<QString> convertKorean(const KoreanHeading& heading, const QString& bracket)
{
    const auto oneUnless = [&bracket](const char16_t* zeroText) {
        return QString::fromUtf16(bracket == QStringView(zeroText) ? u"0" : u"1");
    };
    switch (heading.rule) {
    case Rule::Identity:
        // An empty bracket leaves the name or version that the record already holds.
        return bracket.isEmpty() ? std::nullopt : std::optional<QString>(bracket);
    case Rule::GmtOffset:
        return bracket;
    case Rule::Integer:
        return integerInRange(bracket, heading.minimum, heading.maximum);
    case Rule::Decimal: {
        // The number is read from the front of the text, so the unit may follow it: "12.5V" gives
        // 12.5. Without a number the item keeps its text.
        const std::optional<double> volts = LeadingDecimal(bracket);
        if (!volts)
            return std::nullopt;
        // Single precision can change the rounding: 12.35 held as a double lies just below that
        // value and prints as "12.3", while the nearest float lies just above and prints as
        // "12.4".
        return QString::asprintf("%.1f", static_cast<double>(static_cast<float>(*volts)));
    }
    case Rule::OffIsZero:
        return oneUnless(u"OFF");
    case Rule::NoIsZero:
        return oneUnless(u"NO");
    case Rule::TwelveVoltIsZero:
        return oneUnless(u"12V");
    case Rule::LedLetter:
        return QString::fromUtf16(bracket == u"A" ? u"0" : bracket == u"B" ? u"1" : u"2");
    case Rule::RunningLetter:
        return QString::fromUtf16(bracket == u"C" ? u"2" : bracket == u"B" ? u"1" : u"0");
    }
    return std::nullopt;
}

void storeKorean(const KoreanHeading& heading, SettingsValue& item, const QString& bracket)
{
    // The flag is set before the conversion and whatever its outcome. A speaker volume of "[99]"
    // is refused, so the earlier text stays, but the item counts as present and its line is
    // written again. The English parser differs here: a refused value leaves the flag alone as
    // well.
    item.present = true;
    if (std::optional<QString> text = convertKorean(heading, bracket))
        item.text = *text;
}

void storeKorean(const KoreanHeading& heading, DeviceSettings& record, const QString& bracket)
{
    // Sends the bracket to one of three places: an identity text without a flag, the GMT offset,
    // or an ordinary item through the overload above.
    if (heading.identity) {
        if (std::optional<QString> text = convertKorean(heading, bracket))
            record.*(heading.identity) = *text;
    } else if (heading.rule == Rule::GmtOffset) {
        // The offset goes into gmtOffset, and just the present flag of timeZoneInUse is set. Its
        // text, which tells whether the zone is in use, does not come from this line.
        record.gmtOffset = bracket;
        (record.*(heading.item)).present = true;
    } else {
        storeKorean(heading, record.*(heading.item), bracket);
    }
}

// Korean lines, the fixed texts of the camera's own writer.
constexpr QStringView kCrLf = u"\r\n";
constexpr QStringView kValueIndent = u"                  ";

// Mirrors Rule::OffIsZero: "0" is written as OFF and any other text as ON, which reads back as
// "1". The blanks make up for the shorter word, so the explanations start in the same column.
QString onOffLine(const SettingsValue& value)
{
    return value.text == u"0"
               ? QStringLiteral("                  [OFF]         [ 설 정 : ON / OFF ]\r\n\r\n")
               : QStringLiteral("                  [ON]          [ 설 정 : ON / OFF ]\r\n\r\n");
}

// The counterpart of Rule::NoIsZero, with "0" as NO and any other text as YES.
QString noYesLine(const SettingsValue& value)
{
    return value.text == u"0"
               ? QStringLiteral("                  [NO]          [ 설 정 : NO / YES ]\r\n\r\n")
               : QStringLiteral("                  [YES]         [ 설 정 : NO / YES ]\r\n\r\n");
}

QString voltageLine(const SettingsValue& value)
{
    // A text without a leading number is written as 0.0. The "V" inside the bracket does no harm
    // on reading, where LeadingDecimal() takes the number in front of it.
    return kValueIndent + QString::asprintf("[%.1fV]       ", LeadingDecimal(value.text).value_or(0.0)) +
           QStringLiteral("[ 설 정 : 0.1V 단위 ]\r\n\r\n");
}

QString twoDigitLine(const SettingsValue& value, QStringView explanation)
{
    // "5" becomes "[05]", and integerInRange() turns it back into "5" on reading.
    return kValueIndent + QString::asprintf("[%02d]          ", TextToInt(value.text)) + explanation;
}

} // namespace

bool IsCardRootFolder(QStringView folder, QStringView mountRoot)
{
    // A drive root such as "E:\" or "E:/" is recognised by its form alone, without asking for a
    // mount point. "E:" without a separator is too short for this test.
    if (folder.size() == 3 && folder[0].isLetter() && folder[1] == u':' && (folder[2] == u'\\' || folder[2] == u'/'))
        return true;
    // Without a known mount point the form above is the one test that can succeed.
    if (mountRoot.isEmpty() || folder.isEmpty())
        return false;
    // Cleaning both sides removes a final slash, so "/media/card/" equals "/media/card".
    return QDir::cleanPath(folder.toString()) == QDir::cleanPath(mountRoot.toString());
}

// Works on the texts alone and does not touch the disk. "/media/card" as a card's root gives
// "/media/card/SETUP/setup.cfg"; any other folder, such as "/home/backup", holds the files
// directly: "/home/backup/setup.cfg". In the second case setupDirectory stays empty, which tells
// BuildSettingsPaths() that there is no folder to create.
SettingsPaths SettingsPathsFor(const QString& folder, const QString& mountRoot)
{
    SettingsPaths paths;
    QString base = withSeparator(folder);
    if (IsCardRootFolder(folder, mountRoot)) {
        paths.setupDirectory = base + QStringView(kSetupFolderName);
        // The old base still ends in its separator at this point, so "E:\" leads to "E:\SETUP\"
        // with the same kind of separator throughout.
        base = paths.setupDirectory + separatorOf(base);
    }
    paths.settingsFile = base + QStringView(kSettingsFileName);
    paths.clockFile = base + QStringView(kClockFileName);
    return paths;
}

SettingsPaths BuildSettingsPaths(const QString& folder, bool createSetupDirectory)
{
    const QStorageInfo storage(folder);
    // A folder whose volume cannot be determined passes an empty mount root, and then a drive root
    // is the one form still treated as a card.
    const SettingsPaths paths = SettingsPathsFor(folder, storage.isValid() ? storage.rootPath() : QString());
    // The result of mkdir() is not used: it is also false when the folder is already there, which
    // is the usual case on a card in use.
    if (createSetupDirectory && !paths.setupDirectory.isEmpty())
        QDir().mkdir(paths.setupDirectory);
    return paths;
}

bool IsReadWritableFile(const QString& path)
{
    const QFileInfo info(path);
    // A folder that happens to bear the file's name fails isFile() and is refused.
    return info.isFile() && info.isReadable() && info.isWritable();
}

QStringList SettingsFileLines(QByteArrayView bytes)
{
    QStringList lines;
    qsizetype start = 0;
    while (start < bytes.size()) {
        qsizetype end = start;
        bool terminated = false;
        // Stops after a line feed or at 1023 bytes, whichever comes first. The line feed stays in
        // the piece, and a line of 2000 bytes comes out as two entries of 1023 and 977 bytes.
        while (end - start < kLinePieceBytes && end < bytes.size()) {
            if (bytes[end++] == '\n') {
                terminated = true;
                break;
            }
        }
        // A last line without a line feed is dropped, unless it fills the buffer exactly: a file
        // ending in "SPK Vol : 4" with no line break loses that value.
        if (!terminated && end - start < kLinePieceBytes)
            break; // the read ran into the end of the file
        QByteArrayView piece = bytes.sliced(start, end - start);
        // The camera's buffer is a C string: nothing after a zero byte counts.
        if (const qsizetype zero = piece.indexOf('\0'); zero >= 0)
            piece = piece.first(zero);
        lines.append(FromCp949(piece));
        // Continues after the whole piece, including the bytes that followed a zero byte, so these
        // do not turn up as a line of their own.
        start = end;
    }
    return lines;
}

SettingsLayout LayoutOfLines(const QStringList& lines)
{
    // The first line with any marker decides for the whole file, and the Korean markers are tried
    // first within a line. Later lines are not looked at, so a mixed file takes the layout of its
    // first marker.
    for (const QString& line : lines) {
        if (containsAny(line, kKoreanMarkers))
            return SettingsLayout::Korean;
        if (containsAny(line, kEnglishMarkers))
            return SettingsLayout::English;
    }
    return SettingsLayout::Unknown;
}

SettingsLayout DetectSettingsLayout(const QString& path)
{
    const std::optional<QStringList> lines = linesOfAvailableFile(path);
    // Keeps a file that could not be opened apart from one that was read and has no marker, which
    // is Unknown.
    return lines ? LayoutOfLines(*lines) : SettingsLayout::Unavailable;
}

// Takes one value from each line that holds a known key and a colon; other lines are skipped. "REC
// Video FPS           : 5" stores "5" in frameRate and marks it present. When a key appears twice,
// the later line wins.
void ParseEnglishSettings(const QStringList& lines, DeviceSettings& record)
{
    for (const QString& line : lines) {
        const EnglishKey* key = englishKeyOf(line);
        if (!key)
            continue;
        const qsizetype colon = line.indexOf(u':');
        if (colon < 0)
            continue;
        // Cutting at the first colon keeps later ones in the value. Trimming removes the line
        // break that SettingsFileLines() leaves on, and a colon at the very end gives an empty
        // value.
        const QString value = QStringView(line).sliced(colon + 1).trimmed().toString();
        // The check decides whether the line counts, but its converted text is not used: "07" is
        // stored as "07" and becomes "7" in numberText() when written. A trigger level of 11
        // leaves both the text and the flag as they were.
        if (key->ranged && !integerInRange(value, key->minimum, key->maximum))
            continue;
        if (key->identity) {
            record.*(key->identity) = value;
        } else {
            SettingsValue& item = record.*(key->item);
            item.text = value;
            item.present = true;
        }
    }
    // No key of this layout stands for item 13, so its flag is set here whatever the lines hold.
    record.systemTime.present = true;
}

// Walks the lines with an index because a heading and its value are usually on different lines.
// For a value further down, i itself moves to the value line, so the lines up to and including it
// are not tried as headings again.
void ParseKoreanSettings(const QStringList& lines, DeviceSettings& record)
{
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const KoreanHeading* heading = koreanHeadingOf(lines[i]);
        if (!heading)
            continue;
        switch (heading->at) {
        case ValueAt::Nowhere:
            break;
        case ValueAt::SameLine:
            storeKorean(*heading, record, bracketText(lines[i]));
            break;
        case ValueAt::NextBracketLine:
            i = nextBracketLine(lines, i);
            // At the end of the file i is -1. Going on would raise it to 0 and start over from the
            // first line without end, so the parser leaves here and keeps what it has stored so
            // far.
            if (i < 0)
                return;
            storeKorean(*heading, record, bracketText(lines[i]));
            break;
        case ValueAt::TwoBracketLines:
            i = nextBracketLine(lines, i);
            if (i < 0)
                return;
            storeKorean(*heading, record.motionFront, bracketText(lines[i]));
            // The search includes its starting line, so without the + 1 the front level would be
            // stored as the rear level too.
            i = nextBracketLine(lines, i + 1);
            if (i < 0)
                return;
            storeKorean(*heading, record.motionRear, bracketText(lines[i]));
            break;
        }
    }
}

// The record is not reset first: items the file does not mention keep what the caller put there,
// normally the defaults. For Unknown and Unavailable nothing in it changes.
SettingsLayout ReadSettingsFile(const QString& path, DeviceSettings& record)
{
    const std::optional<QStringList> lines = linesOfAvailableFile(path);
    if (!lines)
        return SettingsLayout::Unavailable;
    const SettingsLayout layout = LayoutOfLines(*lines);
    if (layout == SettingsLayout::Korean)
        ParseKoreanSettings(*lines, record);
    else if (layout == SettingsLayout::English)
        ParseEnglishSettings(*lines, record);
    return layout;
}

// Writes one line per table row in table order and closes with an empty line. Numbers go through
// numberText(), so an item with an empty text is written as 0.
QByteArray EnglishSettingsBytes(const DeviceSettings& record)
{
    QString text;
    for (const EnglishKey& key : kEnglishKeys) {
        if (key.write == EnglishWrite::Never)
            continue;
        QString value;
        // The product line gets the fixed maker name; the model name read from a file is not
        // repeated here.
        if (key.identity == &DeviceSettings::modelName) {
            value = QString::fromUtf16(kSettingsMakerName);
        } else if (key.identity) {
            value = record.*(key.identity);
        } else {
            const SettingsValue& item = record.*(key.item);
            // "Event Beep" is marked Always, so it is written even when its present flag is not
            // set.
            if (key.write == EnglishWrite::IfPresent && !item.present)
                continue;
            value = numberText(item);
        }
        // "SPK Vol" with the value 4 gives the key, 17 blanks and ": 4". leftJustified() does not
        // cut a text that is longer than the width.
        text += QStringView(key.key).toString().leftJustified(kEnglishKeyWidth) + u": " + value + kCrLf;
    }
    text += kCrLf;
    return ToCp949(text);
}

// Builds the whole file as one text, in the camera's order, and encodes it at the end. Banner,
// identity lines and section titles are written in every case, even when a section has no item to
// show; the items below them depend on their present flags. Each item is a heading line, an empty
// line and a value line, the form that ParseKoreanSettings() follows from heading to bracket.
QByteArray KoreanSettingsBytes(const DeviceSettings& record)
{
    const QString rule(58, u'-');
    QString text;
    text += kCrLf + rule + kCrLf;
    text += kCrLf + QStringLiteral("            ⓒ ") + QStringView(kSettingsMakerName) +
            QStringLiteral(". All rights reserved.") + kCrLf;
    text += kCrLf + rule + QStringLiteral("\r\n\r\n\r\n");
    // These three lines carry the markers that LayoutOfLines() looks for, so the written file is
    // recognised as Korean again.
    text += QStringLiteral("● 모 델 명       [") + record.modelName + QStringLiteral("]\r\n\r\n");
    text += QStringLiteral("● H/W 버젼       [") + record.hardwareVersion + QStringLiteral("]\r\n\r\n");
    text += QStringLiteral("● S/W 버젼       [") + record.softwareVersion + QStringLiteral("]\r\n\r\n\r\n");

    // Depends on the text alone and not on the present flag. The parser does not read this line
    // back, so a [YES] in the file does not reach the record when the file is opened again.
    text += record.factoryReset.text == u"1"
                ? QStringLiteral("■ 공장 초기화!   [YES]         [ 설 정 : NO / YES ]\r\n\r\n\r\n")
                : QStringLiteral("■ 공장 초기화!   [NO]          [ 설 정 : NO / YES ]\r\n\r\n\r\n");
    if (record.timeZoneInUse.present) {
        // The flag is that of timeZoneInUse while the number comes from gmtOffset. The format
        // writes the sign and two digits: -8 gives "[-08]", 0 gives "[+00]".
        text += QString::asprintf("■ GMT 설정       [%+03d]         [ 설 정 : -12 ~ +13 ]\r\n\r\n\r\n",
                                  TextToInt(record.gmtOffset));
    }

    text += QStringLiteral("■ 센서 감도 셋팅\r\n\r\n");
    if (record.drivingImpactSensor.present) {
        text +=
            QStringLiteral("   - 운행모드 > G 센서\r\n\r\n") +
            twoDigitLine(record.drivingImpactSensor, u"[ 레 벨 : 01 (민감) ~ 10 (둔감) / 00 (OFF) ]\r\n\r\n");
    }
    if (record.parkingImpactSensor.present) {
        text += QStringLiteral("   - 주차모드 > G 센서\r\n\r\n") +
                twoDigitLine(record.parkingImpactSensor, u"[ 레 벨 : 01 (민감) ~ 03 (둔감) ]\r\n\r\n");
    }
    // One present part is enough to write both lines. The parser expects two bracket lines under
    // this heading, and with a single one it would take the bracket of the next item for the rear
    // level.
    if (record.motionFront.present || record.motionRear.present) {
        text += QStringLiteral("   - 주차모드 > 모션\r\n\r\n") +
                twoDigitLine(record.motionFront, u"[ 전 방 : 01 (민감) ~ 03 (둔감) ]\r\n") +
                twoDigitLine(record.motionRear, u"[ 후 방 : 01 (민감) ~ 03 (둔감) ]\r\n\r\n\r\n");
    }

    text += QStringLiteral("■ 마이크 & 스피커\r\n\r\n");
    if (record.voiceRecording.present)
        text += QStringLiteral("   - 음성녹음\r\n\r\n") + onOffLine(record.voiceRecording);
    // The explanations after the bracket are for people reading the file; the parser stops at the
    // first "]".
    if (record.speakerVolume.present) {
        text += QStringLiteral("   - 스피커 볼륨\r\n\r\n") +
                twoDigitLine(record.speakerVolume, u"[ 설 정 : 00 (최소) ~ 05 (최대) ]\r\n\r\n\r\n");
    }
    if (record.soundEffect.present)
        text += QStringLiteral("   - 비프음\r\n\r\n") + onOffLine(record.soundEffect);

    text += QStringLiteral("■ 시큐리티 셋팅\r\n\r\n");
    if (record.securityLed.present)
        text += QStringLiteral("   - 시큐리티 LED\r\n\r\n") + onOffLine(record.securityLed);
    // Shorter numbers are filled up with a blank, "[ 500]", which bracketText() trims off again.
    if (record.ledBlinkRate.present) {
        text += QStringLiteral("   - 시큐리티 점멸\r\n\r\n") + kValueIndent +
                QString::asprintf("[%4d]        ", TextToInt(record.ledBlinkRate.text)) +
                QStringLiteral("[ 설 정 : 100 m/sec ~ 2000 m/sec ]\r\n\r\n");
    }
    if (record.ledOperation.present) {
        // The reverse of Rule::LedLetter: "0" is A, "1" is B and any other text is C, which reads
        // back as "2".
        const QStringView letter = record.ledOperation.text == u"0"   ? u"A"
                                   : record.ledOperation.text == u"1" ? u"B"
                                                                      : u"C";
        text += QStringLiteral("   - 시큐리티 동작\r\n\r\n") + kValueIndent + u'[' + letter +
                QStringLiteral("]           [ 설 정 : A = White / B = Blue / C = White + Blue ]\r\n\r\n\r\n");
    }

    text += QStringLiteral("■ 시스템 셋팅\r\n\r\n");
    if (record.parkingEntryMode.present) {
        text += QStringLiteral("   - 주차모드 진입 시간\r\n\r\n") +
                twoDigitLine(record.parkingEntryMode, u"[ 설 정 : 05 / 10 / 15 / 20 분 ]\r\n\r\n");
    }

    text += QStringLiteral("■ 세이프 가드\r\n\r\n");
    if (record.batteryProtection.present)
        text +=
            QStringLiteral("   - 주차모드 > 배터리 보호 모드\r\n\r\n") + noYesLine(record.batteryProtection);
    // Any text but "0" is written as 24V, in line with Rule::TwelveVoltIsZero.
    if (record.batteryVoltage.present) {
        text += QStringLiteral("   - 차량 입력 전원\r\n\r\n") +
                (record.batteryVoltage.text == u"0"
                     ? QStringLiteral("                  [12V]         [ 설 정 : 12V / 24V ]\r\n\r\n")
                     : QStringLiteral("                  [24V]         [ 설 정 : 12V / 24V ]\r\n\r\n"));
    }
    // This heading contains the one for battery protection above. Reading tells the two apart
    // because the table lists the longer one first.
    if (record.protectionVoltage.present)
        text += QStringLiteral("   - 주차모드 > 배터리 보호 모드 전압\r\n\r\n") +
                voltageLine(record.protectionVoltage);
    if (record.parkingEntryByVoltage.present)
        text += QStringLiteral("   - 주차모드 > 배터리 주차 모드\r\n\r\n") +
                noYesLine(record.parkingEntryByVoltage);
    if (record.parkingEntryVoltage.present)
        text += QStringLiteral("   - 주차모드 > 배터리 주차 모드 전압\r\n\r\n") +
                voltageLine(record.parkingEntryVoltage);
    if (record.restartVoltage.present)
        text += QStringLiteral("   - 주차모드 > 시동 판단 전압\r\n\r\n") + voltageLine(record.restartVoltage);
    // Encoding once at the end puts the fixed Korean texts and the record's values through the
    // same conversion; a character the code page cannot hold becomes "?".
    return ToCp949(text);
}

// For 2024-03-05 14:03:09 the bytes are "24/03/05", a line break and "14:03:09", with no line
// break at the end. The text is pure ASCII, so toLatin1() loses nothing.
QByteArray ClockFileBytes(const QDateTime& now)
{
    const QDate date = now.date();
    const QTime time = now.time();
    return QString::asprintf("%02d/%02d/%02d\r\n%02d:%02d:%02d", date.year() % 100, date.month(), date.day(),
                             time.hour(), time.minute(), time.second())
        .toLatin1();
}

namespace {

// An empty reason from WriteWholeFile() means success, reported as a default FileOutcome. On
// failure the second value stays false; WriteClockFile() sets it to true when it was a removal
// that failed.
FileOutcome replaceFile(const QString& path, const QByteArray& bytes)
{
    // An unwritten file leaves the old one alone.
    if (QString reason = WriteWholeFile(path, bytes); !reason.isEmpty())
        return {false, false, path, reason};
    return {};
}

} // namespace

FileOutcome WriteSettingsFile(const QString& path, SettingsLayout layout, const DeviceSettings& record)
{
    // Without the code page the text would come out empty, and an empty file would be "saved".
    if (!Cp949Available())
        return {false, false, path, QStringLiteral("the CP949 code page is not available on this system")};
    // Every layout other than Korean is written in English, so Unknown and Unavailable also
    // produce an English file.
    return replaceFile(path, layout == SettingsLayout::Korean ? KoreanSettingsBytes(record)
                                                              : EnglishSettingsBytes(record));
}

// Brings the clock file in line with item 13: it is written when System Time is on and removed
// when it is off. The time written is the one passed in as now; the date and time texts in the
// record are for display and are not used.
FileOutcome WriteClockFile(const QString& path, const DeviceSettings& record, const QDateTime& now)
{
    // Any text but "0" counts as on, an empty one included, so a record that was never filled in
    // leads to writing and not to removal.
    if (record.systemTime.text != u"0")
        return replaceFile(path, ClockFileBytes(now));
    // A link in its place goes, not what it points to; anything else that is not a file stays.
    if (const QFileInfo info(path); !info.isSymLink() && info.exists() && !info.isFile())
        return {false, true, path, QStringLiteral("the name belongs to something that is not a file")};
    // A clock file left behind would set the camera's clock the user chose not to set.
    QFile file(path);
    // A file that is already gone counts as success. The second round covers a first removal that
    // failed for a passing reason, or because the file had vanished in the meantime.
    for (int attempt = 0; attempt < 2; ++attempt) {
        if (!file.exists() || file.remove())
            return {};
    }
    // Reached after two failed removals; the text describes the last error of the file object.
    return {false, true, path, file.errorString()};
}

} // namespace talvo
