#include "session/playbacksession.h"

#include "playback/streamparser.h"
#include "recordings/recordingentry.h"
#include "recordings/recordingtelemetry.h"

#include <QFileInfo>

#include <algorithm>

namespace talvo {

PlaybackSession::PlaybackSession(QObject* parent) : QObject(parent)
{
    m_tick.setInterval(kTickMs);
    connect(&m_tick, &QTimer::timeout, this, &PlaybackSession::onTick);
    m_handover.setSingleShot(true);
    m_handover.setTimerType(Qt::PreciseTimer);
    connect(&m_handover, &QTimer::timeout, this, &PlaybackSession::onHandoverTimer);
    for (CDShowPlayer& player : m_players)
        connectPlayer(player);
}

void PlaybackSession::connectPlayer(CDShowPlayer& player)
{
    CDShowPlayer* p = &player;
    connect(p, &CDShowPlayer::cued, this, [this, p] { onPlayerCued(*p); });
    connect(p, &CDShowPlayer::refused, this, [this, p](const QString& reason) { onPlayerRefused(*p, reason); });
    connect(p, &CDShowPlayer::ended, this, [this, p] { onPlayerEnded(*p); });
    connect(p, &CDShowPlayer::failed, this, [this, p](const QString& reason) { onPlayerFailedIn(*p, reason); });
    connect(p, &CDShowPlayer::seeked, this, [this, p] { onPlayerSeeked(*p); });
}

void PlaybackSession::onPlayerCued(CDShowPlayer& player)
{
    if (&player == m_main)
        onCued();
    else if (&player == m_next.player)
        onNextCued();
}

void PlaybackSession::onPlayerRefused(CDShowPlayer& player, const QString& reason)
{
    if (&player == m_next.player) {
        dropNext(NextStage::Refused);
    } else if (&player == m_main && m_phase == Phase::Opening) {
        onRefused(reason);
    } else if (&player == m_main || &player == m_full) {
        // A player opening a file another one shows: refused now, it was taken away.
        onPlayerFailed(reason);
    }
}

void PlaybackSession::onPlayerFailedIn(CDShowPlayer& player, const QString& reason)
{
    if (&player == m_next.player)
        dropNext(NextStage::Refused);
    else if (&player == m_main || &player == m_full)
        onPlayerFailed(reason);
}

void PlaybackSession::onPlayerSeeked(CDShowPlayer& player)
{
    // A seek, step or rate change has settled: the end is where it now is.
    if (&player == &shownPlayer())
        prepareNextIfDue();
    if (&player == &shownPlayer() || &player == m_next.player)
        scheduleHandover();
}

PlaybackSession::~PlaybackSession()
{
    // The players go before the views they draw into.
    close();
}

void PlaybackSession::attachMainViews(VideoFrameTarget* front, VideoFrameTarget* rear)
{
    for (CDShowPlayer* player : {m_main, m_spareMain}) {
        player->Attach(front, rear);
        player->SetVolume(m_soundLevel);
    }
}

void PlaybackSession::attachFullScreenViews(VideoFrameTarget* front, VideoFrameTarget* rear)
{
    for (CDShowPlayer* player : {m_full, m_spareFull}) {
        player->Attach(front, rear);
        player->SetVolume(m_soundLevel);
    }
}

void PlaybackSession::setPlayOrder(const QList<int>& order)
{
    // Another order has another next line.
    if (order != m_playOrder)
        dropNext();
    m_playOrder = order;
}

void PlaybackSession::setCurrentLine(int line)
{
    if (line != m_currentLine)
        dropNext();
    m_currentLine = line;
}

void PlaybackSession::forgetCatalogue()
{
    close();
    m_catalogue.clear();
    m_playOrder.clear();
    m_currentLine = -1;
}

template<typename Action>
void PlaybackSession::forEachPlayer(Action action)
{
    for (CDShowPlayer* player : {m_main, m_full}) {
        if (CDShowGraph* graph = player->graph(); graph && graph->HasFilterGraph())
            action(*player, *graph);
    }
}

// ---- opening and closing ----

bool PlaybackSession::open(int line)
{
    close();
    m_recordingNumber = line >= 0 && line < m_playOrder.size() ? m_playOrder[line] : -1;
    if (m_recordingNumber < 0 || m_recordingNumber >= static_cast<int>(m_catalogue.size())) {
        m_recordingNumber = -1;
        return false;
    }
    const RecordingEntry& entry = m_catalogue[static_cast<std::size_t>(m_recordingNumber)];
    const QString path = RecordingFilePath(m_folder, entry);
    const QString rearPath = RecordingRearFilePath(m_folder, entry);
    const QFileInfo file(path);
    if (!file.exists() || m_main->Open(path, m_pictures, {}, rearPath) != 1) {
        m_recordingNumber = -1;
        return false;
    }
    m_path = path;
    m_rearPath = rearPath;
    m_openedSize = file.size();
    m_phase = Phase::Opening;
    // Taken when playing starts: a rate set now costs no seek.
    m_main->graph()->setRate(m_rate);
    // The first frames are decoded on the pipeline's threads meanwhile. A container that states
    // no duration has it from the pipeline once the frames are there.
    if (m_main->duration() >= Seconds(1))
        takeData(readRecordingData(*m_main, entry, *m_info));
    return true;
}

PlaybackSession::RecordingData PlaybackSession::readRecordingData(CDShowPlayer& player, const RecordingEntry& entry,
                                                                  InfoDatabase& info) const
{
    RecordingData data;
    // One duration for everything: the tables cover exactly the seconds the readout counts.
    const qint64 durationMs = SecondsOf(player.duration()) * qint64(1000);
    CDShowGraph* graph = player.graph();
    IStreamParseControl* parser = graph ? graph->StreamParseControl() : nullptr;
    const QString path = graph ? graph->path() : QString();
    data.tables = LoadTelemetry(
        durationMs,
        [parser](char* buffer, int* size, int* timeMs) {
            return parser && parser->ReadTextSample(buffer, size, timeMs) == EngineResult::Ok ? 0 : 1;
        },
        nullptr,
        // A recording whose track has no position may have them in GPS blocks or a file beside it.
        PositionSourcesFor(path, SecondsOf(player.duration())));

    readInfo(data, info, m_folder, entry);
    return data;
}

void PlaybackSession::readInfo(RecordingData& data, InfoDatabase& info, const QString& folder,
                               const RecordingEntry& entry)
{
    // The database stage: the memo and the bookmarks of this recording, for the tables' seconds.
    data.memo = info.LoadRecordingInfo(folder, entry, data.tables.duration).value_or(QString());
    data.marks = info.bookmarkMarks();
}

void PlaybackSession::takeData(RecordingData data)
{
    m_tables = std::move(data.tables);
    m_marks = std::move(data.marks);
    m_memo = std::move(data.memo);
    m_rangeStart = m_rangeEnd = -1;
}

void PlaybackSession::clearRecordingData()
{
    m_tables = TelemetryTables();
    m_marks.clear();
    m_memo.clear();
    m_rangeStart = m_rangeEnd = -1;
}

void PlaybackSession::markRangeStart(int second)
{
    if (m_phase == Phase::Closed || second < 0 || second > std::max(m_tables.duration, 0))
        return;
    m_rangeStart = second;
    if (m_rangeEnd >= 0 && m_rangeEnd <= second)
        m_rangeEnd = -1;
    emit rangeChanged();
}

void PlaybackSession::markRangeEnd(int second)
{
    if (m_phase == Phase::Closed || second < 0 || second > std::max(m_tables.duration, 0))
        return;
    m_rangeEnd = second;
    if (m_rangeStart >= second)
        m_rangeStart = -1;
    emit rangeChanged();
}

void PlaybackSession::clearRange()
{
    if (m_rangeStart < 0 && m_rangeEnd < 0)
        return;
    m_rangeStart = m_rangeEnd = -1;
    emit rangeChanged();
}

void PlaybackSession::close()
{
    dropNext();
    m_tick.stop();
    m_playing = false;
    m_endReported = false;
    m_fullScreenActive = false;
    if (CDShowGraph* graph = m_main->graph())
        graph->Stop();
    m_main->Close();
    m_full->Close();
    clearRecordingData();
    m_info->close();
    m_phase = Phase::Closed;
    m_path.clear();
    m_rearPath.clear();
    m_openedSize = -1;
    m_recordingNumber = -1;
}

void PlaybackSession::onCued()
{
    if (m_phase != Phase::Opening)
        return;
    if (m_tables.duration <= 0 && m_recordingNumber >= 0)
        takeData(readRecordingData(*m_main, m_catalogue[static_cast<std::size_t>(m_recordingNumber)], *m_info));
    m_phase = Phase::Open;
    emit opened();
}

void PlaybackSession::onRefused(const QString& reason)
{
    if (m_phase != Phase::Opening)
        return;
    close();
    emit openFailed(reason);
}

int PlaybackSession::videoStreamCount() const
{
    // The player shown holds the recording; the other one may be on its way to it.
    const int shown = shownPlayer().GetVideoStreamCount();
    return shown > 0 ? shown : m_main->GetVideoStreamCount();
}

// ---- transport ----

void PlaybackSession::play()
{
    CDShowPlayer& other = m_fullScreenActive ? *m_main : *m_full;
    if (CDShowGraph* graph = other.graph(); graph && graph->HasFilterGraph())
        graph->Stop();
    if (CDShowGraph* graph = shownPlayer().graph(); graph && graph->HasFilterGraph())
        graph->Run();
    m_playing = true;
    m_endReported = false;
    m_tick.start();
    prepareNextIfDue();
    scheduleHandover();
}

void PlaybackSession::pause()
{
    cancelHandover();
    forEachPlayer([](CDShowPlayer&, CDShowGraph& graph) { graph.Pause(); });
    m_playing = false;
    m_tick.stop();
}

void PlaybackSession::seekToSecond(int second)
{
    seek(Seconds(second));
}

void PlaybackSession::seek(MediaTime position)
{
    cancelHandover();
    forEachPlayer([position](CDShowPlayer& player, CDShowGraph&) { player.Seek(position); });
    m_endReported = false;
}

bool PlaybackSession::stepFrames(int frames)
{
    cancelHandover();
    CDShowGraph* graph = shownPlayer().graph();
    return graph && graph->HasFilterGraph() && graph->StepFrames(frames);
}

MediaTime PlaybackSession::position() const
{
    MediaTime position{};
    if (CDShowGraph* graph = shownPlayer().graph(); graph && graph->HasFilterGraph())
        graph->GetCurrentPosition(&position);
    return position;
}

void PlaybackSession::setRate(float rate)
{
    cancelHandover();
    m_rate = rate;
    forEachPlayer([rate](CDShowPlayer& player, CDShowGraph&) { player.SetRate(rate); });
    if (CDShowGraph* next = m_next.player ? m_next.player->graph() : nullptr)
        next->PrepareRate(rate);
}

// ---- picture and sound ----

void PlaybackSession::setBrightness(int offset)
{
    for (PictureSettings& picture : m_pictures)
        picture.brightness = offset;
    forEachPlayer([offset](CDShowPlayer& player, CDShowGraph&) {
        player.SetBrightness(1, offset);
        if (player.GetVideoStreamCount() > 1)
            player.SetBrightness(2, offset);
    });
    // The next recording of a trip shows its first frame in the same light.
    if (m_next.player) {
        m_next.player->SetBrightness(1, offset);
        m_next.player->SetBrightness(2, offset);
    }
}

void PlaybackSession::setMirror(int camera, bool mirrored)
{
    if (camera < 1 || camera > 2)
        return;
    m_pictures[static_cast<std::size_t>(camera - 1)].mirrored = mirrored;
    forEachPlayer(
        [camera, mirrored](CDShowPlayer&, CDShowGraph& graph) { graph.SetMirror(camera, mirrored); });
    if (m_next.player)
        m_next.player->SetMirror(camera, mirrored);
}

bool PlaybackSession::mirrored(int camera) const
{
    return camera >= 1 && camera <= 2 && m_pictures[static_cast<std::size_t>(camera - 1)].mirrored;
}

void PlaybackSession::setSoundLevel(int percent)
{
    m_soundLevel = std::clamp(percent, 0, 100);
    // Our own sound chain's level: the system's mixer is never touched.
    for (CDShowPlayer& player : m_players)
        player.SetVolume(m_soundLevel);
}

// ---- the recording's data ----

int PlaybackSession::previousBookmark(int second) const
{
    for (int t = std::min(second - 2, static_cast<int>(m_marks.size()) - 1); t >= 1; --t) {
        if (m_marks[static_cast<std::size_t>(t)] == 1)
            return t;
    }
    return -1;
}

int PlaybackSession::nextBookmark(int second) const
{
    const int last = std::min(duration() - 1, static_cast<int>(m_marks.size()) - 1);
    for (int t = std::max(second + 2, 0); t <= last; ++t) {
        if (m_marks[static_cast<std::size_t>(t)] == 1)
            return t;
    }
    return -1;
}

bool PlaybackSession::insertBookmark(int second)
{
    if (m_info->InsertBookmark(second) != 1)
        return false;
    m_marks = m_info->bookmarkMarks();
    emit bookmarksChanged();
    return true;
}

bool PlaybackSession::deleteBookmark(int second)
{
    if (m_info->DeleteBookmark(second) != 1)
        return false;
    m_marks = m_info->bookmarkMarks();
    emit bookmarksChanged();
    return true;
}

bool PlaybackSession::updateMemo(const QString& text)
{
    if (m_info->UpdateMemo(text) != 1)
        return false;
    m_memo = MemoWithCrLf(text);
    emit memoChanged(m_memo);
    return true;
}

// ---- full screen ----

bool PlaybackSession::takeOverAt(CDShowPlayer& player, MediaTime at)
{
    if (player.graph() && player.graph()->path() == m_path) {
        player.Seek(at);
        return true;
    }
    player.setParserOption(1);
    player.SetVolume(m_soundLevel);
    if (player.Open(m_path, m_pictures, at, m_rearPath) != 1)
        return false;
    player.graph()->setRate(m_rate);
    return true;
}

bool PlaybackSession::enterFullScreen()
{
    if (m_phase != Phase::Open)
        return false;
    // The next recording was prepared for the views that are about to hide.
    dropNext();
    // The recording goes on where it was, in whole milliseconds. The full-screen player opens
    // it on first use rather than with every recording: most recordings are never watched in
    // full screen, and a second pipeline would double the time and memory of every open.
    if (!takeOverAt(*m_full, Milliseconds(MsOf(position()))))
        return false;
    m_fullScreenActive = true;
    return true;
}

void PlaybackSession::leaveFullScreen()
{
    if (!m_fullScreenActive)
        return;
    dropNext();
    const MediaTime at = Milliseconds(MsOf(position()));
    m_fullScreenActive = false;
    // After a trip went on in full screen the main player still holds the recording before.
    if (!takeOverAt(*m_main, at))
        onPlayerFailed(QStringLiteral("The recording could not be opened again"));
}

// ---- what the players report ----

void PlaybackSession::onTick()
{
    if (m_phase != Phase::Open || !m_playing)
        return;
    prepareNextIfDue();
    const MediaTime now = position();
    // The end comes first: no position at or past the duration is ever reported.
    if (SecondsOf(now) >= m_tables.duration) {
        // The duration is counted in whole seconds, the recording may run most of one more: with
        // the next recording of the drive waiting, its end is the player's own end of stream (or
        // the hand-over's), not this tick, or the last frames and sound before it would be lost.
        if (m_next.stage == NextStage::None || m_next.stage == NextStage::Refused)
            reportEnd();
        return;
    }
    emit positionTick(now);
}

void PlaybackSession::onPlayerEnded(const CDShowPlayer& player)
{
    // Only the player shown, and only while playing: a seek to the end while paused stays there.
    if (m_phase == Phase::Open && m_playing && &player == &shownPlayer())
        reportEnd();
}

void PlaybackSession::reportEnd()
{
    if (m_endReported)
        return;
    // A file that shrank or went while it played ends early with a normal end of stream: that is
    // a card pulled out or a file cut, not the end of the recording.
    if (!fileUnchanged()) {
        onPlayerFailed(QStringLiteral("The file changed while it played"));
        return;
    }
    if (m_next.stage == NextStage::Scheduled) {
        takeOver();
        return;
    }
    // The next recording cannot follow without a stop: it opens the ordinary way.
    dropNext();
    m_endReported = true;
    m_tick.stop();
    emit ended();
}

bool PlaybackSession::fileUnchanged() const
{
    const QFileInfo file(m_path);
    return file.exists() && file.size() == m_openedSize;
}

void PlaybackSession::onPlayerFailed(const QString& reason)
{
    // Elements report one failure several times, and an end already reported stays the end.
    if (m_phase != Phase::Open || m_endReported)
        return;
    dropNext();
    // Playing stops where it is; the picture stays until the recording is closed.
    forEachPlayer([](CDShowPlayer&, CDShowGraph& graph) { graph.Pause(); });
    m_playing = false;
    m_tick.stop();
    m_endReported = true;
    emit playbackError(reason);
}

} // namespace talvo
