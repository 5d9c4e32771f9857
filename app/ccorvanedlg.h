#pragma once
// The main window: the view of the playback session (the open recording and the card's list live
// there), with its controls, child windows and commands. Its work is split by concern: start,
// close and the window's own events (ccorvanedlg.cpp), building (ccorvanedlg_layout.cpp), what the
// session reports and the timers (ccorvanedlg_session.cpp), transport and keys
// (ccorvanedlg_transport.cpp), the list and the folder (ccorvanedlg_list.cpp) and the other
// commands (ccorvanedlg_commands.cpp). The controls, sliders, video and map windows, look, folder,
// capture, print job, track export and dialogs are classes and jobs of their own beside it.

#include "app/cardfolder.h"
#include "app/maincontrols.h"
#include "app/mapwindows.h"
#include "app/printjob.h"
#include "app/sliderinput.h"
#include "app/videowindows.h"
#include "app/windowhooks.h"
#include "app/windowlook.h"
#include "capture/cprintdlg.h"
#include "core/apppaths.h"
#include "core/viewersettings.h"
#include "core/windowtimers.h"
#include "i18n/labels.h"
#include "playback/graphowner.h"
#include "recordings/reclistowner.h"
#include "session/playbacksession.h"
#include "session/triproute.h"
#include "skin/waitcursor.h"
#include "skin/windowdragger.h"

#include <QDialog>
#include <QPointer>
#include <QString>

#include <functional>
#include <memory>

class CGraphDlg;
class CLoadRecDlg;
class CRecListDlg;

class CCorvaneDlg : public QDialog, public talvo::IRecordingListOwner, public talvo::IGraphOwner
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
    // Timers by number. The once-a-second readout and map tick are the session's position ticks.
    enum TimerId
    {
        kTimerSliders = 1,      // 100 ms once: redraw the three sliders
        kTimerSecondVideo = 3,  // 200 ms once: show the second video window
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

    void ReadSettings();
    void WriteSettings();
    // Escape never closes the main window.
    void reject() override;

    // ---- what tests and tools swap out ----
    talvo::WindowHooks& hooks() { return m_hooks; }
    const talvo::WindowHooks& hooks() const { return m_hooks; }

    // ---- the window's commands ----
    // Button 1005: the pictures shown now into the capture folder as JPEG files.
    void OnCapture();
    // Button 1010: the report of the second shown, written and printed over three timer steps.
    void OnPrint();
    void OnMinimize();
    void OnMapCommand();
    void OnSettingsCommand();
    // The six category buttons: a "check" button hides its category, an "uncheck" one shows it.
    void OnCategory(int id);
    void OnDateOrder(int id);
    void OnAbout();
    // The recording on a line of the list: its GPS track saved as GPX or KML.
    void OnExportTrack(int line);
    // The open recording (the line given must be it): a clip of it, in the export dialog.
    void OnExportVideo(int line);
    void OnMemo();
    int UpdateMemo(const QString& text) override;
    // The start of a capture or print job: nothing while another one's busy time runs; else the
    // busy flag for busyMs (timer 14), the window disabled and the engine's state stored (paused).
    bool BeginBusyJob(int busyMs);
    void StoreEngineState();
    void ResumeIfWasRunning();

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
    // A double click on a list line: the recording opens (its first frames come later).
    void OpenRecordingAt(int index) override;
    void SelectListEntry(int index) override;
    // Seeks both players to a second and pauses there.
    void SeekToSecond(int second);
    // Paused: moves the recording shown by `frames` frames (the "." and "," keys); the time,
    // the seek thumb and the readouts follow. Nothing happens past the first or last frame.
    void StepFrame(int frames) override;

    // Timer handler; public so tests can run a step without waiting.
    void OnTimer(int id);
    talvo::WindowTimers& timers() { return m_timers; }

    // ---- what the rest of the program and the tests read ----
    talvo::PlaybackSession& session() { return m_session; }
    const talvo::PlaybackSession& session() const { return m_session; }
    talvo::CDShowPlayer& player() { return m_session.mainPlayer(); }
    int languageIndex() const { return m_look.languageIndex; }
    const talvo::AppPaths& paths() const { return m_paths; }
    const QString& browseFolder() const { return m_folder.browseFolder(); }
    QString recordingFolder() const override { return m_folder.folder(); }
    talvo::ViewerSettings& settings() { return m_settings; }
    bool isBusy() const { return m_busy; }
    void setBusy(bool busy) { m_busy = busy; }
    int duration() const { return m_session.duration(); }
    int currentSecond() const { return m_currentSecond; }
    int speedStep() const { return m_speedStep; }
    int volume() const { return m_settings.volume; }
    int brightness() const { return m_settings.bright; }
    bool mirrored(int camera) const { return m_session.mirrored(camera); }
    UiState uiState() const { return m_uiState; }
    // The engine state saved by the last modal action (-1 when nothing was open).
    static int playStateMemory();
    const talvo::TelemetryTables& tables() const { return m_session.tables(); }
    const std::vector<std::uint8_t>& bookmarkMarks() const { return m_session.bookmarkMarks(); }
    // The main engine's state, or kNoRecording without a graph object.
    int EngineState() const;
    // The second the players show now, from the player shown.
    int PositionSeconds() const { return talvo::SecondsOf(m_session.position()); }

    CxSkinButton* button(int id) const { return m_ui.buttons.value(id); }
    CMySliderCtrl* slider(int id) const { return m_ui.slider(id); }
    // The labels, memo display, needle and tips of the window.
    talvo::MainControls& controls() { return m_ui; }
    CSkinStatic* timeLabel() const { return m_ui.timeLabel; }
    CSkinStatic* fileLabel() const { return m_ui.fileLabel; }
    CSkinStatic* distanceLabel() const { return m_ui.distanceLabel; }
    QString memoText() const;
    CRecListDlg* recordingList() const { return m_recList; }
    CQrxVideoView* videoView() const { return m_videos.view(); }
    CVideo2Dlg* secondVideo() const { return m_videos.second(); }
    // The load dialog while it runs (null otherwise), for tests that watch it.
    CLoadRecDlg* loadDialog() const;
    CFullScreenDlg* fullScreen() const { return m_videos.fullScreen(); }
    CGraphDlg* graphPanel() const { return m_graph; }
    talvo::MapWindows& maps() { return m_maps; }
    talvo::CSmallMapDlg* smallMap() { return m_maps.smallMap(); }
    talvo::CLargeMapDlg* largeMap() { return m_maps.largeMap(); }
    talvo::CCaptureMapDlg* captureMap() const { return m_maps.captureMap(); }
    // The print job with its print window (from the first job on) and the report's values now.
    talvo::PrintJob& printJob() { return *m_print; }

    // ---- IRecordingListOwner ----
    QWidget* ownerWidget() override { return this; }
    talvo::OwnerLook ownerLook() const override { return m_look.ownerLook(); }
    int ShowMessage(int type, const QString& text) override;
    talvo::RecordingCatalogue& catalogue() override { return m_session.catalogue(); }
    int recordingNumber() const override { return m_session.recordingNumber(); }
    talvo::KindFilters kindFilters() const override { return m_ui.kindFilters(); }
    bool isAscendingShown() const override { return m_ui.isAscendingShown(); }
    void setPlayOrder(const QList<int>& order) override { m_session.setPlayOrder(order); }
    const QList<int>& playOrder() const override { return m_session.playOrder(); }
    int currentListIndex() const override { return m_session.currentLine(); }
    void setCurrentListIndex(int index) override { m_session.setCurrentLine(index); }
    bool hasTwoVideoStreams() const override { return m_session.videoStreamCount() > 1; }

    // ---- IPlayerKeys ----
    // In full screen the main player stands still while the full-screen one plays: the window's
    // state tells, not the main engine's.
    bool isRecordingShown() const override { return m_uiState == Playing || m_uiState == Paused; }
    bool isFullScreenShown() const override { return m_videos.isFullScreenShown(); }
    bool fullScreenHasTwoVideos() const override { return m_videos.fullScreenHasTwoVideos(); }
    // Button 1012: the recording goes on in the window now shown, from the position reached.
    void OnFullScreen() override;
    void SwitchFullScreenCamera() override { m_videos.SwitchFullScreenCamera(); }
    bool isPauseButtonShown() const override { return m_ui.isPauseShown(); }
    // I and O: the clip range's start or end at the second shown; Escape: no range.
    void MarkRange(bool end) override;
    void ClearRange() override { m_session.clearRange(); }
    // Ctrl+Shift+E: the export dialog for the open recording.
    void ExportVideo() override;
    // The range marks on the seek bar, from the session's range.
    void ShowRangeMarks();

    // ---- IGraphOwner ----
    int MainGraphState() const override { return EngineState(); }
    void GoToSecond(int second) override { SeekToSecond(second); }
    bool InsertBookmark(int second) override { return m_session.insertBookmark(second); }
    bool DeleteBookmark(int second) override { return m_session.deleteBookmark(second); }
    bool AskYesNoAt(const QString& text, const QPoint& topLeft) override;
    void ShowWarning(const QString& text) override;
    void StartDrag(const QPoint& globalPoint) override;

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
    int RunLoadDialog();
    void CloseNow();

    // Building (ccorvanedlg_layout.cpp).
    void BuildControls();
    void BuildChildWindows();
    void OnButton(int id);

    // What the session reports (ccorvanedlg_session.cpp).
    void OnRecordingOpened();
    void OnRecordingTakenOver(int fromLine, int line);
    // The large map's route follows the open recording's trip.
    void RequestTripRoute();
    void ShowTripRoute();
    void OnRecordingOpenFailed();
    void OnPlaybackError();
    void OnPosition(talvo::MediaTime position);
    void OnRecordingEnded();
    // The line left unmarked and the window back at the list after an open that failed or a
    // recording that could not play further; the card pulled out empties the list.
    void ReturnAfterFailure();
    void ShowDriveSummary();
    void RefreshGraph();
    // The maps' markers to the fix of a second, when it has one.
    void ShowPositionAt(int second);

    // Transport (ccorvanedlg_transport.cpp).
    void SeekTo(int second);
    void CloseRecording();
    void ReturnToList();
    // The seek thumb (redrawn by its timer) and the time label at a second the players went to.
    void ShowSeekSecond(int second);
    // The seek bar let go at a second: the players go there while a recording is shown.
    void OnSeekBarReleased(int second);
    // The session's sound level from the mute button, the speed step and the volume.
    void ApplySoundLevel();
    void ApplySpeedStep();
    void UpdateBookmarkButtons();
    void SetTimeLabel(int second);
    void RedrawSliders();

    // Full screen (ccorvanedlg_commands.cpp).
    void LeaveFullScreen();
    // Into or out of full screen; the recording then plays, or stays paused.
    void SwitchFullScreen(bool play);
    // A modal action of the window: nothing while a capture or print rests; else full screen is
    // left, and playing pauses under the action and resumes after it.
    void RunModal(const std::function<void()>& action);

    talvo::AppPaths m_paths;
    talvo::ViewerSettings m_settings;
    talvo::WindowHooks m_hooks;

    talvo::WindowLook m_look;
    talvo::CardFolder m_folder;

    talvo::MainControls m_ui;

    // Child windows and popups; created once, at initialization.
    CRecListDlg* m_recList = nullptr;
    talvo::MapWindows m_maps;
    talvo::VideoWindows m_videos;
    CGraphDlg* m_graph = nullptr;
    QPointer<CLoadRecDlg> m_loadDialog;
    std::unique_ptr<talvo::PrintJob> m_print;

    // The open recording: made after the views it draws into, so it goes before them.
    talvo::PlaybackSession m_session;
    // The route of the open recording's trip, for the large map.
    talvo::TripRouteReader m_tripRoute;
    talvo::WindowTimers m_timers;

    talvo::SliderInput m_sliders;
    // The second shown.
    int m_currentSecond = 0;
    int m_speedStep = 3; // 1x
    bool m_muted = false; // the mute button was pressed (the "no sound" button shows)

    bool m_busy = false;            // a capture or print job is running
    talvo::WaitCursor m_waitCursor; // while a recording opens
    // The settings dialog's folder: empty until the user picked one in this run.
    QString m_settingsFolder;
    bool m_closeConfirmed = false;
    UiState m_uiState = NoFolder;

    talvo::WindowDragger m_dragger;
};
