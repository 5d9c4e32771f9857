// The session's trips: preparing the next line of the play order while the open recording plays,
// starting it on the shared clock for the moment the open one ends, and handing over to it.
#include "session/playbacksession.h"

#include "recordings/recordingentry.h"
#include "recordings/recordingtelemetry.h"

#include <QFileInfo>
#include <QThreadPool>

#include <algorithm>
#include <mutex>

namespace talvo {

// What the worker read of the next recording, handed over under the mutex.
struct PlaybackSession::NextRead
{
    std::mutex mutex;
    bool cancelled = false;
    RecordingData data;
    std::unique_ptr<InfoDatabase> info;
};

namespace {

// The open recording's end of stream normally comes with its last frame; a hand-over that has
// not happened this long after the end goes ahead anyway.
constexpr int kLateEndMs = 150;

} // namespace

TripPiece PlaybackSession::openPiece() const
{
    if (m_phase == Phase::Closed || m_recordingNumber < 0 ||
        m_recordingNumber >= static_cast<int>(m_catalogue.size()))
        return {};
    const RecordingEntry& entry = m_catalogue[static_cast<std::size_t>(m_recordingNumber)];
    return {TripStartMs(entry.recId), MsOf(shownPlayer().duration()), videoStreamCount()};
}

qint64 PlaybackSession::timeLeftMs() const
{
    if (m_phase != Phase::Open || !m_playing || m_rate <= 0)
        return -1;
    const qint64 left = MsOf(shownPlayer().duration()) - MsOf(position());
    return std::max<qint64>(0, static_cast<qint64>(double(left) / m_rate));
}

void PlaybackSession::prepareNextIfDue()
{
    if (m_next.stage != NextStage::None || m_currentLine < 0 || m_currentLine + 1 >= m_playOrder.size())
        return;
    const qint64 left = timeLeftMs();
    if (left < 0 || left > kPrepareAheadMs)
        return;
    m_next.line = m_currentLine + 1;
    m_next.number = m_playOrder[m_next.line];
    m_next.stage = NextStage::Refused;
    if (m_next.number < 0 || m_next.number >= static_cast<int>(m_catalogue.size()))
        return;
    const RecordingEntry& entry = m_catalogue[static_cast<std::size_t>(m_next.number)];
    // The cameras are checked again once it has cued.
    const TripPiece piece{TripStartMs(entry.recId), 0, videoStreamCount()};
    if (!ContinuesTrip(openPiece(), piece))
        return;
    const QString path = RecordingFilePath(m_folder, entry);
    const QFileInfo file(path);
    // Prepared for the views the open recording is shown in.
    CDShowPlayer* player = m_fullScreenActive ? m_spareFull : m_spareMain;
    player->SetVolume(m_soundLevel);
    const QString rearPath = RecordingRearFilePath(m_folder, entry);
    if (!file.isFile() || player->Prepare(path, m_pictures, rearPath) != 1)
        return;
    m_next.player = player;
    m_next.path = path;
    m_next.rearPath = rearPath;
    m_next.size = file.size();
    m_next.stage = NextStage::Cueing;
}

void PlaybackSession::onNextCued()
{
    if (m_next.stage != NextStage::Cueing)
        return;
    CDShowPlayer& player = *m_next.player;
    const RecordingEntry& entry = m_catalogue[static_cast<std::size_t>(m_next.number)];
    // One more camera, or one less, and the second window would have to change: not one drive.
    if (player.GetVideoStreamCount() != videoStreamCount() || player.duration() < Seconds(1)) {
        dropNext(NextStage::Refused);
        return;
    }
    player.graph()->PrepareRate(m_rate);
    // Its tables, memo and bookmarks are read off this thread: a slow card, or a database
    // another program holds locked, must not stop the window while the open recording plays.
    m_next.stage = NextStage::Reading;
    auto read = std::make_shared<NextRead>();
    m_next.read = read;
    const QString path = m_next.path;
    const QString folder = m_folder;
    // One duration for everything, the player's whole seconds, as for a recording opened.
    const qint64 durationMs = SecondsOf(player.duration()) * qint64(1000);
    QThreadPool::globalInstance()->start([this, read, path, folder, entry, durationMs] {
        RecordingData data;
        auto info = std::make_unique<InfoDatabase>();
        data.tables = ReadRecordingTelemetry(path, durationMs);
        readInfo(data, *info, folder, entry);
        const std::lock_guard<std::mutex> lock(read->mutex);
        if (read->cancelled)
            return;
        read->data = std::move(data);
        read->info = std::move(info);
        // Delivered on the session's thread. A session that goes drops its next recording
        // first, and Qt drops calls queued for an object that is gone.
        QMetaObject::invokeMethod(this, [this, read] { onNextRead(read); }, Qt::QueuedConnection);
    });
}

void PlaybackSession::onNextRead(const std::shared_ptr<NextRead>& read)
{
    if (m_next.stage != NextStage::Reading || m_next.read != read)
        return;
    m_next.data = std::move(read->data);
    m_next.info = std::move(read->info);
    m_next.read.reset();
    m_next.stage = NextStage::Ready;
    scheduleHandover();
}

void PlaybackSession::scheduleHandover()
{
    if (m_next.stage != NextStage::Ready || m_phase != Phase::Open || !m_playing)
        return;
    CDShowGraph* next = m_next.player->graph();
    CDShowGraph* shown = shownPlayer().graph();
    // A seek on its way in either: its seeked() comes back here.
    if (!next || !shown || !next->isReadyToRun())
        return;
    const qint64 left = timeLeftMs();
    if (left < 0)
        return;
    if (left > kStartAheadMs) {
        m_handover.start(static_cast<int>(left - kStartAheadMs));
        return;
    }
    const qint64 end = shown->EndClockTime();
    if (end < 0 || !next->RunAt(end))
        return;
    m_next.stage = NextStage::Scheduled;
    m_handover.start(static_cast<int>(left) + kLateEndMs);
}

void PlaybackSession::onHandoverTimer()
{
    if (m_next.stage == NextStage::Scheduled)
        reportEnd();
    else
        scheduleHandover();
}

void PlaybackSession::cancelHandover()
{
    m_handover.stop();
    if (m_next.stage != NextStage::Scheduled)
        return;
    // Its first frame may be up already: then the hand-over is done, and what follows acts on
    // the recording now shown.
    if (timeLeftMs() == 0) {
        reportEnd();
        return;
    }
    if (CDShowGraph* next = m_next.player->graph())
        next->CancelRun();
    m_next.stage = NextStage::Ready;
}

void PlaybackSession::dropNext(NextStage after)
{
    m_handover.stop();
    if (m_next.read) {
        const std::lock_guard<std::mutex> lock(m_next.read->mutex);
        m_next.read->cancelled = true;
    }
    // The spare player draws into the views the open recording is shown in: they keep its
    // picture.
    if (m_next.player)
        m_next.player->Close(CDShowGraph::Views::Kept);
    const int line = m_next.line;
    const int number = m_next.number;
    m_next = NextRecording{};
    m_next.stage = after;
    if (after != NextStage::None) {
        m_next.line = line;
        m_next.number = number;
    }
}

void PlaybackSession::takeOver()
{
    m_handover.stop();
    NextRecording next = std::move(m_next);
    m_next = NextRecording{};
    CDShowPlayer*& shownSlot = m_fullScreenActive ? m_full : m_main;
    CDShowPlayer*& spareSlot = m_fullScreenActive ? m_spareFull : m_spareMain;
    CDShowPlayer* before = shownSlot;
    shownSlot = next.player;
    spareSlot = before;
    if (CDShowGraph* graph = next.player->graph())
        graph->EndScheduledRun();
    // The recording before leaves its last frame on the views, under the next one's first. The
    // other window's player held it too; it opens the next one when that window shows again.
    before->Close(CDShowGraph::Views::Kept);
    (m_fullScreenActive ? *m_main : *m_full).Close();

    const int fromLine = m_currentLine;
    m_path = next.path;
    m_rearPath = next.rearPath;
    m_openedSize = next.size;
    m_recordingNumber = next.number;
    m_currentLine = next.line;
    takeData(std::move(next.data));
    std::swap(m_info, next.info);
    m_endReported = false;
    // Seconds are counted from the new recording's start.
    m_tick.start();
    emit tookOver(fromLine, m_currentLine);
}

} // namespace talvo
