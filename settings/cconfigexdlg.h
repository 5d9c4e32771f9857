#pragma once
// The camera settings dialog: one page of two columns of six rows on its background picture. It
// owns the settings record while it is open, loads the card's settings file when it opens and
// writes it back on OK. Questions, notices, the folder browser and the time-zone chooser come in
// through injectable functions so that tests can answer them without modal loops.

#include "settings/devicesettings.h"
#include "settings/settingssequence.h"
#include "skin/ownerlook.h"
#include "skin/windowdragger.h"

#include <QDialog>
#include <QHash>
#include <QImage>
#include <QString>
#include <QTimer>

#include <functional>
#include <optional>

class CxSkinButton;
class CMySliderCtrl;
class CSkinEdit;
class CSkinStatic;

// What the main window hands the dialog.
struct ConfigDialogSetup
{
    talvo::OwnerLook look;      // language index, screen class and label font
    QString settingsFolder;     // the main window's copy; empty until picked in this run
    QString viewerSettingsFile; // the INI file the picked folder is written to as CONFIG
    // Called with every folder the user picks, so the main window keeps its copy.
    std::function<void(const QString&)> folderChosen;
    // Stand-ins; empty ones use the skinned message box, the system folder browser, the
    // time-zone chooser and the clock.
    talvo::MessageFunction showMessage;
    talvo::FolderChooser chooseFolder;
    // Runs the time-zone chooser opened at `offset`; the offset it returns (the same one when
    // the user closed it without choosing).
    std::function<int(QWidget* owner, int offset)> chooseTimeZone;
    std::function<QDateTime()> now;
};

class CConfigExDlg : public QDialog
{
    Q_OBJECT

public:
    enum ControlId
    {
        IDC_CANCEL_BUTTON = 1064,
        IDC_SAVE = 1088,
        IDC_DEFAULT = 1089,
        IDC_FOLDER = 1090,
        IDC_VOICE_OFF = 1095,
        IDC_VOICE_ON = 1096,
        IDC_VOLUME = 1111,
        IDC_SYSTEM_TIME_ON_FACE = 1112,  // highlighted: System Time is on
        IDC_SYSTEM_TIME_OFF_FACE = 1113, // plain: System Time is off
        IDC_TIME_ZONE_SELECT = 1114,
        IDC_SENSITIVITY_X = 1138,
        IDC_SENSITIVITY_Y = 1139,
        IDC_SENSITIVITY_Z = 1140,
        IDC_FRAME_RATE = 1146,
        IDC_720P = 1147,
        IDC_D1 = 1148,
        IDC_VGA = 1149,
        IDC_HIGH = 1150,
        IDC_MIDDLE = 1151,
        IDC_LOW = 1152,
        IDC_LCD = 1153,
        IDC_TV_OUT = 1154,
        IDC_TIME_ZONE_OFF_FACE = 1173, // pressing it turns the time zone on
        IDC_TIME_ZONE_ON_FACE = 1174,
    };
    static constexpr int kBackgroundBitmap = 199;
    static constexpr int kWidth = 880;
    static constexpr int kHeight = 312;

    CConfigExDlg(QWidget* parent, ConfigDialogSetup setup);
    ~CConfigExDlg() override;

    // Builds the page and loads the settings file. False when the user cancelled the folder
    // browser of the first load: the dialog must close without running.
    bool OnInitDialog();
    // OnInitDialog, then the modal run; Rejected at once when the first load was cancelled.
    int exec() override;

    // Button presses, as the buttons send them.
    void OnDefault();
    void OnSave();
    void OnFolder();
    void OnOptionButton(int id);
    void OnSystemTimeFace(int id);
    void OnTimeZoneFace(int id);
    void OnTimeZoneSelect();
    // A slider moved: store its converted value and show it.
    void OnSliderChanged(int id);
    // What the settings dialog does with the chooser's answer.
    void ApplyChosenTimeZone(int offset);
    // Puts every value of the record onto the page.
    void Refresh();

    talvo::DeviceSettings& record() { return m_record; }
    const QString& settingsFolder() const { return m_settingsFolder; }
    int currentOffset() const { return m_currentOffset; }
    int languageIndex() const { return m_setup.look.languageIndex; }

    // Controls by identifier; null for an identifier the page does not have.
    QWidget* control(int id) const { return m_controls.value(id); }
    CxSkinButton* button(int id) const;
    CMySliderCtrl* slider(int id) const;
    // The read-outs without identifiers of their own.
    CSkinEdit* valueField(int item) const { return m_valueFields.value(item); }
    CSkinEdit* pathField() const { return m_pathField; }
    CSkinEdit* dateField() const { return m_dateField; }
    CSkinEdit* timeField() const { return m_timeField; }
    CSkinStatic* versionStatic() const { return m_version; }
    CSkinStatic* timeZoneField() const { return m_timeZoneField; }
    CSkinStatic* itemNameLabel(int item) const { return m_nameLabels.value(item); }

    // The version read-out for a hardware and a software version.
    static QString VersionText(const QString& hardware, const QString& software);
    // The time-zone field for an offset; an offset the zone table lacks shows without a name.
    static QString TimeZoneFieldText(int offset, int languageIndex);

protected:
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildPage();
    CSkinStatic* AddStatic(const QString& text, const QRect& rect, const QFont& font, int format);
    CSkinEdit* AddField(const QRect& rect, int fontHeight);
    CxSkinButton* AddTextButton(int id, const QString& text, const QRect& rect);
    CxSkinButton* AddOptionButton(int id, const QString& text, const QRect& rect);
    void AddSliderRow(int item, int sliderId, int left, int top, const QStringList& marks);
    void SkinOption(CxSkinButton* button, bool chosen);
    void ApplyLoad(const talvo::LoadResult& result, const QString& folderBefore);
    void TakeFolder(const QString& folder);
    void ShowSystemTimeFace(bool on);
    void ShowTimeZoneFace(bool on);
    void SetTimeZoneControlsEnabled(bool enabled);
    void SetDateTimeEnabled(bool enabled);
    // The record's date and time in their fields, not taken for typing.
    void ShowClock();
    // Every value, date and time field read back into the record; nothing (after a message) when
    // one holds no valid value. The time the camera's clock is to be set to otherwise.
    std::optional<QDateTime> ReadBackFields();
    void UpdateTimeZoneVisibility();
    int Ask(int type, const QString& text);
    talvo::SettingsSequenceContext SequenceContext();
    QDateTime Now() const;
    void StartDrag(const QPoint& globalPoint);

    ConfigDialogSetup m_setup;
    QString m_settingsFolder;
    QString m_lastPickedFolder;
    talvo::DeviceSettings m_record;
    int m_currentOffset = -8;
    bool m_built = false;
    bool m_initialised = false;
    // The user switched System Time off in this dialog, which offers the time-zone chooser.
    bool m_timeZoneOffered = false;

    QImage m_background;
    QHash<int, QWidget*> m_controls;
    QHash<int, CSkinEdit*> m_valueFields;
    QHash<int, CSkinStatic*> m_nameLabels;
    CSkinEdit* m_pathField = nullptr;
    CSkinEdit* m_dateField = nullptr;
    CSkinEdit* m_timeField = nullptr;
    CSkinStatic* m_dateTimeDash = nullptr;
    QTimer m_clockTimer;        // keeps the date and time fields with the clock
    bool m_clockTyped = false;  // the user typed in the date or time field
    bool m_showingClock = false;
    CSkinStatic* m_version = nullptr;
    CSkinStatic* m_timeZoneField = nullptr;
    CSkinStatic* m_title = nullptr;

    talvo::WindowDragger m_dragger{this};
};
