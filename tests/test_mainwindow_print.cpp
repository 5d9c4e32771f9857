// The print command on a copy of the demo card, as a user gives it: the three steps, the files
// of the report in the temp folder, the report printed to a PDF file through the print window,
// and what the busy time guards. The PDF is rendered to a picture in
// <build>/tests/mainwindow-screenshots for a look.
#include "app/mainlayout.h"
#include "capture/ccapturemapdlg.h"
#include "capture/cprintdlg.h"
#include "capture/reportpage.h"
#include "core/messagefunction.h"
#include "filesizelimit.h"
#include "i18n/labels.h"
#include "mainwindowtestutil.h"
#include "recordings/ciconlistbox.h"
#include "skin/cmsgboxdlg.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <optional>

#include <gtest/gtest.h>

using namespace talvo;
using namespace talvo::layout;
using namespace talvo::test;

namespace {

constexpr int kFirstLine = 0; // H260112_074501_N.mp4, 15 s, two cameras, driving with GPS
const char kMemo[] = "Report memo line one\r\nsecond line  <b>&";

class PrintTest : public DemoCardTest
{
protected:
    void SetUp() override
    {
        DemoCardTest::SetUp();
        dlg().hooks().clock = [] {
            return QDateTime(QDate(2026, 12, 15), QTime(9, 5, 7));
        };
        dlg().printJob().setPrintDialogFunction([this](QPrinter& printer, QWidget*) {
            ++m_dialogs;
            m_documentName = printer.docName();
            if (m_cancel)
                return false;
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(m_pdf);
            return true;
        });
    }

    QString TempFile(const char* relativeName) const
    {
        return h.paths().driveRoot + QLatin1String(relativeName);
    }

    // The report page as the print job wrote it (empty when there is none), and its text after
    // the byte-order mark.
    QByteArray PageBytes() const
    {
        QFile page(TempFile(kReportPageName));
        return page.open(QIODevice::ReadOnly) ? page.readAll() : QByteArray();
    }
    static QString TextOf(const QByteArray& bytes)
    {
        return bytes.size() < 2 ? QString()
                                : QString::fromUtf16(reinterpret_cast<const char16_t*>(bytes.constData() + 2),
                                                     (bytes.size() - 2) / 2);
    }

    bool WaitForPdf()
    {
        return h.WaitFor([&] { return QFileInfo(m_pdf).size() > 0 && m_finished; }, 30000);
    }

    QTemporaryDir m_out;
    QString m_pdf = m_out.filePath(QStringLiteral("report.pdf"));
    int m_dialogs = 0;
    QString m_documentName;
    bool m_cancel = false;
    bool m_finished = false;
};

QString RunTool(const QString& program, const QStringList& args)
{
    QProcess tool;
    tool.start(program, args);
    if (!tool.waitForFinished(30000) || tool.exitCode() != 0)
        return {};
    return QString::fromUtf8(tool.readAllStandardOutput());
}

TEST_F(PrintTest, ReportOfTheSecondShownGoesToAPdfWithPicturesMapValuesAndMemo)
{
    Open(kFirstLine);
    ASSERT_EQ(dlg().UpdateMemo(QString::fromUtf8(kMemo)), 1);
    ASSERT_TRUE(h.WaitPlayingAt(2));
    h.ClickButton(IDC_PAUSE);
    const int gpsSecond = dlg().currentSecond();
    ASSERT_LT(gpsSecond, int(dlg().tables().gps.size()));
    const GeoPoint fix = dlg().tables().gps[std::size_t(gpsSecond)];
    ASSERT_NE(fix.latitude, 0);

    h.ClickButton(IDC_PRINT);
    ASSERT_TRUE(h.WaitFor([&] { return dlg().printJob().printWindow() != nullptr; }, 10000));
    QObject::connect(dlg().printJob().printWindow(), &CPrintDlg::printFinished,
                     [this](bool ok, const QString&) { m_finished = ok; });
    ASSERT_TRUE(WaitForPdf());

    // The preparing message, and nothing else.
    ASSERT_EQ(h.asked().size(), 1u);
    EXPECT_EQ(h.asked()[0].type, kMessageInformation);
    EXPECT_EQ(h.asked()[0].text, LabelText(Label::PreparingPrint, dlg().languageIndex()));
    EXPECT_EQ(m_dialogs, 1);
    EXPECT_EQ(m_documentName, QStringLiteral("H260112_074501_N_report"));
    EXPECT_TRUE(dlg().isEnabled());
    EXPECT_EQ(dlg().uiState(), CCorvaneDlg::Paused) << "a print job does not resume playing";
    EXPECT_FALSE(dlg().captureMap()->isVisible());

    // The files of the report.
    const QImage front(TempFile(kReportFrontPicture), "BMP");
    const QImage rear(TempFile(kReportRearPicture), "BMP");
    const QImage map(TempFile(kReportMapPicture), "BMP");
    EXPECT_EQ(front.size(), QSize(640, 360));
    EXPECT_EQ(rear.size(), QSize(320, 240));
    EXPECT_EQ(map.size(), QSize(CCaptureMapDlg::kWidth, CCaptureMapDlg::kHeight));
    for (const char* image : {"temp/_dot.gif", "temp/_info_bg.gif", "temp/_memo_bg.gif", "temp/_blank.gif"})
        EXPECT_TRUE(QFile::exists(TempFile(image))) << image;
    const QByteArray bytes = PageBytes();
    ASSERT_FALSE(bytes.isEmpty());
    EXPECT_EQ(bytes, ReportPageBytes(dlg().printJob().Values()));
    const QString text = TextOf(bytes);
    EXPECT_TRUE(text.contains(QStringLiteral("2026 / 01 / 12&nbsp;-&nbsp;07h&nbsp;45m&nbsp;01s&nbsp;(00:0")));
    EXPECT_TRUE(text.contains(QString::asprintf("<td>%f</td>", fix.latitude)));
    EXPECT_TRUE(text.contains(QStringLiteral("<img src=\"./_map.bmp\">")));
    EXPECT_TRUE(text.contains(QStringLiteral("line&nbsp;one<br>second&nbsp;line&nbsp;&nbsp;&lt;b&gt;&amp;")));

    // The PDF keeps its text: the memo, the values and the labels can be found in it.
    const QString pdfText = RunTool(QStringLiteral("pdftotext"), {m_pdf, QStringLiteral("-")});
    EXPECT_TRUE(pdfText.contains(QStringLiteral("Report memo line one"))) << pdfText.toStdString();
    EXPECT_TRUE(pdfText.contains(QStringLiteral("second line <b>&"))) << pdfText.toStdString();
    EXPECT_TRUE(pdfText.contains(QStringLiteral("Latitude")));
    EXPECT_TRUE(pdfText.contains(QString::asprintf("%f", fix.latitude)));
    EXPECT_TRUE(pdfText.contains(QStringLiteral("km/h")));

    // The page as paper: one page, with the two camera pictures and the map drawn on it.
    const QString shots = QStringLiteral(TALVO_MAINWINDOW_SCREENSHOTS);
    QDir().mkpath(shots);
    RunTool(QStringLiteral("pdftoppm"),
            {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("60"),
             QStringLiteral("-singlefile"), m_pdf, shots + QStringLiteral("/report")});
    const QImage paper(shots + QStringLiteral("/report.png"));
    ASSERT_FALSE(paper.isNull());
    EXPECT_TRUE(RunTool(QStringLiteral("pdfinfo"), {m_pdf})
                    .contains(QRegularExpression(QStringLiteral("Pages: +1\n"))));
}

TEST_F(PrintTest, NothingOfAnEarlierJobIsPrinted)
{
    // An earlier job's pictures: a picture that cannot be made this time must not print the
    // earlier one as this second's.
    Open(kFirstLine);
    h.ClickButton(IDC_PAUSE);
    QDir().mkpath(TempFile("temp"));
    for (const char* stale : {kReportFrontPicture, kReportRearPicture, kReportMapPicture}) {
        QFile file(TempFile(stale));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("an earlier job's picture");
    }
    h.ClickButton(IDC_PRINT);
    for (const char* stale : {kReportFrontPicture, kReportRearPicture, kReportMapPicture})
        EXPECT_FALSE(QFile::exists(TempFile(stale))) << stale << " went with the print command";
    // The job runs to its end: the browser must not lose its page while it prints.
    bool finished = false;
    ASSERT_TRUE(h.WaitFor([&] { return dlg().printJob().printWindow() != nullptr; }, 30000));
    QObject::connect(dlg().printJob().printWindow(), &CPrintDlg::printFinished,
                     [&](bool, const QString&) { finished = true; });
    ASSERT_TRUE(h.WaitFor([&] { return finished; }, 30000));
    QFile front(TempFile(kReportFrontPicture));
    ASSERT_TRUE(front.open(QIODevice::ReadOnly));
    EXPECT_TRUE(front.read(2) == "BM") << "this job's own picture";
}

TEST_F(PrintTest, SecondPrintInTheBusyTimeIsIgnoredAndPlayingIsNotResumed)
{
    bool finished = false;
    // Playing when the print is given: it pauses and stays paused.
    Open(kFirstLine);
    h.ClickButton(IDC_PRINT);
    ASSERT_TRUE(h.WaitFor([&] { return dlg().printJob().printWindow() != nullptr; }, 10000));
    QObject::connect(dlg().printJob().printWindow(), &CPrintDlg::printFinished,
                     [&](bool, const QString&) { finished = true; });
    // The window is enabled again after step 3; within the 6 s a second print does nothing.
    ASSERT_TRUE(h.WaitFor([&] { return finished; }, 30000));
    const std::size_t asked = h.asked().size();
    h.ClickButton(IDC_PRINT);
    h.ClickButton(IDC_CAPTURE);
    EXPECT_EQ(h.asked().size(), asked) << h.askedTexts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(dlg().uiState(), CCorvaneDlg::Paused);
    EXPECT_TRUE(dlg().isBusy());
    EXPECT_EQ(dlg().timers().interval(CCorvaneDlg::kTimerBusy), 6000);
}

TEST_F(PrintTest, PreparingMessageBoxIsClosedByTheSecondStep)
{
    // The real skinned box, not the recorded answers: step 2 must find it by its title.
    dlg().hooks().showMessage = [this](QWidget* owner, int type, const QString& text) {
        m_finished = true; // reused: the box was shown
        return CMsgBoxDlg::ShowMessage(owner, dlg().ownerLook(), type, text);
    };
    m_cancel = true;
    Open(kFirstLine);
    h.ClickButton(IDC_PAUSE);
    h.ClickButton(IDC_PRINT); // returns once the box has gone
    EXPECT_TRUE(m_finished);
    for (QWidget* window : QApplication::topLevelWidgets())
        EXPECT_FALSE(window->isVisible() && window->windowTitle() == CMsgBoxDlg::Title());
    // Cancelling the print dialog ends the job quietly.
    ASSERT_TRUE(h.WaitFor([&] { return m_dialogs == 1; }, 20000));
    EXPECT_FALSE(QFile::exists(m_pdf));
    EXPECT_TRUE(dlg().isEnabled());
}

TEST_F(PrintTest, AReportThatCannotBeWrittenToItsFileIsReported)
{
    m_pdf = m_out.filePath(QStringLiteral("no/such/folder/report.pdf"));
    Open(kFirstLine);
    h.ClickButton(IDC_PRINT);
    ASSERT_TRUE(h.WaitFor([&] { return h.asked().size() == 2; }, 30000));
    EXPECT_EQ(h.asked()[1].type, kMessageWarning);
    EXPECT_EQ(h.asked()[1].text, LabelText(Label::ReportNotPrinted, dlg().languageIndex()));
    EXPECT_FALSE(QFile::exists(m_pdf));
}

TEST_F(PrintTest, APictureThatCannotBeWrittenIsReportedAndLeftOutOfThePage)
{
    // A disk that takes the page (a few kilobytes) but none of the pictures (hundreds), lifted
    // once the job has said what it could not write.
    std::optional<FileSizeLimit> limit;
    const MessageFunction recordAnswer = dlg().hooks().showMessage;
    dlg().hooks().showMessage = [&](QWidget* owner, int type, const QString& text) {
        if (type == kMessageWarning)
            limit.reset();
        return recordAnswer(owner, type, text);
    };
    Open(kFirstLine);
    h.ClickButton(IDC_PAUSE);
    limit.emplace(64 * 1024);
    h.ClickButton(IDC_PRINT);
    ASSERT_TRUE(h.WaitFor([&] { return dlg().printJob().printWindow() != nullptr; }, 30000));
    limit.reset();
    QObject::connect(dlg().printJob().printWindow(), &CPrintDlg::printFinished,
                     [this](bool ok, const QString&) { m_finished = ok; });
    ASSERT_TRUE(WaitForPdf()) << "the report still prints";

    ASSERT_EQ(h.asked().size(), 2u) << h.askedTexts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(h.asked()[1].type, kMessageWarning);
    const QString warning = h.asked()[1].text;
    EXPECT_TRUE(warning.startsWith(LabelText(Label::PictureNotSaved, dlg().languageIndex())));
    for (const char* picture : {kReportFrontPicture, kReportRearPicture, kReportMapPicture}) {
        const QString name = QFileInfo(QLatin1String(picture)).fileName();
        EXPECT_TRUE(warning.contains(name)) << picture << " in " << warning.toStdString();
        EXPECT_FALSE(QFile::exists(TempFile(picture))) << picture;
        EXPECT_FALSE(TextOf(PageBytes()).contains(name)) << "the page does not refer to " << picture;
    }
}

TEST_F(PrintTest, RecordingWithoutGpsShowsNoMapAndNoGpsInfo)
{
    // DCIM/PARKING/260115_031245_M0.mp4 never has a fix.
    int line = -1;
    for (int i = 0; i < int(dlg().playOrder().size()); ++i) {
        const int index = dlg().playOrder()[i];
        if (dlg().catalogue()[std::size_t(index)].stem.contains(QStringLiteral("031245")))
            line = i;
    }
    ASSERT_GE(line, 0);
    Open(line);
    h.ClickButton(IDC_PAUSE);
    h.ClickButton(IDC_PRINT);
    ASSERT_TRUE(h.WaitFor([&] { return dlg().printJob().printWindow() != nullptr; }, 10000));
    EXPECT_TRUE(!dlg().captureMap() || !dlg().captureMap()->isVisible());
    const QByteArray bytes = PageBytes();
    ASSERT_FALSE(bytes.isEmpty());
    const QString text = TextOf(bytes);
    EXPECT_EQ(text.count(QStringLiteral("<td>No GPS Info</td>")), 3);
    EXPECT_TRUE(text.contains(QStringLiteral("No Map\n")));
}

} // namespace
