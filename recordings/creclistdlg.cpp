/*
 * Shows the owner's recording catalogue in one of two list widgets and turns selections, double
 * clicks, menu choices and keys into calls on the owner or export signals. The catalogue, the play
 * order and the current line stay with the owner; a line number is the common key between the two.
 * Either kind of scan finishes by refilling the list through FillRecordingList, and the threaded
 * one first builds its result in m_scanned and hands it over on the window's thread. Selection
 * changes made from code run under m_quiet, so they are not reported back as the user's.
 */
#include "recordings/creclistdlg.h"

#include "i18n/labels.h"
#include "recordings/listlines.h"
#include "recordings/reclistowner.h"
#include "skin/cskinscrollbar.h"
#include "skin/skinimages.h"

#include <QKeyEvent>
#include <QMenu>
#include <QScopedValueRollback>

using namespace talvo;

namespace {

// The line menu in the list's colours: a dark fill with a grey edge, light text, and the selected
// line's grey under the pointer.
const QString kMenuStyle = QStringLiteral(
    "QMenu { background-color: rgb(25, 25, 25); color: rgb(220, 220, 220);"
    " border: 1px solid rgb(112, 112, 112); padding: 2px; }"
    "QMenu::item { padding: 3px 14px 3px 14px; }"
    "QMenu::item:selected { background-color: rgb(112, 112, 112); color: rgb(255, 255, 255); }");

} // namespace

// The owner must be usable already, since its font is read here. Both lists start hidden and stay
// so until the first fill.
CRecListDlg::CRecListDlg(IRecordingListOwner* owner, QWidget* parent) : QWidget(parent), m_owner(owner)
{
    setFixedSize(kWidth, kHeight);
    m_short = MakeList(IDC_LIST_SHORT);
    m_scrolled = MakeList(IDC_LIST_SCROLLED);
    SkinScrollBars(SkinBitmap(kScrollSkinBitmap), m_scrolled);
    // Set from the start and never to null, because the line methods use m_visible without a
    // check.
    m_visible = m_short;

    const CIconListBox::IconStrip constant = CIconListBox::LoadIconStrip(kIconStripConstant);
    const CIconListBox::IconStrip event = CIconListBox::LoadIconStrip(kIconStripEvent);
    const CIconListBox::IconStrip parking = CIconListBox::LoadIconStrip(kIconStripParking);
    const QFont font = m_owner->ownerLook().firstFont;
    for (CIconListBox* list : {m_short, m_scrolled}) {
        list->SetImageLists(constant, event, parking);
        list->setIconOffset(kIconOffsetX, kIconOffsetY);
        list->setFont(font);
    }
}

CRecListDlg::~CRecListDlg()
{
    // A scan still running (the program ends) stops at its next file or folder; a folder's
    // database transaction under way completes or rolls back as a whole.
    if (m_scanThread.joinable()) {
        // Cancel comes before join, or closing would wait for the whole scan; destroying a thread
        // still joinable would end the program. A completion already queued is dropped with this
        // object, so `finished` does not run then.
        m_scanner.Cancel();
        m_scanThread.join();
    }
}

CIconListBox* CRecListDlg::MakeList(int id)
{
    auto* list = new CIconListBox(this, id);
    list->setGeometry(0, 0, kWidth, kHeight);
    list->hide();
    // Keys go to the focused list, not to this parent, so they are caught through the filter.
    list->installEventFilter(this);
    connect(list, &QListWidget::itemSelectionChanged, this, [this, list] { OnSelectionChanged(list); });
    connect(list, &QListWidget::itemDoubleClicked, this,
            [this, list](QListWidgetItem* item) { OnDoubleClicked(list, item); });
    list->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(list, &QWidget::customContextMenuRequested, this,
            [this, list](const QPoint& position) { OnContextMenu(list, position); });
    return list;
}

CIconListBox* CRecListDlg::list(int id) const
{
    switch (id) {
    case IDC_LIST_SHORT:
        return m_short;
    case IDC_LIST_SCROLLED:
        return m_scrolled;
    default:
        return nullptr;
    }
}

int CRecListDlg::ScanInto(const QString& root, RecordingCatalogue& catalogue)
{
    // Without a folder the scan would walk (and tidy up) the working directory.
    if (root.isEmpty()) {
        catalogue.clear();
        return 0;
    }
    return m_scanner.ScanRecordings(root, catalogue);
}

int CRecListDlg::ScanRecordings()
{
    const int count = ScanInto(m_owner->recordingFolder(), m_owner->catalogue());
    FillRecordingList(m_owner->isAscendingShown());
    return count;
}

void CRecListDlg::StartScan(std::function<void(int count)> finished)
{
    // The thread stays joinable until its completion has run below, so a call before that is
    // ignored and its `finished` is dropped.
    if (m_scanThread.joinable())
        return;
    m_scanFinished = std::move(finished);
    // Read before the thread starts, so the worker never touches the owner.
    const QString root = m_owner->recordingFolder();
    m_scanned.clear();
    m_scannedCount = 0;
    m_scanThread = std::thread([this, root] {
        m_scannedCount = ScanInto(root, m_scanned);
        QMetaObject::invokeMethod(
            this,
            [this] {
                // The join comes first: after it the worker can no longer write m_scanned or
                // m_scannedCount, and StartScan accepts a new scan.
                m_scanThread.join();
                m_owner->catalogue() = std::move(m_scanned);
                m_scanned = {};
                FillRecordingList(m_owner->isAscendingShown());
                // The member is emptied before the call, so a `finished` that starts another scan
                // can store its own callback without losing it.
                if (auto finished = std::exchange(m_scanFinished, {}))
                    finished(m_scannedCount);
            },
            Qt::QueuedConnection);
    });
}

void CRecListDlg::FillRecordingList(bool ascending)
{
    // Holds through the early return too, and puts back the earlier value rather than plain false.
    QScopedValueRollback quiet(m_quiet, true);
    for (CIconListBox* list : {m_short, m_scrolled}) {
        list->hide();
        list->clear();
    }
    m_owner->setPlayOrder({});

    // The namespace is spelled out because the bare name would find this method.
    const RecordingListFill fill =
        talvo::FillRecordingList(m_owner->catalogue(), m_owner->recordingNumber(), ascending,
                                 m_owner->kindFilters(), m_owner->ownerLook().languageIndex);
    // 0 stands for no list. m_visible keeps its last value, and the play order has already been
    // emptied.
    if (fill.visibleList == 0)
        return;
    m_visible = list(fill.visibleList);
    for (const RecordingListLine& line : fill.lines)
        m_visible->AddLine(line.text, line.itemData);
    m_owner->setPlayOrder(fill.playOrder);
    m_owner->setCurrentListIndex(fill.currentListIndex);
    m_visible->show();
    if (fill.currentListIndex >= 0)
        m_visible->RedrawNow();
}

int CRecListDlg::itemData(int line) const
{
    return m_visible->lineData(line);
}

void CRecListDlg::setItemData(int line, int data)
{
    m_visible->setLineData(line, data);
}

void CRecListDlg::RedrawList()
{
    m_visible->RedrawNow();
}

void CRecListDlg::selectLine(int line)
{
    QScopedValueRollback quiet(m_quiet, true);
    m_visible->setCurrentRow(line);
}

void CRecListDlg::clearSelection()
{
    QScopedValueRollback quiet(m_quiet, true);
    m_visible->clearSelection();
}

void CRecListDlg::showPlaceholderOnly()
{
    QScopedValueRollback quiet(m_quiet, true);
    m_visible->clear();
    m_visible->AddLine(QString(), kLinePlaceholder);
}

void CRecListDlg::OnSelectionChanged(CIconListBox* list)
{
    if (m_quiet)
        return;
    const int line = list->selectedLine();
    // An empty text marks the placeholder line; the double click, menu and key handlers make the
    // same test.
    if (line >= 0 && !list->lineText(line).isEmpty())
        m_owner->SelectListEntry(line);
}

void CRecListDlg::OnDoubleClicked(CIconListBox* list, QListWidgetItem* item)
{
    const int line = list->row(item);
    if (line >= 0 && !list->lineText(line).isEmpty())
        m_owner->OpenRecordingAt(line);
}

void CRecListDlg::OnContextMenu(CIconListBox* list, const QPoint& position)
{
    const QListWidgetItem* item = list->itemAt(position);
    // A click below the last line finds no item and so opens no menu.
    const int line = item ? list->row(item) : -1;
    if (line < 0 || list->lineText(line).isEmpty())
        return;
    QMenu menu(list);
    menu.setFont(list->font());
    menu.setStyleSheet(kMenuStyle);
    const int language = m_owner->ownerLook().languageIndex;
    const QAction* exportTrack = menu.addAction(LabelText(Label::ExportTrack, language));
    // A clip is cut from the recording open in the window.
    QAction* exportVideo = menu.addAction(LabelText(Label::ExportVideo, language));
    exportVideo->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_E));
    exportVideo->setEnabled(list->lineData(line) == kLineOpen);
    // The position is in viewport coordinates, hence the mapping. A menu dismissed without a
    // choice returns null, which matches neither action.
    const QAction* chosen = menu.exec(list->viewport()->mapToGlobal(position));
    if (chosen == exportTrack)
        emit trackExportRequested(line);
    else if (chosen == exportVideo)
        emit videoExportRequested(line);
}

bool CRecListDlg::eventFilter(QObject* watched, QEvent* event)
{
    // The type is tested first, as the cast is valid for key events only. Returning true keeps the
    // key from the list.
    if (event->type() == QEvent::KeyPress && (watched == m_short || watched == m_scrolled) &&
        HandleKey(static_cast<QKeyEvent*>(event)))
        return true;
    return QWidget::eventFilter(watched, event);
}

bool CRecListDlg::HandleKey(QKeyEvent* event)
{
    // The modifiers must be Ctrl alone, so Ctrl+Shift+E goes on to RunPlayerKey. Ctrl+E is used up
    // even with no line selected.
    if (event->key() == kExportTrackKey && event->modifiers() == Qt::ControlModifier) {
        const int line = m_visible->selectedLine();
        if (line >= 0 && !m_visible->lineText(line).isEmpty())
            emit trackExportRequested(line);
        return true;
    }
    // Enter is the list's own: it opens the chosen line, or goes on as the player key does for
    // the line already open. The other player keys act as anywhere else (and are used up: the
    // list would take a blank or a digit as a search for a line).
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        OnEnter();
        return true;
    }
    return m_owner->RunPlayerKey(event->key(), event->modifiers());
}

void CRecListDlg::OnEnter()
{
    const int line = m_visible->selectedLine();
    if (line >= 0 && !m_visible->lineText(line).isEmpty()) {
        if (line != m_owner->currentListIndex()) {
            m_owner->OpenRecordingAt(line);
        } else if (m_owner->isFullScreenShown()) {
            if (m_owner->hasTwoVideoStreams())
                m_owner->SwitchFullScreenCamera();
        } else {
            m_owner->OnFullScreen();
        }
    }
    // Done in each case, so that the next key still reaches the filter.
    m_visible->setFocus();
}
