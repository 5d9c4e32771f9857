#pragma once
// Names of cameras that write each camera to a file of its own, beside the four layouts the
// viewer's own camera writes (recordings/recordingnames.h), and the pairing of a moment's front
// and rear files into one recording.
//
//   E  "YYYYMMDD_HHMMSS_KC.mp4" (or ".MP4"): K the kind, C the camera (F front, R rear, I
//      interior). Sidecars share the stem without C.
//   F  "YYYY_MMDD_HHMMSS_NNNNC.MP4" (or ".mp4"): NNNN a counter, C the camera; the kind is the
//      folder's (event recordings are kept in a folder of their own, parking ones likewise).
//   G  "YYMMDD_hhmmss_NNN_CQ.MP4" (or ".mp4"): NNN a counter, C the camera, Q the quality (H
//      high, L a low-quality copy); the kind is the folder's. A low-quality copy is listed only
//      when its camera's high-quality file of the moment is missing.
//
// Layout E names have the shape of the described layout C, and every described rule holds for
// them: the same stem, RecId and kind (N normal, E event, P and M parking, anything else normal),
// and one of two same-stem files. What is new is only that a moment's front file and its rear
// (or interior) file, which the viewer's own camera never writes apart, become one recording: a
// file without a partner is exactly the entry the described layout makes of it.

#include "recordings/recordingentry.h"

#include <QString>
#include <QStringView>

#include <optional>
#include <vector>

namespace talvo {

enum class CameraLetter
{
    Front,
    Rear,
    Interior
};

struct CameraFileName
{
    char layout = 'E';
    double recId = 0; // YYMMDDhhmmss, as the described layouts make it
    RecordingKind kind = RecordingKind::Constant;
    CameraLetter camera = CameraLetter::Front;
    int counter = -1; // the file counter of layouts F and G; -1 for layout E
    char quality = 0; // layout G's 'H' or 'L'; 0 for the others
};

// The name read by the rules above, or nothing. `folderName` is the name of the folder the file
// is in (its last component; empty for the root): it gives layout F its kind.
std::optional<CameraFileName> ParseCameraFileName(QStringView fileName, QStringView folderName);

// One file of such a camera as a folder listing found it.
struct CameraFile
{
    QString relativePath; // as CRecListData has it
    QString fileName;
    CameraFileName name;
};

// How far apart a front and a rear file may start and still be one moment.
constexpr qint64 kCameraPairMs = 2000;

// Pairs the files into catalogue entries: in each folder and layout, a front file with the rear
// (or, without one, interior) file of the same date, time and counter, or failing that of a start
// within two seconds; a low-quality copy stands in for its camera's missing file. A file left without a partner is a recording of its own, shown
// in the main view. The entries come in the files' order.
std::vector<std::pair<QString, RecordingEntry>> PairCameraFiles(const std::vector<CameraFile>& files);

} // namespace talvo
