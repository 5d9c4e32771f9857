#include "app/ccorvanedlg.h"

#include "app/mainlayout.h"
#include "app/printjob.h"
#include "core/screenclass.h"
#include "core/tempfiles.h"
#include "i18n/labels.h"
#include "playback/cgraphdlg.h"
#include "recordings/cloadrecdlg.h"
#include "recordings/creclistdlg.h"
#include "skin/cmsgboxdlg.h"
#include "skin/cmysliderctrl.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFileDialog>
#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>

using namespace talvo;

namespace {

constexpr int kSmallMapDelayMs = 500;
constexpr int kStartupDelayMs = 10000;

// Shared by every modal action of the run, as one value: the engine state before the action.
int g_playStateMemory = CCorvaneDlg::kNoRecording;

QString ChooseWithSystemBrowser(QWidget* owner, const QString& title, const QString& start)
{
    return QFileDialog::getExistingDirectory(owner, title, start, QFileDialog::ShowDirsOnly);
}

} // namespace

CCorvaneDlg::CCorvaneDlg(const AppPaths& paths, QWidget* parent)
    : QDialog(parent, Qt::Window | Qt::FramelessWindowHint | Qt::WindowMinimizeButtonHint), m_paths(paths),
      m_maps(this, this, m_paths, &m_settings.map), m_videos(this, this), m_timers(this),
      m_sliders(this, m_ui, m_session, m_settings,
                {[this] { OnSoundOn(); }, [this](int second) { OnSeekBarReleased(second); },
                 [this] {
                     m_timers.SetTimer(kTimerSliders, layout::kSliderRedrawMs);
                 }}),
      m_dragger(this)
{
    m_hooks.chooseFolder = &ChooseWithSystemBrowser;
    m_hooks.showMessage = [this](QWidget* owner, int type, const QString& text) {
        return CMsgBoxDlg::ShowMessage(owner, ownerLook(), type, text);
    };
    connect(&m_timers, &WindowTimers::timeout, this, &CCorvaneDlg::OnTimer);
    connect(&m_session, &PlaybackSession::opened, this, &CCorvaneDlg::OnRecordingOpened);
    connect(&m_session, &PlaybackSession::openFailed, this, &CCorvaneDlg::OnRecordingOpenFailed);
    connect(&m_session, &PlaybackSession::positionTick, this, &CCorvaneDlg::OnPosition);
    connect(&m_session, &PlaybackSession::ended, this, &CCorvaneDlg::OnRecordingEnded);
    connect(&m_session, &PlaybackSession::tookOver, this, &CCorvaneDlg::OnRecordingTakenOver);
    connect(&m_tripRoute, &TripRouteReader::routeRead, this, &CCorvaneDlg::ShowTripRoute);
    connect(&m_session, &PlaybackSession::playbackError, this, &CCorvaneDlg::OnPlaybackError);
    connect(&m_session, &PlaybackSession::bookmarksChanged, this, &CCorvaneDlg::UpdateBookmarkButtons);
    connect(&m_session, &PlaybackSession::rangeChanged, this, &CCorvaneDlg::ShowRangeMarks);
    // The window itself holds the keyboard focus (no control shows a focus mark), so the keys of
    // the transport reach it wherever the pointer is.
    setFocusPolicy(Qt::StrongFocus);
    // The background picture covers the whole window: no fill is needed before it is drawn.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

CCorvaneDlg::~CCorvaneDlg()
{
    qApp->removeEventFilter(this);
    // The players go before the views they draw into.
    m_session.close();
}

int CCorvaneDlg::playStateMemory()
{
    return g_playStateMemory;
}

bool CCorvaneDlg::OnInitDialog()
{
    setWindowTitle(QStringLiteral("Corvane"));
    m_look.Load();
    const QRect rect = MainWindowRect(m_look.screenClass);
    setFixedSize(rect.size());
    move(rect.topLeft());
    const QIcon icon(QStringLiteral(":/icon/%1.png").arg(layout::kIconImage));
    if (!icon.isNull())
        setWindowIcon(icon);
    // A folder dropped from the file manager opens as a chosen one.
    setAcceptDrops(true);

    QDir().mkpath(m_paths.programFolder);
    QDir().mkpath(m_paths.tempFolder());
    ExtractMapFiles(m_paths.driveRoot, m_look.languageIndex);

    ReadSettings();
    BuildControls();
    qApp->installEventFilter(this);
    // A session that ends (logout, shutdown) may not wait for the close question's answer: the
    // settings are written first.
    connect(qApp, &QGuiApplication::commitDataRequest, this, [this] { WriteSettings(); });

    m_timers.SetTimer(kTimerSmallMap, kSmallMapDelayMs);
    m_timers.SetTimer(kTimerStartupDelay, kStartupDelayMs);
    SetUiState(NoFolder);
    return true;
}

void CCorvaneDlg::ReadSettings()
{
    ReadViewerSettings(m_paths.settingsFile(), m_settings);
    // Only the browser's starting point: nothing is loaded until the user picks a folder.
    if (!m_settings.dir.isEmpty())
        m_folder.setBrowseStart(m_settings.dir);
    // The mirror flags are on or off whatever number the file holds.
    m_session.setMirror(1, m_settings.mirrorCam1 != 0);
    m_session.setMirror(2, m_settings.mirrorCam2 != 0);
    m_session.setBrightness(BrightnessOffset(m_settings.bright));
}

void CCorvaneDlg::WriteSettings()
{
    // The session holds the mirror flags while the viewer runs.
    m_settings.mirrorCam1 = m_session.mirrored(1) ? 1 : 0;
    m_settings.mirrorCam2 = m_session.mirrored(2) ? 1 : 0;
    WriteViewerSettings(m_paths.settingsFile(), m_settings);
}

int CCorvaneDlg::ChooseFolder()
{
    const QString chosen =
        m_hooks.chooseFolder(this, LabelText(Label::SelectDrive, languageIndex()), m_folder.browseFolder());
    if (chosen.isEmpty())
        return 0;
    ApplyChosenFolder(chosen);
    return 1;
}

void CCorvaneDlg::ApplyChosenFolder(const QString& folder)
{
    m_folder.Choose(folder);
    m_session.setFolder(m_folder.folder());
    m_settings.dir = m_folder.folder();
    WriteRecordingFolder(m_paths.settingsFile(), m_folder.folder());
}

int CCorvaneDlg::ShowMessage(int type, const QString& text)
{
    return m_hooks.showMessage ? m_hooks.showMessage(this, type, text) : kIdCancel;
}

int CCorvaneDlg::EngineState() const
{
    const CDShowGraph* graph = m_session.mainPlayer().graph();
    return graph ? graph->GetState() : kNoRecording;
}

void CCorvaneDlg::StoreEngineState()
{
    g_playStateMemory = EngineState();
    if (g_playStateMemory == kStateRunning)
        OnPause();
}

bool CCorvaneDlg::BeginBusyJob(int busyMs)
{
    if (m_busy)
        return false;
    m_busy = true;
    m_timers.SetTimer(kTimerBusy, busyMs);
    setEnabled(false);
    StoreEngineState();
    return true;
}

void CCorvaneDlg::ResumeIfWasRunning()
{
    if (g_playStateMemory == kStateRunning)
        OnPlay();
}

void CCorvaneDlg::OnCloseCommand()
{
    // A folder scan under way is waited for, as its dialog's keys are.
    if (m_busy || m_loadDialog)
        return;
    LeaveFullScreen();
    StoreEngineState();
    if (ShowMessage(kMessageYesNo, LabelText(Label::CloseQuestion, languageIndex())) != kIdOk) {
        ResumeIfWasRunning();
        return;
    }
    CloseNow();
}

void CCorvaneDlg::EndDuringScan()
{
    // The scan stops at its next file or folder (a folder's database transaction completes or
    // rolls back whole); the list window waits for it when it goes, below.
    if (m_recList)
        m_recList->CancelScan();
    if (m_loadDialog)
        m_loadDialog->done(QDialog::Rejected);
    CloseNow();
}

void CCorvaneDlg::CloseNow()
{
    WriteSettings();
    m_session.close();
    // The child windows go now, while the window that owns them is still whole.
    m_maps.Destroy();
    m_videos.Destroy();
    for (QWidget* window : std::initializer_list<QWidget*>{m_recList, m_graph, m_print->printWindow()}) {
        if (window) {
            window->hide();
            window->deleteLater();
        }
    }
    m_recList = nullptr;
    m_graph = nullptr;
    talvo::DeleteMapFiles(m_paths.driveRoot);
    DeleteReportFiles(m_paths.driveRoot);
    m_closeConfirmed = true;
    done(QDialog::Accepted);
}

CLoadRecDlg* CCorvaneDlg::loadDialog() const
{
    return m_loadDialog;
}

void CCorvaneDlg::moveEvent(QMoveEvent* event)
{
    QDialog::moveEvent(event);
    m_maps.OnOwnerMove();
}

void CCorvaneDlg::changeEvent(QEvent* event)
{
    QDialog::changeEvent(event);
    if (event->type() == QEvent::ActivationChange) {
        m_maps.FollowActivation(QApplication::activeWindow() != nullptr);
        if (isActiveWindow())
            setFocus();
        return;
    }
    if (event->type() == QEvent::WindowStateChange)
        m_videos.FollowWindowState(isMinimized(), hasTwoVideoStreams());
}

void CCorvaneDlg::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    m_look.Paint(painter, rect());
}

void CCorvaneDlg::StartDrag(const QPoint& globalPoint)
{
    m_dragger.Start(globalPoint);
}

void CCorvaneDlg::mousePressEvent(QMouseEvent* event)
{
    // No caption bar: any free point of the window is the handle.
    if (event->button() == Qt::LeftButton)
        StartDrag(event->globalPosition().toPoint());
}

void CCorvaneDlg::mouseMoveEvent(QMouseEvent* event)
{
    m_dragger.Move(event);
}

void CCorvaneDlg::mouseReleaseEvent(QMouseEvent* event)
{
    m_dragger.Release(event);
}

bool CCorvaneDlg::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    if (watched->isWidgetType()) {
        auto* widget = static_cast<QWidget*>(watched);
        // Where the pointer is over a slider decides the seek second and where the tips go.
        if (qobject_cast<CMySliderCtrl*>(widget) && widget->parentWidget() == this &&
            (type == QEvent::MouseMove || type == QEvent::MouseButtonPress ||
             type == QEvent::MouseButtonRelease))
            m_sliders.setPointer(widget->mapTo(this, static_cast<QMouseEvent*>(event)->position().toPoint()));

        // The transport keys and the wheel act for the whole window, before its controls see
        // them; the recording list takes its own keys.
        const bool inThisWindow = widget->window() == this &&
                                  !(m_recList && m_recList->isAncestorOf(widget)) && widget != m_recList;
        if (inThisWindow && type == QEvent::KeyPress)
            return RunPlayerKey(static_cast<QKeyEvent*>(event)->key(),
                                static_cast<QKeyEvent*>(event)->modifiers());
        if (widget->window() == this && type == QEvent::Wheel)
            return m_sliders.Wheel(static_cast<QWheelEvent*>(event)->angleDelta().y());
    }
    return QDialog::eventFilter(watched, event);
}

void CCorvaneDlg::closeEvent(QCloseEvent* event)
{
    // A close from the window manager (Alt+F4, the session) goes through the same question; while
    // a folder is scanned it ends the program at once, the scan stopped cleanly.
    event->ignore();
    if (m_closeConfirmed)
        return;
    if (m_loadDialog && event->spontaneous())
        EndDuringScan();
    else
        OnCloseCommand();
}

void CCorvaneDlg::reject()
{
    // Escape never closes the main window; the close button does.
}
