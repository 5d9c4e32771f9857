/*
 * Writes the positions of a recording's per-second tables to a GPX or KML file. ExportTrack
 * gathers the usable points, has WriteGpx or WriteKml build the document in memory and hands the
 * finished bytes to WriteWholeFile, so a document that cannot be built leaves the target path
 * alone. Both writers share the helpers that format angles and times and strip characters XML
 * cannot hold. ResolveTrackFile settles a path and format from the name chosen and the filter
 * picked.
 */
#include "recordings/trackexport.h"

#include "core/wholefile.h"

#include <QBuffer>
#include <QFileInfo>
#include <QStringList>
#include <QXmlStreamWriter>

#include <cmath>

namespace talvo {
namespace {

const QString kGpxNamespace = QStringLiteral("http://www.topografix.com/GPX/1/1");
const QString kGpxSchemaLocation =
    QStringLiteral("http://www.topografix.com/GPX/1/1 http://www.topografix.com/GPX/1/1/gpx.xsd");
const QString kXsiNamespace = QStringLiteral("http://www.w3.org/2001/XMLSchema-instance");
const QString kKmlNamespace = QStringLiteral("http://www.opengis.net/kml/2.2");
const QString kCreator = QStringLiteral("Talvo Viewer");

// Seven decimals of a degree are about a centimetre: finer than any fix the camera records.
constexpr int kAngleDecimals = 7;
// Has to stay ten to the power of kAngleDecimals, or LongitudeText would test a different rounding
// from the one it prints.
constexpr double kAngleScale = 1e7;

bool IsPosition(const GeoPoint& point)
{
    // Both zero is the tables' mark for a second without a fix; a single zero is a real place on
    // the equator or the prime meridian.
    if (point.latitude == 0 && point.longitude == 0)
        return false;
    return std::isfinite(point.latitude) && std::isfinite(point.longitude) &&
           std::abs(point.latitude) <= 90 && std::abs(point.longitude) <= 180;
}

QString LatitudeText(double latitude)
{
    // QString::number ignores the user's locale, so the decimal sign is a point and cannot be
    // confused with the comma between KML coordinates.
    return QString::number(latitude, 'f', kAngleDecimals);
}

// GPX takes longitudes below 180 only: the antimeridian is written as -180, also when rounding to
// the decimals written reaches it.
QString LongitudeText(double longitude)
{
    // 179.99999996 rounds to 180 at seven decimals and is written as -180.0000000; testing the
    // unrounded value would let 180.0000000 through.
    double rounded = std::round(longitude * kAngleScale) / kAngleScale;
    if (rounded >= 180)
        rounded -= 360;
    return QString::number(rounded, 'f', kAngleDecimals);
}

// A file name on a card may hold characters XML cannot carry at all (control characters, a lone
// surrogate); they are left out of the name written rather than making the file unreadable.
QString XmlText(const QString& text)
{
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        // A valid pair is copied whole and the index moved past its second half, so a surrogate
        // that reaches the test below stands alone and is left out.
        if (c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            out += c;
            out += text[++i];
            continue;
        }
        const char16_t u = c.unicode();
        // Tab, LF and CR are the characters below 0x20 that XML 1.0 permits.
        const bool allowed = (u >= 0x20 || u == u'\t' || u == u'\n' || u == u'\r') && !c.isSurrogate() &&
                             u != 0xFFFE && u != 0xFFFF;
        if (allowed)
            out += c;
    }
    return out;
}

QString TimeText(const QDateTime& startUtc, int second)
{
    // The start has to be in UTC already, as that is what makes ISODate end in Z. A start of
    // 12:00:58 and second 5 give 12:01:03Z.
    return startUtc.addSecs(second).toString(Qt::ISODate);
}

// "lon,lat": KML's order, without an altitude the camera never recorded.
QString KmlCoordinates(const TrackPoint& point)
{
    return LongitudeText(point.longitude) + QLatin1Char(',') + LatitudeText(point.latitude);
}

// The name is written as it comes, so callers pass it through XmlText first.
void WriteKmlPoint(QXmlStreamWriter& xml, const QString& name, const TrackPoint& point,
                   const QDateTime& startUtc)
{
    xml.writeStartElement(kKmlNamespace, QStringLiteral("Placemark"));
    xml.writeTextElement(kKmlNamespace, QStringLiteral("name"), name);
    // KML's schema wants the time ahead of the geometry. Without a valid start the element is left
    // out rather than written empty.
    if (startUtc.isValid()) {
        xml.writeStartElement(kKmlNamespace, QStringLiteral("TimeStamp"));
        xml.writeTextElement(kKmlNamespace, QStringLiteral("when"), TimeText(startUtc, point.second));
        xml.writeEndElement();
    }
    xml.writeStartElement(kKmlNamespace, QStringLiteral("Point"));
    xml.writeTextElement(kKmlNamespace, QStringLiteral("coordinates"), KmlCoordinates(point));
    xml.writeEndElement();
    xml.writeEndElement();
}

} // namespace

// Seconds without a position are skipped but the numbering is kept: fixes at 0, 1 and 4 give three
// points with those seconds, so their times stay right.
std::vector<TrackPoint> TrackPointsOf(const TelemetryTables& tables)
{
    std::vector<TrackPoint> points;
    for (std::size_t second = 0; second < tables.gps.size(); ++second) {
        const GeoPoint& fix = tables.gps[second];
        if (!IsPosition(fix))
            continue;
        TrackPoint point;
        point.second = static_cast<int>(second);
        point.latitude = fix.latitude;
        point.longitude = fix.longitude;
        // The speed table may be shorter or empty; the point then has no speed, which is not the
        // same as a speed of 0.
        if (second < tables.speed.size())
            point.speedKmh = tables.speed[second];
        points.push_back(point);
    }
    return points;
}

// The points go into one segment, so a gap in reception is not marked as a break. An empty list
// still gives a document, with an empty segment.
bool WriteGpx(QIODevice& device, const TrackInfo& info, const std::vector<TrackPoint>& points)
{
    const QString extension = QString::fromUtf16(kTrackExtensionNamespace);
    const QDateTime startUtc = info.start.toUTC();
    QXmlStreamWriter xml(&device);
    xml.setAutoFormatting(true);
    xml.writeStartDocument();
    // Namespaces are declared ahead of the root element so that they land on it; otherwise the
    // writer would make up prefixes where they are first used.
    xml.writeDefaultNamespace(kGpxNamespace);
    xml.writeNamespace(kXsiNamespace, QStringLiteral("xsi"));
    xml.writeNamespace(extension, QStringLiteral("talvo"));
    xml.writeStartElement(kGpxNamespace, QStringLiteral("gpx"));
    xml.writeAttribute(QStringLiteral("version"), QStringLiteral("1.1"));
    xml.writeAttribute(QStringLiteral("creator"), kCreator);
    xml.writeAttribute(kXsiNamespace, QStringLiteral("schemaLocation"), kGpxSchemaLocation);

    xml.writeStartElement(kGpxNamespace, QStringLiteral("trk"));
    xml.writeTextElement(kGpxNamespace, QStringLiteral("name"), XmlText(info.name));
    xml.writeStartElement(kGpxNamespace, QStringLiteral("trkseg"));
    for (const TrackPoint& point : points) {
        xml.writeStartElement(kGpxNamespace, QStringLiteral("trkpt"));
        // Attributes have to come right after the start of their element, before a child is
        // written into it.
        xml.writeAttribute(QStringLiteral("lat"), LatitudeText(point.latitude));
        xml.writeAttribute(QStringLiteral("lon"), LongitudeText(point.longitude));
        if (startUtc.isValid())
            xml.writeTextElement(kGpxNamespace, QStringLiteral("time"), TimeText(startUtc, point.second));
        // Tests for presence, so a speed of 0 is written too. GPX expects the extensions after the
        // time.
        if (point.speedKmh) {
            xml.writeStartElement(kGpxNamespace, QStringLiteral("extensions"));
            xml.writeTextElement(extension, QStringLiteral("speedKmh"), QString::number(*point.speedKmh));
            xml.writeEndElement();
        }
        xml.writeEndElement();
    }
    // Closes the segment, the track and the root, which are still open. The writer keeps an error
    // once it has one, so a single check covers all the writing above.
    xml.writeEndDocument();
    return !xml.hasError();
}

// The line comes first, then the start and end placemarks; without points the document holds just
// its name.
bool WriteKml(QIODevice& device, const TrackInfo& info, const std::vector<TrackPoint>& points)
{
    const QDateTime startUtc = info.start.toUTC();
    const QString name = XmlText(info.name);
    QXmlStreamWriter xml(&device);
    xml.setAutoFormatting(true);
    xml.writeStartDocument();
    xml.writeDefaultNamespace(kKmlNamespace);
    xml.writeStartElement(kKmlNamespace, QStringLiteral("kml"));
    xml.writeStartElement(kKmlNamespace, QStringLiteral("Document"));
    xml.writeTextElement(kKmlNamespace, QStringLiteral("name"), name);

    // A line needs two points; a single fix is still given as its start and end.
    if (points.size() >= 2) {
        QStringList coordinates;
        coordinates.reserve(static_cast<qsizetype>(points.size()));
        for (const TrackPoint& point : points)
            coordinates << KmlCoordinates(point);
        xml.writeStartElement(kKmlNamespace, QStringLiteral("Placemark"));
        xml.writeTextElement(kKmlNamespace, QStringLiteral("name"), name);
        xml.writeStartElement(kKmlNamespace, QStringLiteral("LineString"));
        // Drawn along the ground, as the vehicle went.
        xml.writeTextElement(kKmlNamespace, QStringLiteral("tessellate"), QStringLiteral("1"));
        // KML splits this list at white space, so line ends can part the points as long as no
        // blank stands inside one.
        xml.writeTextElement(kKmlNamespace, QStringLiteral("coordinates"),
                             coordinates.join(QLatin1Char('\n')));
        xml.writeEndElement();
        xml.writeEndElement();
    }
    if (!points.empty()) {
        // With a single point front and back are the same, so both placemarks share its place and
        // time.
        WriteKmlPoint(xml, XmlText(info.startName), points.front(), startUtc);
        WriteKmlPoint(xml, XmlText(info.endName), points.back(), startUtc);
    }
    xml.writeEndDocument();
    return !xml.hasError();
}

TrackExportResult ExportTrack(const QString& path, TrackFormat format, const TrackInfo& info,
                              const TelemetryTables& tables)
{
    const std::vector<TrackPoint> points = TrackPointsOf(tables);
    // Decided before anything is written, so a recording without positions leaves no empty file
    // behind.
    if (points.empty())
        return {TrackExportStatus::NoPosition, {}};

    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // QBuffer writes straight into bytes, so they are complete once this returns.
    const bool made =
        format == TrackFormat::Kml ? WriteKml(buffer, info, points) : WriteGpx(buffer, info, points);
    if (!made)
        return {TrackExportStatus::NotWritten, QStringLiteral("the track could not be made")};
    // The user chose this name in the save dialog; a link there is written through as they meant.
    if (QString reason = WriteWholeFile(path, bytes, AtLink::FollowIt); !reason.isEmpty())
        return {TrackExportStatus::NotWritten, reason};
    return {TrackExportStatus::Written, {}};
}

QString TrackFileSuffix(TrackFormat format)
{
    // A format other than Kml counts as GPX, here and in ExportTrack, so a new one needs a case in
    // both and a place in the list of TrackFormatOfName.
    return format == TrackFormat::Kml ? QStringLiteral("kml") : QStringLiteral("gpx");
}

std::optional<TrackFormat> TrackFormatOfName(const QString& path)
{
    // The suffix is what follows the last dot of the file name, in either case of letters:
    // "trip.backup.KML" is KML, while "trip" has none and gives nullopt.
    const QString suffix = QFileInfo(path).suffix();
    for (const TrackFormat format : {TrackFormat::Gpx, TrackFormat::Kml}) {
        if (suffix.compare(TrackFileSuffix(format), Qt::CaseInsensitive) == 0)
            return format;
    }
    return std::nullopt;
}

TrackFileChoice ResolveTrackFile(const QString& chosenPath, TrackFormat filterFormat)
{
    // A known suffix in the name beats the filter: "drive.kml" stays KML under the GPX filter.
    if (const std::optional<TrackFormat> typed = TrackFormatOfName(chosenPath))
        return {chosenPath, *typed};
    QString path = chosenPath;
    // An unknown suffix is kept and added to: under the GPX filter "drive.v2" becomes
    // "drive.v2.gpx" and "drive." becomes "drive.gpx". The path returned can thus differ from the
    // one chosen.
    if (!path.endsWith(QLatin1Char('.')))
        path += QLatin1Char('.');
    return {path + TrackFileSuffix(filterFormat), filterFormat};
}

} // namespace talvo
