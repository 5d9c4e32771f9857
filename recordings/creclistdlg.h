#pragma once
// The recording list window: a child of the main window listing the catalogue one line per
// recording (kind icon, date, time), filtered and sorted as the main window's buttons say, with
// the open recording marked. A plain list serves short catalogues, a list with skinned scroll bars
// long ones; only one is shown. It also runs the folder scan that builds the catalogue, and offers
// a line's GPS track for export (its menu, or Ctrl+E on the selected line).

#include "recordings/catalogue.h"
#include "recordings/ciconlistbox.h"

#include <QWidget>

#include <functional>
#include <thread>

class QKeyEvent;
class QListWidgetItem;

namespace talvo {
class IRecordingListOwner;
}

class CRecListDlg : public QWidget
{
    Q_OBJECT

public:
    enum ControlId
    {
        IDC_LIST_SHORT = 1031,    // fewer than 12 recordings
        IDC_LIST_SCROLLED = 1033, // 12 or more, with the skinned scroll bars
    };
    static constexpr int kWidth = 198;
    static constexpr int kHeight = 234;
    static constexpr int kScrollSkinBitmap = 2002;
    // Where the kind icon sits in a line.
    static constexpr int kIconOffsetX = 4;
    static constexpr int kIconOffsetY = 0;
    // With Ctrl: export the selected line's GPS track.
    static constexpr int kExportTrackKey = Qt::Key_E;

    CRecListDlg(talvo::IRecordingListOwner* owner, QWidget* parent);
    ~CRecListDlg() override;

    // Rebuilds the owner's catalogue from its recording folder, refreshes the info databases and
    // refills the list in the order the owner's sort button shows. Returns the number of
    // recordings; 0 (and an empty catalogue) when no folder is chosen.
    int ScanRecordings();
    // The same scan on a thread of its own, so the window that waits for it keeps painting:
    // `finished` runs on this thread with the number of recordings once the catalogue and the
    // list are refilled. The owner's catalogue is not touched until then. One scan at a time.
    void StartScan(std::function<void(int count)> finished);
    // Stops the scan under way at its next file or folder; it then ends as having found nothing
    // and touches no database. For good: the program is ending.
    void CancelScan() { m_scanner.Cancel(); }
    // Recordings the scan under way has found so far.
    int recordingsFound() const { return m_scanner.recordingsFound(); }
    // Of the last scan, once it has ended (see CatalogueScanner::unreadableNames).
    int unreadableNames() const { return m_scanner.unreadableNames(); }
    // How the scan lists a folder, for tests that play a slow card: runs before each listing,
    // on the scan's thread.
    void setFolderHook(talvo::CatalogueScanner::FolderHook hook) { m_scanner.setFolderHook(std::move(hook)); }
    // Refills the list from the owner's catalogue with its kind filters, hands the owner the play
    // order and the line of the open recording (-1 when it is not shown), and shows the list the
    // catalogue's size calls for. An empty catalogue leaves both lists hidden; filters that let
    // nothing through leave one empty placeholder line, which never opens.
    void FillRecordingList(bool ascending);

    // The list lines go to: the one shown, or the one last shown while both are hidden.
    CIconListBox* visibleList() const { return m_visible; }
    CIconListBox* list(int id) const;

    // Item data of a line of the visible list (1 marks the open recording); -1 for no such line.
    int itemData(int line) const;
    void setItemData(int line, int data);
    // Draws the visible list now, so a moved mark shows before a long operation starts.
    void RedrawList();
    // Selects a line of the visible list without telling the owner.
    void selectLine(int line);
    void clearSelection();
    // Empties the visible list but for one placeholder line (the card was removed).
    void showPlaceholderOnly();

signals:
    // The user asked for the GPS track of the recording on this line of the visible list (never
    // the placeholder) to be exported.
    void trackExportRequested(int line);
    // A clip of the recording on the line (the open one) is asked for.
    void videoExportRequested(int line);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The scan of root into catalogue (on either thread); no folder is no recording.
    int ScanInto(const QString& root, talvo::RecordingCatalogue& catalogue);
    CIconListBox* MakeList(int id);
    void OnSelectionChanged(CIconListBox* list);
    void OnDoubleClicked(CIconListBox* list, QListWidgetItem* item);
    // The line's menu, at `position` in the list's viewport.
    void OnContextMenu(CIconListBox* list, const QPoint& position);
    // True when the key is used up here; the others go on to the list.
    bool HandleKey(QKeyEvent* event);
    void OnEnter();

    talvo::IRecordingListOwner* m_owner;
    talvo::CatalogueScanner m_scanner;
    // The scan's thread and what it hands over; the catalogue it builds stays its own until the
    // scan has ended.
    std::thread m_scanThread;
    talvo::RecordingCatalogue m_scanned;
    int m_scannedCount = 0;
    std::function<void(int)> m_scanFinished;
    CIconListBox* m_short = nullptr;
    CIconListBox* m_scrolled = nullptr;
    CIconListBox* m_visible = nullptr;
    // Set while the lists are changed from here: their selection signals are not the user's.
    bool m_quiet = false;
};
