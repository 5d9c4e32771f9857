#pragma once
// The child modes of the start and memory benchmarks: the viewer as its main program builds it,
// and the bare program that shows the viewer's map page in a plain browser view.

#include "app/ccorvanedlg.h"
#include "benchviewer.h"
#include "core/apppaths.h"
#include "core/messagefunction.h"
#include "core/tempfiles.h"
#include "i18n/language.h"
#include "map/csmallmapdlg.h"
#include "map/maptiles.h"
#include "playback/gstsetup.h"
#include "recordings/ciconlistbox.h"
#include "recordings/creclistdlg.h"
#include "skin/skinfonts.h"

#include <QApplication>
#include <QDir>
#include <QEvent>
#include <QSocketNotifier>
#include <QTimer>
#include <QUrl>
#include <QWebEngineScriptCollection>
#include <QWebEngineView>

#include <unistd.h>

#include <cstdio>
#include <thread>

namespace talvo::bench {

// Ends the event loop when the parent closes our standard input.
inline void QuitWhenInputCloses(QObject* owner)
{
    auto* notifier = new QSocketNotifier(STDIN_FILENO, QSocketNotifier::Read, owner);
    QObject::connect(notifier, &QSocketNotifier::activated, owner, [notifier] {
        char buffer[256];
        if (::read(STDIN_FILENO, buffer, sizeof buffer) <= 0) {
            notifier->setEnabled(false);
            QCoreApplication::quit();
        }
    });
}

// Notes when a widget has painted (once its paint and the flush after it are over).
class PaintWatch : public QObject
{
public:
    explicit PaintWatch(QWidget* widget) { widget->installEventFilter(this); }
    bool painted() const { return m_painted; }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && !m_painted)
            QTimer::singleShot(0, this, [this] { m_painted = true; });
        return false;
    }

private:
    bool m_painted = false;
};

enum class ViewerRun
{
    // Says "ready" once the window has painted and the small map's page is ready (whether or not
    // the window's 500 ms timer has shown the small map yet), and ends.
    Start,
    // Shows the small map at once, waits for its page, opens the card `card` with the folder
    // button, plays its first recording for `playSeconds` and says "done".
    Play
};

// The viewer as app/main.cpp and CCorvaneApp build it, minus the single-instance lock, its files
// under `dir`. The small map is placed by the window's own 500 ms timer in a Start run.
// The decoders load on a thread of their own beside the start, as CCorvaneApp does.
inline int RunViewer(int argc, char** argv, const QString& dir, ViewerRun run, const QString& card = {},
                     int playSeconds = 0)
{
    PrepareBrowserEnvironment(dir + QStringLiteral("/env"));
    QApplication application(argc, argv);
    QApplication::setApplicationName(QString::fromUtf16(kProgramBaseName));
    QApplication::setApplicationVersion(QString::fromUtf16(kVersionText));
    InstallFontSubstitutions();

    InitPlayback();
    CCorvaneDlg dlg(AppPaths::Under(dir));
    dlg.hooks().showMessage = [](QWidget*, int, const QString& text) {
        std::fprintf(stderr, "the window asked: %s\n", qPrintable(text));
        return kIdOk;
    };
    dlg.hooks().chooseFolder = [card](QWidget*, const QString&, const QString&) {
        return card;
    };
    std::thread preload(&PreloadPlaybackPlugins);
    struct JoinAtEnd
    {
        std::thread& thread;
        ~JoinAtEnd() { thread.join(); }
    } joinAtEnd{preload};
    dlg.OnInitDialog();
    PaintWatch paint(&dlg);

    if (run == ViewerRun::Start) {
        QTimer poll;
        poll.setInterval(2);
        QObject::connect(&poll, &QTimer::timeout, &dlg, [&] {
            CSmallMapDlg* map = dlg.smallMap();
            if (paint.painted() && map && map->isPageReady()) {
                poll.stop();
                SayToParent("ready");
                dlg.done(QDialog::Accepted);
            }
        });
        poll.start();
        dlg.exec();
        return 0;
    }

    dlg.show();
    dlg.OnTimer(CCorvaneDlg::kTimerSmallMap);
    if (!WaitUntil([&] { return paint.painted() && dlg.smallMap() && dlg.smallMap()->isPageReady(); },
                   60000)) {
        std::fprintf(stderr, "the small map's page did not become ready\n");
        return 1;
    }
    dlg.OnFolderCommand();
    CIconListBox* list = dlg.recordingList()->visibleList();
    int line = 0;
    while (list && line < list->count() && list->lineText(line).isEmpty())
        ++line;
    if (!list || line >= list->count()) {
        std::fprintf(stderr, "the card shows no recording\n");
        return 1;
    }
    dlg.OpenRecordingAt(line);
    // The recording opens in the background: it plays once its first pictures are there.
    if (!WaitUntil([&] { return dlg.uiState() == CCorvaneDlg::Playing; }, 15000)) {
        std::fprintf(stderr, "the recording does not play\n");
        return 1;
    }
    WaitUntil([] { return false; }, playSeconds * 1000);
    if (dlg.uiState() != CCorvaneDlg::Playing || dlg.currentSecond() < playSeconds - 2) {
        std::fprintf(stderr, "playing stopped at %d s\n", dlg.currentSecond());
        return 1;
    }
    SayToParent("done");
    return 0;
}

enum class PageRun
{
    Start, // says "ready" once the page has loaded, and ends
    Stay   // says "ready" once the page has loaded, and ends when its standard input closes
};

// The bare program: the map page extracted under `dir` as the viewer extracts it, in a browser
// view of the small map's size, with the page's tile settings (the viewer's defaults) given to it
// as the viewer gives them, so that it does the same work.
inline int RunBarePage(int argc, char** argv, const QString& dir, PageRun run)
{
    PrepareBrowserEnvironment(dir + QStringLiteral("/env"));
    QApplication application(argc, argv);
    const QString root = FolderWithSeparator(dir);
    QDir().mkpath(root + QStringLiteral("temp"));
    ExtractMapFiles(root, ChooseLanguageIndexForThisMachine());

    QWebEngineView view;
    view.page()->scripts().insert(MapConfigScript(MapTileSettings{}));
    view.resize(CSmallMapDlg::kWidth - 6, CSmallMapDlg::kHeight - 6);
    QObject::connect(&view, &QWebEngineView::loadFinished, &view, [run](bool ok) {
        if (!ok)
            return;
        SayToParent("ready");
        if (run == PageRun::Start)
            QCoreApplication::quit();
    });
    if (run == PageRun::Stay)
        QuitWhenInputCloses(&view);
    view.show();
    view.load(QUrl::fromLocalFile(root + QStringLiteral("temp/_map.html")));
    return application.exec();
}

} // namespace talvo::bench
