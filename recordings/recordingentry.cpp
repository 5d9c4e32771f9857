/*
 * Joins a recording's path and id texts from the entry's stored parts, without touching the disk.
 */
#include "recordings/recordingentry.h"

namespace talvo {

QString RecordingFilePath(const QString& root, const RecordingEntry& entry)
{
    return root + entry.folderPrefix + entry.stem + QLatin1Char('.') + entry.extension;
}

QString RecIdText(double recId)
{
    return QString::asprintf("%012.0f", recId);
}

QString RecordingRearFilePath(const QString& root, const RecordingEntry& entry)
{
    // Otherwise the parts would join into a path ending in a bare ".".
    if (entry.rearStem.isEmpty())
        return {};
    return root + entry.folderPrefix + entry.rearStem + QLatin1Char('.') + entry.rearExtension;
}

} // namespace talvo
