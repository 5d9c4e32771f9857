// The recording list as the main window sees it: the folder command with its load dialog, the
// category and order state the list is filled with, selecting a line and the memo command.
#include "app/ccorvanedlg.h"

#include "app/mainlayout.h"
#include "map/clargemapdlg.h"
#include "map/csmallmapdlg.h"
#include "recordings/cloadrecdlg.h"
#include "recordings/cmemodlg.h"
#include "recordings/creclistdlg.h"
#include "skin/cskinedit.h"
#include "skin/cxskinbutton.h"

using namespace talvo;
using namespace talvo::layout;

namespace {

// Where the map pages centre after a folder was opened, until the first position comes.
const QString kDefaultCentreLatitude = QStringLiteral("37.5016902");
const QString kDefaultCentreLongitude = QStringLiteral("126.789332");

} // namespace

void CCorvaneDlg::OnFolderCommand()
{
    if (m_busy)
        return;
    StoreEngineState();
    if (ChooseFolder() == 0) {
        ResumeIfWasRunning();
        return;
    }
    const int stored = playStateMemory();
    if (stored == kStateRunning || stored == kStatePaused)
        OnStop();

    SetUiState(NoFolder);
    if (RunLoadDialog() != QDialog::Accepted)
        return;
    SetUiState(FolderOpen);
    // Playing is not resumed: the recording that played belongs to the folder before.
    for (MapWindow* map : std::initializer_list<MapWindow*>{m_smallMap, m_largeMap}) {
        if (!map)
            continue;
        map->SetMarker(m_mapView.marker);
        map->CenterMap(kDefaultCentreLatitude, kDefaultCentreLongitude);
    }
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

KindFilters CCorvaneDlg::kindFilters() const
{
    return {IsCategoryShown(IDC_NORMAL_CHECK), IsCategoryShown(IDC_EVENT_CHECK),
            IsCategoryShown(IDC_USER_CHECK)};
}

bool CCorvaneDlg::IsCategoryShown(int checkId) const
{
    const CxSkinButton* check = m_buttons.value(checkId);
    return check && !check->isHidden();
}

bool CCorvaneDlg::isAscendingShown() const
{
    const CxSkinButton* ascending = m_buttons.value(IDC_SORT_ASCENDING);
    return ascending && !ascending->isHidden();
}

void CCorvaneDlg::SelectListEntry(int index)
{
    m_volumeWheel = false;
    m_recList->selectLine(index);
}

bool CCorvaneDlg::hasTwoVideoStreams() const
{
    return m_player.GetVideoStreamCount() > 1;
}

QString CCorvaneDlg::memoText() const
{
    return m_memoDisplay->editText();
}

void CCorvaneDlg::OnMemo()
{
    CMemoDlg dialog(this, memoText());
    StoreEngineState();
    // The map windows float above: they must not take clicks while the memo is edited.
    EnableVisibleMapWindows(false);
    dialog.exec();
    EnableVisibleMapWindows(true);
    ResumeIfWasRunning();
    setEnabled(true);
}

void CCorvaneDlg::EnableVisibleMapWindows(bool enable)
{
    for (QWidget* map : std::initializer_list<QWidget*>{m_smallMap, m_largeMap}) {
        if (map && map->isVisible())
            map->setEnabled(enable);
    }
}

int CCorvaneDlg::UpdateMemo(const QString& text)
{
    if (m_info.UpdateMemo(text) != 1)
        return 0;
    m_memoDisplay->SetEditText(text);
    return 1;
}
