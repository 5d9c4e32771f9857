// Loading and saving the camera's settings: which file is read or written, which questions and
// notices the user sees, and where the sequences stop.
#include "core/cp949.h"
#include "settings/devicesettings.h"
#include "settings/settingsfile.h"
#include "settings/settingssequence.h"
#include "settingstestutil.h"

#include <QDir>
#include <QStorageInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace talvo;
using namespace talvo::testutil;

namespace {

// Every test runs the load and save sequences against a fresh temporary folder that stands for the
// card, with message boxes, folder browser and clock replaced by scripted versions. A test sets up
// files, m_pick and m_box.answers, makes the call, then checks the result, the messages collected
// in m_box and the bytes on disk. Most tests compare the whole message list, so an extra notice
// fails them just as a missing one does.
class SettingsSequenceTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp keeps the test body from running, so no test goes on with an
        // unusable folder.
        ASSERT_TRUE(m_dir.isValid());
        // The temporary path comes without a final separator; m_folder carries one so that file()
        // can simply append a name.
        m_folder = m_dir.path() + u'/';
        m_context.languageIndex = kLanguageEnglish;
        m_context.showMessage = m_box.function();
        // The lambda reads m_pick when it is called, so a test can set the pick after SetUp. Left
        // empty, it stands for a cancelled browser.
        m_context.chooseFolder = [this](QWidget*, const QString&) {
            return m_pick;
        };
        m_context.now = [] {
            return kMorning;
        };
        m_record.reset(true, kMorning);
        m_record.setPagePresentFlags();
    }

    QString file(const char* name) const { return m_folder + QLatin1String(name); }

    QTemporaryDir m_dir;
    QString m_folder;
    SettingsSequenceContext m_context;
    ScriptedMessages m_box;
    QString m_pick;
    DeviceSettings m_record;
};

TEST_F(SettingsSequenceTest, LoadWithoutFolderAsksForOneAndCancelCloses)
{
    QString folder;
    // A full copy, so that a change to any compared field on the cancel path shows up.
    const DeviceSettings before = m_record;
    const LoadResult result = LoadDeviceSettings(folder, m_record, m_context);
    EXPECT_EQ(result.outcome, LoadOutcome::Cancelled);
    EXPECT_TRUE(folder.isEmpty());
    EXPECT_EQ(m_record, before);
    EXPECT_EQ(m_box.messages, std::vector<Message>({message(kMessageWarning, Label::SelectSettingsFolder)}));
}

TEST_F(SettingsSequenceTest, LoadFromPickedFolderWithoutFile)
{
    // Both fields get values a reset would not give them: the version must survive the missing
    // file, while the sensitivity must fall back to 3.
    m_record.hardwareVersion = QStringLiteral("A1");
    m_record.drivingSensitivityX.text = QStringLiteral("9");
    m_pick = m_dir.path(); // the browser gives folders without a final "/"
    QString folder;
    const LoadResult result = LoadDeviceSettings(folder, m_record, m_context);
    EXPECT_EQ(result.outcome, LoadOutcome::NoFile);
    // The folder argument works both ways: it went in empty and comes back as the pick with the
    // separator added.
    EXPECT_EQ(folder, m_folder);
    EXPECT_EQ(result.settingsFile, file("setup.cfg"));
    EXPECT_EQ(m_record.drivingSensitivityX.text, u"3"); // back to the defaults ...
    EXPECT_EQ(m_record.hardwareVersion, u"A1");         // ... keeping the versions
    EXPECT_EQ(m_box.messages.size(), 1u);
}

TEST_F(SettingsSequenceTest, LoadReadsEitherLayout)
{
    struct Case
    {
        const char* fixture;
        const char16_t* softwareVersion;
        const char16_t* speakerVolume;
        bool systemTimePresent;
        bool securityLedPresent;
    };
    const Case cases[] = {
        {"demo-card-setup.cfg", u"1.08.2601", u"3", true, false},
        {"korean-full.cfg", u"2.01.0315", u"2", true, true}, // System Time stays as the page set it
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fixture);
        ASSERT_TRUE(WriteBytes(file("setup.cfg"), Fixture(c.fixture)));
        // Each pass starts from a new record, so values loaded from one layout cannot make the
        // checks for the other succeed.
        DeviceSettings record;
        record.reset(true, kMorning);
        record.setPagePresentFlags();
        QString folder = m_folder;
        const LoadResult result = LoadDeviceSettings(folder, record, m_context);
        EXPECT_EQ(result.outcome, LoadOutcome::Loaded);
        EXPECT_EQ(record.softwareVersion, QString::fromUtf16(c.softwareVersion));
        EXPECT_EQ(record.speakerVolume.text, QString::fromUtf16(c.speakerVolume));
        EXPECT_EQ(record.systemTime.present, c.systemTimePresent);
        EXPECT_EQ(record.securityLed.present, c.securityLedPresent);
    }
    EXPECT_TRUE(m_box.messages.empty());
}

TEST_F(SettingsSequenceTest, LoadOfUnreadableFileWarnsAndKeepsDefaults)
{
    // A directory with the file's name exists but cannot be read as a file, which forces the
    // failure without relying on permissions.
    ASSERT_TRUE(QDir(m_dir.path()).mkdir(QStringLiteral("setup.cfg")));
    m_record.drivingSensitivityX.text = QStringLiteral("9");
    // Copied after the 9 is set, so the comparison proves that the sensitivity returns to 3 and
    // the other compared fields stay as they were.
    DeviceSettings expected = m_record;
    expected.drivingSensitivityX.text = QStringLiteral("3");
    QString folder = m_folder;
    // The outcome is Loaded even though nothing could be read; the warning alone tells this case
    // from a good load.
    EXPECT_EQ(LoadDeviceSettings(folder, m_record, m_context).outcome, LoadOutcome::Loaded);
    EXPECT_EQ(m_record, expected);
    EXPECT_EQ(m_box.messages,
              std::vector<Message>({message(kMessageWarning, Label::SettingsFileNotAvailable)}));
}

TEST_F(SettingsSequenceTest, SaveWithoutFolderAsksForOne)
{
    EXPECT_FALSE(SaveDeviceSettings(QString(), m_record, m_context));
    EXPECT_EQ(m_box.messages, std::vector<Message>({message(kMessageWarning, Label::SelectSettingsFolder)}));
}

TEST_F(SettingsSequenceTest, SaveAsksBeforeCreatingTheFile)
{
    // "No" stops without a further word and without touching the card.
    EXPECT_FALSE(SaveDeviceSettings(m_folder, m_record, m_context));
    EXPECT_EQ(m_box.messages,
              std::vector<Message>({message(kMessageYesNo, Label::CreateSettingsFileQuestion)}));
    EXPECT_TRUE(QDir(m_dir.path()).isEmpty());

    m_box.messages.clear();
    // One scripted answer, for the one question expected. The earlier call had none scripted, and
    // that counted as a refusal.
    m_box.answers = {kIdOk};
    EXPECT_TRUE(SaveDeviceSettings(m_folder, m_record, m_context));
    EXPECT_EQ(m_box.messages, std::vector<Message>({message(kMessageYesNo, Label::CreateSettingsFileQuestion),
                                                    message(kMessageInformation, Label::SettingsSaved)}));
    // With no earlier file to take a layout from, the new one is written in English.
    EXPECT_EQ(ReadBytes(file("setup.cfg")), EnglishSettingsBytes(m_record));
}

TEST_F(SettingsSequenceTest, SaveKeepsTheLayoutOnDisk)
{
    struct Case
    {
        const char* name;
        QByteArray before;
        QByteArray after;
    };
    const Case cases[] = {
        {"Korean", Fixture("korean-minimal.cfg"), KoreanSettingsBytes(m_record)},
        {"English", Fixture("english-minimal.cfg"), EnglishSettingsBytes(m_record)},
        // The only marker sits on an unterminated last line: not recognised, saved in English.
        {"unrecognised", ToCp949(u"\r\n● 모 델 명       [X]"), EnglishSettingsBytes(m_record)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Messages pile up across calls, so each pass clears them. The single notice expected
        // below also shows that replacing an existing file raises no question.
        m_box.messages.clear();
        ASSERT_TRUE(WriteBytes(file("setup.cfg"), c.before));
        EXPECT_TRUE(SaveDeviceSettings(m_folder, m_record, m_context));
        EXPECT_EQ(ReadBytes(file("setup.cfg")), c.after);
        EXPECT_EQ(m_box.messages, std::vector<Message>({message(kMessageInformation, Label::SettingsSaved)}));
    }
}

TEST_F(SettingsSequenceTest, SaveSetsOrClearsTheCameraClock)
{
    ASSERT_TRUE(WriteBytes(file("setup.cfg"), Fixture("english-minimal.cfg")));
    m_record.setSystemTime(true, kMorning);
    ASSERT_TRUE(SaveDeviceSettings(m_folder, m_record, m_context));
    // The clock file holds a two-digit year and the time on two lines, with no line end after the
    // second.
    EXPECT_EQ(ReadBytes(file("time.cfg")), QByteArrayLiteral("24/03/05\r\n07:08:09"));

    // This half relies on the time.cfg left by the first save: switching System Time off must
    // delete it, not just skip writing it.
    m_record.setSystemTime(false, kMorning);
    ASSERT_TRUE(SaveDeviceSettings(m_folder, m_record, m_context));
    EXPECT_FALSE(QFileInfo::exists(file("time.cfg")));
}

TEST_F(SettingsSequenceTest, CardRootSavesIntoSetupFolder)
{
    // A mounted file system's root stands for a card's: the memory file system most systems
    // mount at /dev/shm, when it is there and holds no SETUP folder of its own.
    const QString root = QStringLiteral("/dev/shm/");
    const QStorageInfo storage(root);
    // For an ordinary directory QStorageInfo reports the mount that contains it, so equal paths
    // prove that /dev/shm is itself a mount root. cleanPath drops the final slash before
    // comparing. Skipping when SETUP exists also protects it from the recursive removal below.
    if (!storage.isValid() || QDir::cleanPath(storage.rootPath()) != QDir::cleanPath(root) ||
        QFileInfo::exists(root + QStringLiteral("SETUP")))
        GTEST_SKIP() << "no file system mounted at /dev/shm to stand for a card";
    m_box.answers = {kIdOk};
    m_record.setSystemTime(true, kMorning);
    // The result is stored and the checks up to the cleanup are non-fatal, so a failure still
    // reaches the removal of SETUP.
    const bool saved = SaveDeviceSettings(root, m_record, m_context);
    EXPECT_TRUE(saved);
    EXPECT_EQ(ReadBytes(root + QStringLiteral("SETUP/setup.cfg")), EnglishSettingsBytes(m_record));
    EXPECT_EQ(ReadBytes(root + QStringLiteral("SETUP/time.cfg")), QByteArrayLiteral("24/03/05\r\n07:08:09"));
    EXPECT_FALSE(QFileInfo::exists(root + QStringLiteral("setup.cfg")));
    // This folder lies outside m_dir and would outlive the test; left behind, it would make the
    // next run skip.
    QDir(root + QStringLiteral("SETUP")).removeRecursively();

    // A folder of three characters is no card root: its files are its own.
    ASSERT_TRUE(QDir(m_dir.path()).mkdir(QStringLiteral("cd")));
    // Only a relative path can be as short as "cd/", the length of a drive root such as "E:/". The
    // working directory belongs to the whole process, so it is put back before the results are
    // checked.
    const QString previous = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(m_dir.path()));
    m_box.answers = {kIdOk};
    const bool savedInFolder = SaveDeviceSettings(QStringLiteral("cd/"), m_record, m_context);
    QDir::setCurrent(previous);
    EXPECT_TRUE(savedInFolder);
    EXPECT_EQ(ReadBytes(file("cd/setup.cfg")), EnglishSettingsBytes(m_record));
    EXPECT_FALSE(QFileInfo::exists(file("cd/SETUP")));
}

TEST_F(SettingsSequenceTest, EnglishFileThatCannotBeWrittenStopsTheSave)
{
    // The directory is not empty, so it can be neither opened as a file nor removed by a plain
    // delete. The create question is still expected, as a directory does not count as an existing
    // settings file.
    ASSERT_TRUE(QDir(m_dir.path()).mkpath(QStringLiteral("setup.cfg/inside")));
    m_record.setSystemTime(true, kMorning);
    m_box.answers = {kIdOk};
    EXPECT_FALSE(SaveDeviceSettings(m_folder, m_record, m_context));
    // Fatal, because the lines below index both entries.
    ASSERT_EQ(m_box.messages.size(), 2u);
    EXPECT_EQ(m_box.messages[0], message(kMessageYesNo, Label::CreateSettingsFileQuestion));
    EXPECT_EQ(m_box.messages[1].type, kMessageWarning);
    EXPECT_TRUE(m_box.messages[1].text.contains(file("setup.cfg"))) << m_box.messages[1].text.toStdString();
    // The settings file comes first and its failure ends the save, so the clock file is never
    // reached.
    EXPECT_FALSE(QFileInfo::exists(file("time.cfg")));
}

TEST_F(SettingsSequenceTest, ClockFileThatCannotBeWrittenStopsTheSave)
{
    // True makes the save write time.cfg and false makes it delete the file; the non-empty
    // directory blocks both. On the second pass mkpath finds the directory already there and still
    // succeeds.
    for (bool systemTime : {true, false}) {
        SCOPED_TRACE(systemTime ? "write" : "delete");
        m_box.messages.clear();
        ASSERT_TRUE(WriteBytes(file("setup.cfg"), Fixture("english-minimal.cfg")));
        ASSERT_TRUE(QDir(m_dir.path()).mkpath(QStringLiteral("time.cfg/inside")));
        m_record.setSystemTime(systemTime, kMorning);
        EXPECT_FALSE(SaveDeviceSettings(m_folder, m_record, m_context));
        // A single message means the saved notice is withheld, even though setup.cfg was not the
        // file that failed.
        ASSERT_EQ(m_box.messages.size(), 1u);
        EXPECT_EQ(m_box.messages[0].type, kMessageWarning);
        EXPECT_TRUE(m_box.messages[0].text.contains(file("time.cfg")))
            << m_box.messages[0].text.toStdString();
    }
}

TEST_F(SettingsSequenceTest, KoreanFileThatCannotBeWrittenStopsTheSave)
{
    const QByteArray korean = Fixture("korean-full.cfg");
    ASSERT_TRUE(WriteBytes(file("setup.cfg"), korean));
    m_record.setSystemTime(true, kMorning); // a clock file would be written if the save went on
    const QByteArray replacement = KoreanSettingsBytes(m_record);
    // The limit must lie between the two sizes: the settings exceed 100 bytes, while the clock
    // file has 8 + 2 + 8 = 18. A clock file would therefore fit, and its absence proves that the
    // save stopped.
    const rlim_t limit = 100;
    ASSERT_GT(replacement.size(), static_cast<qsizetype>(limit));
    ASSERT_GT(ClockFileBytes(kMorning).size(), 0);
    ASSERT_LT(ClockFileBytes(kMorning).size(), static_cast<qsizetype>(limit));

    bool saved = true;
    {
        // The inner block confines the size limit to the save, so the checks that follow run
        // without it.
        FileSizeLimit full(limit);
        saved = SaveDeviceSettings(m_folder, m_record, m_context);
    }
    EXPECT_FALSE(saved);
    EXPECT_EQ(m_box.messages,
              std::vector<Message>({message(kMessageInformation, Label::SettingsFolderFailed)}));
    EXPECT_FALSE(QFileInfo::exists(file("time.cfg")));
    // A failed replacement must leave the old file byte for byte. Listing hidden files as well
    // catches a partly written temporary file left beside it.
    EXPECT_EQ(ReadBytes(file("setup.cfg")), korean);
    EXPECT_EQ(QDir(m_dir.path()).entryList(QDir::Files | QDir::Hidden),
              QStringList({QStringLiteral("setup.cfg")}));
}

TEST(SettingsFolderFromPick, AddsTheSeparatorOnce)
{
    EXPECT_EQ(SettingsFolderFromPick(QStringLiteral("/media/u/CARD")), u"/media/u/CARD/");
    EXPECT_EQ(SettingsFolderFromPick(QStringLiteral("/media/u/CARD/")), u"/media/u/CARD/");
    EXPECT_EQ(SettingsFolderFromPick(QStringLiteral("/")), u"/");
    // A final backslash also counts as a separator, so no slash is added after it.
    EXPECT_EQ(SettingsFolderFromPick(QStringLiteral("E:\\")), u"E:\\");
    // An empty pick must stay empty; adding a separator would turn a cancelled choice into the
    // file system root.
    EXPECT_EQ(SettingsFolderFromPick(QString()), QString());
}

} // namespace
