// The print command: a one-page report of the second shown, made over three timer steps so that
// each browser has finished its work before the next step uses it, then printed by the print
// window through the system print dialog.
#include "app/ccorvanedlg.h"

#include "app/mainlayout.h"
#include "capture/ccapturemapdlg.h"
#include "capture/picturefiles.h"
#include "capture/reportpage.h"
#include "core/tempfiles.h"
#include "i18n/labels.h"
#include "map/clargemapdlg.h"
#include "map/csmallmapdlg.h"
#include "skin/cmsgboxdlg.h"
#include "skin/cskinstatic.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

using namespace talvo;

namespace {

// The guarded commands stay inactive this long after a print job began.
constexpr int kPrintBusyMs = 6000;
// The preparing message stays this long; the report's map has moved by then.
constexpr int kStep2DelayMs = 1000;
// Time for the report's map to draw its last move before its picture is taken.
constexpr int kStep3DelayMs = 100;
// How many times step 3 waits for the report's map page: 4 s at most, within the busy time.
constexpr int kMaxMapWaits = 40;

} // namespace

void CCorvaneDlg::setPrintDialogFunction(CPrintDlg::PrintDialogFunction function)
{
    m_printDialog = std::move(function);
    if (m_printWindow)
        m_printWindow->setPrintDialogFunction(m_printDialog);
}

void CCorvaneDlg::OnPrint()
{
    if (!BeginBusyJob(kPrintBusyMs))
        return;
    if (m_smallMap)
        m_smallMap->hide();
    m_reportSecond = PositionSeconds();

    const QString root = m_paths.driveRoot;
    QDir().mkpath(m_paths.tempFolder());
    QFile::remove(root + QLatin1String(kReportOldPicture));
    QFile::remove(root + QLatin1String(kReportPageName));

    m_printMapWaits = 0;
    if (!m_tables.gps.empty() && m_captureMap) {
        m_captureMap->show();
        const std::size_t s = static_cast<std::size_t>(std::max(0, m_currentSecond));
        const GeoPoint fix = s < m_tables.gps.size() ? m_tables.gps[s] : GeoPoint();
        m_captureMap->PrepareForPrint(fix.latitude, fix.longitude, m_mapView);
    }

    m_timers.SetTimer(kTimerPrintStep2, kStep2DelayMs);
    // Runs modally until step 2 closes it.
    ShowMessage(kMessageInformation, LabelText(Label::PreparingPrint, m_languageIndex));
}

void CCorvaneDlg::PrintStep2()
{
    // The preparing message goes, found by its title like any message box of the viewer.
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (window->isVisible() && window->windowTitle() == CMsgBoxDlg::Title()) {
            window->hide();
            window->close();
        }
    }

    const QString root = m_paths.driveRoot;
    QImage front;
    if (m_player.GrabFrame(0, front)) {
        SavePicture(front, root + QLatin1String(kReportFrontPicture), "bmp");
        QImage rear;
        if (hasTwoVideoStreams() && m_player.GrabFrame(1, rear))
            SavePicture(rear, root + QLatin1String(kReportRearPicture), "bmp");
    }
    if (m_mapView.sizeFlag == QLatin1String("0") && m_smallMap)
        m_smallMap->setVisible(m_settings.map != 0);
    m_timers.SetTimer(kTimerPrintStep3, kStep3DelayMs);
}

ReportValues CCorvaneDlg::ReportValuesNow() const
{
    ReportValues v;
    v.languageIndex = m_languageIndex;
    v.fileName = m_fileLabel->text();
    v.century = (m_clock ? m_clock() : QDateTime::currentDateTime()).date().year() / 100;
    v.reportSecond = m_reportSecond;
    v.twoPictures = hasTwoVideoStreams();
    const std::size_t s = static_cast<std::size_t>(std::max(0, m_currentSecond));
    if (!m_tables.gsensor.empty()) {
        v.hasGSensor = true;
        if (s < m_tables.gsensor.size()) {
            const GSensorSample& g = m_tables.gsensor[s];
            v.gx = g.x;
            v.gy = g.y;
            v.gz = g.z;
        }
    }
    if (s < m_tables.gps.size()) {
        const GeoPoint& point = m_tables.gps[s];
        v.gpsValid = point.latitude != 0 && point.longitude != 0;
        v.latitude = point.latitude;
        v.longitude = point.longitude;
    }
    if (s < m_tables.speed.size())
        v.speed = m_tables.speed[s];
    v.memo = memoText();
    return v;
}

void CCorvaneDlg::PrintStep3()
{
    // A map page still loading (a print right after start) gets a little longer: the picture
    // would show the map without the marker.
    if (m_captureMap && m_captureMap->isVisible() && !m_captureMap->isPrepared() &&
        ++m_printMapWaits < kMaxMapWaits) {
        m_timers.SetTimer(kTimerPrintStep3, kStep3DelayMs);
        return;
    }
    const QString root = m_paths.driveRoot;
    if (m_captureMap) {
        SaveWindowPictureFile(m_captureMap->Picture(), root + QLatin1String(kReportMapPicture));
        m_captureMap->hide();
    }
    QDir().mkpath(m_paths.tempFolder());
    ExtractReportImages(root);
    const QString page = root + QLatin1String(kReportPageName);
    if (!WriteReportPage(page, ReportValuesNow())) {
        setEnabled(true);
        ShowMessage(kMessageWarning, LabelText(Label::ReportNotPrinted, m_languageIndex));
        return;
    }

    if (!m_printWindow) {
        m_printWindow = new CPrintDlg(this);
        m_printWindow->setPrintDialogFunction(m_printDialog);
        connect(m_printWindow, &CPrintDlg::printFinished, this, [this](bool success, const QString&) {
            if (!success)
                ShowMessage(kMessageWarning, LabelText(Label::ReportNotPrinted, m_languageIndex));
        });
        m_printWindow->move(0, 0);
        m_printWindow->show();
    }
    // "H260112_074501_N_report": the file the print dialog suggests names the recording.
    m_printWindow->LoadPage(page,
                            QFileInfo(m_fileLabel->text()).completeBaseName() + QStringLiteral("_report"));
    setEnabled(true);
}
