// The page's callback addresses, the shared view they change, and the tile settings the page
// is given.
#include "core/inifile.h"
#include "map/cwebpage.h"
#include "map/mapaddress.h"
#include "map/maptiles.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace talvo;

namespace {

// One row of the parse table: address and sizeCallback go in, and kind, first and second must come
// out. The texts are plain UTF-16 literals, which the loop turns into QString for the parser.
struct AddressCase
{
    const char16_t* address;
    const char16_t* sizeCallback;
    MapAddress::Kind kind;
    const char16_t* first;
    const char16_t* second;
};

TEST(MapAddress, ReadsEveryCallbackAndLetsOnlyThePagePass)
{
    // Names match in any case, and "&" parts two values: "CHANGEZOOM:7&12" gives Zoom with first
    // "7" and second "12". "changeScroll:0" has no "&", so second stays empty. Page, Other and
    // SizeCallback rows carry no values at all.
    const AddressCase cases[] = {
        {u"file:///run/user/0/talvo-viewer/temp/_map.html", kSmallWindowSizeCallback, MapAddress::Page, u"",
         u""},
        {u"C:\\temp\\_MAP.HTML", kSmallWindowSizeCallback, MapAddress::Page, u"", u""},
        {u"_map.html", kLargeWindowSizeCallback, MapAddress::Page, u"", u""},
        {u"file:///tmp/other.html", kSmallWindowSizeCallback, MapAddress::Other, u"", u""},
        {u"changeZoom:14&4", kSmallWindowSizeCallback, MapAddress::Zoom, u"14", u"4"},
        {u"CHANGEZOOM:7&12", kLargeWindowSizeCallback, MapAddress::Zoom, u"7", u"12"},
        {u"changeScroll:0", kSmallWindowSizeCallback, MapAddress::Scroll, u"0", u""},
        {u"changeStyle:1", kSmallWindowSizeCallback, MapAddress::Style, u"1", u""},
        {u"changeMode:1", kLargeWindowSizeCallback, MapAddress::Mode, u"1", u""},
        // Each window acts only on its own size callback.
        {u"changeLargeMap", kSmallWindowSizeCallback, MapAddress::SizeCallback, u"", u""},
        {u"changeSmallMap", kSmallWindowSizeCallback, MapAddress::Other, u"", u""},
        {u"changeSmallMap", kLargeWindowSizeCallback, MapAddress::SizeCallback, u"", u""},
        // Without a slash the whole text is compared: the size callback must be all of it.
        {u"xchangelargemap", kSmallWindowSizeCallback, MapAddress::Other, u"", u""},
        {u"a/b/changelargemap", kSmallWindowSizeCallback, MapAddress::SizeCallback, u"", u""},
        // Only the part after the last slash counts.
        {u"changestyle:1/x", kSmallWindowSizeCallback, MapAddress::Other, u"", u""},
        {u"https://www.openstreetmap.org/copyright", kSmallWindowSizeCallback, MapAddress::Other, u"", u""},
        {u"", kSmallWindowSizeCallback, MapAddress::Other, u"", u""},
    };
    for (const AddressCase& c : cases) {
        const QString address = QString::fromUtf16(c.address);
        // Names the address in every failure reported below, since all rows share the same four
        // checks.
        SCOPED_TRACE(address.toStdString());
        const MapAddress parsed = ParseMapAddress(address, QString::fromUtf16(c.sizeCallback));
        EXPECT_EQ(parsed.kind, c.kind);
        EXPECT_EQ(parsed.first, QString::fromUtf16(c.first));
        EXPECT_EQ(parsed.second, QString::fromUtf16(c.second));
        // Only a Page address may go on to load. The callbacks are addresses in form only, so
        // letting one proceed would navigate away from the map.
        EXPECT_EQ(parsed.proceeds(), c.kind == MapAddress::Page);
    }
}

TEST(MapAddress, StoresCallbackValuesIntoTheSharedView)
{
    // One state takes all six calls and is checked only after the last, so a call that overwrote a
    // field set by an earlier one would show up.
    MapViewState state;
    // The zoom callback is the one that fills two fields: "14" goes to googleZoom and "4" to
    // daumLevel.
    StoreMapAddress(ParseMapAddress(u"changeZoom:14&4", kSmallWindowSizeCallback), state);
    StoreMapAddress(ParseMapAddress(u"changeStyle:1", kSmallWindowSizeCallback), state);
    StoreMapAddress(ParseMapAddress(u"changeScroll:0", kSmallWindowSizeCallback), state);
    StoreMapAddress(ParseMapAddress(u"changeMode:1", kSmallWindowSizeCallback), state);
    // This address and the page address after it parse to kinds that must store nothing: sizeFlag
    // still reads "0" at the end and the four stored values survive.
    StoreMapAddress(ParseMapAddress(u"changeLargeMap", kSmallWindowSizeCallback), state);
    StoreMapAddress(ParseMapAddress(u"somewhere/_map.html", kSmallWindowSizeCallback), state);
    EXPECT_EQ(state.googleZoom, u"14");
    EXPECT_EQ(state.daumLevel, u"4");
    EXPECT_EQ(state.style, u"1");
    EXPECT_EQ(state.scroll, u"0");
    EXPECT_EQ(state.provider, u"1");
    // The size flag belongs to the windows, the marker flag to the main window.
    EXPECT_EQ(state.sizeFlag, u"0");
    EXPECT_EQ(state.marker, u"1");
}

// Takes the JSON object back out of the script source. The checks here do not stop the caller;
// text that fails to parse gives an empty object, so the lookups that follow fail as well.
QJsonObject configOf(const QString& script)
{
    const QString prefix = QStringLiteral("window.talvo_map_config = ");
    EXPECT_TRUE(script.startsWith(prefix));
    EXPECT_TRUE(script.endsWith(u';'));
    // Cuts off the prefix and the closing semicolon. For "window.talvo_map_config = {};" that is
    // 29 characters less a prefix of 26 and 1 for the semicolon, which leaves the 2 characters
    // "{}".
    return QJsonDocument::fromJson(script.mid(prefix.size(), script.size() - prefix.size() - 1).toUtf8())
        .object();
}

QString sourceOf(const QJsonObject& config, int provider, const char* style, const char* field)
{
    // A step that is missing on the way yields an undefined value, and toString() turns that into
    // an empty string. An expected u"" therefore holds for an absent entry as well as for an empty
    // one.
    return config[u"providers"][provider][QString::fromLatin1(style)][QString::fromLatin1(field)].toString();
}

TEST(MapTiles, DefaultsNameOnlyTheKeyFreeRoadTiles)
{
    QTemporaryDir dir;
    // The directory is new and nothing writes none.ini, so every value read here is a default.
    const MapTileSettings tiles = ReadMapTileSettings(CIniFile(dir.filePath(QStringLiteral("none.ini"))));
    const QJsonObject config = configOf(MapConfigScriptSource(tiles));
    EXPECT_EQ(sourceOf(config, 0, "road", "url"), QString::fromUtf16(kDefaultRoadTiles));
    EXPECT_EQ(sourceOf(config, 0, "road", "attribution"), u"© OpenStreetMap contributors");
    EXPECT_EQ(sourceOf(config, 0, "hybrid", "url"), u"");
    EXPECT_EQ(sourceOf(config, 1, "road", "url"), u"");
    EXPECT_EQ(sourceOf(config, 1, "hybrid", "url"), u"");
    // toInt() answers 0 for a JSON string, so this also requires the zoom to be written as a
    // number.
    EXPECT_EQ(config[u"maxZoom"].toInt(), 19);
}

TEST(MapTiles, SettingsReplaceDefaultsAndTravelAsData)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("viewer.ini"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The values hold a double quote and a closing script tag on purpose: the first would end a
    // JSON string and the second would end the script element if either were written out
    // unescaped.
    file.write("[MAP]\n"
               "TILE_URL_1=https://tiles.example/{z}/{x}/{y}.png?key={key}\n"
               "TILE_KEY_1=abc\"123\n"
               "TILE_ATTRIBUTION_1=Tiles \"quoted\" </script><b>x</b>\n"
               "TILE_URL_0_HYBRID=https://sat.example/{z}/{y}/{x}.jpg\n"
               "TILE_MAX_ZOOM=17\n");
    // Closing flushes the buffered text to disk; the settings are read through the path, not
    // through this QFile.
    file.close();
    const MapTileSettings tiles = ReadMapTileSettings(CIniFile(path));
    const QString script = MapConfigScriptSource(tiles);
    // An HTML parser ends a script element at this text even inside a string literal, so it must
    // not appear in the source. The attribution check below shows that decoding the JSON still
    // gives the original text back.
    EXPECT_FALSE(script.contains(u"</script")) << script.toStdString();
    const QJsonObject config = configOf(script);
    // Only {key} is filled in, with its quote intact; {z}, {x} and {y} stay as they are in the
    // address handed to the page.
    EXPECT_EQ(sourceOf(config, 1, "road", "url"), u"https://tiles.example/{z}/{x}/{y}.png?key=abc\"123");
    EXPECT_EQ(sourceOf(config, 1, "road", "attribution"), u"Tiles \"quoted\" </script><b>x</b>");
    EXPECT_EQ(sourceOf(config, 0, "hybrid", "url"), u"https://sat.example/{z}/{y}/{x}.jpg");
    // Provider 0 got a hybrid address but no road address, so settings are replaced one by one and
    // the road default remains.
    EXPECT_EQ(sourceOf(config, 0, "road", "url"), QString::fromUtf16(kDefaultRoadTiles));
    EXPECT_EQ(config[u"maxZoom"].toInt(), 17);
}

TEST(WebPageBridge, RecordsTheErrorsOfMissingDocuments)
{
    CWebPage bridge;
    EXPECT_FALSE(bridge.CallJScript(QStringLiteral("moveMap"), {QStringLiteral("1"), QStringLiteral("2")}));
    EXPECT_EQ(bridge.lastError(), u"JSCall Error:\nNULL pointer");
    EXPECT_FALSE(bridge.SetDocument(nullptr));
    EXPECT_EQ(bridge.lastError(), u"JSCall Error:\nNULL pointer");
    // A plain QObject gets past the null check and fails on its type instead, which has an error
    // text of its own.
    QObject notAPage;
    EXPECT_FALSE(bridge.SetDocument(&notAPage));
    EXPECT_EQ(bridge.lastError(), u"JSCall Error:\nFailed to get HTML document COM object");
}

} // namespace
