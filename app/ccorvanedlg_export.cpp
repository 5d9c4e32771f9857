// Exporting a recording's GPS track from the recording list: the recording's telemetry read from
// its file (any line, not only the open one), a file name asked in the save dialog, the track
// written as GPX or KML.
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

using namespace talvo;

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

void CCorvaneDlg::OnExportTrack(int line)
{
    if (m_busy || loadDialog())
        return;
    bool isNumber = false;
    const int index = m_playOrder.value(line).toInt(&isNumber);
    if (!isNumber || index < 0 || index >= static_cast<int>(m_catalogue.size()))
        return;
    // A copy: the catalogue is the window's, and the dialogs below run the event loop.
    const RecordingEntry entry = m_catalogue[static_cast<std::size_t>(index)];
    // The save dialog is modal: playing pauses under it, as under the memo dialog.
    StoreEngineState();
    ExportTrackOf(entry);
    ResumeIfWasRunning();
}

void CCorvaneDlg::ExportTrackOf(const RecordingEntry& entry)
{
    const QString recording = RecordingFilePath(m_recordingFolder, entry);
    // A card pulled out would otherwise read as a recording without positions.
    if (!QFileInfo(recording).isFile()) {
        ShowMessage(kMessageWarning, LabelText(Label::RecordingNotAvailable, m_languageIndex));
        return;
    }
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const TelemetryTables tables = ReadRecordingTelemetry(recording);
    QApplication::restoreOverrideCursor();
    // Asked before the file name: the user should not choose a file that is then not written.
    if (TrackPointsOf(tables).empty()) {
        ShowMessage(kMessageWarning, LabelText(Label::NoTrackPosition, m_languageIndex));
        return;
    }

    const QString gpxFilter = LabelText(Label::TrackFilterGpx, m_languageIndex);
    const QString kmlFilter = LabelText(Label::TrackFilterKml, m_languageIndex);
    const auto formatOfFilter = [kmlFilter](const QString& filter) {
        return filter == kmlFilter ? TrackFormat::Kml : TrackFormat::Gpx;
    };
    QString title = LabelText(Label::ExportTrack, m_languageIndex);
    if (title.endsWith(QStringLiteral("...")))
        title.chop(3);
    QFileDialog dialog(this, title, ExportFolder(m_settings.exportDir));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setNameFilters({gpxFilter, kmlFilter});
    dialog.selectNameFilter(gpxFilter);
    // The dialog adds the chosen filter's extension to a name typed without one, and asks before
    // replacing the file that names.
    dialog.setDefaultSuffix(TrackFileSuffix(TrackFormat::Gpx));
    connect(&dialog, &QFileDialog::filterSelected, &dialog, [&dialog, formatOfFilter](const QString& filter) {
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
    info.startName = LabelText(Label::TrackStart, m_languageIndex);
    info.endName = LabelText(Label::TrackEnd, m_languageIndex);
    const TrackExportResult result = ExportTrack(choice.path, choice.format, info, tables);
    if (result.status != TrackExportStatus::Written) {
        ShowMessage(kMessageWarning, LabelText(Label::TrackNotSaved, m_languageIndex) + QLatin1Char('\n') +
                                         QDir::toNativeSeparators(choice.path) + QStringLiteral(" (") +
                                         result.error + QLatin1Char(')'));
        return;
    }
    m_settings.exportDir = QFileInfo(choice.path).absolutePath();
    WriteExportFolder(m_paths.settingsFile(), m_settings.exportDir);
}
