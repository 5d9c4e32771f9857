#pragma once
// A print job of the main window: the report of the second shown when the print command was
// given, prepared over the window's timers 9 and 7 (steps 2 and 3) and printed by the print window,
// which stays for the next job.

#include "capture/cprintdlg.h"
#include "capture/reportpage.h"

#include <QPointer>
#include <QStringList>

class CCorvaneDlg;

namespace talvo {

class PrintJob
{
public:
    explicit PrintJob(CCorvaneDlg& window);
    ~PrintJob();
    PrintJob(const PrintJob&) = delete;
    PrintJob& operator=(const PrintJob&) = delete;

    // Step 1, once the window took the busy time: the old report files go, the report's map
    // moves to the position and "Preparing the printing..." shows until step 2 closes it.
    void Start();
    // The frames shown go to the report's pictures.
    void Step2();
    // The map's picture and the page, then the print window.
    void Step3();
    // The report's values as the window has them now.
    ReportValues Values() const;

    CPrintDlg* printWindow() const { return m_printWindow; }
    void setPrintDialogFunction(CPrintDlg::PrintDialogFunction function);

private:
    CCorvaneDlg& m_window;
    int m_reportSecond = 0; // the second shown when the print command was given
    int m_mapWaits = 0;     // times step 3 has waited for the report's map page
    QStringList m_pictureFailures; // "name: reason" of each report picture not written this time
    QPointer<CPrintDlg> m_printWindow;
    CPrintDlg::PrintDialogFunction m_printDialog;
};

} // namespace talvo
