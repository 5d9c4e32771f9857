// The report's map window in a real browser: a print job's marker and view reach the page, sent
// at once when the page is there and once it has loaded when it is not, and the job counts as
// prepared only when the page has run every call of it.
#include "capture/ccapturemapdlg.h"
#include "core/apppaths.h"
#include "core/tempfiles.h"
#include "i18n/labels.h"
#include "map/cexplorer1.h"
#include "map/mapaddress.h"
#include "tests/maptestutil.h"

#include <QDir>
#include <QPointer>
#include <QTemporaryDir>
#include <QTimer>

#include <memory>

#include <gtest/gtest.h>

using namespace talvo;
using namespace talvo::test;

namespace {

constexpr int kReadyTimeoutMs = 20000;

TEST(CaptureMap, PrintJobIsPreparedOnlyOnceThePageHasRunIt)
{
    TileServer server;
    ASSERT_TRUE(server.start());
    QTemporaryDir dir;
    const AppPaths paths = AppPaths::Under(dir.path());
    QDir().mkpath(paths.tempFolder());
    ExtractMapFiles(paths.driveRoot, kLanguageKorean);
    CCaptureMapDlg map(paths.tempFolder(), LocalTiles(server), nullptr, false);
    EXPECT_TRUE(map.isPrepared()); // no job yet
    map.show();
    auto eval = [&map](const char* expression) {
        return EvalInPage(*map.browser()->page(), QString::fromLatin1(expression)).toString();
    };

    struct Case
    {
        const char* when;
        double latitude, longitude;
        const char *zoom, *level, *style, *provider;
        const char16_t* marker; // the page's marker afterwards
        const char16_t* view;   // zoom of both maps, style, provider
    };
    const Case cases[] = {
        // A print right after start: the page is not loaded, and the job waits for it.
        {"before the page", 37.5016902, 126.789332, "14", "4", "1", "1", u"37.501690,126.789332",
         u"14,16,1,1"},
        {"page there", 35.1, 129.0, "12", "6", "0", "0", u"35.100000,129.000000", u"12,14,0,0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.when);
        MapViewState view;
        view.googleZoom = QString::fromLatin1(c.zoom);
        view.daumLevel = QString::fromLatin1(c.level);
        view.style = QString::fromLatin1(c.style);
        view.provider = QString::fromLatin1(c.provider);
        // The print job goes on from a timer; nothing else may run inside the preparation.
        auto timerFired = std::make_shared<bool>(false);
        QTimer::singleShot(0, [timerFired] { *timerFired = true; });
        map.PrepareForPrint(c.latitude, c.longitude, view);
        EXPECT_FALSE(*timerFired);
        EXPECT_TRUE(map.isLoadStarted());
        // Sent or waiting for the page, not run yet either way.
        EXPECT_FALSE(map.isPrepared());
        ASSERT_TRUE(WaitUntil([&] { return map.isPrepared(); }, kReadyTimeoutMs));
        EXPECT_EQ(eval("marker_google.getLatLng().lat.toFixed(6) + ',' + "
                       "marker_google.getLatLng().lng.toFixed(6)"),
                  QString::fromUtf16(c.marker));
        EXPECT_EQ(eval("[map_google.getZoom(), map_daum.getZoom(), map_style, map_mode].join()"),
                  QString::fromUtf16(c.view));
        EXPECT_EQ(eval("String(map_google.hasLayer(marker_google))"), u"true");
        // The print options leave no button on the picture.
        EXPECT_EQ(eval("String(Array.prototype.every.call(document.getElementsByClassName('map-button'),"
                       " function (b) { return getComputedStyle(b).display == 'none'; }))"),
                  u"true");
    }
}

} // namespace
