/*
 * Maps the viewer's settings to keys of one INI section through CIniFile. Each value is a separate
 * pass over the file, so a group of writes is not one atomic step: a failure part way leaves the
 * earlier values stored.
 */
#include "core/viewersettings.h"

#include "core/inifile.h"

namespace talvo {

void ReadViewerSettings(const QString& settingsFile, ViewerSettings& settings)
{
    const CIniFile ini(settingsFile);
    // The current value is passed as the default, so the caller's struct must be filled before the
    // call; its initializers do that for a new one.
    settings.dir = ini.readString(kSettingsSection, u"DIR", settings.dir);
    settings.exportDir = ini.readString(kSettingsSection, u"EXPORT_DIR", settings.exportDir);
    settings.volume = ini.readInt(kSettingsSection, u"VOLUME", settings.volume);
    settings.bright = ini.readInt(kSettingsSection, u"BRIGHT", settings.bright);
    settings.map = ini.readInt(kSettingsSection, u"MAP", settings.map);
    settings.mirrorCam1 = ini.readInt(kSettingsSection, u"MIRROR_CAM1", settings.mirrorCam1);
    settings.mirrorCam2 = ini.readInt(kSettingsSection, u"MIRROR_CAM2", settings.mirrorCam2);
    settings.makerUrl = ini.readString(kSettingsSection, u"MAKER_URL", settings.makerUrl);
}

bool WriteViewerSettings(const QString& settingsFile, const ViewerSettings& settings)
{
    const CIniFile ini(settingsFile);
    bool ok = ini.writeInt(kSettingsSection, u"VOLUME", settings.volume);
    // The write stands left of "&& ok" so that it still runs after an earlier failure: if VOLUME
    // fails, BRIGHT is tried all the same and the result stays false.
    ok = ini.writeInt(kSettingsSection, u"BRIGHT", settings.bright) && ok;
    ok = ini.writeInt(kSettingsSection, u"MAP", settings.map) && ok;
    ok = ini.writeInt(kSettingsSection, u"MIRROR_CAM1", settings.mirrorCam1) && ok;
    ok = ini.writeInt(kSettingsSection, u"MIRROR_CAM2", settings.mirrorCam2) && ok;
    return ok;
}

// A folder name holding a line break is refused by writeString: the result is false and the
// previous entry stays.
bool WriteRecordingFolder(const QString& settingsFile, const QString& folder)
{
    return CIniFile(settingsFile).writeString(kSettingsSection, u"DIR", folder);
}

bool WriteSettingsFolder(const QString& settingsFile, const QString& folder)
{
    return CIniFile(settingsFile).writeString(kSettingsSection, u"CONFIG", folder);
}

bool WriteExportFolder(const QString& settingsFile, const QString& folder)
{
    return CIniFile(settingsFile).writeString(kSettingsSection, u"EXPORT_DIR", folder);
}

} // namespace talvo
