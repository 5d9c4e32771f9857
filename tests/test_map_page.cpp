// The map page in a real browser, driven through the script bridge: host calls reach the page,
// its callbacks come back once, tiles come from a local server and the page copes without them.
#include "i18n/labels.h"
#include "map/cexplorer1.h"
#include "tests/maptestutil.h"

#include <QDir>
#include <QFile>
#include <QPointer>
#include <QTemporaryDir>
#include <QTimer>
#include <QWebEnginePage>

#include <cmath>
#include <memory>
#include <utility>

#include <gtest/gtest.h>

using namespace talvo;
using namespace talvo::test;

namespace {

// How long a callback that should not come is given to show up anyway.
constexpr int kQuietMs = 400;

const QString kLat = QStringLiteral("37.5016902");
const QString kLng = QStringLiteral("126.789332");

QStringList args(std::initializer_list<const char*> list)
{
    QStringList out;
    for (const char* a : list)
        out.append(QString::fromUtf8(a));
    return out;
}

// Saves a picture of the view when TALVO_SCREENSHOT_DIR names a folder.
void screenshot(QWidget& widget, const char* name)
{
    const QString dir = qEnvironmentVariable("TALVO_SCREENSHOT_DIR");
    if (dir.isEmpty())
        return;
    QDir().mkpath(dir);
    // Give the compositor time to show the last change before grabbing.
    Pause(1000);
    widget.grab().save(dir + u'/' + QString::fromLatin1(name) + u".png");
}

class KoreanPage : public testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        s_server = std::make_unique<TileServer>();
        ASSERT_TRUE(s_server->start());
        s_page = std::make_unique<LoadedPage>(kLanguageKorean, LocalTiles(*s_server));
        ASSERT_TRUE(s_page->waitReady());
    }
    static void TearDownTestSuite()
    {
        s_page.reset();
        s_server.reset();
    }
    void SetUp() override
    {
        ASSERT_TRUE(s_page);
        // Every case starts from the page's first state, with the reports of setting it cleared.
        page().call(QStringLiteral("changeMapMode"), args({"0"}));
        page().call(QStringLiteral("changeMapStyle"), args({"0"}));
        page().call(QStringLiteral("changeMapScroll"), args({"1"}));
        page().call(QStringLiteral("changeZoom"), args({"15", "5"}));
        page().call(QStringLiteral("setMarker"), args({"1"}));
        page().call(QStringLiteral("centerMap"), {kLat, kLng});
        Pause(kQuietMs);
        page().reports.clear();
    }

    static LoadedPage& page() { return *s_page; }

    // The page's position of a marker, or of a map's centre.
    static QPointF point(const char* expression)
    {
        const QVariantList p = page().eval(QString::fromLatin1(expression)).toList();
        return p.size() == 2 ? QPointF(p[0].toDouble(), p[1].toDouble()) : QPointF();
    }

    static inline std::unique_ptr<TileServer> s_server;
    static inline std::unique_ptr<LoadedPage> s_page;
};

TEST_F(KoreanPage, LoadsOnceAndOnlyThePageFilePasses)
{
    ASSERT_EQ(page().passed.size(), 1);
    EXPECT_TRUE(page().passed[0].endsWith(u"/temp/_map.html")) << page().passed[0].toStdString();
    EXPECT_EQ(page().eval(QStringLiteral("[map_marker, map_mode, map_style, map_scroll].join()")).toString(),
              u"1,0,0,1");
    // The cancelled callbacks did not make the control think its page failed.
    EXPECT_EQ(page().view.ReadyState(), CExplorer1::ReadyStateComplete);
}

TEST_F(KoreanPage, EachHostCallReportsBackExactlyOnce)
{
    struct Case
    {
        const char* function;
        QStringList arguments;
        const char16_t* report;
        const char* pageState;
        const char16_t* expected;
    };
    const Case cases[] = {
        {"changeMapStyle", args({"1"}), u"changestyle:1", "String(map_style)", u"1"},
        {"changeMapScroll", args({"0"}), u"changescroll:0", "String(map_scroll)", u"0"},
        {"changeMapMode", args({"1"}), u"changemode:1", "String(map_mode)", u"1"},
        {"changeZoom", args({"14", "4"}), u"changezoom:14&4",
         "map_google.getZoom() + '&' + map_daum.getZoom()", u"14&16"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.function);
        page().reports.clear();
        ASSERT_TRUE(page().call(QString::fromLatin1(c.function), c.arguments));
        ASSERT_TRUE(page().waitReports(1));
        Pause(kQuietMs);
        EXPECT_EQ(page().reports, QStringList{QString::fromUtf16(c.report)});
        EXPECT_EQ(page().eval(QString::fromLatin1(c.pageState)).toString(), QString::fromUtf16(c.expected));
    }
    EXPECT_EQ(page().state.style, u"1");
    EXPECT_EQ(page().state.scroll, u"0");
    EXPECT_EQ(page().state.provider, u"1");
    EXPECT_EQ(page().state.googleZoom, u"14");
    EXPECT_EQ(page().state.daumLevel, u"4");
}

TEST_F(KoreanPage, CallsSentInARowRunAndAnswerInOrder)
{
    // A map window applies its view as calls in a row, none waiting for the one before: the page
    // runs them in the order sent, the answers come back in that order and no report swallows
    // another.
    const std::pair<const char*, QStringList> sent[] = {{"changeZoom", args({"13", "6"})},
                                                        {"changeMapScroll", args({"0"})},
                                                        {"changeMapStyle", args({"1"})},
                                                        {"changeMapMode", args({"1"})}};
    // Shared with the answers, which may outlive a failed case.
    auto answered = std::make_shared<QStringList>();
    for (const auto& [name, arguments] : sent) {
        const QString function = QString::fromLatin1(name);
        ASSERT_TRUE(page().bridge.CallJScript(function, arguments, [answered, function](const CallAnswer& a) {
            answered->append(a.succeeded() ? function : u"failed " + function);
        }));
    }
    ASSERT_TRUE(page().waitReports(4));
    ASSERT_TRUE(WaitUntil([&] { return answered->size() == 4; }, 5000));
    Pause(kQuietMs);
    EXPECT_EQ(*answered, (QStringList{u"changeZoom"_qs, u"changeMapScroll"_qs, u"changeMapStyle"_qs,
                                      u"changeMapMode"_qs}));
    EXPECT_EQ(page().reports, (QStringList{u"changezoom:13&6"_qs, u"changescroll:0"_qs, u"changestyle:1"_qs,
                                           u"changemode:1"_qs}));
}

TEST_F(KoreanPage, ACallReturnsBeforeAnyOtherEventRunsAndAnswersLater)
{
    // Whoever calls the page is in the middle of something: a timer or a posted event (a deferred
    // deletion above all) running inside the call could pull its objects away under it. So
    // nothing runs before the call returns, the answer included; afterwards all of it does.
    struct Case
    {
        const char* function;
        QStringList arguments;
        bool wantsAnswer;
    };
    const Case cases[] = {
        {"setMarker", args({"1"}), false},
        {"String", args({"x"}), true},
        {"changeMap", args({"0"}), true},
        {"moveMap", args({"north", "east"}), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.function);
        auto timerFired = std::make_shared<bool>(false);
        auto answers = std::make_shared<int>(0);
        QTimer::singleShot(0, [timerFired] { *timerFired = true; });
        QPointer<QObject> doomed = new QObject;
        doomed->deleteLater();
        const CWebPage::Answered answered =
            c.wantsAnswer ? CWebPage::Answered([answers](const CallAnswer&) { ++*answers; }) : nullptr;
        ASSERT_TRUE(page().bridge.CallJScript(QString::fromLatin1(c.function), c.arguments, answered));
        EXPECT_FALSE(*timerFired);
        EXPECT_FALSE(doomed.isNull());
        EXPECT_EQ(*answers, 0);
        ASSERT_TRUE(WaitUntil([&] { return *timerFired && doomed.isNull(); }, 5000));
        if (c.wantsAnswer) {
            ASSERT_TRUE(WaitUntil([&] { return *answers > 0; }, 5000));
        }
        // Later calls' answers come after this one's: once the page has answered one more, this
        // call has had its last chance to answer a second time.
        ASSERT_TRUE(page().call(QStringLiteral("String")));
        EXPECT_EQ(*answers, c.wantsAnswer ? 1 : 0);
    }
}

TEST_F(KoreanPage, ZoomButtonsReportBothNumbersForTheVisibleMap)
{
    // Level L of the second map is web zoom 20 - L: zooming it in lowers its level.
    ASSERT_TRUE(page().call(QStringLiteral("setZoomIn")));
    ASSERT_TRUE(page().waitReports(1));
    ASSERT_TRUE(page().call(QStringLiteral("changeMapMode"), args({"1"})));
    ASSERT_TRUE(page().waitReports(2));
    // One press at a time, as a user clicks: each zoom animation ends before the next press.
    for (const char* press : {"setZoomIn", "setZoomOut", "setZoomOut"}) {
        const qsizetype before = page().reports.size();
        ASSERT_TRUE(page().call(QString::fromLatin1(press)));
        ASSERT_TRUE(page().waitReports(int(before) + 1));
    }
    Pause(kQuietMs);
    EXPECT_EQ(page().reports, (QStringList{u"changezoom:16&5"_qs, u"changemode:1"_qs, u"changezoom:16&4"_qs,
                                           u"changezoom:16&5"_qs, u"changezoom:16&6"_qs}));
    // The same zoom again changes nothing and says nothing.
    page().reports.clear();
    ASSERT_TRUE(page().call(QStringLiteral("changeZoom"), args({"16", "6"})));
    Pause(kQuietMs);
    EXPECT_TRUE(page().reports.isEmpty());
}

TEST_F(KoreanPage, SizeButtonsReportTheirCallback)
{
    ASSERT_TRUE(page().call(QStringLiteral("changeMapSize"), args({"1"})));
    ASSERT_TRUE(page().call(QStringLiteral("changeMapSize"), args({"0"})));
    ASSERT_TRUE(page().waitReports(2));
    Pause(kQuietMs);
    // Like any relative address, the size callbacks arrive resolved against the page's folder.
    ASSERT_EQ(page().reports.size(), 2);
    EXPECT_EQ(ParseMapAddress(page().reports[0], kSmallWindowSizeCallback).kind, MapAddress::SizeCallback);
    EXPECT_EQ(ParseMapAddress(page().reports[1], kLargeWindowSizeCallback).kind, MapAddress::SizeCallback);
    EXPECT_TRUE(page().reports[1].endsWith(u"/temp/changesmallmap")) << page().reports[1].toStdString();
}

TEST_F(KoreanPage, MoveMapPansOnlyWhenTheMarkerIsShownAndFollowed)
{
    struct Case
    {
        const char* marker;
        const char* scroll;
        bool pans;
    };
    const Case cases[] = {{"1", "1", true}, {"1", "0", false}, {"0", "1", false}, {"0", "0", false}};
    const QPointF start(37.5016902, 126.789332);
    const QPointF target(37.55, 126.85);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.marker) + "/" + c.scroll);
        ASSERT_TRUE(page().call(QStringLiteral("changeMapScroll"), args({c.scroll})));
        ASSERT_TRUE(page().call(QStringLiteral("setMarker"), args({c.marker})));
        ASSERT_TRUE(page().call(QStringLiteral("centerMap"), {kLat, kLng}));
        ASSERT_TRUE(page().call(QStringLiteral("moveMap"), args({"37.55", "126.85"})));
        for (const char* map : {"google", "daum"}) {
            SCOPED_TRACE(map);
            const QString m = QString::fromLatin1(map);
            const QVariantList marker =
                page()
                    .eval(u"[marker_" + m + u".getLatLng().lat, marker_" + m + u".getLatLng().lng]")
                    .toList();
            ASSERT_EQ(marker.size(), 2);
            EXPECT_NEAR(marker[0].toDouble(), target.x(), 1e-9);
            EXPECT_NEAR(marker[1].toDouble(), target.y(), 1e-9);
            EXPECT_EQ(page().eval(u"map_" + m + u".hasLayer(marker_" + m + u")").toBool(),
                      QString::fromLatin1(c.marker) != u"0");
            const QVariantList centre =
                page().eval(u"[map_" + m + u".getCenter().lat, map_" + m + u".getCenter().lng]").toList();
            ASSERT_EQ(centre.size(), 2);
            const QPointF expected = c.pans ? target : start;
            EXPECT_NEAR(centre[0].toDouble(), expected.x(), 1e-4);
            EXPECT_NEAR(centre[1].toDouble(), expected.y(), 1e-4);
        }
    }
}

TEST_F(KoreanPage, TheAnswerSaysWhetherTheFunctionRanAndWhatItGave)
{
    struct Case
    {
        const char* function;
        QStringList arguments;
        bool defined, ok;
        const char* result;
        const char* error; // the start of what it threw; nullptr: it threw nothing
    };
    const Case cases[] = {
        {"String", args({"echo"}), true, true, "echo", nullptr},
        {"Number", args({"42"}), true, true, "42", nullptr},
        {"setMarker", args({"1"}), true, true, "", nullptr},
        // The map windows send "changeMap" with every view; the page has no such function.
        {"changeMap", args({"0"}), false, false, "", nullptr},
        // One of the page's variables is no function.
        {"map_marker", {}, false, false, "", nullptr},
        {"moveMap", args({"north", "east"}), true, false, "", "Error: not a position"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.function);
        const QString errorBefore = page().bridge.lastError();
        const CallAnswer a = page().answer(QString::fromLatin1(c.function), c.arguments);
        ASSERT_TRUE(a.answered);
        EXPECT_EQ(a.defined, c.defined);
        EXPECT_EQ(a.ok, c.ok);
        EXPECT_EQ(a.succeeded(), c.defined && c.ok);
        EXPECT_EQ(a.result.toString(), QString::fromLatin1(c.result));
        if (!c.error) {
            EXPECT_TRUE(a.error.isEmpty()) << a.error.toStdString();
            EXPECT_EQ(page().bridge.lastError(), errorBefore);
            continue;
        }
        EXPECT_TRUE(a.error.startsWith(QLatin1String(c.error))) << a.error.toStdString();
        // ... and it is the bridge's last error too.
        EXPECT_EQ(page().bridge.lastError(), u"JSCall Error:\n" + a.error);
    }
    // A call sent without asking for its answer records what it threw all the same.
    ASSERT_TRUE(page().bridge.CallJScript(QStringLiteral("showRoute"), args({"not json"})));
    ASSERT_TRUE(page().call(QStringLiteral("String")));
    EXPECT_TRUE(page().bridge.lastError().startsWith(u"JSCall Error:\nSyntaxError"))
        << page().bridge.lastError().toStdString();
}

TEST_F(KoreanPage, AnAnswerComingAfterTheBridgeHasGoneIsDropped)
{
    // The owners' answer functions use the owner: one running after the owner (and the bridge
    // inside it) has gone would touch freed memory.
    auto reached = std::make_shared<bool>(false);
    {
        CWebPage bridge;
        ASSERT_TRUE(bridge.SetDocument(page().view.Document()));
        ASSERT_TRUE(bridge.CallJScript(QStringLiteral("String"), args({"late"}),
                                       [reached](const CallAnswer&) { *reached = true; }));
    }
    // The page answers in order: with the next call's answer back, the first one's has come.
    ASSERT_TRUE(page().call(QStringLiteral("String")));
    EXPECT_FALSE(*reached);
}

TEST_F(KoreanPage, ArgumentsArriveAsTheExactTexts)
{
    const QStringList nasty = {u"a'b\"c\\d"_qs, u"</script><script>window.hacked=1</script>"_qs,
                               u"line\nbreak\u2028sep"_qs, u"'); window.hacked = 1; ('"_qs,
                               u"한글 텍스트"_qs};
    for (const QString& text : nasty) {
        QVariant echoed;
        ASSERT_TRUE(page().call(QStringLiteral("String"), {text}, &echoed));
        EXPECT_EQ(echoed.toString(), text);
        ASSERT_TRUE(page().call(QStringLiteral("setMarker"), {text}));
        EXPECT_EQ(page().eval(QStringLiteral("map_marker")).toString(), text);
    }
    EXPECT_FALSE(page().eval(QStringLiteral("'hacked' in window")).toBool());
    // A function name is data too.
    EXPECT_FALSE(page().call(u"alert(1);setMarker"_qs, args({"0"})));
}

TEST_F(KoreanPage, LargeAndPrintOptionsHideTheirButtons)
{
    auto shown = [](const char* id) {
        return page()
            .eval(u"getComputedStyle(document.getElementById('" + QString::fromLatin1(id) +
                  u"')).display != 'none'")
            .toBool();
    };
    EXPECT_TRUE(shown("btnLargeMap"));
    ASSERT_TRUE(page().call(QStringLiteral("setLargeMapOptions")));
    EXPECT_FALSE(shown("btnZoomIn"));
    EXPECT_FALSE(shown("btnZoomOut"));
    EXPECT_FALSE(shown("btnLargeMap"));
    EXPECT_TRUE(shown("btnSmallMap"));
    EXPECT_TRUE(page()
                    .eval(QStringLiteral("!!map_google.talvo_zoomControl && !!map_daum.talvo_zoomControl"))
                    .toBool());
    ASSERT_TRUE(page().call(QStringLiteral("setPrintMapOptions")));
    for (const char* id : {"btnSmallMap", "btnChangeMapDaum", "btnChangeSatellite", "btnScrollOff"})
        EXPECT_FALSE(shown(id)) << id;
    page().eval(QStringLiteral("Array.prototype.forEach.call(document.getElementsByClassName('map-button'),"
                               " function (b) { b.style.display = ''; })"));
}

TEST_F(KoreanPage, RouteIsDrawnInPiecesBySpeedAndBrokenWhereThereIsNoFix)
{
    struct Case
    {
        const char* points;
        int pieces;
    };
    const Case cases[] = {
        {"[]", 0},
        {"[[37.50,126.78,10],[37.51,126.79,12],[37.52,126.80,15]]", 1},
        {"[[37.50,126.78,10],[37.51,126.79,70],[37.52,126.80,130]]", 2},
        {"[[37.50,126.78,10],[37.51,126.79,10],[0,0,0],[37.52,126.80,10],[37.53,126.81,10]]", 2},
        {"[[37.50,126.78,10]]", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.points);
        QVariant pieces;
        ASSERT_TRUE(page().call(QStringLiteral("showRoute"), {QString::fromLatin1(c.points)}, &pieces));
        EXPECT_EQ(pieces.toInt(), c.pieces);
    }
    EXPECT_FALSE(page().call(QStringLiteral("showRoute"), args({"not json"})));
}

TEST_F(KoreanPage, ATripsRouteSetsTheOpenRecordingsPartApart)
{
    // Three recordings of two seconds each; the open one is points [from, to).
    const char* trip = "[[37.50,126.78,10],[37.51,126.79,12],"
                       "[37.52,126.80,70],[37.53,126.81,130],"
                       "[37.54,126.82,10],[0,0,0]]";
    struct Case
    {
        const char* from;
        const char* to;
        int openPieces;
    };
    const Case cases[] = {
        {"0", "2", 1}, // first recording: one speed, one line
        {"2", "4", 1}, // second: drawn in the colour of the speed it reaches
        {"4", "6", 0}, // last: one fix and then none, nothing to draw
        {"0", "6", 4}, // a trip of one: a piece per change of colour
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.from) + ".." + c.to);
        QVariant pieces;
        ASSERT_TRUE(page().call(QStringLiteral("showTripRoute"),
                                {QString::fromLatin1(trip), QString::fromLatin1(c.from), QString::fromLatin1(c.to)},
                                &pieces));
        EXPECT_EQ(pieces.toInt(), c.openPieces);
        // One group a map: the previous route went.
        EXPECT_EQ(page().eval(QStringLiteral("route_layers.length")).toInt(),
                  page().eval(QStringLiteral("map_daum ? 2 : 1")).toInt());
    }
}

TEST_F(KoreanPage, TilesComeFromTheLocalServerUnderTheViewersName)
{
    ASSERT_TRUE(WaitUntil([] { return page().eval(QStringLiteral("tile_loads")).toInt() > 0; }, 10000));
    EXPECT_GT(s_server->tileRequests(), 0);
    EXPECT_TRUE(s_server->lastUserAgent().startsWith("Talvo Viewer/1.0"))
        << s_server->lastUserAgent().constData();
    EXPECT_FALSE(page().eval(QStringLiteral("tileNoteShown()")).toBool());
    ASSERT_TRUE(page().call(QStringLiteral("moveMap"), {kLat, kLng}));
    EXPECT_TRUE(page().eval(QStringLiteral("map_google.hasLayer(marker_google)")).toBool());
    screenshot(page().view, "page_small_tiles");
}

TEST_F(KoreanPage, WithoutTheServerTheMarkerStillMovesAndTheNoteShows)
{
    const quint16 port = s_server->port();
    s_server->stop();
    ASSERT_TRUE(page().call(QStringLiteral("moveMap"), args({"35.1", "129.0"})));
    ASSERT_TRUE(WaitUntil([] { return page().eval(QStringLiteral("tileNoteShown()")).toBool(); }, 10000));
    EXPECT_GT(page().eval(QStringLiteral("tile_errors")).toInt(), 0);
    const QVariantList marker =
        page()
            .eval(QStringLiteral("[marker_google.getLatLng().lat, marker_google.getLatLng().lng]"))
            .toList();
    ASSERT_EQ(marker.size(), 2);
    EXPECT_DOUBLE_EQ(marker[0].toDouble(), 35.1);
    EXPECT_DOUBLE_EQ(marker[1].toDouble(), 129.0);
    EXPECT_TRUE(page().eval(QStringLiteral("map_google.hasLayer(marker_google)")).toBool());
    screenshot(page().view, "page_small_offline");
    ASSERT_TRUE(s_server->start(port));
}

// The other page variant: one provider, no zoom or mode functions, no zoom callback.
TEST(EnglishPage, HasOneProviderAndNoZoomOrModeFunctions)
{
    TileServer server;
    ASSERT_TRUE(server.start());
    LoadedPage page(kLanguageEnglish, LocalTiles(server));
    ASSERT_TRUE(page.waitReady());
    EXPECT_FALSE(page.call(QStringLiteral("changeZoom"), args({"14", "4"})));
    EXPECT_FALSE(page.call(QStringLiteral("changeMapMode"), args({"1"})));
    EXPECT_TRUE(page.eval(QStringLiteral("map_daum === null && !document.getElementById('map_daum_canvas')"))
                    .toBool());
    ASSERT_TRUE(page.call(QStringLiteral("setZoomIn")));
    ASSERT_TRUE(page.call(QStringLiteral("changeMapStyle"), args({"1"})));
    ASSERT_TRUE(page.waitReports(1));
    Pause(kQuietMs);
    EXPECT_EQ(page.reports, QStringList{u"changestyle:1"_qs});
    EXPECT_EQ(page.eval(QStringLiteral("map_google.getZoom()")).toInt(), 16);
}

// Settings without any tile source: a plain map with the marker, the scale and the note.
TEST(EnglishPage, WithoutTileSourcesShowsMarkerScaleAndNote)
{
    MapTileSettings none;
    none.providers[0] = {};
    LoadedPage page(kLanguageEnglish, none);
    ASSERT_TRUE(page.waitReady());
    EXPECT_TRUE(page.eval(QStringLiteral("tileNoteShown()")).toBool());
    EXPECT_EQ(page.eval(QStringLiteral("document.getElementById('tile_note').textContent")).toString(),
              u"Map tiles unavailable");
    EXPECT_EQ(
        page.eval(QStringLiteral("document.getElementsByClassName('leaflet-control-scale').length")).toInt(),
        1);
    ASSERT_TRUE(page.call(QStringLiteral("setMarker"), args({"1"})));
    ASSERT_TRUE(page.call(QStringLiteral("moveMap"), {kLat, kLng}));
    EXPECT_TRUE(page.eval(QStringLiteral("map_google.hasLayer(marker_google)")).toBool());
}

// When the map library cannot run, the page says "No Map" and every call fails quietly.
TEST(EnglishPage, WithoutTheMapLibrarySaysNoMap)
{
    const QString blockLibrary = QStringLiteral("Object.defineProperty(window, 'L', { get: function () { "
                                                "return undefined; }, set: function () {} });");
    MapTileSettings none;
    none.providers[0] = {};
    LoadedPage page(kLanguageEnglish, none, nullptr, blockLibrary);
    ASSERT_TRUE(page.waitReady());
    EXPECT_EQ(page.eval(QStringLiteral("document.body.textContent")).toString(), u"No Map");
    EXPECT_FALSE(page.call(QStringLiteral("moveMap"), {kLat, kLng}));
    EXPECT_FALSE(page.call(QStringLiteral("setMarker"), args({"0"})));
}

// A page destroyed with a call on its way: the answer says the page never answered, and comes
// from the event loop afterwards, not from inside the code that destroyed the page (where the
// page's owner may be half gone).
TEST(PageGoneBeforeAnswering, TheAnswerSaysSoFromTheEventLoop)
{
    MapTileSettings none;
    none.providers[0] = {};
    auto page = std::make_unique<LoadedPage>(kLanguageEnglish, none);
    ASSERT_TRUE(page->waitReady());
    CWebPage bridge;
    ASSERT_TRUE(bridge.SetDocument(page->view.Document()));
    auto answers = std::make_shared<QList<CallAnswer>>();
    ASSERT_TRUE(bridge.CallJScript(QStringLiteral("String"), args({"x"}),
                                   [answers](const CallAnswer& a) { answers->append(a); }));
    page.reset();
    EXPECT_TRUE(answers->isEmpty());
    ASSERT_TRUE(WaitUntil([&] { return !answers->isEmpty(); }));
    Pause(kQuietMs);
    ASSERT_EQ(answers->size(), 1);
    EXPECT_FALSE(answers->first().answered);
    EXPECT_FALSE(answers->first().succeeded());
    EXPECT_EQ(bridge.lastError(), u"JSCall Error:\nno answer from the page");
    // Nothing more goes out to a page that has gone.
    EXPECT_FALSE(bridge.CallJScript(QStringLiteral("String")));
    EXPECT_EQ(bridge.lastError(), u"JSCall Error:\nCannot GetScript");
}

} // namespace

namespace {

// A browser control nobody watches goes nowhere but to the page it was given: a page that sends
// it to another file (or a card's file that does) stays where it is.
TEST(BrowserControl, WithoutAnOwnerOnlyItsOwnPageLoads)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString page = dir.filePath(QStringLiteral("page.html"));
    const QString other = dir.filePath(QStringLiteral("other.html"));
    auto writeFile = [](const QString& path, const QByteArray& text) {
        QFile file(path);
        return file.open(QIODevice::WriteOnly) && file.write(text) == text.size();
    };
    ASSERT_TRUE(writeFile(other, "<title>other</title>"));
    ASSERT_TRUE(writeFile(page, "<title>own</title><script>setTimeout(function () { location.href = "
                                "'other.html'; }, 50);</script>"));
    CExplorer1 browser;
    browser.resize(200, 200);
    browser.show();
    browser.Navigate(page);
    ASSERT_TRUE(WaitUntil([&] { return browser.title() == QLatin1String("own"); }, 20000));
    Pause(500);
    EXPECT_EQ(browser.url(), QUrl::fromLocalFile(page));
    EXPECT_EQ(browser.title(), QStringLiteral("own"));
}

} // namespace
