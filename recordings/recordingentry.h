#pragma once
// One recording of the catalogue: a video file on the card, named by the camera with its date,
// time and kind. The catalogue is a vector of these, sorted by RecId.

#include <QString>

#include <cstdint>

namespace talvo {

enum class RecordingKind : std::uint8_t
{
    Constant = 0,
    Event = 1,
    Parking = 2,
};

struct RecordingEntry
{
    QString folderPrefix; // relative to the root, with one trailing "/"; empty for the root itself
    QString stem;         // the file name less its last four characters
    QString extension;    // the last three characters of the file name, case kept
    double recId = 0;     // YYMMDDhhmmss as a number; written back as text by RecIdText
    RecordingKind kind = RecordingKind::Constant;
    // Cameras that write each camera to a file of its own: the rear camera's file of the same
    // moment, in the same folder; empty when the rear picture is in the file itself or there is
    // none.
    QString rearStem;
    QString rearExtension;
};

// root + folder prefix + stem + "." + extension; the root ends with "/".
QString RecordingFilePath(const QString& root, const RecordingEntry& entry);
// The rear camera's own file, or empty when the entry has none.
QString RecordingRearFilePath(const QString& root, const RecordingEntry& entry);

// The RecId as the twelve digits it was read from ("%012.0f"): a date in the year 2000 keeps its
// leading zeros, which the info databases rely on to match rows.
QString RecIdText(double recId);

} // namespace talvo
