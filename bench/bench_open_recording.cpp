// Opening a recording from the main window's list, as a user does it: a double click on a line of
// a card of two-camera 1080p + 720p recordings, until the front view has painted a frame of it,
// the rear view holds its first frame, and the telemetry tables, bookmarks and drive summary are
// loaded. Against the bare pipeline prerolled on the same file in the same process.
//
// The rear camera's window itself is shown by the main window's 200 ms timer, on purpose (a delay
// of the interface, not work), so the rear camera counts once its view holds a frame; the front
// camera counts once its view has painted one.
#include "app/ccorvanedlg.h"
#include "benchmedia.h"
#include "benchviewer.h"
#include "benchwindow.h"
#include "core/apppaths.h"
#include "playback/cqrxvideoview.h"
#include "playback/cvideo2dlg.h"
#include "recordings/ciconlistbox.h"
#include "recordings/creclistdlg.h"
#include "skin/cskinstatic.h"
#include "skin/cxskinbutton.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QEventLoop>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gst/gst.h>

#include <cstdio>
#include <vector>

using namespace talvo;

namespace {

constexpr int kRounds = 21;

// Two names of the card, one recording: every round opens a file the window does not have open.
const QStringList kCardNames = {QStringLiteral("H260115_101500_N.mp4"),
                                QStringLiteral("H260115_101600_N.mp4")};

// Watches one open: when the front view has painted a frame delivered after the double click
// (time taken once the paint and its flush are done), and when the rear view's target first
// holds one.
class OpenWatch : public QObject
{
public:
    OpenWatch(CQrxVideoView* front, CQrxVideoView* rear) : m_front(front), m_rear(rear)
    {
        front->installEventFilter(this);
        connect(rear->target(), &VideoFrameTarget::frameChanged, this, [this] { checkRear(); });
    }

    void Arm(const QElapsedTimer* clock)
    {
        m_clock = clock;
        m_frontBefore = m_front->target()->frameCount();
        m_rearBefore = m_rear->target()->frameCount();
        m_frontNs = -1;
        m_rearNs = -1;
        m_paintSeen = false;
    }
    void checkRear()
    {
        if (m_clock && m_rearNs < 0 && m_rear->target()->frameCount() > m_rearBefore &&
            !m_rear->target()->latestFrame().isNull())
            m_rearNs = m_clock->nsecsElapsed();
    }
    bool done() const { return m_frontNs >= 0 && m_rearNs >= 0; }
    qint64 frontNs() const { return m_frontNs; }
    qint64 rearNs() const { return m_rearNs; }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && m_clock && !m_paintSeen &&
            m_front->target()->frameCount() > m_frontBefore && !m_front->target()->latestFrame().isNull()) {
            m_paintSeen = true;
            // Runs once this paint and the flush of the window that follows it are over.
            QTimer::singleShot(0, this, [this] { m_frontNs = m_clock->nsecsElapsed(); });
        }
        return false;
    }

private:
    CQrxVideoView* m_front;
    CQrxVideoView* m_rear;
    const QElapsedTimer* m_clock = nullptr;
    quint64 m_frontBefore = 0;
    quint64 m_rearBefore = 0;
    qint64 m_frontNs = -1;
    qint64 m_rearNs = -1;
    bool m_paintSeen = false;
};

} // namespace

int main(int argc, char** argv)
{
    QTemporaryDir dir;
    if (!dir.isValid())
        return 2;
    bench::PrepareBrowserEnvironment(dir.path() + QStringLiteral("/env"));
    QApplication app(argc, argv);
    bench::PrepareViewerProcess();

    const QString path = bench::MediaFile("bench_1080p.mp4");
    const QString card = dir.path() + QStringLiteral("/card");
    if (!bench::MakeCard(card, path, kCardNames)) {
        std::fprintf(stderr, "cannot make the card in %s\n", qPrintable(card));
        return 1;
    }

    CCorvaneDlg dlg(AppPaths::Under(dir.path() + QStringLiteral("/viewer")));
    int questions = 0;
    if (!bench::ShowWindowOnCard(dlg, card, questions))
        return 1;
    CIconListBox* list = dlg.recordingList()->visibleList();
    const std::vector<int> lines = bench::RecordingLines(list);
    if (lines.size() != 2) {
        std::fprintf(stderr, "the card shows %d recordings, not 2\n", static_cast<int>(lines.size()));
        return 1;
    }

    CQrxVideoView* front = dlg.videoView();
    CQrxVideoView* rear = dlg.secondVideo()->view();
    OpenWatch watch(front, rear);
    QElapsedTimer clock;

    // One open: the line selected by a click first (as a user's double click follows a click),
    // then timed from the double click.
    auto openLine = [&](int line, double* ms, double* returnedMs) {
        const QPoint at = bench::LineCentre(list, line);
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
        bench::WaitUntil([] { return false; }, 100);
        clock.start();
        watch.Arm(&clock);
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
        const qint64 returnedNs = clock.nsecsElapsed();
        watch.checkRear();
        if (dlg.currentListIndex() != line || dlg.tables().duration <= 0 ||
            dlg.distanceLabel()->text().isEmpty() || questions != 0) {
            std::fprintf(stderr, "line %d did not open with its telemetry\n", line);
            return false;
        }
        if (!bench::WaitUntil([&] { return watch.done(); }, 10000)) {
            std::fprintf(stderr, "line %d: no frame shown\n", line);
            return false;
        }
        *ms = std::max({watch.frontNs(), watch.rearNs(), returnedNs}) / 1e6;
        *returnedMs = returnedNs / 1e6;
        return true;
    };

    double ms = 0;
    double returnedMs = 0;
    bench::BarePrerollMs(path); // warms the file cache and the plugins for both
    for (const int line : lines) {
        if (!openLine(line, &ms, &returnedMs))
            return 1;
    }
    std::vector<double> ours;
    std::vector<double> returned;
    std::vector<double> bare;
    for (int i = 0; i < kRounds; ++i) {
        // Each round starts from the list with nothing open, as the bare pipeline starts from
        // nothing: "previous recording" on the first line goes back to the list. The bare
        // pipeline prerolls then, so that neither competes with the other's decoding.
        const int line = lines[static_cast<std::size_t>(i % 2)];
        if (dlg.currentListIndex() != 0)
            openLine(lines[0], &ms, &returnedMs);
        QTest::mouseClick(dlg.button(1023), Qt::LeftButton);
        if (dlg.currentListIndex() != -1) {
            std::fprintf(stderr, "the window did not go back to the list\n");
            return 1;
        }
        bench::WaitUntil([] { return false; }, 100);
        bare.push_back(bench::BarePrerollMs(path));
        if (!openLine(line, &ms, &returnedMs))
            return 1;
        ours.push_back(ms);
        returned.push_back(returnedMs);
    }
    const double o = bench::Median(ours);
    const double b = bench::Median(bare);
    // Each round's open against the bare preroll just before it: a slow moment of the machine
    // weighs on both sides of one ratio rather than on one side of the medians.
    std::vector<double> ratios;
    for (std::size_t i = 0; i < ours.size(); ++i)
        ratios.push_back(ours[i] / bare[i]);
    std::printf(
        "double click on a line of the list to first frames (front painted, rear frame held; its window "
        "is shown by the 200 ms timer) with tables, bookmarks and summary loaded: viewer %.1f ms (open call "
        "returned at "
        "%.1f ms), bare pipeline preroll %.1f ms (medians of %d rounds; ratio: median of the rounds' "
        "ratios)\n",
        o, bench::Median(returned), b, kRounds);
    std::printf("open_recording: ratio %.3f (goal <= 1.1)\n", bench::Median(ratios));
    return 0;
}
