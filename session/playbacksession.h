#pragma once
// The open recording and everything that belongs to it, without a window: the card's catalogue
// with the play order and the line open, the main and full-screen players, the telemetry tables,
// the memo and bookmarks in the folder's info database, and the picture, rate and sound settings
// every player takes. The windows are its views: they call it and draw what its signals say.
//
// Everything here runs on the GUI thread; the players report through queued events, so a signal
// never arrives in the middle of a call.
//
// Trips: while a recording plays, the next line of the play order is prepared in a spare player
// when it continues the drive (see recordings/trips.h): cued in the background, its data read,
// started on the shared clock at the very moment the playing one ends. The session then hands
// over to it without a seam and says so with tookOver(); anything in the way (a pause, a seek, a
// next recording that will not cue) leaves the ordinary end of the recording.

#include "playback/cdshowplayer.h"
#include "recordings/catalogue.h"
#include "recordings/infodatabase.h"
#include "recordings/telemetry.h"
#include "recordings/trips.h"

#include <QImage>
#include <QList>
#include <QObject>
#include <QString>
#include <QTimer>

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

namespace talvo {

class VideoFrameTarget;

class PlaybackSession : public QObject
{
    Q_OBJECT

public:
    // One position tick a second while playing.
    static constexpr int kTickMs = 1000;

    enum class Phase
    {
        Closed,  // nothing open
        Opening, // the recording's data is read, its first frames are on their way
        Open     // shown (playing or not)
    };

    explicit PlaybackSession(QObject* parent = nullptr);
    ~PlaybackSession() override;

    // The frame targets of the main window's views and of the full-screen window's; they must
    // outlive the session's recordings (close() lets go of them).
    void attachMainViews(VideoFrameTarget* front, VideoFrameTarget* rear);
    void attachFullScreenViews(VideoFrameTarget* front, VideoFrameTarget* rear);

    // ---- the card ----
    // The folder the catalogue was scanned from (ends with "/").
    void setFolder(const QString& folder) { m_folder = folder; }
    const QString& folder() const { return m_folder; }
    RecordingCatalogue& catalogue() { return m_catalogue; }
    const RecordingCatalogue& catalogue() const { return m_catalogue; }
    // One catalogue index per line of the list, in the list's order.
    void setPlayOrder(const QList<int>& order);
    const QList<int>& playOrder() const { return m_playOrder; }
    // The line of the open recording in the list; -1 when it is not shown.
    int currentLine() const { return m_currentLine; }
    void setCurrentLine(int line);
    // Catalogue index of the recording open or opening; -1 without one.
    int recordingNumber() const { return m_recordingNumber; }
    // The catalogue, the play order and the line go (the card was taken out); a recording open
    // is closed.
    void forgetCatalogue();

    // ---- opening and closing ----
    // Opens the recording on a line of the play order: its data is read now (tables, memo,
    // bookmarks), its first frames come later with opened() or openFailed(). False, and nothing
    // is open, when the line has no recording, its file is gone or it is refused at once.
    bool open(int line);
    // Stops and lets go of the recording (both players); the card stays.
    void close();
    Phase phase() const { return m_phase; }
    bool isOpen() const { return m_phase == Phase::Open; }
    // The open recording's file; empty without one.
    const QString& path() const { return m_path; }
    // The rear camera's file of its own; empty when the rear camera is in path() or missing.
    const QString& rearPath() const { return m_rearPath; }
    // The catalogue entry of the open recording; nullptr without one.
    const RecordingEntry* openEntry() const
    {
        return m_recordingNumber >= 0 && static_cast<std::size_t>(m_recordingNumber) < m_catalogue.size()
                   ? &m_catalogue[static_cast<std::size_t>(m_recordingNumber)]
                   : nullptr;
    }
    // Cameras the open recording shows (1 or 2); 0 without one.
    int videoStreamCount() const;

    // ---- transport ----
    // The player shown plays (the full-screen one while full screen is active); the other stands
    // still. Position ticks run while playing.
    void play();
    void pause();
    bool isPlaying() const { return m_playing; }
    // Both players to the second (the main one's frame is shown there).
    void seekToSecond(int second);
    void seek(MediaTime position);
    // Paused: the player shown moves by `frames` frames; false when it cannot.
    bool stepFrames(int frames);
    // The position of the player shown.
    MediaTime position() const;
    // Whole seconds the readout counts for the recording; -1 without one.
    int duration() const { return m_phase == Phase::Closed ? -1 : m_tables.duration; }
    // The play rate of every player (1 normal), kept across recordings.
    void setRate(float rate);
    float rate() const { return m_rate; }

    // ---- picture and sound, kept across recordings ----
    // The decoders' brightness offset, -150..150, on both cameras.
    void setBrightness(int offset);
    int brightness() const { return m_pictures[0].brightness; }
    // Camera 1 (front) or 2 (rear).
    void setMirror(int camera, bool mirrored);
    bool mirrored(int camera) const;
    // The level of our own sound chain in percent (0 while muted or away from 1x).
    void setSoundLevel(int percent);
    int soundLevel() const { return m_soundLevel; }

    // ---- the recording's data ----
    const TelemetryTables& tables() const { return m_tables; }
    // One byte per second, 1 where a bookmark is; empty while none are known.
    const std::vector<std::uint8_t>& bookmarkMarks() const { return m_marks; }
    const QString& memo() const { return m_memo; }
    // Stored in the folder's info database; false (and nothing changed) when the card refused.
    // The bookmark the previous-marker button goes to from `second`: the nearest before it, at
    // least two seconds back and not the first second; -1 when there is none.
    int previousBookmark(int second) const;
    // The nearest bookmark at least two seconds after `second` within the recording; -1 for none.
    int nextBookmark(int second) const;
    bool insertBookmark(int second);
    bool deleteBookmark(int second);
    bool updateMemo(const QString& text);

    // ---- the clip range of the open recording (for an export), in whole seconds ----
    // -1 for a mark not set. A start at or after the end drops the end, an end at or before the
    // start drops the start; a recording opened or taken over starts without marks.
    int rangeStart() const { return m_rangeStart; }
    int rangeEnd() const { return m_rangeEnd; }
    void markRangeStart(int second);
    void markRangeEnd(int second);
    void clearRange();

    // ---- full screen ----
    // The full-screen player takes over at the main player's position, opened on first use for
    // the recording (and then cued in the background). False when it cannot open the recording.
    bool enterFullScreen();
    // The main player takes over at the full-screen player's position.
    void leaveFullScreen();
    bool isFullScreenActive() const { return m_fullScreenActive; }
    // The full-screen player holds the open recording.
    bool fullScreenHasRecording() const { return m_full->graph() != nullptr; }

    // The players change places when a trip's next recording takes over: ask each time.
    CDShowPlayer& mainPlayer() { return *m_main; }
    const CDShowPlayer& mainPlayer() const { return *m_main; }
    CDShowPlayer& fullScreenPlayer() { return *m_full; }
    const CDShowPlayer& fullScreenPlayer() const { return *m_full; }
    // The main player's frame of a camera (0 front, 1 rear), as a capture saves it.
    bool grabFrame(int camera, QImage& image) const { return m_main->GrabFrame(camera, image); }

    // ---- trips ----
    // How long before the end (in time as it plays) the next recording starts cueing, and when
    // it is started on the clock.
    static constexpr int kPrepareAheadMs = 6000;
    static constexpr int kStartAheadMs = 400;
    // The line being prepared to follow the open one; -1 without one.
    int preparedLine() const { return m_next.line; }
    // The prepared recording is started on the clock and takes over at the end.
    bool isHandoverScheduled() const { return m_next.stage == NextStage::Scheduled; }
    // The trip piece of the open recording (its name's start, its duration and cameras).
    TripPiece openPiece() const;

signals:
    // The first frames are shown and the data read: the recording can play.
    void opened();
    // The recording opening cannot be shown after all; nothing is open.
    void openFailed(const QString& reason);
    // One tick while playing: the position of the player shown, below the duration.
    void positionTick(talvo::MediaTime position);
    // Playing reached the end of the recording.
    void ended();
    // Playing went on into the next line of the trip without a stop: that recording is open now
    // (its data read, its first frame shown or about to be) and plays. The lines are those of
    // the recording before and of this one.
    void tookOver(int fromLine, int toLine);
    // The recording cannot be played further (a decoder failed, the file was cut or taken away).
    // Playing has stopped; the picture stays until the recording is closed.
    void playbackError(const QString& reason);
    void bookmarksChanged();
    void memoChanged(const QString& memo);
    void rangeChanged();

private:
    // The data a recording brings along: the tables, the memo and the bookmarks.
    struct RecordingData
    {
        TelemetryTables tables;
        std::vector<std::uint8_t> marks;
        QString memo;
    };
    struct NextRead;
    enum class NextStage
    {
        None,
        Cueing,    // the spare player cues the next recording
        Reading,   // cued; its data is read on a worker thread
        Ready,     // cued and its data read
        Scheduled, // started on the clock for the end of the open recording
        Refused    // will not follow without a stop (the ordinary end opens it)
    };
    struct NextRecording
    {
        NextStage stage = NextStage::None;
        int line = -1;
        int number = -1;
        QString path;
        QString rearPath;
        qint64 size = -1;
        CDShowPlayer* player = nullptr;
        RecordingData data;
        std::unique_ptr<InfoDatabase> info;
        // The worker reading its data; cancelled when the recording is dropped.
        std::shared_ptr<NextRead> read;
    };

    RecordingData readRecordingData(CDShowPlayer& player, const RecordingEntry& entry, InfoDatabase& info) const;
    // Fills the memo and bookmarks in beside the tables; safe on any thread.
    static void readInfo(RecordingData& data, InfoDatabase& info, const QString& folder, const RecordingEntry& entry);
    void takeData(RecordingData data);
    void clearRecordingData();
    CDShowPlayer& shownPlayer() { return m_fullScreenActive ? *m_full : *m_main; }
    const CDShowPlayer& shownPlayer() const { return m_fullScreenActive ? *m_full : *m_main; }
    // Dispatches a player's report by the part it plays now.
    void connectPlayer(CDShowPlayer& player);
    void onPlayerCued(CDShowPlayer& player);
    void onPlayerRefused(CDShowPlayer& player, const QString& reason);
    void onPlayerFailedIn(CDShowPlayer& player, const QString& reason);
    void onPlayerSeeked(CDShowPlayer& player);

    // The trip (playbacksession_trip.cpp).
    // Time left until the shown player's end as it plays, in ms; -1 when not playing.
    qint64 timeLeftMs() const;
    void prepareNextIfDue();
    void onNextCued();
    void onNextRead(const std::shared_ptr<NextRead>& read);
    void scheduleHandover();
    void onHandoverTimer();
    void cancelHandover();
    void dropNext(NextStage after = NextStage::None);
    void takeOver();
    // Runs the action on each player that holds the recording.
    template<typename Action>
    void forEachPlayer(Action action);
    void onTick();
    void onCued();
    void onRefused(const QString& reason);
    void onPlayerEnded(const CDShowPlayer& player);
    void onPlayerFailed(const QString& reason);
    void reportEnd();
    // The player shows the open recording from `at`: seeked there when it holds it, opened
    // there when not. False when it cannot open it.
    bool takeOverAt(CDShowPlayer& player, MediaTime at);
    // Whether the open file is still what was opened: the card was not pulled, the file not cut.
    bool fileUnchanged() const;

    // The main and the full-screen window's players, and a spare one for each, bound to the
    // same views, in which the next recording of a trip is prepared. Fixed objects; the roles
    // move between them.
    std::array<CDShowPlayer, 4> m_players;
    CDShowPlayer* m_main = &m_players[0];
    CDShowPlayer* m_full = &m_players[1];
    CDShowPlayer* m_spareMain = &m_players[2];
    CDShowPlayer* m_spareFull = &m_players[3];
    QTimer m_tick;
    // Fires when the next recording is due to be started on the clock, and just after the open
    // one's end in case its end of stream is late.
    QTimer m_handover;
    NextRecording m_next;

    QString m_folder;
    RecordingCatalogue m_catalogue;
    QList<int> m_playOrder;
    int m_currentLine = -1;
    int m_recordingNumber = -1;

    Phase m_phase = Phase::Closed;
    QString m_path;
    QString m_rearPath;       // the rear camera's own file, when the recording has one
    qint64 m_openedSize = -1; // the file's size when it opened
    bool m_playing = false;
    bool m_fullScreenActive = false;
    // The end was reported for this run to the end; a seek or play clears it.
    bool m_endReported = false;

    TelemetryTables m_tables;
    int m_rangeStart = -1;
    int m_rangeEnd = -1;
    std::unique_ptr<InfoDatabase> m_info = std::make_unique<InfoDatabase>();
    std::vector<std::uint8_t> m_marks;
    QString m_memo;

    CameraPictures m_pictures;
    float m_rate = 1.0f;
    int m_soundLevel = 100;
};

} // namespace talvo
