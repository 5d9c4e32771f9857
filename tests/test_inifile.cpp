// The settings file: private-profile reading and writing, and the viewer's own keys.
#include "core/inifile.h"
#include "core/viewersettings.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace talvo;

namespace {

// Runs the settings-file reader and writer against real files and compares parsed values or whole
// file contents. A test seeds viewer.ini with exact bytes through write, hands the path to
// CIniFile or to the viewer-settings functions, then checks what they return or fetches the raw
// bytes with read, so line ends and untouched lines count as well. The temporary folder is the
// shared fixture state; it is new for each test, so the tests do not depend on their order.
class IniFileTest : public testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(m_dir.isValid()); }

    // The file name is fixed, so a second call within a test replaces the first content. The local
    // QFile closes on return, which puts the bytes on disk before the caller opens the path.
    QString write(const QByteArray& content)
    {
        const QString path = m_dir.filePath(QStringLiteral("viewer.ini"));
        QFile file(path);
        // EXPECT, because a fatal ASSERT cannot be used in a function that returns a value.
        // Without the Text flag, line ends are stored exactly as given.
        EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(content);
        return path;
    }

    QByteArray read(const QString& path)
    {
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        return file.readAll();
    }

    QTemporaryDir m_dir;
};

TEST_F(IniFileTest, ReadingFollowsPrivateProfileRules)
{
    // The section appears twice in different case. MIRROR_CAM2 is commented out in the first and
    // set in the second, so looking it up shows that a miss in the first section does not fall
    // through to the second.
    const QString path = write("; the viewer's settings\n"
                               "[Other]\nVOLUME=7\n"
                               "[system]\n"
                               "  Volume = 80  \n"
                               "BRIGHT=\n"
                               "MAP=abc\n"
                               "DIR=\"/media/card one/\"\n"
                               "MIRROR_CAM1=1\n"
                               "MIRROR_CAM1=0\n"
                               ";MIRROR_CAM2=1\n"
                               "[SYSTEM]\nMIRROR_CAM2=1\n");
    const CIniFile ini(path);
    struct Case
    {
        const char16_t* section;
        const char16_t* key;
        const char16_t* expected;
    };
    const Case cases[] = {
        {u"SYSTEM", u"VOLUME", u"80"},      // case-insensitive names, trimmed value
        {u"SYSTEM", u"BRIGHT", u"default"}, // empty value keeps the default
        {u"SYSTEM", u"MAP", u"abc"},
        {u"SYSTEM", u"DIR", u"/media/card one/"}, // quotes removed
        {u"SYSTEM", u"MIRROR_CAM1", u"1"},        // the first of two keys
        {u"SYSTEM", u"MIRROR_CAM2", u"default"},  // the first section of a name only; comments skipped
        {u"OTHER", u"VOLUME", u"7"},
        {u"Missing", u"VOLUME", u"default"},
    };
    for (const Case& c : cases) {
        // The fallback text occurs nowhere in the file, so a returned "default" proves the key
        // counted as absent or empty.
        EXPECT_EQ(ini.readString(QStringView(c.section), QStringView(c.key), QStringLiteral("default")),
                  QString::fromUtf16(c.expected))
            << QString::fromUtf16(c.key).toStdString();
    }
    EXPECT_EQ(ini.readInt(u"SYSTEM", u"MAP", 1), 0);      // "abc" reads 0
    EXPECT_EQ(ini.readInt(u"SYSTEM", u"BRIGHT", 50), 50); // empty keeps the default
    EXPECT_EQ(CIniFile(m_dir.filePath(QStringLiteral("none.ini"))).readInt(u"SYSTEM", u"VOLUME", 50), 50);
}

// A replaced line takes the caller's spelling of the key (volume=10 becomes VOLUME=75), while the
// section header keeps its own. BRIGHT is new and goes after DIR, before the blank line that ends
// its section. An unknown section is appended after a blank line. The added lines follow the
// file's CR LF ends.
TEST_F(IniFileTest, WritingChangesOneLineAndKeepsTheRest)
{
    const QString path = write(
        "; comment\r\n[Other]\r\nKEY=v\r\n\r\n[SYSTEM]\r\nvolume=10\r\nDIR=/a/\r\n\r\n[Last]\r\nX=1\r\n");
    const CIniFile ini(path);
    ASSERT_TRUE(ini.writeInt(u"system", u"VOLUME", 75));
    ASSERT_TRUE(ini.writeInt(u"SYSTEM", u"BRIGHT", -5));
    ASSERT_TRUE(ini.writeString(u"New", u"K", QStringLiteral("한글 값")));
    EXPECT_EQ(read(path),
              QByteArray("; comment\r\n[Other]\r\nKEY=v\r\n\r\n[SYSTEM]\r\nVOLUME=75\r\nDIR=/a/\r\n"
                         "BRIGHT=-5\r\n\r\n[Last]\r\nX=1\r\n\r\n[New]\r\nK=") +
                  QStringLiteral("한글 값").toUtf8() + "\r\n");
    // The object that wrote the value reads it back, so it must not answer from contents loaded
    // before the write.
    EXPECT_EQ(ini.readString(u"NEW", u"k"), QStringLiteral("한글 값"));
}

TEST_F(IniFileTest, WritingCreatesTheFile)
{
    const CIniFile ini(m_dir.filePath(QStringLiteral("fresh.ini")));
    ASSERT_TRUE(ini.writeString(u"SYSTEM", u"DIR", QStringLiteral("/media/card/")));
    // With no existing line ends to follow, a new file gets plain LF and no blank line before its
    // first section.
    EXPECT_EQ(read(ini.path()), QByteArray("[SYSTEM]\nDIR=/media/card/\n"));
    EXPECT_FALSE(CIniFile(m_dir.filePath(QStringLiteral("no/such/folder/x.ini"))).writeInt(u"S", u"K", 1));
}

TEST_F(IniFileTest, AValueWithALineBreakIsNotStoredAndAddsNoLines)
{
    const QByteArray before("[SYSTEM]\nDIR=/media/card/\nMAP=1\n");
    const QString path = write(before);
    const CIniFile ini(path);
    // Written raw, the first value would add a second section header and a MAP line; the second
    // tries the same with a lone carriage return.
    for (const QString& folder :
         {QStringLiteral("/media/a\n[SYSTEM]\nMAP=0"), QStringLiteral("/media/b\rMAP=0")}) {
        EXPECT_FALSE(ini.writeString(u"SYSTEM", u"DIR", folder));
        EXPECT_EQ(read(path), before);
    }
    EXPECT_FALSE(ini.writeString(u"SYSTEM", u"DIR\nMAP", QStringLiteral("0")));
    // The fallback of -1 tells a lost MAP key apart from the kept value 1.
    EXPECT_EQ(ini.readInt(u"SYSTEM", u"MAP", -1), 1);
}

TEST_F(IniFileTest, ViewerSettingsDefaultsAndOddValues)
{
    const QString path = write("[SYSTEM]\nVOLUME=\nBRIGHT=abc\nMAP=0\nMIRROR_CAM2=1\nDIR=/media/card/\n");
    ViewerSettings settings;
    ReadViewerSettings(path, settings);
    EXPECT_EQ(settings.volume, 50); // empty value keeps the default
    EXPECT_EQ(settings.bright, 0);  // not a number reads 0
    EXPECT_EQ(settings.map, 0);
    // MIRROR_CAM1 is not in the file at all, so this is the default for a missing key.
    EXPECT_EQ(settings.mirrorCam1, 0);
    EXPECT_EQ(settings.mirrorCam2, 1);
    EXPECT_EQ(settings.dir, QStringLiteral("/media/card/"));

    ViewerSettings missing;
    ReadViewerSettings(m_dir.filePath(QStringLiteral("missing.ini")), missing);
    EXPECT_EQ(missing.volume, 50);
    EXPECT_EQ(missing.bright, 50);
    EXPECT_EQ(missing.map, 1);
    EXPECT_TRUE(missing.dir.isEmpty());
}

// Existing lines stay in place and the five missing keys are appended in a fixed order, which the
// byte comparison pins.
TEST_F(IniFileTest, ViewerSettingsWriteFiveValuesAndLeaveTheFolders)
{
    const QString path = write("[SYSTEM]\nDIR=/media/card/\nCONFIG=/media/card/\n");
    ViewerSettings settings;
    settings.volume = 0;
    settings.bright = 100;
    settings.map = 0;
    settings.mirrorCam1 = 1;
    settings.mirrorCam2 = 0;
    settings.dir = QStringLiteral("/elsewhere/"); // DIR is written only when a folder is chosen
    ASSERT_TRUE(WriteViewerSettings(path, settings));
    EXPECT_EQ(read(path), QByteArray("[SYSTEM]\nDIR=/media/card/\nCONFIG=/media/card/\nVOLUME=0\nBRIGHT=100\n"
                                     "MAP=0\nMIRROR_CAM1=1\nMIRROR_CAM2=0\n"));

    // A fresh object, so the values can come only from the file or the defaults; dir comes back as
    // the stored folder, not as "/elsewhere/".
    ViewerSettings back;
    ReadViewerSettings(path, back);
    EXPECT_EQ(back.volume, 0);
    EXPECT_EQ(back.bright, 100);
    EXPECT_EQ(back.mirrorCam1, 1);
    EXPECT_EQ(back.dir, QStringLiteral("/media/card/"));

    ASSERT_TRUE(WriteSettingsFolder(path, QStringLiteral("/media/other/")));
    EXPECT_EQ(CIniFile(path).readString(kSettingsSection, u"CONFIG"), QStringLiteral("/media/other/"));
}

} // namespace
