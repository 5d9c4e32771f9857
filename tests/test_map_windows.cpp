// The small and large map windows in a real browser, owned by a stand-in for the main window:
// readiness, the shared view across size switches, docking, keys and the marker calls.
#include "core/apppaths.h"
#include "core/tempfiles.h"
#include "i18n/labels.h"
#include "map/cexplorer1.h"
#include "map/clargemapdlg.h"
#include "map/csmallmapdlg.h"
#include "map/mapowner.h"
#include "playerkeycases.h"
#include "skin/cxskinbutton.h"
#include "skin/dockplace.h"
#include "tests/maptestutil.h"

#include <QDir>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWebEngineLoadingInfo>
#include <QWebEnginePage>

#include <functional>
#include <memory>

#include <gtest/gtest.h>

using namespace talvo;
using namespace talvo::test;

namespace {

constexpr int kReadyTimeoutMs = 20000;
// How long a report that should not come is given to show up anyway.
constexpr int kQuietMs = 400;

// The main window as far as the map windows see it; records what they ask of it.
class FakeOwner : public IMapOwner
{
public:
    explicit FakeOwner(const QString& tempFolder) : m_tempFolder(tempFolder) {}

    MapViewState& mapView() override { return view; }
    void AddStartupDelay() override { ++delay; }
    int startupDelay() const override { return delay; }
    int mapSetting() const override { return 1; }
    QString mapTempFolder() const override { return m_tempFolder; }
    void DeleteMapFiles() override { ++deletions; }
    QRect ownerRect() const override { return rect; }
    void OnOwnerMove() override
    {
        ++moves;
        DockMapWindows(rect, delay, small, large);
    }
    CSmallMapDlg* smallMap() override { return small; }
    CLargeMapDlg* largeMap() override { return large; }
    bool isRecordingShown() const override { return recordingShown; }
    bool isFullScreenShown() const override { return fullScreen; }
    bool fullScreenHasTwoVideos() const override { return twoVideos; }
    void OnFullScreen() override { commands.append(QStringLiteral("full screen")); }
    void SwitchFullScreenCamera() override { commands.append(QStringLiteral("switch camera")); }
    bool isPauseButtonShown() const override { return pauseShown; }
    void OnPlay() override { commands.append(QStringLiteral("play")); }
    void OnPause() override { commands.append(QStringLiteral("pause")); }
    void ToggleMirror(int camera) override { commands.append(QStringLiteral("mirror %1").arg(camera)); }
    void StepFrame(int frames) override { commands.append(QStringLiteral("step %1").arg(frames)); }

    MapViewState view;
    int delay = 0;
    int deletions = 0;
    int moves = 0;
    QRect rect{600, 100, 1024, 600};
    CSmallMapDlg* small = nullptr;
    CLargeMapDlg* large = nullptr;
    bool recordingShown = true;
    bool fullScreen = false;
    bool twoVideos = false;
    bool pauseShown = false;
    QStringList commands;

private:
    QString m_tempFolder;
};

// A temp folder with the map files extracted, as the start-up leaves it.
struct MapFolder
{
    explicit MapFolder(bool extract = true)
    {
        paths = AppPaths::Under(dir.path());
        QDir().mkpath(paths.tempFolder());
        if (extract)
            ExtractMapFiles(paths.driveRoot, kLanguageKorean);
    }
    QTemporaryDir dir;
    AppPaths paths;
};

QVariant eval(MapWindow& window, const QString& expression)
{
    return EvalInPage(*window.browser()->page(), expression);
}

QString evalText(MapWindow& window, const char* expression)
{
    return eval(window, QString::fromLatin1(expression)).toString();
}

// The page's state that the shared view controls: zoom of both maps, style, provider, scrolling.
QString pageView(MapWindow& window)
{
    return evalText(window,
                    "[map_google.getZoom(), map_daum.getZoom(), map_style, map_mode, map_scroll].join()");
}

// Records every call of a page function (its arguments joined by ",") in window.calls[name].
void recordCalls(MapWindow& window, const char* name)
{
    eval(window, QStringLiteral(
                     "window.calls = window.calls || {};"
                     "(function (n) { var f = window[n]; window.calls[n] = [];"
                     " window[n] = function () { window.calls[n].push(Array.prototype.join.call(arguments));"
                     " return f.apply(window, arguments); }; })('%1')")
                     .arg(QString::fromLatin1(name)));
}

QStringList calls(MapWindow& window, const char* name)
{
    return eval(window, QStringLiteral("window.calls['%1']").arg(QString::fromLatin1(name))).toStringList();
}

void saveScreenshot(QWidget& window, const char* name)
{
    const QString dir = QStringLiteral(TALVO_MAPWIN_SCREENSHOTS);
    QDir().mkpath(dir);
    // Let the compositor show the last tiles before grabbing.
    Pause(1000);
    EXPECT_TRUE(window.grab().save(dir + u'/' + QString::fromLatin1(name) + u".png"));
}

class MapWindows : public testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        s_server = std::make_unique<TileServer>();
        ASSERT_TRUE(s_server->start());
        s_folder = std::make_unique<MapFolder>();
        s_owner = std::make_unique<FakeOwner>(s_folder->paths.tempFolder());
        s_small = std::make_unique<CSmallMapDlg>(s_owner.get(), LocalTiles(*s_server));
        s_large = std::make_unique<CLargeMapDlg>(s_owner.get(), LocalTiles(*s_server));
        s_owner->small = s_small.get();
        s_owner->large = s_large.get();
        // Not ready yet: the browsers are out of sight.
        s_sizeBeforeReady = s_small->browser()->geometry().size();
        ASSERT_TRUE(
            WaitUntil([] { return s_small->isPageReady() && s_large->isPageReady(); }, kReadyTimeoutMs));
        for (MapWindow* w :
             {static_cast<MapWindow*>(s_small.get()), static_cast<MapWindow*>(s_large.get())}) {
            recordCalls(*w, "moveMap");
            recordCalls(*w, "setLargeMapOptions");
        }
    }
    static void TearDownTestSuite()
    {
        s_large.reset();
        s_small.reset();
        s_owner.reset();
        s_folder.reset();
        s_server.reset();
    }
    void SetUp() override
    {
        ASSERT_TRUE(s_large);
        s_large->hide();
        s_small->hide();
        s_owner->view = MapViewState();
        s_owner->commands.clear();
    }

    static FakeOwner& owner() { return *s_owner; }
    static CSmallMapDlg& small() { return *s_small; }
    static CLargeMapDlg& large() { return *s_large; }

    // Waits until the owner's view holds the values (the page reports asynchronously).
    static bool waitView(const char* zoom, const char* level, const char* style, const char* provider,
                         const char* scroll)
    {
        return WaitUntil(
                   [&] {
                       const MapViewState& v = owner().view;
                       return v.googleZoom == QLatin1String(zoom) && v.daumLevel == QLatin1String(level) &&
                              v.style == QLatin1String(style) && v.provider == QLatin1String(provider) &&
                              v.scroll == QLatin1String(scroll);
                   },
                   5000) ||
               (ADD_FAILURE() << "view " << viewText(), false);
    }
    static std::string viewText()
    {
        const MapViewState& v = owner().view;
        return QStringList{v.googleZoom, v.daumLevel, v.style, v.provider, v.scroll}.join(u',').toStdString();
    }

    static inline std::unique_ptr<TileServer> s_server;
    static inline std::unique_ptr<MapFolder> s_folder;
    static inline std::unique_ptr<FakeOwner> s_owner;
    static inline std::unique_ptr<CSmallMapDlg> s_small;
    static inline std::unique_ptr<CLargeMapDlg> s_large;
    static inline QSize s_sizeBeforeReady;
};

TEST_F(MapWindows, ReadyPagesGetTheirRectanglesAndHideTheMarker)
{
    EXPECT_EQ(s_sizeBeforeReady, QSize(0, 0));
    EXPECT_EQ(owner().delay, 2); // one for each window
    EXPECT_EQ(small().size(), QSize(300, 150));
    EXPECT_EQ(large().size(), QSize(500, 600));
    EXPECT_EQ(small().browser()->geometry(), QRect(3, 3, 294, 144));
    EXPECT_EQ(large().browser()->geometry(), QRect(3, 41, 495, 556));
    EXPECT_FALSE(small().timers().isActive(MapWindow::kTimerReady));
    EXPECT_FALSE(large().timers().isActive(MapWindow::kTimerReady));
    // Never shown so far: the marker is still the hidden one of readiness.
    EXPECT_EQ(evalText(small(), "String(map_marker)"), u"0");
    EXPECT_EQ(evalText(large(), "String(map_marker)"), u"0");
    EXPECT_FALSE(eval(large(), QStringLiteral("map_google.hasLayer(marker_google)")).toBool());

    // Only the small window cleans up, once, 4 s after its page became ready.
    if (small().timers().isActive(CSmallMapDlg::kTimerCleanUp)) {
        EXPECT_EQ(owner().deletions, 0);
        EXPECT_EQ(small().timers().interval(CSmallMapDlg::kTimerCleanUp), 4000);
        small().OnTimer(CSmallMapDlg::kTimerCleanUp);
    }
    EXPECT_EQ(owner().deletions, 1);
    EXPECT_FALSE(small().timers().isActive(CSmallMapDlg::kTimerCleanUp));
    EXPECT_FALSE(large().timers().isActive(CSmallMapDlg::kTimerCleanUp));
}

TEST_F(MapWindows, SmallToLargeToSmallKeepsZoomStyleProviderAndScrolling)
{
    small().show();
    EXPECT_EQ(small().geometry(), QRect(610, 142, 300, 150));
    EXPECT_EQ(pageView(small()), u"15,17,0,0,1"); // level 3 is web zoom 17

    // The user zooms in, picks the hybrid style, the second provider and a fixed map.
    ASSERT_TRUE(small().CallScript(QStringLiteral("setZoomIn")));
    ASSERT_TRUE(small().CallScript(QStringLiteral("changeMapStyle"), {QStringLiteral("1")}));
    ASSERT_TRUE(small().CallScript(QStringLiteral("changeMapMode"), {QStringLiteral("1")}));
    ASSERT_TRUE(small().CallScript(QStringLiteral("changeMapScroll"), {QStringLiteral("0")}));
    ASSERT_TRUE(waitView("16", "3", "1", "1", "0"));

    // ... and presses the page's large-map button.
    ASSERT_TRUE(small().CallScript(QStringLiteral("changeMapSize"), {QStringLiteral("1")}));
    ASSERT_TRUE(WaitUntil([] { return large().isVisible(); }, 5000));
    EXPECT_FALSE(small().isVisible());
    EXPECT_EQ(owner().view.sizeFlag, u"1");
    EXPECT_EQ(large().geometry(), QRect(600 - 501, 100, 500, 600));
    EXPECT_EQ(pageView(large()), u"16,17,1,1,0");

    // In the large window the second map goes one level up and the road style comes back.
    ASSERT_TRUE(
        large().CallScript(QStringLiteral("changeZoom"), {QStringLiteral("16"), QStringLiteral("4")}));
    ASSERT_TRUE(large().CallScript(QStringLiteral("changeMapStyle"), {QStringLiteral("0")}));
    ASSERT_TRUE(waitView("16", "4", "0", "1", "0"));

    // The close button goes back to the small window, which shows the same view.
    large().closeButton()->click();
    EXPECT_FALSE(large().isVisible());
    EXPECT_TRUE(small().isVisible());
    EXPECT_EQ(owner().view.sizeFlag, u"0");
    EXPECT_EQ(pageView(small()), u"16,16,0,1,0");

    // And the page's small-map button of the large window does the same as its close button.
    small().hide();
    large().show();
    ASSERT_TRUE(large().CallScript(QStringLiteral("changeMapSize"), {QStringLiteral("0")}));
    ASSERT_TRUE(WaitUntil([] { return small().isVisible(); }, 5000));
    EXPECT_FALSE(large().isVisible());
    EXPECT_EQ(owner().view.sizeFlag, u"0");
    // The echoes of the view being applied again changed nothing.
    Pause(kQuietMs);
    EXPECT_TRUE(waitView("16", "4", "0", "1", "0"));
}

TEST_F(MapWindows, LargeMapOptionsGoOutOnlyAtTheFirstShowing)
{
    const int before = large().largeMapOptionsPending() ? 0 : 1;
    EXPECT_EQ(calls(large(), "setLargeMapOptions").size(), before);
    for (int i = 0; i < 3; ++i) {
        large().show();
        large().hide();
    }
    EXPECT_EQ(calls(large(), "setLargeMapOptions").size(), 1);
    EXPECT_FALSE(large().largeMapOptionsPending());
    // The small window never takes them.
    small().show();
    EXPECT_EQ(calls(small(), "setLargeMapOptions").size(), 0);
}

TEST_F(MapWindows, MarkerMovesWithAZeroNeverReachThePage)
{
    struct Case
    {
        double latitude;
        double longitude;
        const char16_t* sent; // nullptr: nothing sent
    };
    const Case cases[] = {
        {0, 126.789332, nullptr},
        {37.5016902, 0, nullptr},
        {0, 0, nullptr},
        {-0.0, 10.0, nullptr},
        {37.5016902, 126.789332, u"37.501690,126.789332"},
        {-33.8688, 151.2093, u"-33.868800,151.209300"},
        {1e-7, -1e-7, u"0.000000,-0.000000"},
    };
    for (MapWindow* window : {static_cast<MapWindow*>(&small()), static_cast<MapWindow*>(&large())}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.sent ? QString::fromUtf16(c.sent).toStdString() : std::string("zero"));
            const qsizetype before = calls(*window, "moveMap").size();
            window->MoveMarker(c.latitude, c.longitude);
            const QStringList after = calls(*window, "moveMap");
            if (!c.sent) {
                EXPECT_EQ(after.size(), before);
                continue;
            }
            ASSERT_EQ(after.size(), before + 1);
            EXPECT_EQ(after.last(), QString::fromUtf16(c.sent));
        }
    }
}

TEST_F(MapWindows, CenterAndMarkerCallsReachThePage)
{
    large().SetMarker(QStringLiteral("1"));
    EXPECT_EQ(evalText(large(), "String(map_marker)"), u"1");
    EXPECT_TRUE(eval(large(), QStringLiteral("map_google.hasLayer(marker_google)")).toBool());
    large().CenterMap(QStringLiteral("35.1"), QStringLiteral("129.0"));
    EXPECT_EQ(evalText(large(),
                       "map_google.getCenter().lat.toFixed(4) + ',' + map_google.getCenter().lng.toFixed(4)"),
              u"35.1000,129.0000");
    large().SetMarker(QStringLiteral("0"));
    EXPECT_FALSE(eval(large(), QStringLiteral("map_google.hasLayer(marker_google)")).toBool());
    // Calls the page does not know go out, are answered "not defined" and do nothing.
    const CallAnswer unknown = AwaitAnswer([](CWebPage::Answered answered) {
        return large().CallScript(QStringLiteral("changeMap"), {QStringLiteral("1")}, answered);
    });
    EXPECT_TRUE(unknown.answered);
    EXPECT_FALSE(unknown.defined);
    const CallAnswer known = AwaitAnswer([](CWebPage::Answered answered) {
        return large().CallScript(QStringLiteral("String"), {QStringLiteral("35.1")}, answered);
    });
    EXPECT_TRUE(known.succeeded());
    EXPECT_EQ(known.result.toString(), u"35.1");
}

TEST_F(MapWindows, DrivingThePageRunsNoOtherEventsMeanwhile)
{
    // The main window drives the map windows from its timers and handlers; a timer or a deferred
    // deletion running inside one of these would pull objects away from under the caller.
    const auto nothingElseRunsDuring = [](const char* what, const std::function<void()>& drive) {
        SCOPED_TRACE(what);
        auto timerFired = std::make_shared<bool>(false);
        QTimer::singleShot(0, [timerFired] { *timerFired = true; });
        QPointer<QObject> doomed = new QObject;
        doomed->deleteLater();
        drive();
        EXPECT_FALSE(*timerFired);
        EXPECT_FALSE(doomed.isNull());
        EXPECT_TRUE(WaitUntil([&] { return *timerFired && doomed.isNull(); }, 5000));
    };
    nothingElseRunsDuring("small window shown", [] { small().show(); });
    nothingElseRunsDuring("large window shown", [] { large().show(); });
    nothingElseRunsDuring("view applied", [] { small().ApplyView(); });
    nothingElseRunsDuring("marker moved", [] { large().MoveMarker(37.5016902, 126.789332); });
    nothingElseRunsDuring("marker set", [] { small().SetMarker(QStringLiteral("1")); });
    nothingElseRunsDuring("map centred",
                          [] { large().CenterMap(QStringLiteral("35.1"), QStringLiteral("129.0")); });
    nothingElseRunsDuring("call with an answer",
                          [] { large().CallScript(QStringLiteral("String"), {}, [](const CallAnswer&) {}); });
    // What was sent arrived: the marker moves and the map centre are the ones the page shows.
    const QStringList moves = calls(large(), "moveMap");
    EXPECT_EQ(moves.isEmpty() ? QString() : moves.last(), u"37.501690,126.789332");
    EXPECT_EQ(evalText(large(),
                       "map_google.getCenter().lat.toFixed(4) + ',' + map_google.getCenter().lng.toFixed(4)"),
              u"35.1000,129.0000");
    EXPECT_EQ(evalText(small(), "String(map_marker)"), u"1");
}

TEST_F(MapWindows, LockedLargeWindowStaysUnlockSnapsItBack)
{
    large().show();
    const QRect docked(600 - 501, 100, 500, 600);
    EXPECT_EQ(large().geometry(), docked);
    EXPECT_TRUE(large().isDocked());
    EXPECT_FALSE(large().unlockButton()->isVisibleTo(&large()));

    // Docked, it follows the owner.
    owner().rect.moveTo(700, 120);
    owner().OnOwnerMove();
    EXPECT_EQ(large().geometry(), QRect(700 - 501, 120, 500, 600));

    large().lockButton()->click();
    EXPECT_FALSE(large().isDocked());
    EXPECT_TRUE(large().unlockButton()->isVisibleTo(&large()));
    owner().rect.moveTo(650, 80);
    owner().OnOwnerMove();
    EXPECT_EQ(large().geometry(), QRect(700 - 501, 120, 500, 600));

    const int moves = owner().moves;
    large().unlockButton()->click();
    EXPECT_EQ(owner().moves, moves + 1);
    EXPECT_TRUE(large().isDocked());
    EXPECT_EQ(large().geometry(), QRect(650 - 501, 80, 500, 600));

    // The main window at the screen's top left leaves no room on its left: docked, the map stays
    // on the screen (on the right when there is room, else over the main window).
    owner().rect.moveTo(0, 0);
    owner().OnOwnerMove();
    const QRect screen = ScreenAreaOf(owner().rect);
    EXPECT_TRUE(screen.contains(large().geometry())) << "not a sliver at the screen's edge";
    EXPECT_EQ(large().geometry(), DockedOnScreen(QRect(-501, 0, 500, 600), owner().rect, screen));
    owner().rect.moveTo(650, 80);
    owner().OnOwnerMove();

    // Every showing starts docked.
    large().lockButton()->click();
    large().hide();
    large().show();
    EXPECT_TRUE(large().isDocked());

    // Before the start-up delay counter rises above 0 nothing follows the owner.
    const int delay = owner().delay;
    owner().delay = 0;
    small().show();
    owner().rect.moveTo(600, 100);
    owner().OnOwnerMove();
    EXPECT_EQ(small().geometry(), QRect(650 + 10, 80 + 42, 300, 150));
    owner().delay = delay;
    owner().OnOwnerMove();
    EXPECT_EQ(small().geometry(), QRect(610, 142, 300, 150));
    EXPECT_EQ(large().geometry(), docked);
}

TEST_F(MapWindows, FloatingLargeWindowIsDraggedByItsBackground)
{
    large().show();
    const QPoint start = large().pos();
    auto drag = [](QPoint from, QPoint by) {
        const QPoint global = large().mapToGlobal(from);
        QMouseEvent press(QEvent::MouseButtonPress, QPointF(from), QPointF(global), Qt::LeftButton,
                          Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&large(), &press);
        QMouseEvent move(QEvent::MouseMove, QPointF(from + by), QPointF(global + by), Qt::NoButton,
                         Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&large(), &move);
        QMouseEvent release(QEvent::MouseButtonRelease, QPointF(from + by), QPointF(global + by),
                            Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(&large(), &release);
    };
    drag(QPoint(200, 20), QPoint(30, 40));
    EXPECT_EQ(large().pos(), start); // docked: the background is no handle
    large().lockButton()->click();
    drag(QPoint(200, 20), QPoint(30, 40));
    EXPECT_TRUE(WaitUntil([&] { return large().pos() == start + QPoint(30, 40); }, 2000))
        << large().pos().x() << "," << large().pos().y();
}

TEST_F(MapWindows, LargeWindowKeysRunOnlyTheirCommands)
{
    large().show();
    eval(large(), QStringLiteral("window.keydowns = 0; document.addEventListener('keydown', function () {"
                                 " window.keydowns++; }, true)"));
    // Wherever the key lands, the browser's own widget included, the window takes it.
    QWidget* browserWidget =
        large().browser()->focusProxy() ? large().browser()->focusProxy() : large().browser();
    for (QWidget* target : {static_cast<QWidget*>(&large()), browserWidget}) {
        for (const test::PlayerKeyCase& c : test::kPlayerKeyCases) {
            SCOPED_TRACE(c.name);
            owner().commands.clear();
            owner().recordingShown = c.recordingShown;
            owner().fullScreen = c.fullScreen;
            owner().twoVideos = c.twoVideos;
            owner().pauseShown = c.pauseShown;
            QTest::keyClick(target, c.key, c.modifiers);
            QStringList expected;
            for (const std::string& run : c.runs)
                expected << QString::fromStdString(run);
            EXPECT_EQ(owner().commands, expected);
        }
    }
    owner().recordingShown = true;
    owner().fullScreen = false;
    Pause(kQuietMs);
    EXPECT_EQ(eval(large(), QStringLiteral("window.keydowns")).toInt(), 0);
    EXPECT_TRUE(large().isVisible()); // Escape closed nothing
}

TEST_F(MapWindows, ScreenshotsWithTilesAndOffline)
{
    owner().view.googleZoom = QStringLiteral("14");
    small().show();
    small().MoveMarker(37.5016902, 126.789332);
    ASSERT_TRUE(WaitUntil([] { return eval(small(), QStringLiteral("tile_loads")).toInt() > 0; }, 10000));
    EXPECT_TRUE(eval(small(), QStringLiteral("map_google.hasLayer(marker_google)")).toBool());
    saveScreenshot(small(), "small_map_tiles");
    small().hide();
    large().show();
    large().MoveMarker(37.5016902, 126.789332);
    ASSERT_TRUE(WaitUntil([] { return eval(large(), QStringLiteral("tile_loads")).toInt() > 0; }, 10000));
    EXPECT_FALSE(eval(large(), QStringLiteral("tileNoteShown()")).toBool());
    saveScreenshot(large(), "large_map_tiles");

    const quint16 port = s_server->port();
    s_server->stop();
    large().MoveMarker(35.1, 129.0);
    ASSERT_TRUE(WaitUntil([] { return eval(large(), QStringLiteral("tileNoteShown()")).toBool(); }, 10000));
    EXPECT_TRUE(eval(large(), QStringLiteral("map_google.hasLayer(marker_google)")).toBool());
    saveScreenshot(large(), "large_map_offline");
    large().hide();
    small().show();
    small().MoveMarker(35.1, 129.0);
    ASSERT_TRUE(WaitUntil([] { return eval(small(), QStringLiteral("tileNoteShown()")).toBool(); }, 10000));
    saveScreenshot(small(), "small_map_offline");
    ASSERT_TRUE(s_server->start(port));
}

// A large window shown before its page has loaded gets the view and its options once it has.
TEST(MapWindowStartUp, ShownBeforeReadyGetsTheViewWhenReady)
{
    MapFolder folder;
    FakeOwner owner(folder.paths.tempFolder());
    owner.view.style = QStringLiteral("1");
    owner.view.provider = QStringLiteral("1");
    owner.view.googleZoom = QStringLiteral("12");
    MapTileSettings none;
    none.providers[0] = {};
    CLargeMapDlg large(&owner, none);
    owner.large = &large;
    large.show();
    EXPECT_FALSE(large.isPageReady());
    EXPECT_TRUE(large.largeMapOptionsPending());
    ASSERT_TRUE(WaitUntil([&] { return large.isPageReady(); }, kReadyTimeoutMs));
    // Cleared once the page has answered that it took them.
    EXPECT_TRUE(WaitUntil([&] { return !large.largeMapOptionsPending(); }, 5000));
    EXPECT_EQ(pageView(large), u"12,17,1,1,1");
    EXPECT_EQ(evalText(large, "String(map_marker)"), u"1");
    EXPECT_EQ(evalText(large, "getComputedStyle(document.getElementById('btnZoomIn')).display"), u"none");
}

// The large-map options count as applied only when the page says it ran them: a page without
// the function, or whose function throws, gets them again at the next showing, and showings in
// quick succession send them once.
TEST(MapWindowStartUp, LargeMapOptionsCountOnlyOnceThePageRanThem)
{
    MapFolder folder;
    FakeOwner owner(folder.paths.tempFolder());
    MapTileSettings none;
    none.providers[0] = {};
    CLargeMapDlg large(&owner, none);
    owner.large = &large;
    ASSERT_TRUE(WaitUntil([&] { return large.isPageReady(); }, kReadyTimeoutMs));
    // Kept aside, and a count of the calls that reach whatever stands in its place.
    eval(large, QStringLiteral("window.tries = 0; window.realOptions = setLargeMapOptions;"));
    struct Case
    {
        const char* what;
        const char* standIn;
        int tries; // calls reaching the stand-in
    };
    const Case cases[] = {
        {"no function", "window.setLargeMapOptions = 'none'", 0},
        {"throws", "window.setLargeMapOptions = function () { tries++; throw new Error('no'); }", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        eval(large, QString::fromLatin1(c.standIn) + u"; tries = 0");
        large.show();
        large.hide();
        // The answer has come once the page has answered a later call.
        ASSERT_TRUE(AwaitAnswer([&](CWebPage::Answered answered) {
                        return large.CallScript(QStringLiteral("String"), {}, answered);
                    }).succeeded());
        EXPECT_EQ(eval(large, QStringLiteral("tries")).toInt(), c.tries);
        EXPECT_TRUE(large.largeMapOptionsPending());
    }
    eval(large, QStringLiteral("window.setLargeMapOptions = function () { tries++; return realOptions(); };"
                               " tries = 0"));
    for (int i = 0; i < 3; ++i) {
        large.show();
        large.hide();
    }
    ASSERT_TRUE(WaitUntil([&] { return !large.largeMapOptionsPending(); }, 5000));
    large.show();
    large.hide();
    EXPECT_EQ(eval(large, QStringLiteral("tries")).toInt(), 1);
    EXPECT_EQ(evalText(large, "getComputedStyle(document.getElementById('btnZoomIn')).display"), u"none");
}

// Without its page file the window keeps refreshing once a second, and gets there once the
// file is in place.
TEST(MapWindowStartUp, MissingPageIsRefreshedUntilItLoads)
{
    MapFolder folder(false);
    FakeOwner owner(folder.paths.tempFolder());
    MapTileSettings none;
    none.providers[0] = {};
    CSmallMapDlg small(&owner, none);
    int loads = 0;
    QObject::connect(small.browser()->page(), &QWebEnginePage::loadingChanged,
                     [&](const QWebEngineLoadingInfo& info) {
                         if (info.status() == QWebEngineLoadingInfo::LoadStartedStatus)
                             ++loads;
                     });
    ASSERT_TRUE(WaitUntil([&] { return loads >= 2; }, 5000));
    EXPECT_FALSE(small.isPageReady());
    EXPECT_EQ(small.timers().interval(MapWindow::kTimerReady), 1000);
    EXPECT_EQ(small.browser()->geometry().size(), QSize(0, 0));
    EXPECT_EQ(owner.delay, 0);
    EXPECT_FALSE(small.timers().isActive(CSmallMapDlg::kTimerCleanUp));

    ExtractMapFiles(folder.paths.driveRoot, kLanguageKorean);
    ASSERT_TRUE(WaitUntil([&] { return small.isPageReady(); }, kReadyTimeoutMs));
    EXPECT_EQ(owner.delay, 1);
    EXPECT_EQ(small.browser()->geometry(), QRect(3, 3, 294, 144));
    EXPECT_TRUE(small.timers().isActive(CSmallMapDlg::kTimerCleanUp));
}

} // namespace
