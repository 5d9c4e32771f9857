// Where the viewer keeps its files, the temp files, the single-instance rule and the command line.
#include "core/apppaths.h"
#include "core/commandline.h"
#include "core/inifile.h"
#include "core/singleinstance.h"
#include "core/tempfiles.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <sys/stat.h>

using namespace talvo;

namespace {

// "run" under dir as a session's runtime folder is: only its owner may enter it.
QString MakeRuntimeFolder(const QTemporaryDir& dir)
{
    const QString runtime = dir.filePath(QStringLiteral("run"));
    QDir().mkpath(runtime);
    // mkpath leaves the mode to the umask, commonly giving 0755, so the owner-only 0700 is set as
    // a step of its own. Tests that start a viewer call this first, because ViewerProcess points
    // XDG_RUNTIME_DIR at the same "run" folder.
    QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return runtime;
}

TEST(AppPaths, ChosenFolderGetsOneSeparator)
{
    struct Case
    {
        const char* chosen;
        const char* stored;
    };
    const Case cases[] = {
        {"/media/card", "/media/card/"},
        {"/media/card/", "/media/card/"},
        {"/", "/"}, // a bare root gets no second separator
        {"/mnt", "/mnt/"},
        {"", ""},
    };
    // The empty row matters most: with a separator added, "no folder chosen" would turn into "/",
    // the root of the file system.
    for (const Case& c : cases)
        EXPECT_EQ(FolderWithSeparator(QString::fromUtf8(c.chosen)), QString::fromUtf8(c.stored)) << c.chosen;
    // A name outside ASCII must come through unchanged, with one separator after its last
    // character.
    EXPECT_EQ(FolderWithSeparator(QStringLiteral("/media/카드")), QStringLiteral("/media/카드/"));
}

TEST(AppPaths, FollowTheUsersDataAndRuntimeFolders)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString runtime = MakeRuntimeFolder(dir);
    // These calls change the test process itself and stay in force after this test. They must come
    // before ForThisUser; a viewer started later gets its own values from ViewerProcess.
    qputenv("XDG_DATA_HOME", dir.filePath(QStringLiteral("data")).toUtf8());
    qputenv("XDG_RUNTIME_DIR", runtime.toUtf8());

    const AppPaths paths = AppPaths::ForThisUser();
    EXPECT_EQ(paths.programFolder, dir.filePath(QStringLiteral("data/talvo-viewer/")));
    EXPECT_EQ(paths.settingsFile(), dir.filePath(QStringLiteral("data/talvo-viewer/talvo-viewer.ini")));
    EXPECT_EQ(paths.captureFolder(), dir.filePath(QStringLiteral("data/talvo-viewer/capture/")));
    EXPECT_EQ(paths.driveRoot, runtime + QStringLiteral("/talvo-viewer/"));
    // The folders above end with a separator and this one does not, so whoever adds a file name to
    // it has to supply the slash.
    EXPECT_EQ(paths.tempFolder(), runtime + QStringLiteral("/talvo-viewer/temp"));
}

TEST(AppPaths, TheFallbackTempFolderIsPrivateOrNotUsed)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    auto mode = [](const QString& path) {
        struct stat info
        {
        };
        // lstat looks at a link itself where stat would follow it, so a link handed back as the
        // private folder cannot pass on its target's mode. The mask keeps the nine permission bits
        // and drops the file type; a failed call gives -1, which never equals 0700.
        return ::lstat(QFile::encodeName(path).constData(), &info) == 0 ? int(info.st_mode & 0777) : -1;
    };
    // Fresh: made for this user alone.
    const QString fresh = dir.filePath(QStringLiteral("fresh"));
    EXPECT_EQ(PrivateFolder(fresh), fresh);
    EXPECT_EQ(mode(fresh), 0700);
    // The second call finds a folder that is already private and must return the same name, not a
    // new one with a suffix.
    EXPECT_EQ(PrivateFolder(fresh), fresh) << "ours already";

    // Made by someone else first: a link to another place, a folder open to all.
    const QString elsewhere = dir.filePath(QStringLiteral("elsewhere"));
    ASSERT_TRUE(QDir().mkdir(elsewhere));
    const QString linked = dir.filePath(QStringLiteral("linked"));
    ASSERT_TRUE(QFile::link(elsewhere, linked));
    const QString open = dir.filePath(QStringLiteral("open"));
    ASSERT_TRUE(QDir().mkdir(open));
    // The mode mkdir gives is cut by the umask, so 0777 is set afterwards; otherwise the folder
    // might not be open to others and the case would prove nothing.
    ASSERT_EQ(::chmod(QFile::encodeName(open).constData(), 0777), 0);
    for (const QString& taken : {linked, open}) {
        // For a taken name the result is a sibling: the same path, a dash, and an ending the test
        // leaves open. The folder must already exist on return, since its mode is read right
        // after.
        const QString used = PrivateFolder(taken);
        EXPECT_NE(used, taken);
        EXPECT_TRUE(used.startsWith(taken + QLatin1Char('-'))) << used.toStdString();
        EXPECT_EQ(mode(used), 0700);
    }
    // Nothing may have been created through the link in the folder it points to.
    EXPECT_TRUE(QDir(elsewhere).isEmpty());
}

TEST(TempFiles, MapPageFollowsTheLanguage)
{
    const QList<TempFile> korean = MapFiles(0);
    const QList<TempFile> english = MapFiles(1);
    ASSERT_EQ(korean.size(), 11);
    EXPECT_STREQ(korean[0].relativeName, "temp/_map.html");
    EXPECT_EQ(korean[0].resourceNumber, 200);
    EXPECT_EQ(english[0].resourceNumber, 201);
    // Language 0 gets page 200, while 1 and 3 both get 201. The page is entry 0 of the list in
    // each case.
    EXPECT_EQ(MapFiles(3)[0].resourceNumber, 201);
    EXPECT_TRUE(MapFileNames().contains(QStringLiteral("temp/_scroll_off.png")));
    EXPECT_EQ(ReportFileNames().size(), 11);
}

TEST(TempFiles, MissingResourceIsSkippedAndDeletionLeavesOtherFiles)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString root = dir.path() + QLatin1Char('/');
    QDir().mkpath(root + QStringLiteral("temp"));

    // A failed extraction must return false and also leave no empty file behind, which is why the
    // name is checked on the next line.
    EXPECT_FALSE(ExtractResourceFile(root, QStringLiteral("temp/_x.png"), 99999));
    EXPECT_FALSE(QFile::exists(root + QStringLiteral("temp/_x.png")));
    ExtractMapFiles(root + QStringLiteral("not-there/"), 1); // an unwritable root is not an error

    QStringList all = MapFileNames() + ReportFileNames();
    // This file is in neither list. It would be lost if deletion went by wildcard or removed the
    // whole folder.
    all.append(QStringLiteral("temp/keep.txt"));
    for (const QString& name : all) {
        // The files are created here, empty, rather than extracted, so deletion is tested for
        // every listed name whatever resources are compiled in. f closes at the end of each round,
        // before anything is deleted.
        QFile f(root + name);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    // The map files go first, while the report's are still there, so that the check on
    // _report.html shows one list leaving the other's files alone.
    DeleteMapFiles(root);
    for (const QString& name : MapFileNames())
        EXPECT_FALSE(QFile::exists(root + name)) << name.toStdString();
    EXPECT_TRUE(QFile::exists(root + QStringLiteral("temp/_report.html")));
    DeleteReportFiles(root);
    for (const QString& name : ReportFileNames())
        EXPECT_FALSE(QFile::exists(root + name)) << name.toStdString();
    EXPECT_TRUE(QFile::exists(root + QStringLiteral("temp/keep.txt")));
    DeleteMapFiles(root); // deleting again is harmless
    EXPECT_TRUE(QDir(root + QStringLiteral("temp")).exists());
}

TEST(CommandLine, ArgumentsReadAsAskedForAndQtsOwnPassedOver)
{
    using Action = CommandLine::Action;
    struct Case
    {
        QStringList arguments;
        Action action;
        const char* folder;
    };
    // An option that takes a value swallows the next argument: in "-platform offscreen card" only
    // "card" is left as the folder, and "-platform" alone is refused for want of a value.
    // "--style=fusion" carries its value with it, and "-reverse" takes none, so "card" after it is
    // still a folder but "-reverse=1" is refused. An empty argument is refused too, unlike no
    // argument at all, which runs without a folder.
    const Case cases[] = {
        {{}, Action::Run, ""},
        {{QStringLiteral("/media/card")}, Action::Run, "/media/card"},
        {{QStringLiteral("--help")}, Action::Help, ""},
        {{QStringLiteral("-h")}, Action::Help, ""},
        {{QStringLiteral("/media/card"), QStringLiteral("--version")}, Action::Version, ""},
        {{QStringLiteral("-v")}, Action::Version, ""},
        // Qt's own options and their values are not folders.
        {{QStringLiteral("-platform"), QStringLiteral("offscreen"), QStringLiteral("card")}, Action::Run, "card"},
        {{QStringLiteral("--style=fusion"), QStringLiteral("-reverse"), QStringLiteral("card")}, Action::Run, "card"},
        {{QStringLiteral("-display"), QStringLiteral(":1")}, Action::Run, ""},
        // After "--" a name that starts with a dash is a folder; so is a lone dash.
        {{QStringLiteral("--"), QStringLiteral("--help")}, Action::Run, "--help"},
        {{QStringLiteral("-")}, Action::Run, "-"},
        {{QStringLiteral("--frobnicate")}, Action::Refuse, ""},
        {{QStringLiteral("-x")}, Action::Refuse, ""},
        {{QStringLiteral("-platform")}, Action::Refuse, ""},
        {{QStringLiteral("-reverse=1")}, Action::Refuse, ""},
        {{QStringLiteral("card1"), QStringLiteral("card2")}, Action::Refuse, ""},
        {{QString()}, Action::Refuse, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments.join(QLatin1Char(' ')).toStdString());
        const CommandLine line = ParseCommandLine(c.arguments);
        EXPECT_EQ(line.action, c.action);
        // Only a line that runs carries a folder: "card1 card2" ends with none although the first
        // name could be read, and --version wins over the folder before it.
        EXPECT_EQ(line.folder, QString::fromUtf8(c.folder));
        // The sides agree only if there is a message exactly when the line is refused, so Help and
        // Version leave it empty.
        EXPECT_EQ(line.message.isEmpty(), c.action != Action::Refuse) << line.message.toStdString();
    }
}

// An empty file named `name` in dir: a path that names something other than a folder.
QString EmptyFile(const QTemporaryDir& dir, const QString& name)
{
    // The file closes when `file` goes out of scope and stays on disk with no content. A null
    // string means it could not be created, so callers assert on isEmpty before using the path.
    QFile file(dir.filePath(name));
    return file.open(QIODevice::WriteOnly) ? file.fileName() : QString();
}

TEST(CommandLine, AFolderArgumentMustNameAFolder)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    ASSERT_FALSE(EmptyFile(dir, QStringLiteral("clip.mp4")).isEmpty());
    struct Case
    {
        QString folder;
        bool refused;
    };
    const Case cases[] = {
        {dir.path(), false},
        {dir.filePath(QStringLiteral("clip.mp4")), true},
        {dir.filePath(QStringLiteral("missing")), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.folder.toStdString());
        // This is how an accepted line looks after parsing: Run, a folder, no message.
        // CheckFolderArgument works on it in place, turning Run into Refuse for a file or a
        // missing path.
        CommandLine line{CommandLine::Action::Run, c.folder, {}};
        CheckFolderArgument(&line);
        EXPECT_EQ(line.action == CommandLine::Action::Refuse, c.refused);
        if (c.refused) {
            EXPECT_TRUE(line.message.startsWith(c.folder)) << "names the path: " << line.message.toStdString();
        }
    }
}

// Starts the viewer with a private home so that it never meets the user's own instance.
class ViewerProcess
{
public:
    explicit ViewerProcess(const QString& home)
    {
        // The inherited environment is kept so that the viewer still finds its libraries; insert
        // then replaces just the variables named here.
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), home + QStringLiteral("/run"));
        // ChosenFolderOf searches this same "data" folder for the settings file, so the two names
        // must change together.
        env.insert(QStringLiteral("XDG_DATA_HOME"), home + QStringLiteral("/data"));
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), home + QStringLiteral("/config"));
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        m_process.setProcessEnvironment(env);
        // The build must define TALVO_VIEWER_PATH as a string literal, since QStringLiteral
        // accepts nothing else.
        m_process.setProgram(QStringLiteral(TALVO_VIEWER_PATH));
    }
    // The reference lets a test change the environment, arguments and working folder, which has an
    // effect only before start().
    QProcess& process() { return m_process; }

private:
    // QProcess's destructor kills a program that is still running, so a viewer ends with its
    // ViewerProcess even when an ASSERT leaves the test early.
    QProcess m_process;
};

TEST(CommandLine, TheProgramAnswersWithoutAWindowAndRefusesWhatIsNotAFolder)
{
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    MakeRuntimeFolder(home);
    const QString fileArgument = EmptyFile(home, QStringLiteral("clip.mp4"));
    ASSERT_FALSE(fileArgument.isEmpty());
    struct Case
    {
        QStringList arguments;
        int exitCode;
        const char* out;  // begins stdout ("" for none)
        const char* err;  // found in stderr ("" for none)
    };
    const QString missing = home.filePath(QStringLiteral("no-card"));
    // Answers go to stdout with exit code 0, refusals to stderr with 2, and the other stream stays
    // empty.
    const Case cases[] = {
        {{QStringLiteral("--help")}, 0, "Usage: talvo-viewer [FOLDER]", ""},
        {{QStringLiteral("--version")}, 0, "talvo-viewer 1.0\n", ""},
        {{fileArgument}, 2, "", "not a folder"},
        {{missing}, 2, "", "no such folder"},
        {{QStringLiteral("--frobnicate")}, 2, "", "unknown option --frobnicate"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments.join(QLatin1Char(' ')).toStdString());
        // No display at all: the answer must come before anything needs one.
        ViewerProcess viewer(home.path());
        QProcessEnvironment env = viewer.process().processEnvironment();
        env.remove(QStringLiteral("DISPLAY"));
        env.remove(QStringLiteral("WAYLAND_DISPLAY"));
        // This replaces the offscreen platform set by ViewerProcess. Offscreen needs no display,
        // so it would hide a program that sets up its windows before answering; xcb without
        // DISPLAY cannot start.
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        viewer.process().setProcessEnvironment(env);
        viewer.process().setArguments(c.arguments);
        viewer.process().start();
        ASSERT_TRUE(viewer.process().waitForFinished(20000));
        // An exit code means something only after a normal exit, so a crash is told apart first.
        EXPECT_EQ(viewer.process().exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(viewer.process().exitCode(), c.exitCode);
        const QString out = QString::fromUtf8(viewer.process().readAllStandardOutput());
        const QString err = QString::fromUtf8(viewer.process().readAllStandardError());
        if (*c.out)
            EXPECT_TRUE(out.startsWith(QString::fromUtf8(c.out))) << out.toStdString();
        else
            EXPECT_TRUE(out.isEmpty()) << out.toStdString();
        if (*c.err)
            EXPECT_TRUE(err.startsWith(QStringLiteral("talvo-viewer: ")) && err.contains(QString::fromUtf8(c.err)))
                << err.toStdString();
        else
            EXPECT_TRUE(err.isEmpty()) << err.toStdString();
    }
}

TEST(SingleInstance, SecondViewerEndsSilentlyAndACrashedOneIsTakenOver)
{
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    const QString run = MakeRuntimeFolder(home);
    const QString lockFile = run + QLatin1Char('/') + SingleInstance::LockFileName();

    ViewerProcess first(home.path());
    first.process().start();
    ASSERT_TRUE(first.process().waitForStarted());
    // waitForStarted says that the process runs, not that it has taken its lock. The file is
    // polled for up to 200 x 50 ms, 10 seconds; starting the second viewer sooner could let it win
    // the lock.
    for (int i = 0; i < 200 && !QFile::exists(lockFile); ++i)
        QThread::msleep(50);
    ASSERT_TRUE(QFile::exists(lockFile));

    ViewerProcess second(home.path());
    second.process().start();
    ASSERT_TRUE(second.process().waitForFinished(20000)) << "a second viewer must end by itself";
    EXPECT_EQ(second.process().exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second.process().exitCode(), 0);
    EXPECT_TRUE(second.process().readAllStandardOutput().isEmpty());
    // The second start must leave the first viewer alone, not replace it.
    EXPECT_EQ(first.process().state(), QProcess::Running);

    // The first one dies without cleaning up: its lock stays on disk but no longer counts.
    first.process().kill();
    // Waiting makes sure the process is really gone; while it still existed, its lock would
    // rightly count as held.
    first.process().waitForFinished();
    // Without the leftover file the acquire below would only show that a free lock can be taken.
    ASSERT_TRUE(QFile::exists(lockFile));
    SingleInstance next(run);
    EXPECT_TRUE(next.acquire());
}

// The folder the running viewer last opened, as its settings file has it.
QString ChosenFolderOf(const QString& home)
{
    QDirIterator files(home + QStringLiteral("/data"), {QStringLiteral("*.ini")}, QDir::Files,
                       QDirIterator::Subdirectories);
    // A null string is returned until a settings file exists, so the caller can poll while the
    // viewer is still starting. A new CIniFile is made on each call.
    return files.hasNext() ? CIniFile(files.next()).readString(u"SYSTEM", u"DIR") : QString();
}

TEST(SingleInstance, ASecondStartWithAFolderHandsItToTheRunningViewer)
{
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    const QString run = MakeRuntimeFolder(home);
    QDir().mkpath(home.filePath(QStringLiteral("cards/card1")));
    QDir().mkpath(home.filePath(QStringLiteral("cards/card2")));

    // As a file manager starts it (an absolute path), and from a shell in another folder (a
    // relative one): the running viewer opens each as a chosen folder. (A folder without
    // recordings leaves the viewer's message up, so each case has a viewer of its own.)
    struct Case
    {
        QString workingFolder;
        QString argument;
        QString opened;
    };
    // Both rows share one home and so one settings file. They must expect different folders, or
    // the value saved in the first round would satisfy the second before anything was handed over.
    // The relative "card2" is resolved against the second viewer's working folder, and the
    // expected paths end with a separator.
    const Case cases[] = {
        {home.path(), home.filePath(QStringLiteral("cards/card1")), home.filePath(QStringLiteral("cards/card1/"))},
        {home.filePath(QStringLiteral("cards")), QStringLiteral("card2"), home.filePath(QStringLiteral("cards/card2/"))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.argument.toStdString());
        ViewerProcess first(home.path());
        first.process().start();
        ASSERT_TRUE(first.process().waitForStarted());
        const QString socket = run + QLatin1Char('/') + FolderHandover::SocketFileName();
        for (int i = 0; i < 200 && !QFile::exists(socket); ++i)
            QThread::msleep(50);
        ASSERT_TRUE(QFile::exists(socket)) << "the running viewer listens beside its lock";
        // MakeRuntimeFolder set this mode to 0700; the running viewer must not have widened it.
        EXPECT_EQ(QFileInfo(run).permissions() & (QFile::ReadOther | QFile::WriteOther | QFile::ReadGroup), 0)
            << "only this user reaches it";

        ViewerProcess second(home.path());
        second.process().setWorkingDirectory(c.workingFolder);
        second.process().setArguments({c.argument});
        second.process().start();
        ASSERT_TRUE(second.process().waitForFinished(20000)) << "a second viewer must end by itself";
        EXPECT_EQ(second.process().exitCode(), 0);
        EXPECT_TRUE(second.process().readAllStandardError().isEmpty());
        bool opened = false;
        // The second viewer may end before the first has opened the folder and saved it, so the
        // settings are polled for up to 10 seconds.
        for (int i = 0; i < 200 && !opened; ++i) {
            opened = ChosenFolderOf(home.path()) == c.opened;
            if (!opened)
                QThread::msleep(50);
        }
        EXPECT_TRUE(opened) << ChosenFolderOf(home.path()).toStdString();
        EXPECT_EQ(first.process().state(), QProcess::Running);
        first.process().kill();
        // The next round starts a viewer in the same home, which would find the lock held if this
        // one were still alive.
        first.process().waitForFinished();
        // The killed viewer's socket stays behind; the next one's must be waited for.
        QFile::remove(socket);
    }
}

TEST(SingleInstance, AHandOverWithoutARunningViewerIsNotTaken)
{
    QTemporaryDir run;
    // This must run before the FolderHandover below exists: with nobody listening in the folder,
    // the call has to report false.
    EXPECT_FALSE(FolderHandover::HandOver(run.path(), QStringLiteral("/"), 500));
    // A socket a crashed viewer left behind is replaced by the next one's.
    QFile stale(run.filePath(FolderHandover::SocketFileName()));
    // A plain file under the socket's name blocks it just as a dead socket does, because a local
    // socket cannot be bound to a path that exists. Listening therefore succeeds only if the old
    // entry is removed first.
    ASSERT_TRUE(stale.open(QIODevice::WriteOnly));
    stale.close();
    FolderHandover handover(run.path());
    EXPECT_TRUE(handover.isListening());
}

} // namespace
