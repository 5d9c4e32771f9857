#pragma once
// The main window: owns every other window, the players, the catalogue and the open recording's
// data for the whole run. Its work is split over several files by concern: start and close
// (ccorvanedlg.cpp), layout (ccorvanedlg_layout.cpp), timers and readout (ccorvanedlg_timers.cpp),
// transport (ccorvanedlg_transport.cpp), loading a recording (ccorvanedlg_loading.cpp), the
// recording list and folder (ccorvanedlg_list.cpp), and the window's other commands with full
// screen and the graph panel's bookmarks (ccorvanedlg_commands.cpp), capture
// (ccorvanedlg_capture.cpp), the report with its printing (ccorvanedlg_print.cpp) and the export
// of a recording's GPS track (ccorvanedlg_export.cpp).

#include "capture/ccapturemapdlg.h"
#include "capture/cprintdlg.h"
#include "core/apppaths.h"
#include "core/messagefunction.h"
#include "core/viewersettings.h"
#include "core/windowtimers.h"
#include "map/mapowner.h"
#include "playback/cdshowplayer.h"
#include "playback/graphowner.h"
#include "recordings/catalogue.h"
#include "recordings/infodatabase.h"
#include "recordings/reclistowner.h"
#include "recordings/telemetry.h"
#include "skin/ownerlook.h"
#include "skin/windowdragger.h"

#include <QDateTime>
#include <QDialog>
#include <QFont>
#include <QHash>
#include <QImage>
#include <QPixmap>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <array>
#include <functional>

class CColorToolTip;
class CFullScreenDlg;
class CGraphDlg;
class CLoadRecDlg;
class CMySliderCtrl;
class CQrxVideoView;
class CRecListDlg;
class CSkinEdit;
class CSkinStatic;
class CVideo2Dlg;
class CxSkinButton;

namespace talvo {
class CLargeMapDlg;
class CSmallMapDlg;
struct ReportValues;
} // namespace talvo

class CCorvaneDlg : public QDialog,
                    public talvo::IMapOwner,
                    public talvo::IRecordingListOwner,
                    public talvo::IGraphOwner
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
    // Timers by number.
    enum TimerId
    {
        kTimerSliders = 1,      // 100 ms once: redraw the three sliders
        kTimerReadout = 2,      // 1 s while playing: UpdatePlaybackReadout
        kTimerSecondVideo = 3,  // 200 ms once: show the second video window
        kTimerMap = 4,          // 1 s while playing: move the map marker
        kTimerStartupDelay = 5, // 10 s once: the map windows may follow the window from now on
        kTimerSmallMap = 6,     // 500 ms once: place and show the small map window
        kTimerPrintStep3 = 7,   // 100 ms once: third step of a print job
        kTimerPrintStep2 = 9,   // 1 s once: second step of a print job
        kTimerBusy = 14,        // 3 s after a capture, 6 s after a print: clear the busy flag
    };
    // The engine's state as the main window reads it: -1 without a graph object.
    static constexpr int kNoRecording = -1;

    explicit CCorvaneDlg(const talvo::AppPaths& paths, QWidget* parent = nullptr);
    ~CCorvaneDlg() override;

    // Runs once, before the window is first shown.
    bool OnInitDialog();

    // Button 1000: asks, and on Yes writes the settings, tears everything down and closes.
    void OnCloseCommand();
    // The window manager closed the viewer while a folder is scanned: the scan is stopped and
    // the viewer closes as on Yes, without asking.
    void EndDuringScan();

    // The folder browser. 1 when a folder was chosen (and stored as DIR), 0 when cancelled.
    int ChooseFolder();
    // What ChooseFolder does with the chosen path: both copies get their separator, DIR is written.
    void ApplyChosenFolder(const QString& folder);
    // Button 1003: choose a folder, scan it in the load dialog and show its recordings.
    void OnFolderCommand();
    // A folder given on the command line or dropped on the window, opened as the folder command
    // opens a chosen one. False, and nothing happens, when it is no folder or the window is busy
    // (a capture or print resting, a scan under way).
    bool OpenFolder(const QString& folder);
    // The folder browser is swapped out by tests and tools; it answers the chosen folder, or an
    // empty text when the user cancelled.
    void
    setFolderChooser(std::function<QString(QWidget*, const QString& title, const QString& start)> chooser)
    {
        m_chooseFolder = std::move(chooser);
    }

    void ReadSettings();
    void WriteSettings();

    // Escape never closes the main window.
    void reject() override;

    // Lets tests and the skinned message box stand in for the plain one.
    void setMessageFunction(talvo::MessageFunction function) { m_showMessage = std::move(function); }
    // The yes/no question placed at a point (the graph panel's bookmark question); 1 for yes.
    using AskAtFunction = std::function<int(QWidget* owner, const QString& text, const QPoint& topLeft)>;
    void setAskAtFunction(AskAtFunction function) { m_askAt = std::move(function); }

    // The question with two captions of their own (capture's "Open" / "Close"); 1 for the left.
    using AskChoiceFunction =
        std::function<int(QWidget* owner, const QString& text, const QString& left, const QString& right)>;
    void setAskChoiceFunction(AskChoiceFunction function) { m_askChoice = std::move(function); }
    // How the capture folder is shown; by default the desktop's own handler for folders.
    void setFolderOpener(std::function<void(const QString& folder)> opener)
    {
        m_openFolder = std::move(opener);
    }
    // The local time that names captures; the system clock by default.
    void setClock(std::function<QDateTime()> clock) { m_clock = std::move(clock); }

    // ---- the window's commands ----
    // Button 1005: the pictures shown now into the capture folder as JPEG files.
    void OnCapture();
    // Button 1010: the report of the second shown, written and printed over three timer steps.
    void OnPrint();
    // How the print window asks for a printer; by default the system print dialog.
    void setPrintDialogFunction(talvo::CPrintDlg::PrintDialogFunction function);
    // The report's values as the window has them now.
    talvo::ReportValues ReportValuesNow() const;
    void OnMinimize();
    void OnMapCommand();
    void OnSettingsCommand();
    // The six category buttons: a "check" button hides its category, an "uncheck" one shows it.
    void OnCategory(int id);
    void OnDateOrder(int id);
    void OnAbout();

    // ---- transport ----
    void OnPlay() override;
    void OnPause() override;
    void OnStop();
    void OnPrevFile();
    void OnNextFile();
    void OnPrevMarker();
    void OnNextMarker();
    void OnPrevStep();
    void OnNextStep();
    void OnSlower();
    void OnFaster();
    void OnNormalSpeed();
    void OnMute();
    void OnSoundOn();
    void ToggleMirror(int camera) override;
    void SetUiState(UiState state);
    void OpenRecordingAt(int index) override;
    void SelectListEntry(int index) override;
    // Seeks both players to a second and pauses there.
    void SeekToSecond(int second);
    // Paused: moves the recording shown by `frames` frames (the "." and "," keys); the time,
    // the seek thumb and the readouts follow. Nothing happens past the first or last frame.
    void StepFrame(int frames) override;

    // ---- loading a recording ----
    bool OpenRecordingFile();
    // The recording's name, duration, tables, memo, bookmarks and summary on the window.
    void ShowRecording(const talvo::RecordingEntry& entry);
    // Takes back what ShowRecording put up, for a file refused once it was shown.
    void ForgetRecordingData();
    void LoadRecordingData();
    void ShowDriveSummary();
    void UpdatePlaybackReadout();
    void ShowPositionAt(int second);

    // ---- exporting a GPS track ----
    // The recording on a line of the list: its GPS track, read from its file, saved as GPX or KML
    // under a name the user chooses. A recording without a position, or a file that cannot be
    // written, is reported; nothing is written then.
    void OnExportTrack(int line);

    // ---- the memo ----
    void OnMemo();
    int UpdateMemo(const QString& text) override;

    // Timer handler; public so tests can run a step without waiting.
    void OnTimer(int id);
    talvo::WindowTimers& timers() { return m_timers; }

    // ---- what the rest of the program and the tests read ----
    int languageIndex() const { return m_languageIndex; }
    int screenClass() const { return m_screenClass; }
    const talvo::AppPaths& paths() const { return m_paths; }
    const QString& browseFolder() const { return m_browseFolder; }
    QString recordingFolder() const override { return m_recordingFolder; }
    talvo::ViewerSettings& settings() { return m_settings; }
    bool isBusy() const { return m_busy; }
    void setBusy(bool busy) { m_busy = busy; }
    int duration() const { return m_duration; }
    int currentSecond() const { return m_currentSecond; }
    int seekBarPosition() const { return m_seekBarPosition; }
    int speedStep() const { return m_speedStep; }
    int volume() const { return m_settings.volume; }
    int brightness() const { return m_settings.bright; }
    bool mirrored(int camera) const
    {
        return (camera == 2 ? m_settings.mirrorCam2 : m_settings.mirrorCam1) != 0;
    }
    UiState uiState() const { return m_uiState; }
    int needleShown() const { return m_needleShown; }
    bool isSeekDragging() const { return m_seekDragging; }
    // The engine state saved by the last modal action (-1 when nothing was open).
    static int playStateMemory();
    const talvo::TelemetryTables& tables() const { return m_tables; }
    const std::vector<std::uint8_t>& bookmarkMarks() const { return m_marks; }
    talvo::CDShowPlayer& player() { return m_player; }
    // The main engine's state, or kNoRecording without a graph object.
    int EngineState() const;

    CxSkinButton* button(int id) const { return m_buttons.value(id); }
    CMySliderCtrl* slider(int id) const;
    CSkinStatic* timeLabel() const { return m_timeLabel; }
    CSkinStatic* fileLabel() const { return m_fileLabel; }
    CSkinStatic* speedLabel() const { return m_speedLabel; }
    CSkinStatic* distanceLabel() const { return m_distanceLabel; }
    CSkinStatic* averageLabel() const { return m_averageLabel; }
    CSkinEdit* memoDisplay() const { return m_memoDisplay; }
    QString memoText() const;
    // Needle position `index`, made on first use.
    CxSkinButton* needle(int index) { return Needle(index); }
    CColorToolTip* seekTip() const { return m_seekTip; }
    CColorToolTip* volumeTip() const { return m_volumeTip; }
    CColorToolTip* brightnessTip() const { return m_brightnessTip; }
    CRecListDlg* recordingList() const { return m_recList; }
    CQrxVideoView* videoView() const { return m_videoView; }
    CVideo2Dlg* secondVideo() const { return m_video2; }
    // The load dialog while it runs (null otherwise), for tests that watch it.
    CLoadRecDlg* loadDialog() const;

    // ---- IRecordingListOwner ----
    QWidget* ownerWidget() override { return this; }
    talvo::OwnerLook ownerLook() const override;
    int ShowMessage(int type, const QString& text) override;
    talvo::RecordingCatalogue& catalogue() override { return m_catalogue; }
    int recordingNumber() const override { return m_recordingNumber; }
    talvo::KindFilters kindFilters() const override;
    bool isAscendingShown() const override;
    void setPlayOrder(const QStringList& order) override { m_playOrder = order; }
    const QStringList& playOrder() const override { return m_playOrder; }
    int currentListIndex() const override { return m_currentListIndex; }
    void setCurrentListIndex(int index) override { m_currentListIndex = index; }
    bool hasTwoVideoStreams() const override;

    // ---- IPlayerKeys ----
    bool isFullScreenShown() const override;
    bool fullScreenHasTwoVideos() const override;
    // Button 1012: the recording goes on in the window now shown, from the position reached.
    void OnFullScreen() override;
    void SwitchFullScreenCamera() override;
    bool isPauseButtonShown() const override;

    // ---- IGraphOwner ----
    int MainGraphState() const override { return EngineState(); }
    void GoToSecond(int second) override { SeekToSecond(second); }
    bool InsertBookmark(int second) override;
    bool DeleteBookmark(int second) override;
    bool AskYesNoAt(const QString& text, const QPoint& topLeft) override;
    void ShowWarning(const QString& text) override;
    void StartDrag(const QPoint& globalPoint) override;

    CFullScreenDlg* fullScreen() const { return m_fullScreen; }
    CGraphDlg* graphPanel() const { return m_graph; }
    talvo::CCaptureMapDlg* captureMap() const { return m_captureMap; }
    // The print window, from the first print job on.
    talvo::CPrintDlg* printWindow() const { return m_printWindow; }

    // ---- IMapOwner ----
    talvo::MapViewState& mapView() override { return m_mapView; }
    void AddStartupDelay() override;
    int startupDelay() const override { return m_startupDelay; }
    int mapSetting() const override { return m_settings.map; }
    QString mapTempFolder() const override;
    void DeleteMapFiles() override;
    QRect ownerRect() const override;
    void OnOwnerMove() override;
    talvo::CSmallMapDlg* smallMap() override;
    talvo::CLargeMapDlg* largeMap() override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void changeEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    // The folder command's work once a folder is chosen: the open recording stops, the load
    // dialog scans, the list and the maps start over.
    void LoadChosenFolder();
    // Layout (ccorvanedlg_layout.cpp).
    void BuildFonts();
    void BuildControls();
    void BuildButtons();
    void BuildStatics();
    void BuildNeedles();
    CxSkinButton* Needle(int index);
    void BuildSliders();
    void BuildChildWindows();
    CSkinStatic* MakeStatic(const QRect& rect, int font, const QColor& text, const QColor& background,
                            int format);
    void OnButton(int id);

    // Transport helpers (ccorvanedlg_transport.cpp).
    void SeekTo(int second);
    void CloseRecording();
    void ReturnToList();
    int PositionSeconds() const;
    // The seek thumb (redrawn by its timer) and the time label at a second the players went to.
    void ShowSeekSecond(int second);
    void SetWaveVolume(int percent);
    void ApplySpeedStep(bool afterSlower);
    void UpdateBookmarkButtons();
    void SetSliderValue(CMySliderCtrl* slider, int value);
    void OnSliderPressed(int id);
    void OnSliderDragged(int id);
    void OnSliderReleased(int id);
    void OnSliderHovered(int id);
    bool OnLevelSlider(int id);
    void OnVolumeSlider();
    void OnBrightnessSlider();
    void ApplyBrightness();
    int DragTargetAt(int x) const;
    void ShowSliderTip(CColorToolTip* tip, const QString& text);
    bool HandleKey(int key);
    bool HandleWheel(int delta);
    void SetTimeLabel(int second);

    // Timers and readout (ccorvanedlg_timers.cpp).
    void ShowNeedle(int index);
    void RedrawSliders();
    void MapTick();
    void PlaceSmallMap();
    void PlaceSecondVideo();

    // Loading (ccorvanedlg_loading.cpp).
    // The brightness and mirror settings of one camera (1 front, 2 rear) on a player.
    void ApplyPictureSettings(talvo::CDShowPlayer& player, int channel);
    // The decoders' brightness offset for the slider's 0..100: -150 to +150.
    int BrightnessOffset() const { return m_settings.bright * 3 - 150; }
    void ShowMapWindow();
    void RefreshGraph();

    // The recording list and the folder (ccorvanedlg_list.cpp).
    int RunLoadDialog();
    void ForgetCatalogue();
    bool IsRecordingFolderGone() const;
    void StoreEngineState();
    void ResumeIfWasRunning();
    // The start of a capture or print job: nothing while another one's busy time runs; else the
    // busy flag for busyMs (timer 14), the window disabled and the engine's state stored (paused).
    bool BeginBusyJob(int busyMs);
    bool IsCategoryShown(int checkId) const;
    void EnableVisibleMapWindows(bool enable);

    // The export's work once the recording is known (ccorvanedlg_export.cpp).
    void ExportTrackOf(const talvo::RecordingEntry& entry);

    // The print job's later steps (ccorvanedlg_print.cpp).
    void PrintStep2();
    void PrintStep3();
    void StartCaptureMapWhenMapsReady();
    void DeleteMapFilesWhenLoaded();

    // What the close command does once confirmed.
    void CloseNow();

    // The other commands and full screen (ccorvanedlg_commands.cpp).
    // The players that take every pause, seek, rate, brightness and mirror: the main one and the
    // full-screen window's, each while it has a graph.
    void
    ForEachPlayer(const std::function<void(talvo::CDShowPlayer& player, talvo::CDShowGraph& graph)>& action);
    // The graph whose position counts: the full-screen player's while that window is shown.
    talvo::CDShowGraph* ActiveGraph() const;
    // The full-screen window's player holds the open recording, opened on first use.
    bool OpenFullScreenRecording();
    void CloseFullScreenRecording();
    void LeaveFullScreen();
    QString m_fullScreenPath; // the recording the full-screen player holds

    talvo::AppPaths m_paths;
    talvo::ViewerSettings m_settings;
    talvo::MessageFunction m_showMessage;
    AskAtFunction m_askAt;
    AskChoiceFunction m_askChoice;
    std::function<void(const QString&)> m_openFolder;
    std::function<QDateTime()> m_clock;
    std::function<QString(QWidget*, const QString&, const QString&)> m_chooseFolder;

    int m_languageIndex = 1;
    int m_screenClass = 0;
    QPixmap m_background; // bitmap 2001, the whole window
    QPixmap m_logo;       // the logo image, drawn over the background
    QString m_productTitle;
    QString m_versionText;
    std::array<QFont, 5> m_fonts; // F0 .. F4

    // The folder the folder browser opens on, and the folder recordings are scanned from: the
    // first comes from the settings file at start, the second stays empty until the user chooses.
    QString m_browseFolder;
    QString m_recordingFolder;
    // Where the file system holding the recording folder was mounted when it was chosen: a card
    // pulled out leaves its mount point behind as an empty folder of the file system below.
    QString m_recordingMount;

    // Controls, all children of this window.
    QHash<int, CxSkinButton*> m_buttons;
    CMySliderCtrl* m_seekSlider = nullptr;
    CMySliderCtrl* m_volumeSlider = nullptr;
    CMySliderCtrl* m_brightnessSlider = nullptr;
    CSkinStatic* m_timeLabel = nullptr;
    CSkinStatic* m_fileLabel = nullptr;
    CSkinStatic* m_speedLabel = nullptr;
    CSkinStatic* m_distanceLabel = nullptr;
    CSkinStatic* m_averageLabel = nullptr;
    CSkinEdit* m_memoDisplay = nullptr;
    std::array<CxSkinButton*, 88> m_needles{};
    CColorToolTip* m_seekTip = nullptr;
    CColorToolTip* m_volumeTip = nullptr;
    CColorToolTip* m_brightnessTip = nullptr;

    // Child windows and popups; created once, at initialization.
    CRecListDlg* m_recList = nullptr;
    QPointer<talvo::CSmallMapDlg> m_smallMap;
    QPointer<talvo::CLargeMapDlg> m_largeMap;
    CVideo2Dlg* m_video2 = nullptr;
    CQrxVideoView* m_videoView = nullptr;
    CFullScreenDlg* m_fullScreen = nullptr; // a window of its own, deleted with this one
    CGraphDlg* m_graph = nullptr;
    QPointer<CLoadRecDlg> m_loadDialog;
    QPointer<talvo::CCaptureMapDlg> m_captureMap;
    QPointer<talvo::CPrintDlg> m_printWindow;
    talvo::CPrintDlg::PrintDialogFunction m_printDialog;
    int m_reportSecond = 0;  // the active engine's second when the print command was given
    int m_printMapWaits = 0; // times step 3 has waited for the report's map page

    talvo::CDShowPlayer m_player;
    talvo::WindowTimers m_timers;

    // The catalogue and the hidden play-order list (one catalogue index per visible list line).
    talvo::RecordingCatalogue m_catalogue;
    QStringList m_playOrder;
    int m_currentListIndex = -1;
    int m_recordingNumber = -1;

    // The open recording.
    talvo::TelemetryTables m_tables;
    talvo::InfoDatabase m_info;
    std::vector<std::uint8_t> m_marks; // bookmark marks; empty while none are known
    int m_duration = 0;
    int m_currentSecond = 0;
    int m_seekBarPosition = 0;
    int m_dragTarget = 0;
    bool m_seekDragging = false;
    QPoint m_sliderPointer; // where the pointer was last seen over a slider, in window coordinates

    int m_needleShown = 0;
    int m_speedStep = 3; // 1x
    bool m_volumeWheel = false;
    bool m_brightnessWheel = false;

    bool m_busy = false; // a capture or print job is running
    int m_startupDelay = 0;
    // The small map asked for the map page's files to go while the large map still loads them.
    bool m_mapFilesPending = false;
    talvo::MapViewState m_mapView;
    // The settings dialog's folder: empty until the user picked one in this run.
    QString m_settingsFolder;
    bool m_closeConfirmed = false;
    UiState m_uiState = NoFolder;

    talvo::WindowDragger m_dragger;
};
