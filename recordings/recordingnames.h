#pragma once
// The camera's file-name rules: which names are recordings, where the date, time and kind sit in
// each of the four layouts, and the key that keeps one of two same-stem files.

#include "recordings/recordingentry.h"

#include <QDateTime>
#include <QString>
#include <QStringView>

namespace talvo {

// A: 20 characters starting with "H"; B: 20 characters otherwise; C: 22 characters with ".mp4"
// or ".MP4"; D: 22 characters with ".avi" or ".AVI" only.
enum class NameLayout
{
    None, // not a recording name
    A,
    B,
    C,
    D,
};

// A 20-character name needs ".mp4" or ".MP4" somewhere in it, a 22-character name may also have
// ".avi" or ".AVI"; every other name is ignored. The searches are case-sensitive.
bool IsAcceptedRecordingName(QStringView fileName);
NameLayout LayoutOfName(QStringView fileName);

// Both read the name by its layout; a name that is not accepted gives Constant and 0.
RecordingKind KindOfName(QStringView fileName);
double RecIdOfName(QStringView fileName);

// When a recording started, from its RecId: the camera's clock, taken as this machine's local time
// (the camera keeps no time zone). Invalid when the digits make no date or no time of day.
QDateTime RecordingStartTime(double recId);

// What a folder listing remembers after taking a file: its stem, except that a layout A stem
// loses its leading "H".
QString DuplicateKeyOfName(QStringView fileName);

// The catalogue entry for an accepted file found in relativePath ("" for the root, "A/B" below).
RecordingEntry MakeRecordingEntry(const QString& relativePath, const QString& fileName);

} // namespace talvo
