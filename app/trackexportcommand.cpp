// Exporting a recording's GPS track from the recording list: the recording's telemetry read from
// its file (any line, not only the open one), a file name asked in the save dialog, the track
// written as GPX or KML.
#include "app/trackexportcommand.h"

#include "app/ccorvanedlg.h"

#include "i18n/labels.h"
#include "recordings/recordingnames.h"
#include "recordings/recordingtelemetry.h"
#include "recordings/trackexport.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QStandardPaths>

namespace talvo {

namespace {

// Where the save dialog opens: the folder of the last export while it exists, else the user's
// documents, else home.
QString ExportFolder(const QString& remembered)
{
    if (!remembered.isEmpty() && QFileInfo(remembered).isDir())
        return remembered;
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (!documents.isEmpty() && QFileInfo(documents).isDir())
        return documents;
    return QDir::homePath();
}

} // namespace

void ExportTrackOf(CCorvaneDlg& window, const RecordingEntry& entry)
{
    const int language = window.languageIndex();
    const QString recording = RecordingFilePath(window.recordingFolder(), entry);
    // A card pulled out would otherwise read as a recording without positions.
    if (!QFileInfo(recording).isFile()) {
        window.ShowMessage(kMessageWarning, LabelText(Label::RecordingNotAvailable, language));
        return;
    }
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const TelemetryTables tables = ReadRecordingTelemetry(recording);
    QApplication::restoreOverrideCursor();
    // Asked before the file name: the user should not choose a file that is then not written.
    if (TrackPointsOf(tables).empty()) {
        window.ShowMessage(kMessageWarning, LabelText(Label::NoTrackPosition, language));
        return;
    }

    const QString gpxFilter = LabelText(Label::TrackFilterGpx, language);
    const QString kmlFilter = LabelText(Label::TrackFilterKml, language);
    const auto formatOfFilter = [kmlFilter](const QString& filter) {
        return filter == kmlFilter ? TrackFormat::Kml : TrackFormat::Gpx;
    };
    QString title = LabelText(Label::ExportTrack, language);
    if (title.endsWith(QStringLiteral("...")))
        title.chop(3);
    QFileDialog dialog(&window, title, ExportFolder(window.settings().exportDir));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setNameFilters({gpxFilter, kmlFilter});
    dialog.selectNameFilter(gpxFilter);
    // The dialog adds the chosen filter's extension to a name typed without one, and asks before
    // replacing the file that names.
    dialog.setDefaultSuffix(TrackFileSuffix(TrackFormat::Gpx));
    QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog,
                     [&dialog, formatOfFilter](const QString& filter) {
                         dialog.setDefaultSuffix(TrackFileSuffix(formatOfFilter(filter)));
                     });
    dialog.selectFile(entry.stem + QLatin1Char('.') + TrackFileSuffix(TrackFormat::Gpx));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    const TrackFileChoice choice =
        ResolveTrackFile(dialog.selectedFiles().constFirst(), formatOfFilter(dialog.selectedNameFilter()));

    TrackInfo info;
    info.name = entry.stem;
    info.start = RecordingStartTime(entry.recId);
    info.startName = LabelText(Label::TrackStart, language);
    info.endName = LabelText(Label::TrackEnd, language);
    const TrackExportResult result = ExportTrack(choice.path, choice.format, info, tables);
    if (result.status != TrackExportStatus::Written) {
        window.ShowMessage(kMessageWarning, LabelText(Label::TrackNotSaved, language) + QLatin1Char('\n') +
                                                QDir::toNativeSeparators(choice.path) + QStringLiteral(" (") +
                                                result.error + QLatin1Char(')'));
        return;
    }
    window.settings().exportDir = QFileInfo(choice.path).absolutePath();
    WriteExportFolder(window.paths().settingsFile(), window.settings().exportDir);
}

} // namespace talvo
