/*
 * Turns the tile settings into a script that hands them to the map page, and sets up the browser
 * profile. ReadMapTileSettings overlays the settings file on the built-in defaults, and
 * MapConfigScript wraps the resulting JSON assignment for injection. The profile is independent of
 * those settings and is shared by every caller of ViewerBrowserProfile.
 */
#include "map/maptiles.h"

#include "core/inifile.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStandardPaths>
#include <QWebEngineProfile>
#include <QWebEngineScript>

namespace talvo {
namespace {

// Multiplied as int before widening: 209,715,200 fits, but 2048 MiB written this way would
// overflow.
constexpr qint64 kCacheBytes = 200 * 1024 * 1024;

void readString(const CIniFile& file, const QString& key, QString& value)
{
    // The value already held is the fallback, so a missing key leaves the default in place.
    value = file.readString(kMapSettingsSection, key, value);
}

QJsonObject sourceJson(const TileSource& source, const QString& key)
{
    QString url = source.url;
    // Only {key} is filled in; placeholders such as {z} stay in the text for the page. The
    // replacement works on a copy, so the settings keep their template.
    url.replace(QStringLiteral("{key}"), key);
    return QJsonObject{{QStringLiteral("url"), url}, {QStringLiteral("attribution"), source.attribution}};
}

} // namespace

MapTileSettings ReadMapTileSettings(const CIniFile& settingsFile)
{
    MapTileSettings settings;
    for (int i = 0; i < 2; ++i) {
        MapTileSettings::Provider& p = settings.providers[i];
        const QString n = QString::number(i);
        readString(settingsFile, u"TILE_URL_" + n, p.road.url);
        readString(settingsFile, u"TILE_ATTRIBUTION_" + n, p.road.attribution);
        readString(settingsFile, u"TILE_URL_" + n + u"_HYBRID", p.hybrid.url);
        readString(settingsFile, u"TILE_ATTRIBUTION_" + n + u"_HYBRID", p.hybrid.attribution);
        readString(settingsFile, u"TILE_KEY_" + n, p.key);
    }
    const int maxZoom = settingsFile.readInt(kMapSettingsSection, u"TILE_MAX_ZOOM", settings.maxZoom);
    // An out-of-range value is ignored, not clamped: 0 or 23 leaves the default of 19.
    if (maxZoom >= 1 && maxZoom <= 22)
        settings.maxZoom = maxZoom;
    return settings;
}

QString MapConfigScriptSource(const MapTileSettings& settings)
{
    QJsonArray providers;
    for (const MapTileSettings::Provider& p : settings.providers) {
        providers.append(QJsonObject{{QStringLiteral("road"), sourceJson(p.road, p.key)},
                                     {QStringLiteral("hybrid"), sourceJson(p.hybrid, p.key)}});
    }
    const QJsonObject config{{QStringLiteral("providers"), providers},
                             {QStringLiteral("maxZoom"), settings.maxZoom}};
    // JSON text is a script expression; "</" is escaped as well in case the text ever lands in
    // an HTML script element.
    QString json = QString::fromUtf8(QJsonDocument(config).toJson(QJsonDocument::Compact));
    // In JSON "</" can occur only inside a string, where "\/" means "/", so an attribution ending
    // in "</a>" reads back unchanged.
    json.replace(QStringLiteral("</"), QStringLiteral("<\\/"));
    return u"window.talvo_map_config = " + json + u";";
}

QWebEngineScript MapConfigScript(const MapTileSettings& settings)
{
    QWebEngineScript script;
    script.setName(QStringLiteral("talvo_map_config"));
    script.setSourceCode(MapConfigScriptSource(settings));
    script.setInjectionPoint(QWebEngineScript::DocumentCreation);
    // The page's own scripts run in this world; set in an isolated one, the variable would be
    // invisible to them.
    script.setWorldId(QWebEngineScript::MainWorld);
    script.setRunsOnSubFrames(false);
    return script;
}

void ConfigureBrowserProfile(QWebEngineProfile* profile, const QString& cacheFolder)
{
    profile->setHttpUserAgent(QString::fromUtf16(kBrowserUserAgent));
    if (!profile->isOffTheRecord()) {
        profile->setCachePath(cacheFolder);
        profile->setHttpCacheType(QWebEngineProfile::DiskHttpCache);
        profile->setHttpCacheMaximumSize(kCacheBytes);
    }
}

QWebEngineProfile* ViewerBrowserProfile()
{
    // The initializer runs once, on the first call. The application object must exist by then,
    // because it becomes the parent that deletes the profile.
    static QWebEngineProfile* profile = [] {
        auto* p = new QWebEngineProfile(QStringLiteral("talvo-viewer"), QCoreApplication::instance());
        ConfigureBrowserProfile(
            p, QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation) + u"/talvo-viewer/browser");
        return p;
    }();
    return profile;
}

} // namespace talvo
