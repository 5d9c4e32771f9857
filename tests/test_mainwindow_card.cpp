// The main window on a copy of the demo card, driven the way a user drives it: the folder button,
// double clicks on list lines, the transport buttons, the sliders, the wheel and the keys.
#include "mainwindowtestutil.h"

#include "app/mainlayout.h"
#include "core/messagefunction.h"
#include "core/viewersettings.h"
#include "i18n/labels.h"
#include "infotestutil.h"
#include "mediafiles.h"
#include "playback/cqrxvideoview.h"
#include "playback/cvideo2dlg.h"
#include "recordings/ciconlistbox.h"
#include "recordings/cloadrecdlg.h"
#include "recordings/cmemodlg.h"
#include "recordings/creclistdlg.h"
#include "recordings/infodatabase.h"
#include "recordings/readout.h"
#include "recordings/recordingnames.h"
#include "skin/cmysliderctrl.h"
#include "skin/cskinedit.h"
#include "skin/cskinstatic.h"
#include "skin/cxskinbutton.h"

#include <QApplication>
#include <QDir>
#include <QDropEvent>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QMimeData>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>
#include <QThread>
#include <QTimer>
#include <QUrl>
#include <QWheelEvent>
#include <QWindow>

#include <sqlite3.h>
#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>

#include <gtest/gtest.h>

using namespace talvo;
using namespace talvo::layout;
using talvo::test::MainWindowHarness;

namespace {

// Lines of the demo card's list in ascending order (see scripts/make-demo-card.sh).
constexpr int kFirstLine = 0;    // H260112_074501_N.mp4, 15 s, driving
constexpr int kSecondLine = 1;   // 260112_075103_I0.MP4, 12 s
constexpr int kLastAviLine = 19; // AVI/20260117_094500_E0.AVI, 10 s
constexpr int kArchiveLine = 20; // ARCHIVE_2026_JAN/H260118_101010_N.mp4, 10 s
// CAM3/DCIM/Event/2026_0119_081500_0001F.MP4 with its rear file, 12 s
constexpr int kLastLine = 22;
constexpr int kCardRecordings = 23;
const QString kFirstFile = QStringLiteral("H260112_074501_N.mp4");

class CardTest : public talvo::test::DemoCardTest
{
protected:
    // Pauses where the recording is, then goes to `second` the way the graph panel does.
    void PauseAt(int second)
    {
        dlg().SeekToSecond(second);
        ASSERT_EQ(dlg().uiState(), CCorvaneDlg::Paused);
        Settle();
    }

    // Waits until the frame of the last seek or step is shown: the players hear of it through
    // the event loop.
    void Settle()
    {
        ASSERT_TRUE(h.WaitFor([this] {
            const CDShowGraph* graph = dlg().player().graph();
            return !graph || !graph->isSeeking();
        }));
    }

    QString timeText() { return dlg().timeLabel()->text(); }

    // Where the player is, in whole seconds.
    int playerSecond()
    {
        MediaTime position{};
        if (CDShowGraph* graph = dlg().player().graph())
            graph->GetCurrentPosition(&position);
        return SecondsOf(position);
    }

    void wheel(int delta)
    {
        const QPoint at(400, 300);
        QWheelEvent event(at, dlg().mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        QApplication::sendEvent(&dlg(), &event);
    }
};

TEST_F(CardTest, ListsTheCardInTheLongListWithItsScrollBar)
{
    ASSERT_NE(list(), nullptr);
    EXPECT_TRUE(dlg().recordingList()->isVisible());
    EXPECT_EQ(list()->controlId(), CRecListDlg::IDC_LIST_SCROLLED);
    EXPECT_EQ(list()->count(), kCardRecordings);
    EXPECT_TRUE(list()->verticalScrollBar()->isVisible()) << "23 lines do not fit in 234 pixels";
    EXPECT_EQ(list()->lineText(kFirstLine), QStringLiteral("026.01.12 - 07h45m01s"));
    EXPECT_EQ(dlg().playOrder().size(), kCardRecordings);
    EXPECT_EQ(dlg().currentListIndex(), -1);
    for (const int id : {IDC_NORMAL_CHECK, IDC_EVENT_CHECK, IDC_USER_CHECK, IDC_SORT_ASCENDING})
        EXPECT_TRUE(dlg().button(id)->isVisible() && dlg().button(id)->isEnabled()) << id;
}

TEST_F(CardTest, DoubleClickOpensAndPlaysAndTheReadoutAdvances)
{
    Open(kFirstLine);
    EXPECT_EQ(dlg().fileLabel()->text(), kFirstFile);
    EXPECT_EQ(dlg().duration(), 15);
    EXPECT_EQ(list()->lineData(kFirstLine), kLineOpen);
    EXPECT_TRUE(dlg().button(IDC_MEMO)->isEnabled());
    EXPECT_TRUE(dlg().button(IDC_PAUSE)->isVisible());
    EXPECT_FALSE(dlg().button(IDC_PLAY)->isVisible());
    EXPECT_TRUE(dlg().tables().hasTables());
    EXPECT_TRUE(dlg().distanceLabel()->text().startsWith(QStringLiteral("0.19 km")))
        << dlg().distanceLabel()->text().toStdString();

    ASSERT_TRUE(h.WaitPlayingAt(2));
    EXPECT_TRUE(timeText().startsWith(QStringLiteral("00:0"))) << timeText().toStdString();
    EXPECT_TRUE(timeText().endsWith(QStringLiteral(" / 00:15")));
    EXPECT_NE(timeText(), QStringLiteral("00:00 / 00:15"));
    EXPECT_GT(dlg().slider(IDC_SEEK)->position(), 0) << "the seek thumb follows the play position";
    EXPECT_EQ(dlg().slider(IDC_SEEK)->position(), dlg().tables().seekBar[dlg().currentSecond()]);
}

TEST_F(CardTest, TheEndOpensTheNextRecordingAndTheLastReturnsToTheList)
{
    Open(kLastAviLine);
    EXPECT_EQ(dlg().duration(), 10) << "an AVI recording has its duration too";
    h.ClickButton(IDC_NEXT_STEP);
    h.ClickButton(IDC_NEXT_STEP);
    ASSERT_TRUE(h.WaitFor([&] { return dlg().currentListIndex() == kArchiveLine; }, 10000));
    ASSERT_TRUE(h.WaitFor([&] { return dlg().uiState() == CCorvaneDlg::Playing; }));
    EXPECT_EQ(list()->lineData(kLastAviLine), kLineOrdinary);
    EXPECT_EQ(list()->lineData(kArchiveLine), kLineOpen);
    EXPECT_EQ(list()->selectedLine(), kArchiveLine);

    // The last line (both files of a camera with a file per camera) ends into the list.
    Open(kLastLine);
    EXPECT_TRUE(dlg().hasTwoVideoStreams());
    EXPECT_EQ(dlg().duration(), 12);
    h.ClickButton(IDC_NEXT_STEP);
    h.ClickButton(IDC_NEXT_STEP);
    ASSERT_TRUE(h.WaitFor([&] { return dlg().uiState() == CCorvaneDlg::FolderOpen; }, 10000));
    EXPECT_EQ(dlg().currentListIndex(), -1);
    EXPECT_EQ(list()->selectedLine(), -1);
    for (int line = 0; line < list()->count(); ++line)
        EXPECT_EQ(list()->lineData(line), kLineOrdinary) << line;
    EXPECT_TRUE(timeText().isEmpty());
    EXPECT_TRUE(dlg().recordingList()->isEnabled());
}

TEST_F(CardTest, PreviousAtTheFirstRecordingReturnsToTheList)
{
    Open(kFirstLine);
    h.ClickButton(IDC_PREV_FILE);
    EXPECT_EQ(dlg().uiState(), CCorvaneDlg::FolderOpen);
    EXPECT_EQ(dlg().currentListIndex(), -1);
    EXPECT_EQ(list()->lineData(kFirstLine), kLineOrdinary);
    EXPECT_EQ(dlg().player().graph(), nullptr) << "playback stopped and the file closed";
}

TEST_F(CardTest, BookmarkAndStepButtonsFindTheirSecond)
{
    {
        // Bookmarks at 1 and 8, stored as the graph panel stores them.
        InfoDatabase info;
        const RecordingEntry entry = MakeRecordingEntry(QString(), kFirstFile);
        info.LoadRecordingInfo(m_card, entry, 15);
        ASSERT_EQ(info.InsertBookmark(1), 1);
        ASSERT_EQ(info.InsertBookmark(8), 1);
        info.close();
    }
    Open(kFirstLine);
    EXPECT_TRUE(dlg().button(IDC_PREV_MARKER)->isEnabled());
    EXPECT_TRUE(dlg().button(IDC_NEXT_MARKER)->isEnabled());

    struct Step
    {
        int from;
        int button;
        int to;
    };
    const Step steps[] = {
        {3, IDC_PREV_MARKER, 1},                          // the bookmark two seconds back
        {2, IDC_PREV_MARKER, 2},                          // one second back is too near: nothing
        {1, IDC_NEXT_MARKER, 8}, {7, IDC_NEXT_MARKER, 7}, // one second ahead is too near, and none after it
        {13, IDC_NEXT_STEP, 15},                          // five forward two seconds before the end: the end
        {3, IDC_PREV_STEP, 0},                            // five back at 00:03: the start
        {9, IDC_PREV_STEP, 4},
    };
    for (const Step& step : steps) {
        PauseAt(step.from);
        h.ClickButton(step.button);
        EXPECT_EQ(playerSecond(), step.to) << step.from << " " << step.button;
        EXPECT_EQ(timeText(), QStringLiteral("00:%1 / 00:15").arg(step.to, 2, 10, QLatin1Char('0')));
    }
}

TEST_F(CardTest, EverySpeedStepPlaysAtItsCaptionAndSoundPlaysAt1xOnly)
{
    Open(kFirstLine);
    CxSkinButton* normal = dlg().button(IDC_NORMAL_SPEED);
    EXPECT_EQ(normal->text(), QStringLiteral("1x"));
    EXPECT_FALSE(normal->isEnabled());

    // Each press, what the caption says, the rate both cameras play at, and whether sound plays.
    struct Press
    {
        int button;
        const char* caption;
        float rate;
        bool sound;
    };
    const Press ladder[] = {
        {IDC_FASTER, "2x", 2.0f, false},      {IDC_FASTER, "4x", 4.0f, false},
        {IDC_FASTER, "8x", 8.0f, false},      {IDC_FASTER, "8x", 8.0f, false}, // "+" is spent
        {IDC_NORMAL_SPEED, "1x", 1.0f, true}, {IDC_SLOWER, "1/2x", 0.5f, false},
        {IDC_SLOWER, "1/4x", 0.25f, false},   {IDC_SLOWER, "1/8x", 0.125f, false},
        {IDC_SLOWER, "1/8x", 0.125f, false},  {IDC_FASTER, "1/4x", 0.25f, false},
        {IDC_FASTER, "1/2x", 0.5f, false},    {IDC_FASTER, "1x", 1.0f, true},
    };
    for (const Press& press : ladder) {
        h.ClickButton(press.button);
        SCOPED_TRACE(press.caption);
        EXPECT_EQ(normal->text(), QLatin1String(press.caption));
        EXPECT_FLOAT_EQ(dlg().session().rate(), press.rate);
        EXPECT_EQ(dlg().player().volume(), press.sound ? dlg().volume() : 0);
        EXPECT_EQ(dlg().button(IDC_FASTER)->isEnabled(), press.rate < 8.0f);
        EXPECT_EQ(dlg().button(IDC_SLOWER)->isEnabled(), press.rate > 0.125f);
        EXPECT_EQ(normal->isEnabled(), press.rate != 1.0f);
    }
    ASSERT_EQ(dlg().uiState(), CCorvaneDlg::Playing);
    ASSERT_TRUE(h.WaitFor([&] { return !dlg().player().graph()->isSeeking(); }, 5000));
    EXPECT_FLOAT_EQ(dlg().player().graph()->rate(), 1.0f);

    // Muted by hand, a trip to 2x and back leaves it muted.
    h.ClickButton(IDC_SOUND);
    h.ClickButton(IDC_FASTER);
    h.ClickButton(IDC_SLOWER);
    EXPECT_EQ(normal->text(), QStringLiteral("1x"));
    EXPECT_EQ(dlg().player().volume(), 0) << "the mute button still says the sound is off";
    EXPECT_TRUE(dlg().button(IDC_NO_SOUND)->isVisible());

    // Touching the volume at 2x turns the sound button on, not the sound: 1x brings it.
    h.ClickButton(IDC_FASTER);
    QTest::mouseClick(dlg().slider(IDC_VOLUME), Qt::LeftButton, {}, QPoint(50, 7));
    EXPECT_TRUE(dlg().button(IDC_SOUND)->isVisible());
    EXPECT_EQ(dlg().player().volume(), 0) << "no sound away from 1x";
    h.ClickButton(IDC_SLOWER);
    EXPECT_EQ(dlg().player().volume(), dlg().volume());

    // 1x turns the sound on even after a mute by hand.
    h.ClickButton(IDC_SOUND);
    h.ClickButton(IDC_FASTER);
    h.ClickButton(IDC_NORMAL_SPEED);
    EXPECT_EQ(dlg().player().volume(), dlg().volume()) << "1x turns the sound on again";
    EXPECT_TRUE(dlg().button(IDC_SOUND)->isVisible());
    EXPECT_FALSE(dlg().button(IDC_NO_SOUND)->isVisible());
}

TEST_F(CardTest, TheWheelMovesOnlyTheLastPressedSlider)
{
    const int volume = dlg().volume();
    const int brightness = dlg().brightness();
    wheel(120);
    EXPECT_EQ(dlg().volume(), volume) << "no slider pressed yet";

    CMySliderCtrl* volumeSlider = dlg().slider(IDC_VOLUME);
    QTest::mouseClick(volumeSlider, Qt::LeftButton, {}, QPoint(50, 7));
    const int pressed = dlg().volume();
    wheel(120);
    EXPECT_EQ(dlg().volume(), pressed + 1);
    wheel(-120);
    wheel(-240); // any other delta lowers by one
    EXPECT_EQ(dlg().volume(), pressed - 1);
    EXPECT_EQ(dlg().brightness(), brightness);

    QTest::mouseClick(dlg().slider(IDC_BRIGHTNESS), Qt::LeftButton, {}, QPoint(90, 7));
    const int bright = dlg().brightness();
    wheel(120);
    EXPECT_EQ(dlg().brightness(), std::min(bright + 1, 100));
    EXPECT_EQ(dlg().volume(), pressed - 1);

    // Choosing a list line forgets whichever slider was pressed last.
    struct Case
    {
        int slider;
        int line; // a line other than the one chosen before
    };
    for (const Case& c : {Case{IDC_VOLUME, kSecondLine}, Case{IDC_BRIGHTNESS, kFirstLine}}) {
        SCOPED_TRACE(c.slider);
        QTest::mouseClick(dlg().slider(c.slider), Qt::LeftButton, {}, QPoint(50, 7));
        const QRect line = list()->visualItemRect(list()->item(c.line));
        QTest::mouseClick(list()->viewport(), Qt::LeftButton, {}, line.center());
        const int volumeNow = dlg().volume();
        const int brightnessNow = dlg().brightness();
        wheel(120);
        EXPECT_EQ(dlg().volume(), volumeNow);
        EXPECT_EQ(dlg().brightness(), brightnessNow);
    }
}

TEST_F(CardTest, SpaceWithNothingOpenDoesNothing)
{
    h.Key(Qt::Key_Space);
    EXPECT_EQ(dlg().uiState(), CCorvaneDlg::FolderOpen);
    EXPECT_TRUE(!dlg().player().graph() || !dlg().player().graph()->HasFilterGraph());
    // Nor in the list, once a line is selected there (the list takes the keys then).
    const QRect line = list()->visualItemRect(list()->item(kSecondLine));
    QTest::mouseClick(list()->viewport(), Qt::LeftButton, {}, line.center());
    QTest::keyClick(list(), Qt::Key_Space);
    EXPECT_EQ(dlg().uiState(), CCorvaneDlg::FolderOpen);
    EXPECT_FALSE(dlg().button(IDC_PAUSE)->isEnabled());

    Open(kFirstLine);
    h.Key(Qt::Key_Space);
    EXPECT_EQ(dlg().uiState(), CCorvaneDlg::Paused);
    h.Key(Qt::Key_Space);
    EXPECT_EQ(dlg().uiState(), CCorvaneDlg::Playing);
}

TEST_F(CardTest, ARecordingWithoutATextTrackTakesItsPositionsFromItsGpsBlocksOrSidecarFile)
{
    // Card lines replaced by generated recordings without a text track, as many cameras write
    // them: an MP4 with binary GPS blocks inside, an AVI with a sidecar file of the same stem.
    struct Case
    {
        const char* media;
        QString line;
        const char* sidecar; // copied beside it under the line's stem, or nullptr
        int duration;
    };
    const Case cases[] = {
        {"freegps", kFirstFile, nullptr, 20},
        {"sidecar", QStringLiteral("AVI/20260117_094500_E0.AVI"), "nmea", 15},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.media);
        const QString target = m_card + c.line;
        const QString media = test::MediaPath(c.media);
        ASSERT_TRUE(QFile::remove(target));
        ASSERT_TRUE(QFile::copy(media + QFileInfo(c.line).suffix().toLower().prepend(u'.'), target));
        if (c.sidecar) {
            ASSERT_TRUE(QFile::copy(media + QStringLiteral(".nmea"),
                                    m_card + QFileInfo(c.line).path() + u'/' +
                                        QFileInfo(c.line).completeBaseName() + QStringLiteral(".nmea")));
        }
        const auto route = testutil::ReadFile(media + QStringLiteral(".route.csv")).split('\n');
        ASSERT_GT(route.size(), 6);
        const QList<QByteArray> second5 = route[6].split(','); // header, then seconds 0..

        Open(c.line == kFirstFile ? kFirstLine : kLastAviLine);
        ASSERT_EQ(dlg().duration(), c.duration);
        EXPECT_NEAR(dlg().tables().gps[5].latitude, second5[1].toDouble(), 1e-6);
        EXPECT_NEAR(dlg().tables().gps[5].longitude, second5[2].toDouble(), 1e-6);
        EXPECT_EQ(dlg().tables().speed[5], static_cast<int>(second5[3].toDouble()));
        EXPECT_GT(dlg().tables().totals.distance, 0);
        EXPECT_EQ(dlg().distanceLabel()->text(), DistanceSummaryText(dlg().tables().totals.distance));

        // How it looks a few seconds in: the speedometer, distance and speeds from those positions.
        ASSERT_TRUE(h.WaitPlayingAt(3));
        const QString shots = QStringLiteral(TALVO_MAINWINDOW_SCREENSHOTS);
        QDir().mkpath(shots);
        dlg().grab().save(shots + u'/' + QLatin1String(c.media) + QStringLiteral("-positions.png"));
    }
}

TEST_F(CardTest, AFolderDroppedOnTheWindowOpensAsAChosenOne)
{
    QTemporaryDir other;
    ASSERT_TRUE(other.isValid());
    ASSERT_TRUE(QFile::copy(m_card + kFirstFile, other.filePath(kFirstFile)));
    Open(kFirstLine);

    const auto dragOver = [this](const QString& path) {
        QMimeData data;
        data.setUrls({QUrl::fromLocalFile(path)});
        QDragEnterEvent enter(QPoint(400, 300), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&dlg(), &enter);
        return enter.isAccepted();
    };
    EXPECT_FALSE(dragOver(other.filePath(kFirstFile))) << "a file is not taken";
    EXPECT_FALSE(dlg().OpenFolder(other.filePath(kFirstFile)));
    EXPECT_FALSE(dlg().OpenFolder(other.filePath(QStringLiteral("missing"))));
    EXPECT_EQ(dlg().uiState(), CCorvaneDlg::Playing) << "nothing happened";
    ASSERT_TRUE(dragOver(other.path()));

    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(other.path())});
    QDropEvent drop(QPointF(400, 300), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&dlg(), &drop);
    ASSERT_TRUE(
        h.WaitFor([this] { return dlg().uiState() == CCorvaneDlg::FolderOpen && list()->count() == 1; }));
    EXPECT_EQ(dlg().currentListIndex(), -1) << "the recording that played belongs to the folder before";
    ViewerSettings settings;
    ReadViewerSettings(h.paths().settingsFile(), settings);
    EXPECT_EQ(QDir(settings.dir).canonicalPath(), QDir(other.path()).canonicalPath()) << "stored as DIR";
}

TEST_F(CardTest, AnHevcRecordingPlaysInBothViews)
{
    // Cameras that record 4K write HEVC: the card's first line replaced by such a recording.
    ASSERT_TRUE(QFile::remove(m_card + kFirstFile));
    ASSERT_TRUE(QFile::copy(test::MediaPath("hevc.mp4"), m_card + kFirstFile));
    Open(kFirstLine);
    EXPECT_EQ(dlg().duration(), 6);
    ASSERT_TRUE(h.WaitPlayingAt(2));
    EXPECT_TRUE(timeText().endsWith(QStringLiteral(" / 00:06"))) << timeText().toStdString();

    // Each view shows its own camera, scaled to the view: the swatch at the top left (x 0..31,
    // y 16..31 of the camera's picture) is red at the front, blue at the rear.
    struct View
    {
        CQrxVideoView* view;
        QSize camera;
        bool red;
    };
    for (const View& v : {View{dlg().videoView(), QSize(640, 360), true},
                          View{dlg().secondVideo()->view(), QSize(320, 240), false}}) {
        const QImage picture = v.view->target()->latestFrame();
        ASSERT_FALSE(picture.isNull());
        const QSize wanted = v.view->target()->displaySize();
        EXPECT_EQ(picture.size(), wanted.isEmpty() ? v.camera : wanted);
        const QRgb swatch =
            picture.pixel(16 * picture.width() / v.camera.width(), 24 * picture.height() / v.camera.height());
        EXPECT_GT(v.red ? qRed(swatch) : qBlue(swatch), 150) << (v.red ? "front" : "rear");
    }

    // Paused, the grabs that a capture saves are the cameras' own size, on the frame shown.
    h.Key(Qt::Key_Space);
    PauseAt(3);
    QImage front;
    QImage rear;
    ASSERT_TRUE(dlg().player().GrabFrame(0, front));
    ASSERT_TRUE(dlg().player().GrabFrame(1, rear));
    EXPECT_EQ(front.size(), QSize(640, 360));
    EXPECT_EQ(rear.size(), QSize(320, 240));
    EXPECT_EQ(test::FrameIndexOf(front), 3 * 30);
    EXPECT_EQ(test::FrameIndexOf(rear), 3 * 30);
}

TEST_F(CardTest, FrameKeysStepEveryFrameOfBothCamerasWhilePaused)
{
    constexpr int kFps = 15; // the demo card's
    Open(kFirstLine);
    h.Key(Qt::Key_Space); // paused first, so that the seek below lands on a still frame
    PauseAt(3);
    const auto shown = [this] {
        Settle();
        QImage front;
        QImage rear;
        dlg().player().GrabFrame(0, front);
        dlg().player().GrabFrame(1, rear);
        return std::pair(test::FrameIndexOf(front), test::FrameIndexOf(rear));
    };
    const int start = 3 * kFps;
    ASSERT_EQ(shown(), std::pair(start, start));

    // On through a whole second from the list (which has the keys while it has the focus), and
    // back with the keys wherever the focus is.
    for (int step = 1; step <= 30; ++step) {
        QTest::keyClick(list(), Qt::Key_Period);
        ASSERT_EQ(shown(), std::pair(start + step, start + step)) << "step " << step;
        EXPECT_EQ(timeText(), TimeReadoutText((start + step) / kFps, 15));
    }
    EXPECT_EQ(dlg().currentSecond(), 5);
    ASSERT_TRUE(h.WaitFor([this] { return dlg().slider(IDC_SEEK)->position() == dlg().tables().seekBar[5]; }))
        << "the seek thumb follows";
    for (int step = 29; step >= 0; --step) {
        h.Key(Qt::Key_Comma);
        ASSERT_EQ(shown(), std::pair(start + step, start + step)) << "step " << step;
    }
    EXPECT_EQ(timeText(), TimeReadoutText(3, 15));
    EXPECT_EQ(dlg().uiState(), CCorvaneDlg::Paused);

    // From the first frame nothing goes back; playing, nothing steps.
    PauseAt(0);
    h.Key(Qt::Key_Comma);
    EXPECT_EQ(shown(), std::pair(0, 0));
    h.Key(Qt::Key_Space);
    ASSERT_EQ(dlg().uiState(), CCorvaneDlg::Playing);
    h.Key(Qt::Key_Period);
    EXPECT_EQ(dlg().uiState(), CCorvaneDlg::Playing);
    ASSERT_TRUE(h.WaitPlayingAt(1));
}

// Korean is typed through the input method, which hands over each finished syllable.
void TypeThroughInputMethod(QWidget* edit, const QString& text)
{
    for (const QChar c : text) {
        QInputMethodEvent event;
        event.setCommitString(QString(c));
        QApplication::sendEvent(edit, &event);
    }
}

// Runs `body` on the memo dialog once it is up, then returns what the memo command returned.
void WithMemoDialog(MainWindowHarness& h, const std::function<void(CMemoDlg&)>& body)
{
    QTimer::singleShot(0, [&] {
        ASSERT_TRUE(
            h.WaitFor([] { return qobject_cast<CMemoDlg*>(QApplication::activeModalWidget()); }, 5000));
        body(*qobject_cast<CMemoDlg*>(QApplication::activeModalWidget()));
    });
    h.ClickButton(IDC_MEMO);
}

TEST_F(CardTest, MemoOfOneHundredFiftySyllablesIsStoredAndOneMoreIsWarnedOnce)
{
    Open(kFirstLine);
    const QString syllables(150, QChar(0xAC00)); // 가 ... each two bytes
    bool stillOpenAfterWarning = false;
    WithMemoDialog(h, [&](CMemoDlg& memo) {
        QTextEdit* edit = memo.findChild<CSkinEdit*>()->innerEdit();
        edit->setFocus();
        TypeThroughInputMethod(edit, syllables);
        EXPECT_TRUE(h.askedTexts().isEmpty()) << "300 bytes are allowed";
        TypeThroughInputMethod(edit, QStringLiteral("\uAC00\uAC00"));
        stillOpenAfterWarning = memo.isVisible();
        QTest::keyClick(edit, Qt::Key_Backspace);
        QTest::keyClick(edit, Qt::Key_Backspace);
        for (CxSkinButton* button : memo.findChildren<CxSkinButton*>()) {
            if (button->controlId() == 1043)
                MainWindowHarness::Click(button);
        }
    });
    const QString warning = QStringLiteral("300") + LabelText(Label::CharacterLimited, dlg().languageIndex());
    EXPECT_EQ(h.askedTexts(), QStringList{warning}) << "one warning for one crossing";
    EXPECT_TRUE(stillOpenAfterWarning);
    EXPECT_EQ(dlg().memoText(), syllables);

    // The next load reads it back from the card.
    h.ClickButton(IDC_PREV_FILE);
    Open(kFirstLine);
    EXPECT_EQ(dlg().memoText(), syllables);
}

TEST_F(CardTest, MemoStaysOpenWithItsTextWhenTheCardCannotTakeIt)
{
    Open(kFirstLine);
    // Another program took the recording's memo row away: nothing can be stored now.
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(QFile::encodeName(m_card + QStringLiteral("info")).constData(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, "DELETE FROM veltra_tbl_rec_memo", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);

    bool openAfterOk = false;
    QString textAfterOk;
    WithMemoDialog(h, [&](CMemoDlg& memo) {
        QTextEdit* edit = memo.findChild<CSkinEdit*>()->innerEdit();
        edit->setFocus();
        QTest::keyClicks(edit, QStringLiteral("brake check"));
        for (CxSkinButton* button : memo.findChildren<CxSkinButton*>()) {
            if (button->controlId() == 1043)
                MainWindowHarness::Click(button);
        }
        openAfterOk = memo.isVisible();
        textAfterOk = edit->toPlainText();
        memo.reject();
    });
    EXPECT_TRUE(openAfterOk) << "the dialog stays so nothing typed is lost";
    EXPECT_EQ(textAfterOk, QStringLiteral("brake check"));
    ASSERT_EQ(h.asked().size(), 1u);
    EXPECT_EQ(h.asked()[0].type, kMessageWarning);
    EXPECT_TRUE(dlg().memoText().isEmpty()) << "the display keeps what is stored";
}

TEST_F(CardTest, AFileThatVanishedIsReportedAndTheListStays)
{
    ASSERT_TRUE(QFile::remove(m_card + QStringLiteral("260112_075103_I0.MP4")));
    h.DoubleClickLine(kSecondLine);
    ASSERT_EQ(h.asked().size(), 1u);
    EXPECT_EQ(h.asked()[0].type, kMessageWarning);
    EXPECT_EQ(h.asked()[0].text, LabelText(Label::RecordingNotAvailable, dlg().languageIndex()));
    EXPECT_EQ(dlg().uiState(), CCorvaneDlg::FolderOpen);
    EXPECT_TRUE(dlg().recordingList()->isEnabled());
    EXPECT_EQ(list()->count(), kCardRecordings);
    EXPECT_EQ(list()->lineData(kSecondLine), kLineOrdinary);

    Open(kFirstLine); // the others still open
}

// Overwrites the pictures and sound of an MP4 file with noise, leaving its boxes, and so its
// index and stated duration, as they were: the file reads as a recording and then cannot play.
bool SpoilMediaData(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadWrite))
        return false;
    QByteArray bytes = file.readAll();
    for (qsizetype at = 0; at + 8 <= bytes.size();) {
        const auto* head = reinterpret_cast<const uchar*>(bytes.constData() + at);
        const qsizetype size = (qsizetype(head[0]) << 24) | (head[1] << 16) | (head[2] << 8) | head[3];
        if (size < 8 || at + size > bytes.size())
            return false;
        if (bytes.mid(at + 4, 4) == "mdat") {
            bytes.replace(at + 8, size - 8, QByteArray(size - 8, '\x55'));
            return file.seek(0) && file.write(bytes) == bytes.size();
        }
        at += size;
    }
    return false;
}

// Renames the codec of a file's nth stream of that codec (1 = first) to one no plugin knows.
bool HideCodec(const QString& path, const char* fourcc, int nth)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadWrite))
        return false;
    QByteArray bytes = file.readAll();
    qsizetype at = -1;
    for (int i = 0; i < nth; ++i) {
        at = bytes.indexOf(fourcc, at + 1);
        if (at < 0)
            return false;
    }
    bytes.replace(at, 4, "zzzz");
    return file.seek(0) && file.write(bytes) == bytes.size();
}

TEST_F(CardTest, WhatNothingDecodesIsKnownAtOnce)
{
    // A rear camera nothing decodes: refused as soon as its stream shows up, not after waiting
    // for a frame that never comes, and the list stays usable.
    ASSERT_TRUE(HideCodec(m_card + QStringLiteral("260112_075103_I0.MP4"), "avc1", 2));
    QElapsedTimer timer;
    timer.start();
    h.DoubleClickLine(kSecondLine);
    ASSERT_TRUE(h.WaitFor([this] { return !h.asked().empty(); }));
    ASSERT_EQ(h.asked().size(), 1u);
    EXPECT_LT(timer.elapsed(), 3000);
    EXPECT_EQ(h.asked()[0].text, LabelText(Label::RecordingNotAvailable, dlg().languageIndex()));
    EXPECT_EQ(dlg().uiState(), CCorvaneDlg::FolderOpen);
    EXPECT_TRUE(dlg().recordingList()->isEnabled());

    // Sound nothing decodes: the recording plays without it.
    ASSERT_TRUE(HideCodec(m_card + kFirstFile, "mp4a", 1));
    Open(kFirstLine);
    EXPECT_EQ(h.asked().size(), 1u) << "no new message";
    EXPECT_FALSE(dlg().player().graph()->elementNames().contains(QStringLiteral("sound-renderer")));
    ASSERT_TRUE(h.WaitPlayingAt(2));
}

TEST_F(CardTest, AFileRefusedAfterItsDataWasReadLeavesNothingOfIt)
{
    // The window reads the telemetry and the info database while the first frames decode; a file
    // the pipeline then refuses must not leave its name, tables or memo button behind.
    Open(kFirstLine);
    ASSERT_TRUE(SpoilMediaData(m_card + QStringLiteral("260112_075103_I0.MP4")));
    h.DoubleClickLine(kSecondLine);
    ASSERT_TRUE(h.WaitFor([this] { return !h.asked().empty(); }));
    ASSERT_EQ(h.asked().size(), 1u);
    EXPECT_EQ(h.asked()[0].text, LabelText(Label::RecordingNotAvailable, dlg().languageIndex()));
    EXPECT_EQ(dlg().uiState(), CCorvaneDlg::FolderOpen);
    EXPECT_EQ(dlg().currentListIndex(), -1);
    EXPECT_EQ(list()->lineData(kSecondLine), kLineOrdinary);
    EXPECT_EQ(list()->lineData(kFirstLine), kLineOrdinary);
    EXPECT_EQ(dlg().fileLabel()->text(), QString());
    EXPECT_EQ(timeText(), QString());
    EXPECT_EQ(dlg().distanceLabel()->text(), DistanceSummaryText(0));
    EXPECT_FALSE(dlg().button(IDC_MEMO)->isEnabled());
    EXPECT_FALSE(dlg().tables().hasTables());
    EXPECT_FALSE(dlg().videoView()->isVisible());
    EXPECT_EQ(dlg().player().graph(), nullptr);

    Open(kFirstLine); // the others still open
    EXPECT_EQ(dlg().fileLabel()->text(), kFirstFile);
}

TEST_F(CardTest, ACardThatWasPulledEmptiesTheList)
{
    ASSERT_TRUE(QDir().rename(m_card, m_card.chopped(1) + QStringLiteral("-gone")));
    h.DoubleClickLine(kSecondLine);
    ASSERT_EQ(h.asked().size(), 1u);
    EXPECT_EQ(h.asked()[0].type, kMessageWarning);
    EXPECT_EQ(h.asked()[0].text, LabelText(Label::RemovableDiskRemoved, dlg().languageIndex()));
    EXPECT_TRUE(dlg().catalogue().empty());
    ASSERT_EQ(list()->count(), 1);
    EXPECT_EQ(list()->lineData(0), kLinePlaceholder);
    EXPECT_EQ(dlg().uiState(), CCorvaneDlg::FolderOpen);
}

TEST_F(CardTest, ARecordingThatCannotPlayFurtherIsSaidAndTheWindowGoesBackToTheList)
{
    // A decoder that gives up, and the file cut away under the player (a card pulled out while
    // the file system still answers): playing stops, the message says why, and the window is
    // where a file that could not be opened leaves it, within one tick of the readout.
    struct Case
    {
        const char* what;
        std::function<void()> breakIt;
    };
    const Case cases[] = {
        {"an error on the pipeline",
         [this] {
             dlg().player().graph()->PostErrorForTest(QStringLiteral("decoder gave up"));
         }},
        {"the file cut",
         [this] {
             ASSERT_TRUE(QFile(m_card + kFirstFile).resize(1000));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::size_t asked = h.asked().size();
        Open(kFirstLine);
        ASSERT_TRUE(h.WaitPlayingAt(1));
        QElapsedTimer timer;
        timer.start();
        c.breakIt();
        ASSERT_TRUE(h.WaitFor([&] { return h.asked().size() > asked; }, 5000));
        EXPECT_LT(timer.elapsed(), 1500) << "within one tick";
        ASSERT_EQ(h.asked().size(), asked + 1);
        EXPECT_EQ(h.asked().back().type, kMessageWarning);
        EXPECT_EQ(h.asked().back().text, LabelText(Label::CannotPlayFurther, dlg().languageIndex()));
        EXPECT_EQ(dlg().uiState(), CCorvaneDlg::FolderOpen);
        EXPECT_EQ(dlg().currentListIndex(), -1);
        EXPECT_EQ(list()->lineData(kFirstLine), kLineOrdinary);
        EXPECT_FALSE(dlg().videoView()->isVisible());
        EXPECT_EQ(dlg().player().graph(), nullptr);
        EXPECT_TRUE(dlg().recordingList()->isEnabled());
        EXPECT_FALSE(dlg().button(IDC_CAPTURE)->isEnabled());
        h.WaitFor([] { return false; }, 1500);
        EXPECT_EQ(h.asked().size(), asked + 1) << "said once";
    }
    // The list goes on: another line opens and plays.
    Open(kSecondLine);
    EXPECT_TRUE(h.WaitPlayingAt(1));
}

TEST_F(CardTest, TheEndReachedWhileTheMapsAreToldOfASeekOpensTheNextRecording)
{
    // The readout falls due while a seek near the end is on its way to the maps and the players:
    // the end opens the next recording and replaces the tables, which nothing may still hold.
    Open(kFirstLine);
    ASSERT_TRUE(h.WaitPlayingAt(1));
    for (int line = kFirstLine; line < kFirstLine + 3; ++line) {
        SCOPED_TRACE(line);
        dlg().SeekToSecond(dlg().duration() - 1);
        h.Key(Qt::Key_Space); // play on from there: the end comes within the next tick or two
        ASSERT_TRUE(h.WaitFor([&] { return dlg().currentListIndex() == line + 1; }, 6000));
        ASSERT_TRUE(h.WaitPlayingAt(0));
        EXPECT_EQ(dlg().tables().duration, dlg().duration());
        EXPECT_EQ(list()->lineData(line + 1), kLineOpen);
    }
    EXPECT_TRUE(h.asked().empty());
}

} // namespace

namespace {

// What a window manager does when the user closes a window: a WM_DELETE_WINDOW message, which
// the window receives as a close request from the window system.
bool CloseAsTheWindowManagerDoes(QWidget* window)
{
    auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
    if (!x11)
        return false;
    xcb_connection_t* connection = x11->connection();
    auto atom = [connection](const char* name) {
        xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
            connection, xcb_intern_atom(connection, 0, static_cast<uint16_t>(std::strlen(name)), name),
            nullptr);
        const xcb_atom_t value = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
        std::free(reply);
        return value;
    };
    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = static_cast<xcb_window_t>(window->winId());
    message.type = atom("WM_PROTOCOLS");
    message.data.data32[0] = atom("WM_DELETE_WINDOW");
    message.data.data32[1] = XCB_CURRENT_TIME;
    xcb_send_event(connection, 0, message.window, XCB_EVENT_MASK_NO_EVENT,
                   reinterpret_cast<const char*>(&message));
    xcb_flush(connection);
    return true;
}

TEST(ScanClose, TheProgramsCloseWaitsButTheWindowManagersEndsTheViewerWithTheDatabasesWhole)
{
    MainWindowHarness h;
    CCorvaneDlg& dlg = h.window();
    const QString card = h.CopyDemoCard();
    // A memo of a recording no longer on the card: a whole scan purges it, a stopped one must not.
    const QString info = card + QStringLiteral("info");
    QFile::remove(info);
    QStringList statements = testutil::CreateTablesSql();
    statements << QStringLiteral("INSERT INTO veltra_tbl_rec_memo VALUES ( '991231235959', 'gone', '5' )");
    testutil::Exec(info, statements);
    const QStringList before = testutil::Rows(info, QStringLiteral("SELECT * FROM veltra_tbl_rec_memo"));
    ASSERT_EQ(before.size(), 1);

    // A slow card: the scan is still listing when the user tries to close.
    dlg.recordingList()->setFolderHook([](const QString&) { QThread::msleep(150); });
    bool refused = false;
    bool sentClose = false;
    QTimer::singleShot(500, [&] {
        CLoadRecDlg* loading = dlg.loadDialog();
        if (!loading)
            return;
        // The program's own close (what the close button does) waits for the scan.
        dlg.close();
        refused = dlg.isVisible() && h.asked().empty() && dlg.loadDialog() == loading;
        // The window manager's close of the dialog: the viewer ends.
        sentClose = CloseAsTheWindowManagerDoes(loading);
    });
    h.setChosenFolder(card);
    h.ClickButton(IDC_FOLDER);
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        GTEST_SKIP() << "needs an X server to play the window manager";
    EXPECT_TRUE(refused);
    ASSERT_TRUE(sentClose);
    EXPECT_FALSE(dlg.isVisible()) << "the viewer ended";
    EXPECT_TRUE(h.asked().empty()) << "no question on the way out";
    EXPECT_TRUE(QFile::exists(h.paths().settingsFile()));
    // The list window (and the scan's thread with it) goes with the next round of events.
    QTest::qWait(50);
    EXPECT_EQ(testutil::Rows(info, QStringLiteral("SELECT * FROM veltra_tbl_rec_memo")), before);
    EXPECT_EQ(testutil::Rows(info, QStringLiteral("PRAGMA integrity_check")),
              QStringList{QStringLiteral("ok")});
}

} // namespace
