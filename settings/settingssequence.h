#pragma once
// Loading the camera's settings into the record and saving them back, with the questions and
// notices on the way. The settings dialog runs them; the user's answers, the folder browser and
// the clock come in through the context, so that tests can stand in for all three.

#include "core/messagefunction.h"
#include "i18n/labels.h"

#include <QDateTime>
#include <QString>

#include <functional>

class QWidget;

namespace talvo {

struct DeviceSettings;

// Shows the folder browser starting at startFolder; the picked folder, or empty when cancelled.
using FolderChooser = std::function<QString(QWidget* owner, const QString& startFolder)>;

struct SettingsSequenceContext
{
    QWidget* owner = nullptr; // the settings dialog, owner of every message and the browser
    int languageIndex = kLanguageEnglish;
    MessageFunction showMessage;
    FolderChooser chooseFolder;
    std::function<QDateTime()> now = [] {
        return QDateTime::currentDateTime();
    };
};

enum class LoadOutcome
{
    Cancelled, // no settings folder and the browser was cancelled: the dialog closes
    NoFile,    // nothing at the settings-file path: the record holds the defaults
    Loaded,    // the file was there; unreadable or unrecognised, the record keeps the defaults
};

struct LoadResult
{
    LoadOutcome outcome = LoadOutcome::Cancelled;
    QString settingsFile; // for the dialog's path field
};

// A folder picked in the browser as the settings folder: "/" added unless it is there already,
// so that the file names can follow it.
QString SettingsFolderFromPick(const QString& picked);

// Reads the settings file of folder into the record over its defaults (model name and versions
// are kept). With no folder yet, asks for one first and stores the pick in folder.
LoadResult LoadDeviceSettings(QString& folder, DeviceSettings& record,
                              const SettingsSequenceContext& context);

// Writes the record to the settings file of folder, keeping the layout of the file there (a new
// file gets the English layout), then writes or deletes the clock file, and reports the saving.
// Returns true only when everything was written; on false the dialog stays open. Every failure
// has been shown to the user; a "No" to creating the file shows nothing more.
bool SaveDeviceSettings(const QString& folder, const DeviceSettings& record,
                        const SettingsSequenceContext& context);

} // namespace talvo
