#pragma once
// The files the viewer puts into its temp folder: the map page with its button images, taken
// from the program's resources at start, and the report files a print job writes.

#include <QString>
#include <QStringList>

namespace talvo {

// The resource path of FILE resource n (":/file/200" ...).
QString FileResourcePath(int resourceNumber);

// Writes the whole FILE resource to driveRoot + relativeName. False when the resource is not
// there or the file cannot be written; callers go on either way.
bool ExtractResourceFile(const QString& driveRoot, const QString& relativeName, int resourceNumber);

// The map page (resource 200 for Korean, 201 otherwise) and its ten button images.
struct TempFile
{
    const char* relativeName;
    int resourceNumber;
};
QList<TempFile> MapFiles(int languageIndex);
void ExtractMapFiles(const QString& driveRoot, int languageIndex);

// The six report images (FILE 212 to 217), extracted before a report page is written.
void ExtractReportImages(const QString& driveRoot);

QStringList MapFileNames();
QStringList ReportFileNames();

// One delete attempt per file, failures ignored; the temp folder itself stays.
void DeleteMapFiles(const QString& driveRoot);
void DeleteReportFiles(const QString& driveRoot);

} // namespace talvo
