// The camera's settings files: CP949, paths, line reading, layout recognition, both readers and
// both writers to the byte, and the clock file.
#include "core/cp949.h"
#include "settings/devicesettings.h"
#include "settings/settingsfile.h"
#include "settingstestutil.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

#include <sys/stat.h>

using namespace talvo;
using namespace talvo::testutil;

namespace {

// The month, day, hour, minute and second are single digits, so a writer that forgot to pad with
// zeros would show up: the clock file must read 24/03/05 and 07:08:09.
const QDateTime kMorning(QDate(2024, 3, 5), QTime(7, 8, 9));

// Makes a UTF-8 string for the failure messages and traces, so a failing case from a table names
// its Korean text or path legibly.
std::string text(const QString& s)
{
    return s.toStdString();
}

// A reset record, as the load sequence hands it to a reader.
DeviceSettings defaults()
{
    // The reset gets the same fixed time on each call, so two records made here compare equal. The
    // tests that compare a whole record with a fresh one depend on that; the current time would
    // make them unsteady.
    DeviceSettings record;
    record.reset(true, kMorning);
    return record;
}

// Lines typed in UTF-8, joined with CR LF and ending with one, as CP949 bytes.
QByteArray cp949Lines(std::initializer_list<const char16_t*> lines)
{
    // The last line gets its CR LF too, because SettingsFileLines drops a short last line that has
    // no line feed. An empty string in the list becomes a blank line in the file.
    QString joined;
    for (const char16_t* line : lines)
        joined += QString::fromUtf16(line) + u"\r\n";
    return ToCp949(joined);
}

// Each pair is checked in both directions, so an encoder and a decoder that disagree are caught as
// well as a wrong table. The character with no place in the code page is tried one way only, since
// its question mark cannot be turned back.
TEST(Cp949, BytesOfTheCameraCodePage)
{
    struct Case
    {
        const char16_t* text;
        QByteArray bytes;
    };
    const Case cases[] = {
        {u"●", QByteArray::fromHex("a1dc")},
        {u"■", QByteArray::fromHex("a1e1")},
        {u"ⓒ", QByteArray::fromHex("a8cf")},
        {u"모 델 명", QByteArray::fromHex("b8f020b5a820b8ed")},
        {u"똠", QByteArray::fromHex("8c63")}, // extended Hangul: Windows' code page, not IBM's
        {u"KESTRA LAB", QByteArrayLiteral("KESTRA LAB")},
    };
    for (const Case& c : cases) {
        const QString s = QString::fromUtf16(c.text);
        // Compared as hex, so a failure prints readable digits instead of raw bytes that are no
        // valid UTF-8.
        EXPECT_EQ(ToCp949(s).toHex(), c.bytes.toHex()) << text(s);
        EXPECT_EQ(FromCp949(c.bytes), s) << text(s);
    }
    EXPECT_EQ(ToCp949(u"a\u0E01b"), QByteArrayLiteral("a?b")); // Thai has no place in CP949
}

TEST(SettingsPaths, CardRootGetsSetupFolder)
{
    struct Case
    {
        const char16_t* folder;
        const char16_t* mountRoot;
        // Empty when the folder is no card root; both files then lie directly in the folder.
        // Otherwise both lie inside this directory, with the separator the folder itself uses.
        const char16_t* setupDirectory;
        const char16_t* settingsFile;
        const char16_t* clockFile;
    };
    const Case cases[] = {
        {u"E:\\", u"", u"E:\\SETUP", u"E:\\SETUP\\setup.cfg", u"E:\\SETUP\\time.cfg"},
        {u"D:\\card\\", u"", u"", u"D:\\card\\setup.cfg", u"D:\\card\\time.cfg"},
        {u"/media/u/CARD/", u"/media/u/CARD", u"/media/u/CARD/SETUP", u"/media/u/CARD/SETUP/setup.cfg",
         u"/media/u/CARD/SETUP/time.cfg"},
        {u"/media/u/CARD", u"/media/u/CARD/", u"/media/u/CARD/SETUP", u"/media/u/CARD/SETUP/setup.cfg",
         u"/media/u/CARD/SETUP/time.cfg"},
        {u"/media/u/CARD/DCIM/", u"/media/u/CARD", u"", u"/media/u/CARD/DCIM/setup.cfg",
         u"/media/u/CARD/DCIM/time.cfg"},
        {u"/media/u/CARD2/", u"/media/u/CARD", u"", u"/media/u/CARD2/setup.cfg", u"/media/u/CARD2/time.cfg"},
        {u"/", u"/", u"/SETUP", u"/SETUP/setup.cfg", u"/SETUP/time.cfg"},
        {u"/a/", u"/", u"", u"/a/setup.cfg", u"/a/time.cfg"}, // three characters are no root
        {u"cd/", u"/", u"", u"cd/setup.cfg", u"cd/time.cfg"},
        {u"/ab/", u"/", u"", u"/ab/setup.cfg", u"/ab/time.cfg"},
    };
    for (const Case& c : cases) {
        const QString folder = QString::fromUtf16(c.folder);
        const SettingsPaths paths = SettingsPathsFor(folder, QString::fromUtf16(c.mountRoot));
        EXPECT_EQ(paths.setupDirectory, QString::fromUtf16(c.setupDirectory)) << text(folder);
        EXPECT_EQ(paths.settingsFile, QString::fromUtf16(c.settingsFile)) << text(folder);
        EXPECT_EQ(paths.clockFile, QString::fromUtf16(c.clockFile)) << text(folder);
    }
}

TEST(SettingsPaths, MountRootComesFromTheFileSystem)
{
    // The file system's root is a mount root on every machine; only look, never create there.
    EXPECT_EQ(BuildSettingsPaths(QStringLiteral("/"), false).settingsFile, u"/SETUP/setup.cfg");

    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // Creating is allowed here, unlike in the call above, to show that permission alone is not
    // enough: the temporary directory is an ordinary folder and not a mount root, so no SETUP
    // folder may appear in it.
    const SettingsPaths paths = BuildSettingsPaths(dir.path() + u'/', true);
    EXPECT_EQ(paths.settingsFile, dir.filePath(QStringLiteral("setup.cfg")));
    EXPECT_TRUE(paths.setupDirectory.isEmpty());
    EXPECT_FALSE(QFileInfo::exists(dir.filePath(QStringLiteral("SETUP"))));
}

// A piece ends after its line feed or when it reaches 1023 bytes, whichever comes first, and keeps
// its line ending. What remains at the end of the file counts only if it fills a whole piece; a
// shorter rest is dropped. The readers and the layout test all work on these pieces, so these
// rules decide what they can see at all.
TEST(SettingsLines, PiecesAsTheCameraReadsThem)
{
    // The longest piece. One byte more starts a new one, which is how 2000 bytes and a line feed
    // split into 1023 bytes and then 977 with the line feed.
    const QByteArray long1023(1023, 'a');
    struct Case
    {
        const char* name;
        QByteArray bytes;
        QStringList lines;
    };
    // The case with the zero byte passes its length of 9, as a plain literal would end at the
    // zero. There the text of the piece stops at "ab", yet the bytes up to the line feed are still
    // used up, so "cd" is lost and the next piece is "ef".
    const Case cases[] = {
        {"terminated", "a\r\nb\n", {QStringLiteral("a\r\n"), QStringLiteral("b\n")}},
        {"unterminated last line", "a\nb", {QStringLiteral("a\n")}},
        {"only an unterminated line", "Product Name : x", {}},
        {"empty", "", {}},
        {"1023 bytes, then a line", long1023 + "x\n", {QString::fromLatin1(long1023), QStringLiteral("x\n")}},
        {"exactly 1023 bytes at the end", long1023, {QString::fromLatin1(long1023)}},
        {"1022 bytes with its line feed", QByteArray(1021, 'b') + "\n", {QString(1021, u'b') + u'\n'}},
        {"2000 bytes in two pieces",
         QByteArray(2000, 'c') + "\n",
         {QString(1023, u'c'), QString(977, u'c') + u'\n'}},
        {"a zero byte ends the text",
         QByteArray("ab\0cd\nef\n", 9),
         {QStringLiteral("ab"), QStringLiteral("ef\n")}},
        {"CP949", QByteArray::fromHex("b8f020b5a820b8ed0d0a"), {QStringLiteral("모 델 명\r\n")}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SettingsFileLines(c.bytes), c.lines) << c.name;
}

// Lines are tried from the top and the first one that holds a marker of either language settles
// the layout, whatever follows. When one line holds both, Korean wins even if the English marker
// stands further left. Markers match case, and one on an unterminated last line goes unseen
// because the line splitter has already dropped it.
TEST(SettingsLayout, FirstMarkerLineDecides)
{
    struct Case
    {
        const char* name;
        QByteArray bytes;
        SettingsLayout layout;
    };
    const Case cases[] = {
        {"Korean marker first", cp949Lines({u"● 모 델 명       [X]", u"Product Name            : X"}),
         SettingsLayout::Korean},
        {"English marker first", cp949Lines({u"Product Name            : X", u"● 모 델 명       [X]"}),
         SettingsLayout::English},
        {"Korean versions only", cp949Lines({u"", u"● S/W 버젼       [1]"}), SettingsLayout::Korean},
        {"Korean before English on one line", cp949Lines({u"H/W Version H/W 버젼"}), SettingsLayout::Korean},
        {"English version only", cp949Lines({u"x", u"H/W Version: 1"}), SettingsLayout::English},
        {"case matters", cp949Lines({u"product name : x", u"PRODUCT NAME : x"}), SettingsLayout::Unknown},
        {"marker only on an unterminated last line", QByteArray("SPK Vol : 3\r\nProduct Name : X"),
         SettingsLayout::Unknown},
        {"no marker", cp949Lines({u"SPK Vol : 3"}), SettingsLayout::Unknown},
    };
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("setup.cfg"));
    for (const Case& c : cases) {
        // The same path is written again for each case, so detection runs through a real file
        // rather than on bytes in memory. The assertion stops the test if writing fails, since the
        // next check would otherwise judge the previous case's file.
        ASSERT_TRUE(WriteBytes(path, c.bytes));
        EXPECT_EQ(DetectSettingsLayout(path), c.layout) << c.name;
    }
}

// Unavailable means the file could not be read; Unknown means it was read and held no marker.
TEST(SettingsLayout, FileThatCannotBeReadIsUnavailable)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    EXPECT_EQ(DetectSettingsLayout(dir.filePath(QStringLiteral("missing.cfg"))), SettingsLayout::Unavailable);
    // A folder under the file's name exists but cannot be read as a file. Unlike a file with its
    // permissions taken away, it also fails for a user who may read everything.
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("setup.cfg")));
    DeviceSettings record = defaults();
    EXPECT_EQ(ReadSettingsFile(dir.filePath(QStringLiteral("setup.cfg")), record),
              SettingsLayout::Unavailable);
    EXPECT_EQ(record, defaults());
}

// A line's value is what follows its first colon, with blanks and tabs trimmed from both ends. The
// trigger levels must be whole numbers in range: driving takes 10 but not 11 or -1, parking takes
// 30 but not 0 or 31. A refused value leaves the default text and the present flag unset. The
// other items are stored as they come, even when empty or not a number.
TEST(EnglishLayout, ReadingRules)
{
    using Member = SettingsValue DeviceSettings::*;
    struct Case
    {
        const char16_t* line;
        // A pointer to a member lets one table check different items of the record, and lets the
        // same line be checked twice: once for the item it sets and once for the item it must
        // leave alone.
        Member item;
        const char16_t* value; // after reading over the defaults
        bool present;
    };
    const Case cases[] = {
        {u"Acc Trigger Level X     : 11", &DeviceSettings::drivingSensitivityX, u"3", false},
        {u"Acc Trigger Level X     : 10", &DeviceSettings::drivingSensitivityX, u"10", true},
        {u"Acc Trigger Level X     :   7 ", &DeviceSettings::drivingSensitivityX, u"7", true},
        {u"Acc Trigger Level Y     : -1", &DeviceSettings::drivingSensitivityY, u"3", false},
        {u"Acc Trigger Level Z     : 7abc", &DeviceSettings::drivingSensitivityZ, u"3", false},
        {u"Acc Trigger Level Z     : 07", &DeviceSettings::drivingSensitivityZ, u"07",
         true}, // kept as written
        {u"ACC Parking Trigger X   : 0", &DeviceSettings::parkingSensitivityX, u"5", false},
        {u"ACC Parking Trigger Y   : 30", &DeviceSettings::parkingSensitivityY, u"30", true},
        {u"ACC Parking Trigger Z   : 31", &DeviceSettings::parkingSensitivityZ, u"5", false},
        {u"SPK Vol                 : abc", &DeviceSettings::speakerVolume, u"abc", true},
        {u"REC Video FPS           : ", &DeviceSettings::frameRate, u"", true},
        {u"DISPLAY: 1", &DeviceSettings::displayType, u"1", true},
        {u"REC Video Bitrate:\t2\t", &DeviceSettings::quality, u"2", true},
        {u"REC Audio Enable : 0 : 1", &DeviceSettings::voiceRecording, u"0 : 1", true}, // after the first ":"
        {u"Event Beep 0", &DeviceSettings::soundEffect, u"1", false},                   // no ":"
        {u"Video Channles          : 1", &DeviceSettings::cameraChannels, u"1", true},
        {u"Video Channles: 1", &DeviceSettings::cameraChannels, u"2", false}, // the key has its blank
        // The first key of the list found in the line decides, wherever it stands.
        {u"SPK Vol (Display)       : 3", &DeviceSettings::displayType, u"3", true},
        {u"SPK Vol (Display)       : 3", &DeviceSettings::speakerVolume, u"4", false},
        {u"Display Acc Trigger Level X : 11", &DeviceSettings::drivingSensitivityX, u"3", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(text(QString::fromUtf16(c.line)));
        // A fresh record for each case. A refused line is recognised by the default still being
        // there, which a value left over from an earlier case would hide.
        DeviceSettings record = defaults();
        ParseEnglishSettings(SettingsFileLines(cp949Lines({c.line})), record);
        EXPECT_EQ(record.*(c.item), (SettingsValue{QString::fromUtf16(c.value), c.present}));
        // System Time has no line, yet every read English file makes it present.
        EXPECT_TRUE(record.systemTime.present);
    }
}

TEST(EnglishLayout, IdentityLines)
{
    DeviceSettings record = defaults();
    // The old texts prove that a line replaces what was there. An empty Product Name clears the
    // name, whereas the Korean reader keeps its text when the bracket is empty.
    record.modelName = QStringLiteral("old");
    record.hardwareVersion = QStringLiteral("old");
    ParseEnglishSettings(SettingsFileLines(cp949Lines({u"Product Name            :", u"H/W Version : A1 ",
                                                       u"S/W Version             : 1.0 베타"})),
                         record);
    EXPECT_EQ(record.modelName, QString()); // an empty name is a name too
    EXPECT_EQ(record.hardwareVersion, u"A1");
    EXPECT_EQ(record.softwareVersion, u"1.0 베타");
}

// A heading names the item and the next line with a bracket gives the value, with blank lines
// skipped on the way. Numbers are written afresh, so [07] becomes 7 and [12.46V] becomes 12.5.
// Unlike the English reader, an unusable value still marks the item present, with a fallback text:
// [11] for the driving sensor gives 5.
TEST(KoreanLayout, ReadingRules)
{
    using Member = SettingsValue DeviceSettings::*;
    struct Case
    {
        const char* name;
        // An initializer_list does not own its strings. The array behind it lives as long as the
        // table here because the table is filled directly with braces; a Case returned from a
        // function or built through a constructor would be left pointing at a dead array.
        std::initializer_list<const char16_t*> lines;
        Member item;
        const char16_t* value;
        bool present;
    };
    // Some headings contain others: the one for the protection voltage begins with the whole
    // heading of the protection mode, and the one for motion detection with that of the LED
    // operation. The longer one has to be tried first, or a voltage line would switch the
    // protection mode. The pairs of cases on the same lines check both sides of this. The motion
    // heading is followed by two bracket lines, front first and rear second.
    const Case cases[] = {
        {"driving sensor re-formatted",
         {u"   - 운행모드 > G 센서", u"", u"  [07]   [ 레 벨 ]"},
         &DeviceSettings::drivingImpactSensor,
         u"7",
         true},
        {"driving sensor off",
         {u"- 운행모드 > G 센서", u"[00]"},
         &DeviceSettings::drivingImpactSensor,
         u"0",
         true},
        {"driving sensor out of range",
         {u"- 운행모드 > G 센서", u"[11]"},
         &DeviceSettings::drivingImpactSensor,
         u"5",
         true},
        {"parking sensor",
         {u"- 주차모드 > G 센서", u"[ 03 ]"},
         &DeviceSettings::parkingImpactSensor,
         u"3",
         true},
        {"parking sensor out of range",
         {u"- 주차모드 > G 센서", u"[0]"},
         &DeviceSettings::parkingImpactSensor,
         u"2",
         true},
        {"motion front",
         {u"   - 주차모드 > 모션", u"", u"[02]", u"[03]"},
         &DeviceSettings::motionFront,
         u"2",
         true},
        {"motion rear",
         {u"   - 주차모드 > 모션", u"", u"[02]", u"[03]"},
         &DeviceSettings::motionRear,
         u"3",
         true},
        {"voice off", {u"- 음성녹음", u"[OFF]"}, &DeviceSettings::voiceRecording, u"0", true},
        {"beep anything but OFF", {u"- 비프음", u"[off]"}, &DeviceSettings::soundEffect, u"1", true},
        {"volume", {u"- 스피커 볼륨", u"[05]"}, &DeviceSettings::speakerVolume, u"5", true},
        {"volume out of range", {u"- 스피커 볼륨", u"[06]"}, &DeviceSettings::speakerVolume, u"4", true},
        {"volume not a number", {u"- 스피커 볼륨", u"[abc]"}, &DeviceSettings::speakerVolume, u"4", true},
        {"security LED", {u"- 시큐리티 LED", u"[OFF]"}, &DeviceSettings::securityLed, u"0", true},
        {"blink rate", {u"- 시큐리티 점멸", u"[ 100]"}, &DeviceSettings::ledBlinkRate, u"100", true},
        {"blink rate out of range",
         {u"- 시큐리티 점멸", u"[2001]"},
         &DeviceSettings::ledBlinkRate,
         u"500",
         true},
        {"motion detection sets item 11",
         {u"- 시큐리티 동작감지", u"[OFF]"},
         &DeviceSettings::securityMotion,
         u"0",
         true},
        {"... and never item 10",
         {u"- 시큐리티 동작감지", u"[OFF]"},
         &DeviceSettings::ledOperation,
         u"2",
         false},
        {"LED operation A", {u"- 시큐리티 동작", u"[A]"}, &DeviceSettings::ledOperation, u"0", true},
        {"LED operation B", {u"- 시큐리티 동작", u"[B]"}, &DeviceSettings::ledOperation, u"1", true},
        {"LED operation other", {u"- 시큐리티 동작", u"[Z]"}, &DeviceSettings::ledOperation, u"2", true},
        {"running mode C", {u"- 동작 시스템", u"[C]"}, &DeviceSettings::runningMode, u"2", true},
        {"running mode B", {u"- 동작 시스템", u"[B]"}, &DeviceSettings::runningMode, u"1", true},
        {"running mode other", {u"- 동작 시스템", u"[X]"}, &DeviceSettings::runningMode, u"0", true},
        {"parking entry", {u"- 주차모드 진입 시간", u"[05]"}, &DeviceSettings::parkingEntryMode, u"5", true},
        {"parking entry out of range",
         {u"- 주차모드 진입 시간", u"[25]"},
         &DeviceSettings::parkingEntryMode,
         u"10",
         true},
        {"protection voltage through single precision",
         {u"- 주차모드 > 배터리 보호 모드 전압", u"[12.46V]"},
         &DeviceSettings::protectionVoltage,
         u"12.5",
         true},
        {"protection voltage, longer heading first",
         {u"- 주차모드 > 배터리 보호 모드 전압", u"[12.46V]"},
         &DeviceSettings::batteryProtection,
         u"1",
         false},
        {"protection voltage not a number",
         {u"- 주차모드 > 배터리 보호 모드 전압", u"[V]"},
         &DeviceSettings::protectionVoltage,
         u"12.0",
         true},
        {"protection mode",
         {u"- 주차모드 > 배터리 보호 모드", u"[NO]"},
         &DeviceSettings::batteryProtection,
         u"0",
         true},
        {"input power 12V", {u"- 차량 입력 전원", u"[12V]"}, &DeviceSettings::batteryVoltage, u"0", true},
        {"input power 24V", {u"- 차량 입력 전원", u"[24V]"}, &DeviceSettings::batteryVoltage, u"1", true},
        {"parking voltage",
         {u"- 주차모드 > 배터리 주차 모드 전압", u"[11V]"},
         &DeviceSettings::parkingEntryVoltage,
         u"11.0",
         true},
        {"parking by voltage",
         {u"- 주차모드 > 배터리 주차 모드", u"[YES]"},
         &DeviceSettings::parkingEntryByVoltage,
         u"1",
         true},
        {"restart voltage",
         {u"- 주차모드 > 시동 판단 전압", u"[13.04V]"},
         &DeviceSettings::restartVoltage,
         u"13.0",
         true},
        {"factory reset is never read",
         {u"■ 공장 초기화!   [YES]"},
         &DeviceSettings::factoryReset,
         u"0",
         false},
        {"GMT offset", {u"■ GMT 설정       [+09]"}, &DeviceSettings::timeZoneInUse, u"0", true},
        {"heading without a bracket line ends the scan",
         {u"- 음성녹음", u"", u"- 비프음"},
         &DeviceSettings::voiceRecording,
         u"1",
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DeviceSettings record = defaults();
        ParseKoreanSettings(SettingsFileLines(cp949Lines(c.lines)), record);
        EXPECT_EQ(record.*(c.item), (SettingsValue{QString::fromUtf16(c.value), c.present}));
        // The counterpart to the English reader, which does set this flag: reading a Korean file
        // leaves System Time absent.
        EXPECT_FALSE(record.systemTime.present);
    }
}

// For these headings the bracket stands on the heading's own line, and the blanks inside it are
// trimmed. The model name mixes Latin and Hangul to show that the text survives the code page.
TEST(KoreanLayout, SameLineValues)
{
    DeviceSettings record = defaults();
    record.hardwareVersion = QStringLiteral("kept");
    ParseKoreanSettings(
        SettingsFileLines(cp949Lines({u"● 모 델 명       [ K2 듀얼 ]", u"● H/W 버젼       [  ]",
                                      u"● S/W 버젼       [2.0]", u"■ GMT 설정       [ +09 ]"})),
        record);
    EXPECT_EQ(record.modelName, u"K2 듀얼");
    EXPECT_EQ(record.hardwareVersion, u"kept"); // an empty bracket leaves the text alone
    EXPECT_EQ(record.softwareVersion, u"2.0");
    EXPECT_EQ(record.gmtOffset, u"+09");
}

// The record behind english-full.cfg and the English round trip. A value changed here needs the
// same change in the fixture, and in the expected record if it does not read back as it was
// written.
DeviceSettings englishRecord()
{
    DeviceSettings record = defaults();
    record.modelName = QStringLiteral("Other Name"); // never written: the maker's name is
    record.hardwareVersion = QStringLiteral("REV-D");
    record.softwareVersion = QStringLiteral("2.00.0101");
    // Has to come before the items below that change only their text and so count on the present
    // flag being set already. Items assigned as a pair bring their own flag.
    record.setPagePresentFlags();
    record.drivingSensitivityX.text = QStringLiteral("10");
    record.drivingSensitivityY.text = QStringLiteral("0");
    record.resolution.text = QStringLiteral("2");
    record.frameRate.text = QStringLiteral("1");
    record.quality.text = QStringLiteral("1");
    record.displayType.text = QStringLiteral("1");
    record.voiceRecording.text = QStringLiteral("0");
    // Not a number on purpose: the writer puts 0 on the line, so the round trip expects 0 back and
    // not this text.
    record.speakerVolume.text = QStringLiteral("abc");
    record.soundEffect = {QStringLiteral("0"), true};
    record.cameraChannels = {QStringLiteral("1"), true};
    record.parkingSensitivityX = {QStringLiteral("9"), true}; // read only: no line
    return record;
}

// The record behind korean-full.cfg. It calls no setPagePresentFlags, so the flags are set item by
// item. Several values are picked because they change on the way through the file: 12.46 is
// written as 12.5 and 13 as 13.0.
DeviceSettings koreanRecord()
{
    DeviceSettings record = defaults();
    record.modelName = QStringLiteral("K2 듀얼");
    record.hardwareVersion = QStringLiteral("REV-B");
    record.softwareVersion = QStringLiteral("2.01.0315");
    // The present flag stays unset, yet the full file says YES: the writer goes by the text for
    // this line.
    record.factoryReset.text = QStringLiteral("1");
    record.timeZoneInUse.present = true;
    record.gmtOffset = QStringLiteral("+09");
    record.drivingImpactSensor = {QStringLiteral("7"), true};
    record.parkingImpactSensor = {QStringLiteral("1"), true};
    record.motionFront = {QStringLiteral("3"), true};
    record.motionRear = {QStringLiteral("1"), false}; // one present part writes both
    record.voiceRecording = {QStringLiteral("0"), true};
    record.speakerVolume = {QStringLiteral("2"), true};
    record.soundEffect = {QStringLiteral("1"), true};
    record.securityLed = {QStringLiteral("0"), true};
    record.ledBlinkRate = {QStringLiteral("500"), true};
    record.ledOperation = {QStringLiteral("1"), true};
    record.parkingEntryMode = {QStringLiteral("15"), true};
    record.batteryProtection = {QStringLiteral("0"), true};
    record.batteryVoltage = {QStringLiteral("1"), true};
    record.protectionVoltage = {QStringLiteral("11.8"), true};
    record.parkingEntryByVoltage = {QStringLiteral("1"), true};
    record.parkingEntryVoltage = {QStringLiteral("12.46"), true};
    record.restartVoltage = {QStringLiteral("13"), true};
    return record;
}

// The bare record has no item marked present beyond what a reset leaves, so the minimal files pin
// down what is written regardless. The full files fix the order, spacing and line endings of the
// rest.
TEST(SettingsWriters, BytesOfBothLayouts)
{
    const DeviceSettings bare = defaults();
    EXPECT_EQ(EnglishSettingsBytes(englishRecord()), Fixture("english-full.cfg"));
    EXPECT_EQ(EnglishSettingsBytes(bare), Fixture("english-minimal.cfg"));
    EXPECT_EQ(KoreanSettingsBytes(koreanRecord()), Fixture("korean-full.cfg"));
    EXPECT_EQ(KoreanSettingsBytes(bare), Fixture("korean-minimal.cfg"));
}

// Sets one item at a time on a fresh record and looks for its line among the bytes written. Values
// outside the known ones still produce a line: LED operation 9 becomes C, security LED abc becomes
// ON, and a number that cannot be read becomes zero in that item's own format.
TEST(SettingsWriters, KoreanValueLines)
{
    using Member = SettingsValue DeviceSettings::*;
    struct Case
    {
        Member item;
        const char16_t* value;
        const char16_t* line;
    };
    // The blanks are part of the check. The second bracket starts 14 columns after the first: [ON]
    // has 10 blanks behind it, [2000] has 8. Voltages have a fixed 7 blanks instead, so [12.5V]
    // lines up and the shorter [0.0V] ends one column early. Lines that stop inside the second
    // bracket test just the value and its padding.
    const Case cases[] = {
        {&DeviceSettings::voiceRecording, u"1", u"                  [ON]          [ 설 정 : ON / OFF ]\r\n"},
        {&DeviceSettings::securityLed, u"abc", u"                  [ON]          [ 설 정 : ON / OFF ]\r\n"},
        {&DeviceSettings::ledOperation, u"0",
         u"                  [A]           [ 설 정 : A = White / B = Blue / C = White + Blue ]\r\n"},
        {&DeviceSettings::ledOperation, u"2",
         u"                  [C]           [ 설 정 : A = White / B = Blue / C = White + Blue ]\r\n"},
        {&DeviceSettings::ledOperation, u"9",
         u"                  [C]           [ 설 정 : A = White / B = Blue / C = White + Blue ]\r\n"},
        {&DeviceSettings::batteryVoltage, u"0", u"                  [12V]         [ 설 정 : 12V / 24V ]\r\n"},
        {&DeviceSettings::batteryProtection, u"1",
         u"                  [YES]         [ 설 정 : NO / YES ]\r\n"},
        {&DeviceSettings::ledBlinkRate, u"2000", u"                  [2000]        [ 설"},
        {&DeviceSettings::ledBlinkRate, u"abc", u"                  [   0]        [ 설"},
        {&DeviceSettings::drivingImpactSensor, u"10", u"                  [10]          [ 레 벨"},
        {&DeviceSettings::drivingImpactSensor, u"abc", u"                  [00]          [ 레 벨"},
        {&DeviceSettings::restartVoltage, u"12.46",
         u"                  [12.5V]       [ 설 정 : 0.1V 단위 ]\r\n"},
        {&DeviceSettings::restartVoltage, u"abc",
         u"                  [0.0V]       [ 설 정 : 0.1V 단위 ]\r\n"},
    };
    for (const Case& c : cases) {
        const QString line = QString::fromUtf16(c.line);
        SCOPED_TRACE(text(line));
        DeviceSettings record = defaults();
        record.*(c.item) = {QString::fromUtf16(c.value), true};
        EXPECT_TRUE(KoreanSettingsBytes(record).contains(ToCp949(line)));
    }

    // The offset is written as a sign and two digits however it was stored, so 13 becomes +13 and
    // 0 becomes +00.
    const std::pair<const char16_t*, const char16_t*> offsets[] = {
        {u"-08", u"[-08]"}, {u"+09", u"[+09]"}, {u"13", u"[+13]"}, {u"0", u"[+00]"}, {u"-12", u"[-12]"}};
    for (const auto& [offset, bracket] : offsets) {
        DeviceSettings record = defaults();
        record.timeZoneInUse.present = true;
        record.gmtOffset = QString::fromUtf16(offset);
        const QString line =
            u"■ GMT 설정       " + QString::fromUtf16(bracket) + u"         [ 설 정 : -12 ~ +13 ]";
        EXPECT_TRUE(KoreanSettingsBytes(record).contains(ToCp949(line))) << text(line);
    }
}

TEST(SettingsWriters, SpeakerVolumeThatIsNoNumberWritesZero)
{
    DeviceSettings record = defaults();
    record.setPagePresentFlags();
    ParseEnglishSettings(SettingsFileLines("SPK Vol                 : abc\r\n"), record);
    EXPECT_EQ(record.speakerVolume.text, u"abc");
    // The leading CR LF ties the match to the start of a line and the trailing one to its end, so
    // a value such as 05 could not pass.
    EXPECT_TRUE(EnglishSettingsBytes(record).contains("\r\nSPK Vol                 : 0\r\n"));
}

// Reads a whole card file and writes it again. Equal bytes mean that no line was lost, moved or
// spaced differently, which checks of single items cannot show.
TEST(SettingsRoundTrip, DemoCardFileComesBackByteForByte)
{
    const QByteArray card = Fixture("demo-card-setup.cfg");
    ASSERT_FALSE(card.isEmpty());
    DeviceSettings record = defaults();
    record.setPagePresentFlags();
    ASSERT_EQ(LayoutOfLines(SettingsFileLines(card)), SettingsLayout::English);
    ParseEnglishSettings(SettingsFileLines(card), record);
    EXPECT_EQ(record.hardwareVersion, u"REV-C");
    EXPECT_EQ(record.drivingSensitivityZ.text, u"6");
    EXPECT_EQ(EnglishSettingsBytes(record), card);
}

// The expected record starts as a copy of the one written and then lists each difference the file
// makes, so an item that changes without being listed here fails the comparison.
TEST(SettingsRoundTrip, EnglishRecordSurvivesWriteAndRead)
{
    const DeviceSettings written = englishRecord();
    DeviceSettings read = defaults();
    // Gives the record the same page flags as the written one. The comparison covers the flags as
    // well as the texts, so they must start out alike.
    read.setPagePresentFlags();
    ParseEnglishSettings(SettingsFileLines(EnglishSettingsBytes(written)), read);

    DeviceSettings expected = written;
    expected.modelName = QString::fromUtf16(kSettingsMakerName);
    expected.speakerVolume.text = QStringLiteral("0");
    expected.parkingSensitivityX = {QStringLiteral("5"), false}; // has no line
    expected.systemTime.present = true;
    EXPECT_EQ(read, expected);
}

TEST(SettingsRoundTrip, KoreanRecordSurvivesWriteAndRead)
{
    const DeviceSettings written = koreanRecord();
    // The record starts without page flags, so each flag that matches in the end was either set by
    // the reader or is the same after a reset.
    DeviceSettings read = defaults();
    ParseKoreanSettings(SettingsFileLines(KoreanSettingsBytes(written)), read);

    DeviceSettings expected = written;
    expected.factoryReset.text = QStringLiteral("0"); // never read back
    expected.motionRear.present = true;               // its line was written, so it is read
    expected.parkingEntryVoltage.text = QStringLiteral("12.5");
    expected.restartVoltage.text = QStringLiteral("13.0");
    EXPECT_EQ(read, expected);

    // Written again, only the factory reset line differs from the first file.
    QByteArray again = KoreanSettingsBytes(read);
    // Both patterns run on to the second bracket and so include the padding: [NO] with 10 blanks
    // and [YES] with 9 take the same 14 columns. Replacing the value alone would leave the line
    // one byte too long.
    const QByteArray no = ToCp949(u"■ 공장 초기화!   [NO]          [");
    const QByteArray yes = ToCp949(u"■ 공장 초기화!   [YES]         [");
    ASSERT_TRUE(again.contains(no));
    EXPECT_EQ(again.replace(no, yes), Fixture("korean-full.cfg"));
}

// Both writers must refuse when the name is taken by something other than a regular file, and must
// report the path and a reason. Following the link would overwrite a file that is not on the card
// at all.
TEST(SettingsFiles, ALinkOrSomethingElseInTheFilesPlaceIsNeverWrittenThrough)
{
    QTemporaryDir card;
    QTemporaryDir elsewhere;
    ASSERT_TRUE(card.isValid() && elsewhere.isValid());
    const QString outside = elsewhere.filePath(QStringLiteral("precious.txt"));
    ASSERT_TRUE(WriteBytes(outside, "not the camera's"));
    const DeviceSettings record = defaults();
    const QString setup = card.filePath(QStringLiteral("setup.cfg"));
    const QString clock = card.filePath(QStringLiteral("time.cfg"));

    // A link to a file outside the card, then a folder, then a named pipe where the file goes.
    struct Case
    {
        const char* what;
        std::function<bool(const QString&)> make;
    };
    // The pipe is more than a third variation: opening one for writing can wait until somebody
    // reads from it, so a writer that opened first and checked later could hang here instead of
    // failing.
    const Case cases[] = {
        {"link",
         [&](const QString& path) {
             return QFile::link(outside, path);
         }},
        {"folder",
         [](const QString& path) {
             return QDir().mkdir(path);
         }},
        {"pipe",
         [](const QString& path) {
             return ::mkfifo(QFile::encodeName(path).constData(), 0600) == 0;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (const QString& path : {setup, clock}) {
            ASSERT_TRUE(c.make(path));
            DeviceSettings withClock = record;
            // With "1" the clock file is written; with the default text WriteClockFile would
            // delete what stands there, which is the separate check after the loop.
            withClock.systemTime.text = QStringLiteral("1");
            const FileOutcome outcome = path == setup
                                            ? WriteSettingsFile(path, SettingsLayout::English, record)
                                            : WriteClockFile(path, withClock, kMorning);
            EXPECT_FALSE(outcome.ok);
            EXPECT_EQ(outcome.path, path);
            EXPECT_FALSE(outcome.reason.isEmpty());
            EXPECT_EQ(ReadBytes(outside), QByteArrayLiteral("not the camera's"));
            // The name must be free again, because making the next link, folder or pipe fails if
            // it exists. isDir follows links, but the link here leads to a file, so it goes to
            // remove, which deletes the link and not its target.
            QFileInfo(path).isDir() ? QDir().rmdir(path) : QFile::remove(path);
        }
    }
    // Deleting the clock file takes a link away, never what it points to.
    ASSERT_TRUE(QFile::link(outside, clock));
    EXPECT_TRUE(WriteClockFile(clock, record, kMorning).ok);
    // Asks about the link itself. A plain exists check follows it, and would also say no for a
    // link left behind whose target had been deleted.
    EXPECT_FALSE(QFileInfo(clock).isSymLink());
    EXPECT_TRUE(QFileInfo::exists(outside));
}

// The file holds the date with a two-digit year and the time on a 24-hour clock, parted by CR LF
// and with no line ending after the time. The year 2009 shows that the leading zero of 09 is kept.
TEST(ClockFile, WrittenOrDeleted)
{
    EXPECT_EQ(ClockFileBytes(kMorning), QByteArrayLiteral("24/03/05\r\n07:08:09"));
    EXPECT_EQ(ClockFileBytes(QDateTime(QDate(2009, 12, 31), QTime(23, 59, 5))),
              QByteArrayLiteral("09/12/31\r\n23:59:05"));

    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("time.cfg"));
    DeviceSettings record = defaults();

    record.systemTime.text = QStringLiteral("1");
    EXPECT_TRUE(WriteClockFile(path, record, kMorning).ok);
    EXPECT_EQ(ReadBytes(path), QByteArrayLiteral("24/03/05\r\n07:08:09"));

    // Turning the item off does more than skip the write: the clock file from the earlier step has
    // to be gone afterwards.
    record.systemTime.text = QStringLiteral("0");
    EXPECT_TRUE(WriteClockFile(path, record, kMorning).ok);
    EXPECT_FALSE(QFileInfo::exists(path));
    EXPECT_TRUE(WriteClockFile(path, record, kMorning).ok); // nothing to delete is no error

    // Something that cannot be deleted in its place is reported, not passed over.
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("time.cfg")));
    // The record still says "0", so this call tries to delete the folder as if it were the clock
    // file. The removing flag tells the caller that a deletion failed and not a write.
    const FileOutcome outcome = WriteClockFile(path, record, kMorning);
    EXPECT_FALSE(outcome.ok);
    EXPECT_TRUE(outcome.removing);
    EXPECT_EQ(outcome.path, path);
    EXPECT_FALSE(outcome.reason.isEmpty());
}

} // namespace
