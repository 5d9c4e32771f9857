#pragma once
// What the benchmarks of the whole viewer share: the browser's environment, a card made of the
// benchmark recording, child processes that say when they are ready, and the resident memory of
// a process with all its descendants.

#include <QByteArray>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTimer>

#include <dirent.h>
#include <sys/types.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <unordered_map>
#include <vector>

namespace talvo::bench {

// The browser's environment, set before the application object exists and inherited by every
// child: no sandbox, a private runtime folder and private cache, data and configuration folders
// under `root` (the browser profile of the viewer is kept on disk there, not in the user's home).
// Also shares the GL contexts, as the viewer does.
inline void PrepareBrowserEnvironment(const QString& root)
{
    if (!qEnvironmentVariableIsSet("QTWEBENGINE_DISABLE_SANDBOX"))
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") &&
        qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (!qEnvironmentVariableIsSet("TALVO_BENCH_HOME")) {
        const QString runtime = root + QStringLiteral("/runtime");
        QDir().mkpath(runtime);
        QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime));
        for (const char* name : {"XDG_CACHE_HOME", "XDG_DATA_HOME", "XDG_CONFIG_HOME"}) {
            const QString folder = root + QLatin1Char('/') + QString::fromLatin1(name).toLower();
            QDir().mkpath(folder);
            qputenv(name, QFile::encodeName(folder));
        }
        qputenv("TALVO_BENCH_HOME", QFile::encodeName(root));
    }
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
}

// A card: the recording under each of `names` in `folder`, hard-linked where the file system
// allows it (so every copy shares the cached pages of the one file), copied otherwise.
inline bool MakeCard(const QString& folder, const QString& recording, const QStringList& names)
{
    QDir().mkpath(folder);
    for (const QString& name : names) {
        const QString target = folder + QLatin1Char('/') + name;
        if (QFile::exists(target))
            continue;
        if (::link(QFile::encodeName(recording).constData(), QFile::encodeName(target).constData()) != 0 &&
            !QFile::copy(recording, target))
            return false;
    }
    return true;
}

// Resident memory in kB of the process `pid` alone, from /proc/<pid>/status (VmRSS), read now; 0
// when it is gone.
inline long ResidentKb(pid_t pid)
{
    char path[64];
    std::snprintf(path, sizeof path, "/proc/%d/status", static_cast<int>(pid));
    long kb = 0;
    if (FILE* file = std::fopen(path, "r")) {
        char line[256];
        while (std::fgets(line, sizeof line, file)) {
            if (std::sscanf(line, "VmRSS: %ld kB", &kb) == 1)
                break;
        }
        std::fclose(file);
    }
    return kb;
}

// Resident memory in kB of the processes `roots` and all their descendants, from
// /proc/<pid>/status (VmRSS), read now.
inline long TreeResidentKb(const std::vector<pid_t>& roots)
{
    std::unordered_map<pid_t, std::vector<pid_t>> children;
    if (DIR* proc = ::opendir("/proc")) {
        while (const dirent* entry = ::readdir(proc)) {
            char* end = nullptr;
            const long pid = std::strtol(entry->d_name, &end, 10);
            if (pid <= 0 || *end != '\0')
                continue;
            char path[64];
            std::snprintf(path, sizeof path, "/proc/%ld/stat", pid);
            FILE* file = std::fopen(path, "r");
            if (!file)
                continue;
            char line[1024];
            const size_t n = std::fread(line, 1, sizeof line - 1, file);
            std::fclose(file);
            line[n] = '\0';
            // "pid (name) state ppid ...": the name may hold anything, so read after its last ')'.
            const char* close = std::strrchr(line, ')');
            char state = 0;
            long ppid = 0;
            if (close && std::sscanf(close + 1, " %c %ld", &state, &ppid) == 2)
                children[static_cast<pid_t>(ppid)].push_back(static_cast<pid_t>(pid));
        }
        ::closedir(proc);
    }
    long total = 0;
    std::vector<pid_t> pending = roots;
    while (!pending.empty()) {
        const pid_t pid = pending.back();
        pending.pop_back();
        if (pid <= 0)
            continue;
        total += ResidentKb(pid);
        const auto found = children.find(pid);
        if (found != children.end())
            pending.insert(pending.end(), found->second.begin(), found->second.end());
    }
    return total;
}

// Runs the event loop (sleeping while there is nothing to do) until `condition` holds, checked
// every millisecond; false on time-out.
inline bool WaitUntil(const std::function<bool()>& condition, int timeoutMs)
{
    if (condition())
        return true;
    QEventLoop loop;
    QTimer check;
    check.setInterval(1);
    QObject::connect(&check, &QTimer::timeout, &loop, [&] {
        if (condition())
            loop.quit();
    });
    QTimer::singleShot(timeoutMs, &loop, &QEventLoop::quit);
    check.start();
    loop.exec();
    return condition();
}

// A child run of this same program in one of its modes; its standard error goes to ours.
class Child
{
public:
    explicit Child(const QStringList& arguments)
    {
        m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_process.start(QCoreApplication::applicationFilePath(), arguments);
    }
    ~Child() { Stop(); }
    Child(const Child&) = delete;
    Child& operator=(const Child&) = delete;

    pid_t pid() const { return static_cast<pid_t>(m_process.processId()); }
    bool running() { return m_process.state() != QProcess::NotRunning; }

    // Takes what the child has written so far; true once it has written the line `text`.
    bool Said(const char* text)
    {
        m_process.waitForReadyRead(0);
        while (m_process.canReadLine()) {
            const QByteArray line = m_process.readLine().trimmed();
            if (line == text)
                m_said.push_back(line);
        }
        return std::find(m_said.begin(), m_said.end(), QByteArray(text)) != m_said.end();
    }

    // Waits for the line `text`, at most `timeoutMs`.
    bool WaitFor(const char* text, int timeoutMs)
    {
        QElapsedTimer timer;
        timer.start();
        while (!Said(text)) {
            if (timer.elapsed() > timeoutMs || m_process.state() == QProcess::NotRunning)
                return Said(text);
            m_process.waitForReadyRead(std::max<int>(1, timeoutMs - static_cast<int>(timer.elapsed())));
        }
        return true;
    }

    // Tells the child to end (it ends when its standard input closes) and waits for it.
    void Stop()
    {
        if (m_process.state() == QProcess::NotRunning)
            return;
        m_process.closeWriteChannel();
        if (!m_process.waitForFinished(20000)) {
            m_process.kill();
            m_process.waitForFinished(5000);
        }
    }

private:
    QProcess m_process;
    std::vector<QByteArray> m_said;
};

// In a child: says `text` on its own line to the parent.
inline void SayToParent(const char* text)
{
    std::printf("%s\n", text);
    std::fflush(stdout);
}

// Runs `measure(viewer)` for the viewer and for the baseline, `rounds` times each after one
// uncounted warm-up of each (it makes the browser's profile and warms the file cache), which of
// the two goes first alternating from round to round. A negative figure is a failed run: false.
template<typename Measure>
bool AlternateRuns(int rounds, Measure measure, std::vector<double>& ours, std::vector<double>& bare)
{
    for (int i = -1; i < rounds; ++i) {
        for (int k = 0; k < 2; ++k) {
            const bool viewer = (k == 0) == (i % 2 == 0);
            const double figure = measure(viewer, i < 0);
            if (figure < 0)
                return false;
            if (i >= 0)
                (viewer ? ours : bare).push_back(figure);
        }
    }
    return true;
}

} // namespace talvo::bench
