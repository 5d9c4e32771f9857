/*
 * Carries out loading and saving of the settings record as two straight sequences, with every
 * message, the folder browser and the time obtained through the context. Loading resets the record
 * and then lets the parser write over it, so whatever the file lacks keeps its default. Saving
 * settles the layout before it writes, and turns to the clock file only once the settings file is
 * written.
 */
#include "settings/settingssequence.h"

#include "settings/devicesettings.h"
#include "settings/settingsfile.h"

#include <QDir>
#include <QFileInfo>

namespace talvo {
namespace {

int show(const SettingsSequenceContext& context, int type, Label label)
{
    return context.showMessage(context.owner, type, LabelText(label, context.languageIndex));
}

// The file and the system's reason; the label tables have no row for it, so both wordings are here.
QString fileErrorText(const FileOutcome& outcome, int languageIndex)
{
    const QString path = QDir::toNativeSeparators(outcome.path);
    if (languageIndex == kLanguageKorean) {
        // Path and reason go into one arg call, so a "%2" inside a folder name is not taken for a
        // placeholder.
        return (outcome.removing ? QStringLiteral("파일을 삭제하지 못했습니다: %1\n%2")
                                 : QStringLiteral("파일을 저장하지 못했습니다: %1\n%2"))
            .arg(path, outcome.reason);
    }
    return (outcome.removing ? QStringLiteral("The file %1 could not be deleted.\n%2")
                             : QStringLiteral("The file %1 could not be written.\n%2"))
        .arg(path, outcome.reason);
}

// True means that the failure has been shown and the caller must stop.
bool reportFailure(const SettingsSequenceContext& context, const FileOutcome& outcome)
{
    if (outcome.ok)
        return false;
    context.showMessage(context.owner, kMessageWarning, fileErrorText(outcome, context.languageIndex));
    return true;
}

} // namespace

QString SettingsFolderFromPick(const QString& picked)
{
    // An empty pick stays empty; otherwise it would become "/", the root folder. "D:/CAM" becomes
    // "D:/CAM/".
    if (picked.isEmpty() || picked.endsWith(u'/') || picked.endsWith(u'\\'))
        return picked;
    return picked + u'/';
}

LoadResult LoadDeviceSettings(QString& folder, DeviceSettings& record, const SettingsSequenceContext& context)
{
    LoadResult result;
    if (folder.isEmpty()) {
        show(context, kMessageWarning, Label::SelectSettingsFolder);
        const QString picked = context.chooseFolder(context.owner, folder);
        if (picked.isEmpty())
            return result;
        folder = SettingsFolderFromPick(picked);
    }
    result.settingsFile = BuildSettingsPaths(folder, false).settingsFile;
    // The reset precedes the existence test, so NoFile does not leave values of an earlier file in
    // the record.
    record.reset(false, context.now());
    if (!QFileInfo::exists(result.settingsFile)) {
        result.outcome = LoadOutcome::NoFile;
        return result;
    }
    result.outcome = LoadOutcome::Loaded;
    if (ReadSettingsFile(result.settingsFile, record) == SettingsLayout::Unavailable)
        show(context, kMessageWarning, Label::SettingsFileNotAvailable);
    return result;
}

bool SaveDeviceSettings(const QString& folder, const DeviceSettings& record,
                        const SettingsSequenceContext& context)
{
    if (folder.isEmpty()) {
        show(context, kMessageWarning, Label::SelectSettingsFolder);
        return false;
    }
    const SettingsPaths paths = BuildSettingsPaths(folder, true);

    SettingsLayout layout = SettingsLayout::English; // a file created now
    if (!IsReadWritableFile(paths.settingsFile)) {
        if (show(context, kMessageYesNo, Label::CreateSettingsFileQuestion) != kIdOk)
            return false;
    } else {
        layout = DetectSettingsLayout(paths.settingsFile);
        if (layout == SettingsLayout::Unavailable)
            show(context, kMessageWarning, Label::SettingsFileNotAvailable);
    }

    const FileOutcome written = WriteSettingsFile(paths.settingsFile, layout, record);
    if (!written.ok && layout == SettingsLayout::Korean) {
        // Nothing was saved, so the clock file and the success notice must not follow.
        show(context, kMessageInformation, Label::SettingsFolderFailed);
        return false;
    }
    // Only layouts other than Korean can arrive here with a failure; their message names the file
    // and the reason.
    if (reportFailure(context, written))
        return false;

    FileOutcome clock = WriteClockFile(paths.clockFile, record, context.now());
    // One more try, with the time read again; only its outcome is reported. The settings file is
    // already replaced by now, so a false return from here on does not mean that nothing was
    // saved.
    if (!clock.ok)
        clock = WriteClockFile(paths.clockFile, record, context.now());
    if (reportFailure(context, clock))
        return false;

    show(context, kMessageInformation, Label::SettingsSaved);
    return true;
}

} // namespace talvo
