#pragma once
// The viewer's own settings: what is read from section "SYSTEM" at start and written back.

#include <QString>

namespace talvo {

inline constexpr char16_t kSettingsSection[] = u"SYSTEM";

struct ViewerSettings
{
    QString dir;       // the recording folder last chosen: only preselected in the folder browser
    QString exportDir; // the folder a GPS track was last exported to: where the next one is offered
    int volume = 50;
    int bright = 50;
    int map = 1;
    int mirrorCam1 = 0;
    int mirrorCam2 = 0;
    // The maker's web address shown by the About box; not written by the viewer.
    QString makerUrl = QStringLiteral("https://www.talvo.example/");
};

// Reads DIR, EXPORT_DIR, VOLUME, BRIGHT, MAP, MIRROR_CAM1, MIRROR_CAM2 (and MAKER_URL); missing or
// empty values keep what `settings` holds. Values are not range-checked here: the controls do that.
void ReadViewerSettings(const QString& settingsFile, ViewerSettings& settings);

// Writes VOLUME, BRIGHT, MAP, MIRROR_CAM1 and MIRROR_CAM2 as decimal integers, in that order.
bool WriteViewerSettings(const QString& settingsFile, const ViewerSettings& settings);

// DIR and CONFIG are written on their own, when the user picks a folder; EXPORT_DIR when a track
// was exported.
bool WriteRecordingFolder(const QString& settingsFile, const QString& folder);
bool WriteSettingsFolder(const QString& settingsFile, const QString& folder);
bool WriteExportFolder(const QString& settingsFile, const QString& folder);

} // namespace talvo
