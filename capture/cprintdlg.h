#pragma once
// The window that prints the report: a browser, never on screen, that loads the report page and
// half a second after it has loaded asks for a printer with the system print dialog and prints
// the page there. A PDF file chosen in the dialog gets the page as vector PDF (text stays text).

#include "core/windowtimers.h"

#include <QString>
#include <QWidget>

#include <functional>
#include <memory>

class QPrinter;

namespace talvo {

class CExplorer1;

class CPrintDlg : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kBrowserId = 1036;
    // Timer 1, once, 500 ms after the page has loaded: print.
    static constexpr int kTimerPrint = 1;
    static constexpr int kPrintDelayMs = 500;
    // Printers get the page at this resolution: the browser rasterises for them, and more dots
    // only cost time and memory.
    static constexpr int kPrinterDpi = 300;

    // The printer choice: shows the print dialog for `printer` (parented to `owner`) and answers
    // whether the user chose to print. Tests and tools answer for the user.
    using PrintDialogFunction = std::function<bool(QPrinter& printer, QWidget* owner)>;

    explicit CPrintDlg(QWidget* parent);
    ~CPrintDlg() override;

    // Loads the page (an absolute path); printing follows once it has loaded. The document name
    // is what the print dialog suggests for a file and what printer queues show.
    void LoadPage(const QString& path, const QString& documentName = QString());
    void setPrintDialogFunction(PrintDialogFunction function) { m_printDialog = std::move(function); }

    void OnTimer(int id);
    CExplorer1* browser() const { return m_browser; }

signals:
    // The page went to the printer or file (true) or could not (false). Not sent when the user
    // cancelled the print dialog.
    void printFinished(bool success, const QString& outputFile);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void Print();

    CExplorer1* m_browser = nullptr; // child
    PrintDialogFunction m_printDialog;
    std::unique_ptr<QPrinter> m_printer; // lives until the browser has finished with it
    bool m_printing = false;
    QString m_documentName;
    WindowTimers m_timers;
};

} // namespace talvo
