/*
 * Unpacks the map page and the images from the program's resources into files below a drive root,
 * and deletes them again by name. Fixed tables pair each file name with its resource number, and
 * both extraction and deletion take their names from these tables, so a file added to one is also
 * cleaned up. Report outputs are listed by name only, since they are not extracted here.
 */
#include "core/tempfiles.h"

#include "core/wholefile.h"
#include "i18n/labels.h"

#include <QFile>

namespace talvo {
namespace {

constexpr TempFile kMapImages[] = {
    {"temp/_small_map.png", 209},  {"temp/_large_map.png", 202},   {"temp/_map_daum.png", 203},
    {"temp/_map_google.png", 204}, {"temp/_mode_normal.png", 205}, {"temp/_mode_satellite.png", 206},
    {"temp/_scroll_on.png", 208},  {"temp/_scroll_off.png", 207},  {"temp/_zoom_in.png", 210},
    {"temp/_zoom_out.png", 211},
};
// Both language versions are written under this one name, so extracting one replaces the other.
constexpr char kMapPage[] = "temp/_map.html";
constexpr int kMapPageKorean = 200;
constexpr int kMapPageOther = 201;

constexpr TempFile kReportImages[] = {
    {"temp/_blank.gif", 212},   {"temp/_dot.gif", 213},     {"temp/_footer.gif", 214},
    {"temp/_info_bg.gif", 215}, {"temp/_memo_bg.gif", 216}, {"temp/_top_bg.gif", 217},
};
// What a print job writes beside the images.
constexpr const char* kReportOutputs[] = {
    "temp/_screen_front.bmp", "temp/_screen_rear.bmp", "temp/_map.bmp",
    "temp/_capture.html",     "temp/_report.html",
};

// The root and the name are joined as they are, so driveRoot has to end with a separator. A file
// that is missing or cannot be removed does not stop the rest.
void deleteAll(const QString& driveRoot, const QStringList& names)
{
    for (const QString& name : names)
        QFile::remove(driveRoot + name);
}

} // namespace

QString FileResourcePath(int resourceNumber)
{
    return QStringLiteral(":/file/%1").arg(resourceNumber);
}

bool ExtractResourceFile(const QString& driveRoot, const QString& relativeName, int resourceNumber)
{
    // The resource is opened before the target is touched, so an unknown number leaves an existing
    // file as it was.
    QFile resource(FileResourcePath(resourceNumber));
    if (!resource.open(QIODevice::ReadOnly))
        return false;
    return WriteWholeFile(driveRoot + relativeName, resource.readAll()).isEmpty();
}

QList<TempFile> MapFiles(int languageIndex)
{
    QList<TempFile> files;
    files.append({kMapPage, languageIndex == kLanguageKorean ? kMapPageKorean : kMapPageOther});
    for (const TempFile& f : kMapImages)
        files.append(f);
    return files;
}

void ExtractMapFiles(const QString& driveRoot, int languageIndex)
{
    for (const TempFile& f : MapFiles(languageIndex))
        ExtractResourceFile(driveRoot, QString::fromLatin1(f.relativeName), f.resourceNumber);
}

QStringList MapFileNames()
{
    QStringList names;
    // Any language would do here: it changes only the page's resource number, not its name.
    for (const TempFile& f : MapFiles(kLanguageEnglish))
        names.append(QString::fromLatin1(f.relativeName));
    return names;
}

void ExtractReportImages(const QString& driveRoot)
{
    for (const TempFile& f : kReportImages)
        ExtractResourceFile(driveRoot, QString::fromLatin1(f.relativeName), f.resourceNumber);
}

// Includes the images as well as the print job's own output, so DeleteReportFiles removes both.
QStringList ReportFileNames()
{
    QStringList names;
    for (const TempFile& f : kReportImages)
        names.append(QString::fromLatin1(f.relativeName));
    for (const char* name : kReportOutputs)
        names.append(QString::fromLatin1(name));
    return names;
}

void DeleteMapFiles(const QString& driveRoot)
{
    deleteAll(driveRoot, MapFileNames());
}

void DeleteReportFiles(const QString& driveRoot)
{
    deleteAll(driveRoot, ReportFileNames());
}

} // namespace talvo
