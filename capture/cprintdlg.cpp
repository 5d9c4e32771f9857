#include "capture/cprintdlg.h"

#include "map/cexplorer1.h"

#include <QKeyEvent>
#include <QPrintDialog>
#include <QPrinter>
#include <QWebEnginePage>

namespace talvo {

CPrintDlg::CPrintDlg(QWidget* parent) : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint), m_timers(this)
{
    // The browser needs a shown window to lay the page out, the user needs no window at all.
    setAttribute(Qt::WA_DontShowOnScreen);
    setAttribute(Qt::WA_ShowWithoutActivating);
    setGeometry(0, 0, 1, 1);
    m_browser = new CExplorer1(this);
    m_browser->setProperty("controlId", kBrowserId);
    m_browser->setGeometry(0, 0, 1, 1);
    m_browser->setFocusPolicy(Qt::NoFocus);
    connect(m_browser, &CExplorer1::DocumentComplete, this,
            [this] { m_timers.SetTimer(kTimerPrint, kPrintDelayMs); });
    connect(&m_timers, &WindowTimers::timeout, this, &CPrintDlg::OnTimer);
    connect(m_browser, &QWebEngineView::printFinished, this, [this](bool success) {
        m_printing = false;
        emit printFinished(success, m_printer ? m_printer->outputFileName() : QString());
    });
    connect(m_browser->page(), &QWebEnginePage::pdfPrintingFinished, this,
            [this](const QString& file, bool success) {
                m_printing = false;
                emit printFinished(success, file);
            });
}

CPrintDlg::~CPrintDlg() = default;

void CPrintDlg::LoadPage(const QString& path, const QString& documentName)
{
    m_documentName = documentName.isEmpty() ? QStringLiteral("report") : documentName;
    m_timers.KillTimer(kTimerPrint);
    m_browser->Navigate(path);
}

void CPrintDlg::OnTimer(int id)
{
    if (id != kTimerPrint)
        return;
    m_timers.KillTimer(kTimerPrint);
    Print();
}

void CPrintDlg::Print()
{
    // The browser prints one page at a time; a job still on its way keeps its printer.
    if (m_printing)
        return;
    m_printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    m_printer->setResolution(kPrinterDpi);
    m_printer->setDocName(m_documentName);
    QWidget* owner = parentWidget() ? parentWidget()->window() : nullptr;
    const bool chosen = m_printDialog ? m_printDialog(*m_printer, owner)
                                      : QPrintDialog(m_printer.get(), owner).exec() == QDialog::Accepted;
    if (!chosen)
        return;
    m_printing = true;
    if (m_printer->outputFormat() == QPrinter::PdfFormat && !m_printer->outputFileName().isEmpty()) {
        // Straight to the file as the browser makes it: vector, with searchable text.
        m_browser->page()->printToPdf(m_printer->outputFileName(), m_printer->pageLayout());
    } else {
        m_browser->print(m_printer.get());
    }
}

void CPrintDlg::keyPressEvent(QKeyEvent* event)
{
    // Keys aimed at the print window are dropped.
    event->accept();
}

} // namespace talvo
