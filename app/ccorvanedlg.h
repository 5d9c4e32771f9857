#pragma once
// The main window: owns every other window, the players and the recording data for the whole run.

#include "app/apppaths.h"
#include "app/messagefunction.h"
#include "app/viewersettings.h"
#include "skin/ownerlook.h"

#include <QDialog>
#include <QPixmap>
#include <QString>

class CCorvaneDlg : public QDialog
{
    Q_OBJECT

public:
    // UI states applied to all controls.
    enum UiState
    {
        NoFolder = 0,
        Playing = 3,
        Paused = 4,
        FolderOpen = 5
    };
    enum ControlId
    {
        IDC_CLOSE = 1000
    };

    explicit CCorvaneDlg(const talvo::AppPaths& paths, QWidget* parent = nullptr);
    ~CCorvaneDlg() override;

    // Runs once, before the window is first shown.
    bool OnInitDialog();

    // Button 1000: asks, and on Yes writes the settings, tears everything down and closes.
    void OnCloseCommand();

    // The folder browser. 1 when a folder was chosen (and stored as DIR), 0 when cancelled.
    int ChooseFolder();
    // What ChooseFolder does with the chosen path: both copies get their separator, DIR is written.
    void ApplyChosenFolder(const QString& folder);

    void ReadSettings();
    void WriteSettings();

    // Escape never closes the main window.
    void reject() override;

    // Lets tests and the skinned message box stand in for the plain one.
    void setMessageFunction(talvo::MessageFunction function) { m_showMessage = std::move(function); }

    int languageIndex() const { return m_languageIndex; }
    int screenClass() const { return m_screenClass; }
    const talvo::AppPaths& paths() const { return m_paths; }
    const QString& browseFolder() const { return m_browseFolder; }
    const QString& recordingFolder() const { return m_recordingFolder; }
    talvo::ViewerSettings& settings() { return m_settings; }
    bool isBusy() const { return m_busy; }
    void setBusy(bool busy) { m_busy = busy; }
    int duration() const { return m_duration; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void SetUiState(UiState state);
    int ShowMessage(int type, const QString& text);
    // What the skinned dialogs take from the main window: language, screen class, fonts, logo.
    talvo::OwnerLook ownerLook() const;

    talvo::AppPaths m_paths;
    talvo::ViewerSettings m_settings;
    talvo::MessageFunction m_showMessage;

    int m_languageIndex = 1;
    int m_screenClass = 0;
    QPixmap m_background; // bitmap 2001, the whole window
    QPixmap m_logo;       // the logo image, drawn over the background
    QString m_productTitle;
    QString m_versionText;

    // The folder the folder browser opens on, and the folder recordings are scanned from: the
    // first comes from the settings file at start, the second stays empty until the user chooses.
    QString m_browseFolder;
    QString m_recordingFolder;

    int m_duration = 0;
    int m_currentSecond = 0;
    int m_currentListIndex = -1;
    int m_recordingNumber = -1;
    int m_speedStep = 3; // 1x
    bool m_busy = false; // a capture or print job is running
    bool m_closeConfirmed = false;
    UiState m_uiState = NoFolder;
};
