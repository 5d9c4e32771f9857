#include "session/triproute.h"

#include "recordings/recordingentry.h"
#include "recordings/recordingtelemetry.h"
#include "recordings/trips.h"

#include <QMetaObject>
#include <QThreadPool>

#include <atomic>
#include <deque>
#include <mutex>

namespace talvo {

// One request: what the worker needs, copied, and whether it is still wanted.
struct TripRouteReader::Job
{
    QStringList paths;            // per line of the play order
    std::vector<qint64> startsMs; // per line
    int line = -1;
    TripRouteReader::PieceHook hook;
    // Set under the mutex; the worker posts its answer under it too, so the reader cannot go
    // between the worker's look and its post.
    std::mutex mutex;
    std::atomic<bool> cancelled{false};
};

namespace {

struct ReadPiece
{
    TripPiece piece;
    TelemetryTables tables;
};

ReadPiece ReadLine(const QStringList& paths, const std::vector<qint64>& starts, int line,
                   const TripRouteReader::PieceHook& hook)
{
    if (hook)
        hook(line);
    RecordingTrack track = ReadRecordingTrack(paths[line]);
    return {TripPiece{starts[static_cast<std::size_t>(line)], track.durationMs, track.cameras}, std::move(track.tables)};
}

// Worker thread: walks from the line both ways as far as the drive goes on.
TripRoute ReadTrip(const QStringList& paths, const std::vector<qint64>& starts, int line,
                   const std::atomic<bool>& cancelled, const TripRouteReader::PieceHook& hook)
{
    const int count = static_cast<int>(paths.size());
    std::deque<ReadPiece> pieces;
    pieces.push_back(ReadLine(paths, starts, line, hook));
    int first = line;
    while (first > 0 && line - first < TripRouteReader::kMaxPieces && !cancelled) {
        // Names that start later than the piece after them are not read for their length.
        const qint64 startBefore = starts[static_cast<std::size_t>(first - 1)];
        if (startBefore < 0 || startBefore >= pieces.front().piece.startMs)
            break;
        ReadPiece before = ReadLine(paths, starts, first - 1, hook);
        if (!ContinuesTrip(before.piece, pieces.front().piece))
            break;
        pieces.push_front(std::move(before));
        --first;
    }
    int last = line;
    while (last + 1 < count && last - line < TripRouteReader::kMaxPieces && !cancelled) {
        // Its name's time alone can say that the drive stopped before it.
        const TripPiece& back = pieces.back().piece;
        if (!ContinuesTrip(back, TripPiece{starts[static_cast<std::size_t>(last + 1)], 0, back.cameras}))
            break;
        ReadPiece after = ReadLine(paths, starts, last + 1, hook);
        if (!ContinuesTrip(pieces.back().piece, after.piece))
            break;
        pieces.push_back(std::move(after));
        ++last;
    }

    TripRoute route;
    route.firstLine = first;
    route.lastLine = last;
    route.openLine = line;
    for (const ReadPiece& piece : pieces) {
        const int begin = static_cast<int>(route.points.size());
        const TelemetryTables& tables = piece.tables;
        // Seconds 0 .. duration - 1: the entry at the duration is the next piece's first second.
        for (int s = 0; s < tables.duration && s < static_cast<int>(tables.gps.size()); ++s) {
            const GeoPoint& fix = tables.gps[static_cast<std::size_t>(s)];
            const int speed = s < static_cast<int>(tables.speed.size()) ? tables.speed[static_cast<std::size_t>(s)] : 0;
            route.points.push_back({fix.latitude, fix.longitude, speed});
        }
        route.pieces.emplace_back(begin, static_cast<int>(route.points.size()));
    }
    route.json = route.pointsJson();
    return route;
}

} // namespace

std::pair<int, int> TripRoute::openPiece() const
{
    if (!holds(openLine) || openLine - firstLine >= static_cast<int>(pieces.size()))
        return {0, 0};
    return pieces[static_cast<std::size_t>(openLine - firstLine)];
}

QString TripRoute::pointsJson() const
{
    QString json;
    json.reserve(static_cast<qsizetype>(points.size()) * 32 + 2);
    json += QLatin1Char('[');
    for (std::size_t i = 0; i < points.size(); ++i) {
        if (i > 0)
            json += QLatin1Char(',');
        const TripRoutePoint& p = points[i];
        json += QLatin1Char('[') + QString::number(p.latitude, 'f', 6) + QLatin1Char(',') +
                QString::number(p.longitude, 'f', 6) + QLatin1Char(',') + QString::number(p.speed) +
                QLatin1Char(']');
    }
    json += QLatin1Char(']');
    return json;
}

TripRouteReader::TripRouteReader(QObject* parent) : QObject(parent) {}

TripRouteReader::~TripRouteReader()
{
    cancel();
}

void TripRouteReader::cancel()
{
    if (m_job) {
        const std::lock_guard<std::mutex> lock(m_job->mutex);
        m_job->cancelled = true;
    }
    m_job.reset();
}

void TripRouteReader::request(const QString& folder, const RecordingCatalogue& catalogue, const QList<int>& order,
                              int line)
{
    cancel();
    if (line < 0 || line >= order.size()) {
        m_route = TripRoute{};
        return;
    }
    auto job = std::make_shared<Job>();
    job->line = line;
    job->hook = m_pieceHook;
    for (const int number : order) {
        const bool known = number >= 0 && number < static_cast<int>(catalogue.size());
        const RecordingEntry entry = known ? catalogue[static_cast<std::size_t>(number)] : RecordingEntry{};
        job->paths << (known ? RecordingFilePath(folder, entry) : QString());
        job->startsMs.push_back(known ? TripStartMs(entry.recId) : -1);
    }
    // The drive read last holds this line too: only the open part moves. What was read is the
    // route delivered, not the last request, which may have been overtaken before it answered.
    if (job->paths == m_routePaths && m_route.holds(line)) {
        m_route.openLine = line;
        QMetaObject::invokeMethod(this, &TripRouteReader::routeRead, Qt::QueuedConnection);
        return;
    }
    m_job = job;
    QThreadPool::globalInstance()->start([this, job] {
        TripRoute route = ReadTrip(job->paths, job->startsMs, job->line, job->cancelled, job->hook);
        // Delivered on the reader's thread; dropped there if another request came meanwhile.
        // A reader that goes cancels its job first, and Qt drops calls queued for an object that
        // is gone.
        const std::lock_guard<std::mutex> lock(job->mutex);
        if (job->cancelled)
            return;
        QMetaObject::invokeMethod(this, [this, job, route = std::move(route)]() mutable { onRead(job, std::move(route)); },
                                  Qt::QueuedConnection);
    });
}

void TripRouteReader::onRead(const std::shared_ptr<Job>& job, TripRoute route)
{
    if (job != m_job)
        return;
    m_job.reset();
    m_route = std::move(route);
    m_routePaths = job->paths;
    emit routeRead();
}

} // namespace talvo
