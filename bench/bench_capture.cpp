// The capture command on the paused 1080p + 720p recording, from the click on the button to both
// JPEG files on disk (the completion question), against encoding the same two grabbed frames
// with Qt's image writer alone in the same run.
#include "app/ccorvanedlg.h"
#include "app/mainlayout.h"
#include "benchmedia.h"
#include "benchviewer.h"
#include "core/apppaths.h"
#include "core/messagefunction.h"
#include "map/csmallmapdlg.h"
#include "playback/gstsetup.h"
#include "recordings/ciconlistbox.h"
#include "recordings/creclistdlg.h"
#include "skin/cxskinbutton.h"
#include "skin/skinfonts.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QImageWriter>
#include <QTemporaryDir>
#include <QTest>

#include <cstdio>
#include <vector>

using namespace talvo;

namespace {

constexpr int kRounds = 21;

const QStringList kCardNames = {QStringLiteral("H260115_101500_N.mp4")};

} // namespace

int main(int argc, char** argv)
{
    QTemporaryDir dir;
    if (!dir.isValid())
        return 2;
    bench::PrepareBrowserEnvironment(dir.path() + QStringLiteral("/env"));
    QApplication app(argc, argv);
    QApplication::setApplicationName(QString::fromUtf16(kProgramBaseName));
    InstallFontSubstitutions();
    InitPlayback();
    PreloadPlaybackPlugins();

    const QString path = bench::MediaFile("bench_1080p.mp4");
    const QString card = dir.path() + QStringLiteral("/card");
    if (!bench::MakeCard(card, path, kCardNames)) {
        std::fprintf(stderr, "cannot make the card in %s\n", qPrintable(card));
        return 1;
    }

    const AppPaths paths = AppPaths::Under(dir.path() + QStringLiteral("/viewer"));
    CCorvaneDlg dlg(paths);
    dlg.hooks().showMessage = [](QWidget*, int, const QString& text) {
        std::fprintf(stderr, "the window said: %s\n", qPrintable(text));
        return kIdOk;
    };
    // The completion question comes once both files are written: that moment ends a round (the
    // repaint of the window enabled again follows, as it does after any command).
    QElapsedTimer clock;
    double asked = -1;
    dlg.hooks().askChoice = [&](QWidget*, const QString&, const QString&, const QString&) {
        asked = clock.nsecsElapsed() / 1e6;
        return kIdCancel;
    };
    dlg.hooks().chooseFolder = [&](QWidget*, const QString&, const QString&) {
        return card;
    };
    dlg.OnInitDialog();
    dlg.show();
    if (!QTest::qWaitForWindowExposed(&dlg)) {
        std::fprintf(stderr, "the window did not show\n");
        return 1;
    }
    QTest::mouseClick(dlg.button(layout::IDC_FOLDER), Qt::LeftButton);
    CIconListBox* list = dlg.recordingList()->visibleList();
    if (!list || list->count() < 1) {
        std::fprintf(stderr, "the card was not listed\n");
        return 1;
    }
    const QPoint at = list->visualItemRect(list->item(0)).center();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
    bench::WaitUntil([] { return false; }, 100);
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
    if (!bench::WaitUntil([&] { return dlg.uiState() == CCorvaneDlg::Playing; }, 10000)) {
        std::fprintf(stderr, "the recording did not play\n");
        return 1;
    }
    bench::WaitUntil([] { return false; }, 1000);
    QTest::mouseClick(dlg.button(layout::IDC_PAUSE), Qt::LeftButton);
    bench::WaitUntil([] { return false; }, 300);

    QImage front;
    QImage rear;
    if (!dlg.player().GrabFrame(0, front) || !dlg.player().GrabFrame(1, rear)) {
        std::fprintf(stderr, "no frames to grab\n");
        return 1;
    }
    const QString bareFolder = dir.path() + QStringLiteral("/bare/");
    QDir().mkpath(bareFolder);

    std::vector<double> ours;
    std::vector<double> bare;
    // Both sides write new files into a folder that is there: the files of the round before go
    // first, outside the timing.
    auto removeFiles = [](const QString& folder) {
        QDir dir(folder);
        for (const QString& name : dir.entryList(QDir::Files))
            dir.remove(name);
    };
    QDir().mkpath(paths.captureFolder());
    CxSkinButton* capture = dlg.button(layout::IDC_CAPTURE);
    for (int i = 0; i < kRounds; ++i) {
        removeFiles(bareFolder);
        clock.start();
        QImageWriter(bareFolder + QStringLiteral("front.jpg"), "jpg").write(front);
        QImageWriter(bareFolder + QStringLiteral("rear.jpg"), "jpg").write(rear);
        bare.push_back(clock.nsecsElapsed() / 1e6);

        removeFiles(paths.captureFolder());
        dlg.OnTimer(CCorvaneDlg::kTimerBusy); // the busy time of the capture before is over
        // The pointer comes to the button first, as a user's does: its tip shows before the click.
        QTest::mouseMove(capture, capture->rect().center());
        bench::WaitUntil([] { return false; }, 50);
        clock.start();
        asked = -1;
        QTest::mouseClick(capture, Qt::LeftButton);
        if (asked < 0) {
            std::fprintf(stderr, "the capture asked nothing\n");
            return 1;
        }
        ours.push_back(asked);
        if (QDir(paths.captureFolder()).entryList(QDir::Files).size() != 2) {
            std::fprintf(stderr, "the capture did not write two pictures\n");
            return 1;
        }
    }
    std::vector<double> ratios;
    for (std::size_t i = 0; i < ours.size(); ++i)
        ratios.push_back(ours[i] / bare[i]);
    std::printf(
        "capture button to both JPEG files (%dx%d and %dx%d, paused): viewer %.1f ms, Qt's image writer "
        "on the same two frames %.1f ms (medians of %d rounds; ratio: median of the rounds' ratios)\n",
        front.width(), front.height(), rear.width(), rear.height(), bench::Median(ours), bench::Median(bare),
        kRounds);
    std::printf("capture: ratio %.3f (goal <= 1.2)\n", bench::Median(ratios));
    return 0;
}
