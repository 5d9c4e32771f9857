#pragma once
// The one-page report of a print job: an HTML page in UTF-16LE (with its byte-order mark and
// bare line feeds) that shows the camera pictures, the G-sensor, GPS and speed values of one
// second, the memo and the map picture, all from files beside it in the temp folder.

#include <QByteArray>
#include <QString>

namespace talvo {

// The page's file and the pictures it refers to, relative to the drive root.
inline constexpr char kReportPageName[] = "temp/_report.html";
inline constexpr char kReportFrontPicture[] = "temp/_screen_front.bmp";
inline constexpr char kReportRearPicture[] = "temp/_screen_rear.bmp";
inline constexpr char kReportMapPicture[] = "temp/_map.bmp";
// Gone before a new job starts, so an old page can never be printed by mistake.
inline constexpr char kReportOldPicture[] = "temp/_report.bmp";

// Everything the page shows, as the main window has it when the page is written.
struct ReportValues
{
    int languageIndex = 1;    // 0: Korean texts in the page; any other: English
    QString fileName;         // the file-name label's text, with its extension
    int century = 20;         // the first two digits of the local year now
    int reportSecond = 0;     // where the print command was given, for the title's (mm:ss)
    bool twoPictures = false; // the main engine has a graph with two video streams
    bool hasGSensor = false;
    int gx = 0, gy = 0, gz = 0;
    bool gpsValid = false; // a GPS table with both values of the second non-zero
    double latitude = 0;
    double longitude = 0;
    int speed = 0; // km/h
    QString memo;
    // Which of the page's pictures were written. A picture that is not there is left out of its
    // cell rather than referred to: the page must never show another job's picture, nor point
    // the browser at something that is not a picture.
    bool frontPicture = true;
    bool rearPicture = true;
    bool mapPicture = true;
};

// The title cell's text for a recording file name of 20 or 22 characters, with its line feed;
// empty for any other length.
QString ReportTitleLine(const QString& fileName, int century, int reportSecond, int languageIndex);

// The memo as the page shows it: HTML-escaped, so no memo can put markup or script into the
// page, each line break as "<br>" and each blank as "&nbsp;", in one pass. A stored memo longer
// than the memo limit (written by another program) shows what the limit allows and a note.
QString ReportMemoHtml(const QString& memo, int languageIndex);

// The page's text (without the byte-order mark).
QString ReportPageText(const ReportValues& values);
// The page's bytes: FF FE, then the text in UTF-16LE.
QByteArray ReportPageBytes(const ReportValues& values);
// Writes the page to `path`, replacing an earlier one; false when it cannot be written.
bool WriteReportPage(const QString& path, const ReportValues& values);

} // namespace talvo
