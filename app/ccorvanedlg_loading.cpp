// Opening a recording: the file into the player, its telemetry into the per-second tables, its
// memo and bookmarks from the info database, then the drive summary and the map.
#include "app/ccorvanedlg.h"

#include "app/mainlayout.h"
#include "i18n/labels.h"
#include "map/clargemapdlg.h"
#include "map/csmallmapdlg.h"
#include "playback/cgraphdlg.h"
#include "playback/cqrxvideoview.h"
#include "recordings/ciconlistbox.h"
#include "recordings/creclistdlg.h"
#include "recordings/readout.h"
#include "recordings/recordingtelemetry.h"
#include "recordings/telemetrysample.h"
#include "skin/cskinedit.h"
#include "skin/cskinstatic.h"
#include "skin/cxskinbutton.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QStorageInfo>
#include <QTimer>

using namespace talvo;
using namespace talvo::layout;

namespace {

constexpr int kSecondVideoDelayMs = 200;

// The wait cursor for as long as a recording opens.
class WaitCursor
{
public:
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};

} // namespace

void CCorvaneDlg::OpenRecordingAt(int index)
{
    if (index == m_currentListIndex)
        return;
    SetUiState(FolderOpen);
    m_recList->setEnabled(false);
    if (m_currentListIndex >= 0)
        m_recList->setItemData(m_currentListIndex, kLineOrdinary);
    m_currentListIndex = index;
    m_recList->setItemData(index, kLineOpen);
    m_recordingNumber = index >= 0 && index < m_playOrder.size() ? m_playOrder[index].toInt() : -1;

    bool opened = false;
    {
        WaitCursor wait;
        opened = OpenRecordingFile();
    }
    if (!opened) {
        // The line is not left marked as playing: the user may try it again once the file is
        // back (a card put in again).
        m_recList->setItemData(index, kLineOrdinary);
        m_currentListIndex = -1;
        m_recordingNumber = -1;
        if (IsRecordingFolderGone()) {
            ForgetCatalogue();
            ShowMessage(kMessageWarning, LabelText(Label::RemovableDiskRemoved, m_languageIndex));
        } else {
            ShowMessage(kMessageWarning, LabelText(Label::RecordingNotAvailable, m_languageIndex));
        }
    }
    m_recList->setEnabled(true);
}

bool CCorvaneDlg::IsRecordingFolderGone() const
{
    if (m_recordingFolder.isEmpty() || !QDir(m_recordingFolder).exists())
        return true;
    const QStorageInfo storage(m_recordingFolder);
    return !storage.isValid() || !storage.isReady() || storage.rootPath() != m_recordingMount;
}

void CCorvaneDlg::ForgetCatalogue()
{
    m_catalogue.clear();
    m_playOrder.clear();
    m_currentListIndex = -1;
    m_recordingNumber = -1;
    m_recList->showPlaceholderOnly();
}

bool CCorvaneDlg::OpenRecordingFile()
{
    if (m_recordingNumber < 0 || m_recordingNumber >= static_cast<int>(m_catalogue.size()))
        return false;
    const RecordingEntry& entry = m_catalogue[static_cast<std::size_t>(m_recordingNumber)];
    const QString path = RecordingFilePath(m_recordingFolder, entry);
    if (!QFileInfo::exists(path))
        return false;
    // The full-screen window's player takes the new recording when it is next shown.
    CloseFullScreenRecording();

    // The first frames are decoded on the pipeline's threads. Meanwhile the window reads the
    // recording's telemetry, memo and bookmarks and paints all that changed, so that once the
    // frames are there only the pictures are left to draw.
    bool shown = false;
    const auto showWhileCueing = [&] {
        if (m_player.GetDurationMs() < 1000)
            return; // a container that states no duration: the pipeline tells it once prerolled
        ShowRecording(entry);
        shown = true;
        QCoreApplication::sendPostedEvents(this, QEvent::UpdateRequest);
    };
    m_player.setParserOption(0);
    if (m_player.Open(path, showWhileCueing) != 1) {
        if (shown)
            ForgetRecordingData();
        return false;
    }
    if (!shown)
        ShowRecording(entry);

    if (m_speedStep == kNormalSpeedStep && m_buttons[IDC_NORMAL_SPEED]->isVisible())
        OnNormalSpeed();
    m_player.SetRate(kSpeedLadder[m_speedStep].rate);
    ApplyPictureSettings(m_player, 1);
    if (hasTwoVideoStreams()) {
        ApplyPictureSettings(m_player, 2);
        m_timers.SetTimer(kTimerSecondVideo, kSecondVideoDelayMs);
    }

    // The first frame is there since the file opened: it is painted now, rather than after
    // whatever else waits in the event queue, and before playing starts the decoders competing
    // for the processor.
    m_videoView->show();
    m_videoView->repaint();
    OnPlay();
    // The graph's markers are a few dozen small windows: they are made once the first picture
    // is on the screen, not before it.
    QTimer::singleShot(0, this, [this] {
        if (m_uiState == Playing || m_uiState == Paused)
            RefreshGraph();
    });
    return true;
}

void CCorvaneDlg::ShowRecording(const RecordingEntry& entry)
{
    m_duration = static_cast<int>(m_player.GetDurationMs() / 1000);
    SetTimeLabel(0);
    m_fileLabel->setText(entry.stem + QLatin1Char('.') + entry.extension);
    LoadRecordingData();
    ShowDriveSummary();
}

void CCorvaneDlg::ForgetRecordingData()
{
    SetUiState(FolderOpen);
    m_tables = TelemetryTables();
    m_marks.clear();
}

void CCorvaneDlg::ApplyPictureSettings(CDShowPlayer& player, int channel)
{
    player.SetBrightness(channel, BrightnessOffset());
    player.SetMirror(channel, mirrored(channel));
}

void CCorvaneDlg::LoadRecordingData()
{
    m_tables = TelemetryTables();
    m_marks.clear();
    m_buttons[IDC_MEMO]->setEnabled(true);

    // One duration for everything: the tables cover exactly the seconds the readout counts.
    const qint64 durationMs = static_cast<qint64>(std::max(m_duration, 0)) * 1000;
    CDShowGraph* graph = m_player.graph();
    IStreamParseControl* parser = graph ? graph->StreamParseControl() : nullptr;
    const QString path = graph ? graph->path() : QString();
    m_tables = LoadTelemetry(
        durationMs,
        [parser](char* buffer, int* size, int* timeMs) {
            if (!parser)
                return 1;
            const HResult hr = parser->ReadTextSample(buffer, size, timeMs);
            return hr == kS_OK ? 0 : 1;
        },
        nullptr,
        // A recording whose track has no position may have them in GPS blocks or a file beside it.
        PositionSourcesFor(path, static_cast<int>(durationMs / 1000)));
    m_duration = m_tables.duration;

    // The database stage: the memo and the bookmarks of this recording.
    const RecordingEntry& entry = m_catalogue[static_cast<std::size_t>(m_recordingNumber)];
    if (const std::optional<QString> memo = m_info.LoadRecordingInfo(m_recordingFolder, entry, m_duration))
        m_memoDisplay->SetEditText(*memo);
    m_marks = m_info.bookmarkMarks();
    // The bookmark buttons were set when playing started, before the marks were read.
    UpdateBookmarkButtons();
}

void CCorvaneDlg::ShowDriveSummary()
{
    if (m_tables.totals.distance > 0)
        m_distanceLabel->setText(DistanceSummaryText(m_tables.totals.distance));
    m_averageLabel->setText(SpeedSummaryText(m_tables.totals.averageSpeed, m_tables.totals.maximumSpeed));

    m_timers.SetTimer(kTimerReadout, kTickMs);
    m_timers.SetTimer(kTimerMap, kTickMs);
    ShowMapWindow();
}

void CCorvaneDlg::RefreshGraph()
{
    if (!m_graph || (m_tables.gsensor.empty() && m_tables.gps.empty() && m_marks.empty()))
        return;
    m_graph->Setup(m_duration, &m_tables.seekBar, &m_tables.impact, &m_tables.speed, &m_marks);
    m_graph->show();
}

void CCorvaneDlg::ShowMapWindow()
{
    if (m_settings.map == 0)
        return;
    if (m_mapView.sizeFlag == QLatin1String("0")) {
        if (m_smallMap && m_smallMap->isHidden())
            m_smallMap->show();
    } else if (m_largeMap && m_largeMap->isHidden()) {
        m_largeMap->show();
    }
}

void CCorvaneDlg::ShowPositionAt(int second)
{
    if (second < 0 || second >= static_cast<int>(m_tables.gps.size()))
        return;
    const GeoPoint& point = m_tables.gps[static_cast<std::size_t>(second)];
    if (point.latitude == 0 || point.longitude == 0)
        return;
    if (m_smallMap)
        m_smallMap->MoveMarker(point.latitude, point.longitude);
    if (m_largeMap)
        m_largeMap->MoveMarker(point.latitude, point.longitude);
}
