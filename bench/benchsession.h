#pragma once
// A playback session in a benchmark as the main window drives it: on a card folder made of
// generated recordings under camera names, scanned, every line in the play order.

#include "benchmedia.h"
#include "playback/videoframetarget.h"
#include "recordings/catalogue.h"
#include "session/playbacksession.h"

#include <QFile>
#include <QList>
#include <QString>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>
#include <utility>
#include <vector>

namespace talvo::bench {

// Copies each generated recording (a name in the media folder) into the folder under a camera's
// file name; answers the folder as a card root ("/" at its end). The benchmark ends when a copy
// cannot be made.
inline QString MakeCard(const QTemporaryDir& dir, const std::vector<std::pair<const char*, const char*>>& files)
{
    const QString card = dir.path() + QStringLiteral("/");
    for (const auto& [media, name] : files) {
        if (!QFile::copy(MediaFile(media), card + QString::fromLatin1(name))) {
            std::fprintf(stderr, "cannot copy %s to the card\n", media);
            std::exit(2);
        }
    }
    return card;
}

// The session drawing into the main views, with full-screen views of its own.
struct CardSession
{
    CardSession(const QString& card, VideoFrameTarget* front, VideoFrameTarget* rear)
    {
        session.attachMainViews(front, rear);
        session.attachFullScreenViews(&fullFront, &fullRear);
        CatalogueScanner scanner;
        scanner.ScanRecordings(card, session.catalogue());
        session.setFolder(card);
        QList<int> order;
        for (int i = 0; i < static_cast<int>(session.catalogue().size()); ++i)
            order << i;
        session.setPlayOrder(order);
    }
    // The views go after the session that draws into them.
    VideoFrameTarget fullFront;
    VideoFrameTarget fullRear;
    PlaybackSession session;
};

} // namespace talvo::bench
