// The recording list as the main window sees it: the folder command with its load dialog (and a
// folder given on the command line or dropped on the window), the
// category and order state the list is filled with, selecting a line and the memo command.
#include "app/ccorvanedlg.h"

#include "app/mainlayout.h"
#include "recordings/cloadrecdlg.h"
#include "recordings/cmemodlg.h"
#include "recordings/creclistdlg.h"
#include "skin/cskinedit.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QTimer>

using namespace talvo;
using namespace talvo::layout;

void CCorvaneDlg::OnFolderCommand()
{
    if (m_busy)
        return;
    StoreEngineState();
    if (ChooseFolder() == 0) {
        ResumeIfWasRunning();
        return;
    }
    LoadChosenFolder();
}

bool CCorvaneDlg::OpenFolder(const QString& folder)
{
    const QFileInfo info(folder);
    if (m_busy || m_loadDialog || folder.isEmpty() || !info.isDir())
        return false;
    StoreEngineState();
    ApplyChosenFolder(info.absoluteFilePath());
    LoadChosenFolder();
    return true;
}

void CCorvaneDlg::dragEnterEvent(QDragEnterEvent* event)
{
    if (!CardFolder::DraggedFolder(event->mimeData()).isEmpty() && !m_busy && !m_loadDialog)
        event->acceptProposedAction();
}

void CCorvaneDlg::dropEvent(QDropEvent* event)
{
    const QString folder = CardFolder::DraggedFolder(event->mimeData());
    if (folder.isEmpty())
        return;
    event->acceptProposedAction();
    // After the drop has finished: the scan runs in a dialog of its own, and the program the
    // folder came from waits for the drop to end.
    QTimer::singleShot(0, this, [this, folder] { OpenFolder(folder); });
}

void CCorvaneDlg::LoadChosenFolder()
{
    // The recording open (or opening) belongs to the folder before.
    if (m_session.phase() != PlaybackSession::Phase::Closed)
        OnStop();

    SetUiState(NoFolder);
    if (RunLoadDialog() != QDialog::Accepted)
        return;
    SetUiState(FolderOpen);
    // Playing is not resumed: the recording that played belongs to the folder before.
    m_maps.StartOver();
}

int CCorvaneDlg::RunLoadDialog()
{
    CLoadRecDlg dialog(this, m_recList);
    connect(&dialog, &CLoadRecDlg::endRequested, this, &CCorvaneDlg::EndDuringScan);
    m_loadDialog = &dialog;
    const int result = dialog.exec();
    m_loadDialog = nullptr;
    return result;
}

void CCorvaneDlg::SelectListEntry(int index)
{
    m_sliders.releaseWheel();
    m_recList->selectLine(index);
}

QString CCorvaneDlg::memoText() const
{
    return m_ui.memoDisplay->editText();
}

void CCorvaneDlg::OnMemo()
{
    CMemoDlg dialog(this, memoText());
    StoreEngineState();
    // The map windows float above: they must not take clicks while the memo is edited.
    m_maps.EnableVisible(false);
    dialog.exec();
    m_maps.EnableVisible(true);
    ResumeIfWasRunning();
    setEnabled(true);
}

int CCorvaneDlg::UpdateMemo(const QString& text)
{
    if (!m_session.updateMemo(text))
        return 0;
    m_ui.memoDisplay->SetEditText(m_session.memo());
    return 1;
}
