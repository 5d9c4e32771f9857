/*
 * Collects what the export dialog needs from the open recording, runs the dialog and reports the
 * saved clip. The camera sizes are read from the files themselves, while the range, tables and
 * duration come from the session. The folder used is remembered through a signal of the dialog,
 * separately from whether the dialog ends accepted.
 */
#include "app/videoexportcommand.h"

#include "app/ccorvanedlg.h"

#include "capture/cclipexportdlg.h"
#include "i18n/labels.h"
#include "playback/textsamplereader.h"
#include "recordings/recordingnames.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace talvo {
namespace {

// The picture sizes of a file's cameras, in file order.
std::vector<QSize> CameraSizes(const QString& path)
{
    std::vector<QSize> sizes;
    TextSampleReader reader;
    // A file that cannot be opened gives an empty list, not an error.
    if (!reader.open(path))
        return sizes;
    for (const StreamInfo& stream : reader.streams()) {
        if (stream.kind == StreamInfo::Video)
            sizes.emplace_back(stream.width, stream.height);
    }
    return sizes;
}

// Where the clip is offered: the folder of the last export while it exists, else the user's
// videos, else home; named after the recording and its range.
QString SuggestedPath(const QString& remembered, const QString& stem, int startSecond, int endSecond)
{
    QString folder = remembered;
    if (folder.isEmpty() || !QFileInfo(folder).isDir())
        folder = QStandardPaths::writableLocation(QStandardPaths::MoviesLocation);
    if (folder.isEmpty() || !QFileInfo(folder).isDir())
        folder = QDir::homePath();
    QString name = stem;
    // The range is added once either end is marked, and an unmarked start counts as 0: start -1
    // and end 12 give "_0-12".
    if (startSecond >= 0 || endSecond >= 0)
        name += QStringLiteral("_%1-%2").arg(std::max(startSecond, 0)).arg(endSecond);
    return QDir(folder).filePath(name + QStringLiteral(".mp4"));
}

} // namespace

void ExportVideoOf(CCorvaneDlg& window)
{
    PlaybackSession& session = window.session();
    const RecordingEntry* entry = session.openEntry();
    if (!entry || session.path().isEmpty())
        return;
    const int language = window.languageIndex();

    ClipRequest recording;
    recording.frontPath = session.path();
    recording.rearPath = session.rearPath();
    std::vector<QSize> sizes = CameraSizes(recording.frontPath);
    if (!recording.rearPath.isEmpty()) {
        const std::vector<QSize> rear = CameraSizes(recording.rearPath);
        // With a rear file of its own, only the first picture of the front file counts. Index 0 is
        // then the front camera and index 1 the rear, the same order as in a single file holding
        // both.
        sizes.resize(1);
        if (!rear.empty())
            sizes.push_back(rear.front());
    }
    if (sizes.empty()) {
        window.ShowMessage(kMessageWarning, LabelText(Label::RecordingNotAvailable, language));
        return;
    }
    recording.frontSize = sizes[0];
    // The rear camera is offered only when a size was found for it and the window also shows two
    // streams; rearSize is left unset otherwise.
    recording.hasRear = sizes.size() > 1 && window.hasTwoVideoStreams();
    if (recording.hasRear)
        recording.rearSize = sizes[1];
    recording.tables = session.tables();
    recording.start = RecordingStartTime(entry->recId);
    const int duration = std::max(session.duration(), 1);
    const qint64 durationMs = MsOf(session.mainPlayer().duration());
    // Seconds become milliseconds, so a mark at 5 gives 5000; the LL keeps the product in 64 bits.
    // An unmarked start is the beginning, an unmarked end the player's full duration, with at
    // least 1000 ms so that the clip is not empty when the player reports none.
    recording.startMs = session.rangeStart() >= 0 ? session.rangeStart() * 1000LL : 0;
    recording.endMs = session.rangeEnd() >= 0 ? session.rangeEnd() * 1000LL : std::max<qint64>(durationMs, 1000);

    CClipExportDlg dialog(&window, recording, duration, language,
                          SuggestedPath(window.settings().exportDir, entry->stem, session.rangeStart(),
                                        session.rangeEnd()));
    // Connected before exec, because the signal comes while the dialog runs. The folder goes to
    // the settings in memory for the next export and to the settings file for the next start.
    QObject::connect(&dialog, &CClipExportDlg::folderUsed, &window, [&window](const QString& folder) {
        window.settings().exportDir = folder;
        WriteExportFolder(window.paths().settingsFile(), folder);
    });
    if (dialog.exec() != QDialog::Accepted)
        return;
    window.ShowMessage(kMessageInformation, LabelText(Label::ClipSaved, language) + QLatin1Char('\n') +
                                                QDir::toNativeSeparators(dialog.savedPath()));
}

} // namespace talvo
