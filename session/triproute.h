#pragma once
// The route of the trip the open recording belongs to: every recording of the drive read for its
// track, joined in play order, with the open recording's part marked. A trip can run to dozens of
// recordings, so the files are read on a worker thread; the answer comes back as a signal on the
// reader's thread, and a newer request makes an older answer moot.

#include "recordings/catalogue.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace talvo {

struct TripRoutePoint
{
    double latitude = 0; // 0 with longitude 0: no fix that second
    double longitude = 0;
    int speed = 0; // km/h
};

struct TripRoute
{
    int firstLine = -1; // the trip's lines in the play order
    int lastLine = -1;
    int openLine = -1;
    // One point a second of each recording, in play order.
    std::vector<TripRoutePoint> points;
    // Per line from firstLine to lastLine: its points, [begin, end).
    std::vector<std::pair<int, int>> pieces;

    bool holds(int line) const { return line >= firstLine && line <= lastLine && firstLine >= 0; }
    // The open line's points, [begin, end); {0, 0} when it has none.
    std::pair<int, int> openPiece() const;
    // The points as the map page takes them: [[lat, lng, kmh], ...].
    QString pointsJson() const;
    // The same, made once by the reader.
    QString json = QStringLiteral("[]");
};

class TripRouteReader : public QObject
{
    Q_OBJECT

public:
    // The longest trip read, in recordings either way from the open one.
    static constexpr int kMaxPieces = 500;

    explicit TripRouteReader(QObject* parent = nullptr);
    ~TripRouteReader() override;

    // Reads the trip around `line` of the play order (catalogue indexes per line) on the card at
    // `folder`. A line of the trip read last is answered at once, without reading.
    void request(const QString& folder, const RecordingCatalogue& catalogue, const QList<int>& order, int line);
    // Any answer on its way is dropped.
    void cancel();
    const TripRoute& route() const { return m_route; }

    // Called on the worker thread before each recording is read (tests hold the read with it).
    using PieceHook = std::function<void(int line)>;
    void setPieceHook(PieceHook hook) { m_pieceHook = std::move(hook); }

signals:
    // The route for the line asked for last is in route().
    void routeRead();

private:
    struct Job;
    void onRead(const std::shared_ptr<Job>& job, TripRoute route);

    TripRoute m_route;
    QStringList m_routePaths; // the lines' files of the route delivered last
    std::shared_ptr<Job> m_job; // the latest request
    PieceHook m_pieceHook;
};

} // namespace talvo
