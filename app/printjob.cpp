// The print command: a one-page report of the second shown, made over three timer steps so that
// each browser has finished its work before the next step uses it, then printed by the print
// window through the system print dialog.
#include "app/printjob.h"

#include "app/ccorvanedlg.h"
#include "capture/ccapturemapdlg.h"
#include "capture/picturefiles.h"
#include "capture/reportpage.h"
#include "core/tempfiles.h"
#include "i18n/labels.h"
#include "map/csmallmapdlg.h"
#include "skin/cmsgboxdlg.h"
#include "skin/cskinstatic.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace talvo {

namespace {

// The preparing message stays this long; the report's map has moved by then.
constexpr int kStep2DelayMs = 1000;
// Time for the report's map to draw its last move before its picture is taken.
constexpr int kStep3DelayMs = 100;
// How many times step 3 waits for the report's map page: 4 s at most, within the busy time.
constexpr int kMaxMapWaits = 40;

} // namespace

PrintJob::PrintJob(CCorvaneDlg& window) : m_window(window) {}

PrintJob::~PrintJob() = default;

void PrintJob::setPrintDialogFunction(CPrintDlg::PrintDialogFunction function)
{
    m_printDialog = std::move(function);
    if (m_printWindow)
        m_printWindow->setPrintDialogFunction(m_printDialog);
}

void PrintJob::Start()
{
    CCorvaneDlg& w = m_window;
    const TelemetryTables& tables = w.session().tables();
    if (w.smallMap())
        w.smallMap()->hide();
    m_reportSecond = w.PositionSeconds();

    const QString root = w.paths().driveRoot;
    QDir().mkpath(w.paths().tempFolder());
    // Nothing of an earlier job stays, whatever holds its names (a folder too): a picture that
    // cannot be made this time must not print the earlier one as this second's, and the page
    // must not point the browser at something that is not a picture.
    for (const char* file :
         {kReportOldPicture, kReportPageName, kReportFrontPicture, kReportRearPicture, kReportMapPicture}) {
        const QString path = root + QLatin1String(file);
        if (const QFileInfo info(path); info.isDir() && !info.isSymLink())
            QDir(path).removeRecursively();
        else
            QFile::remove(path);
    }
    m_pictureFailures.clear();

    m_mapWaits = 0;
    // The report's map is made for the first report of a recording with positions.
    if (!tables.gps.empty() && w.maps().EnsureCaptureMap(w.languageIndex())) {
        w.captureMap()->show();
        const std::size_t s = static_cast<std::size_t>(std::max(0, w.currentSecond()));
        const GeoPoint fix = s < tables.gps.size() ? tables.gps[s] : GeoPoint();
        w.captureMap()->PrepareForPrint(fix.latitude, fix.longitude, w.maps().mapView());
    }

    w.timers().SetTimer(CCorvaneDlg::kTimerPrintStep2, kStep2DelayMs);
    // Runs modally until step 2 closes it.
    w.ShowMessage(kMessageInformation, LabelText(Label::PreparingPrint, w.languageIndex()));
}

void PrintJob::Step2()
{
    CCorvaneDlg& w = m_window;
    // The preparing message goes, found by its title like any message box of the viewer.
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (window->isVisible() && window->windowTitle() == CMsgBoxDlg::Title()) {
            window->hide();
            window->close();
        }
    }

    const QString root = w.paths().driveRoot;
    const auto save = [&](int camera, const char* name) {
        QImage picture;
        QString reason = QStringLiteral("no picture is shown");
        if (w.session().grabFrame(camera, picture) &&
            SavePicture(picture, root + QLatin1String(name), "bmp", &reason))
            return true;
        m_pictureFailures << QLatin1String(name) + QStringLiteral(": ") + reason;
        return false;
    };
    save(0, kReportFrontPicture);
    if (w.hasTwoVideoStreams())
        save(1, kReportRearPicture);
    if (w.maps().mapView().sizeFlag == QLatin1String("0") && w.smallMap())
        w.smallMap()->setVisible(w.settings().map != 0);
    w.timers().SetTimer(CCorvaneDlg::kTimerPrintStep3, kStep3DelayMs);
}

ReportValues PrintJob::Values() const
{
    const CCorvaneDlg& w = m_window;
    const TelemetryTables& tables = w.session().tables();
    ReportValues v;
    v.languageIndex = w.languageIndex();
    v.fileName = w.fileLabel()->text();
    v.century = w.hooks().now().date().year() / 100;
    v.reportSecond = m_reportSecond;
    v.twoPictures = w.hasTwoVideoStreams();
    const std::size_t s = static_cast<std::size_t>(std::max(0, w.currentSecond()));
    if (!tables.gsensor.empty()) {
        v.hasGSensor = true;
        if (s < tables.gsensor.size()) {
            const GSensorSample& g = tables.gsensor[s];
            v.gx = g.x;
            v.gy = g.y;
            v.gz = g.z;
        }
    }
    if (s < tables.gps.size()) {
        const GeoPoint& point = tables.gps[s];
        v.gpsValid = point.latitude != 0 && point.longitude != 0;
        v.latitude = point.latitude;
        v.longitude = point.longitude;
    }
    if (s < tables.speed.size())
        v.speed = tables.speed[s];
    v.memo = w.memoText();
    return v;
}

void PrintJob::Step3()
{
    CCorvaneDlg& w = m_window;
    // A map page still loading (a print right after start) gets a little longer: the picture
    // would show the map without the marker.
    if (w.captureMap() && w.captureMap()->isVisible() && !w.captureMap()->isPrepared() &&
        ++m_mapWaits < kMaxMapWaits) {
        w.timers().SetTimer(CCorvaneDlg::kTimerPrintStep3, kStep3DelayMs);
        return;
    }
    const QString root = w.paths().driveRoot;
    if (w.captureMap()) {
        if (!w.session().tables().gps.empty()) {
            const QString map = root + QLatin1String(kReportMapPicture);
            if (QString reason = SaveWindowPictureFile(w.captureMap()->Picture(), map); !reason.isEmpty())
                m_pictureFailures << QLatin1String(kReportMapPicture) + QStringLiteral(": ") + reason;
        }
        w.captureMap()->hide();
    }
    QDir().mkpath(w.paths().tempFolder());
    ExtractReportImages(root);
    const QString page = root + QLatin1String(kReportPageName);
    ReportValues values = Values();
    const auto written = [&](const char* name) { return QFileInfo(root + QLatin1String(name)).isFile(); };
    values.frontPicture = written(kReportFrontPicture);
    values.rearPicture = written(kReportRearPicture);
    values.mapPicture = written(kReportMapPicture);
    // The report still prints, with an empty place where a picture could not be made; the user
    // learns which one and why first.
    if (!m_pictureFailures.isEmpty()) {
        w.ShowMessage(kMessageWarning, LabelText(Label::PictureNotSaved, w.languageIndex()) + QLatin1Char('\n') +
                                           m_pictureFailures.join(QLatin1Char('\n')));
    }
    if (!WriteReportPage(page, values)) {
        w.setEnabled(true);
        w.ShowMessage(kMessageWarning, LabelText(Label::ReportNotPrinted, w.languageIndex()));
        return;
    }

    if (!m_printWindow) {
        m_printWindow = new CPrintDlg(&w);
        m_printWindow->setPrintDialogFunction(m_printDialog);
        QObject::connect(m_printWindow, &CPrintDlg::printFinished, &w, [this](bool success, const QString&) {
            if (!success)
                m_window.ShowMessage(kMessageWarning,
                                     LabelText(Label::ReportNotPrinted, m_window.languageIndex()));
        });
        m_printWindow->move(0, 0);
        m_printWindow->show();
    }
    // "H260112_074501_N_report": the file the print dialog suggests names the recording.
    m_printWindow->LoadPage(page,
                            QFileInfo(w.fileLabel()->text()).completeBaseName() + QStringLiteral("_report"));
    w.setEnabled(true);
}

} // namespace talvo
