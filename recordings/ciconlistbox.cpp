/*
 * A list widget whose rows are painted entirely by its own delegate. Each item keeps its full text
 * and, under a separate role, a number; at paint time the delegate combines these with the row's
 * parity and selection to pick the fill, the text colour and one icon of a strip. The strips and
 * the icon offset live in the list, and the delegate reads them back at each paint, so changing
 * them needs only a repaint.
 */
#include "recordings/ciconlistbox.h"

#include "recordings/listlines.h"
#include "skin/skinimages.h"

#include <QPainter>
#include <QStyledItemDelegate>

namespace {

constexpr int kDataRole = Qt::UserRole;
// The fill stops this far short of the line's right end.
constexpr int kFillRightGap = 4;
// The text starts this far below the fill's top.
constexpr int kTextTopGap = 2;

const QColor kOrdinaryText(128, 128, 128);
const QColor kMarkedText(255, 255, 255);
const QColor kSelectedFill(112, 112, 112);
const QColor kOddFill(51, 51, 51);
const QColor kEvenFill(0, 0, 0);
const QColor kListBackground(0, 0, 0);

// Draws every line of its list; the list's own item painting is never used.
class IconLineDelegate : public QStyledItemDelegate
{
public:
    // The list is the delegate's parent and deletes it, so m_list stays valid for the delegate's
    // life. setItemDelegate itself takes no ownership.
    explicit IconLineDelegate(CIconListBox* list) : QStyledItemDelegate(list), m_list(list) {}

    QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const override
    {
        return QSize(0, CIconListBox::kItemHeight);
    }

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        const int line = index.row();
        const int data = index.data(kDataRole).toInt();
        // A negative number leaves the row unpainted, so the list's background shows, and it keeps
        // a negative index away from the strip lookup below.
        if (line < 0 || data < 0)
            return;
        const QString text = index.data(Qt::DisplayRole).toString();
        const QPoint offset = m_list->iconOffset();
        // The fill starts right of the icon, at 20 with the default offset of 4, so the icon sits
        // on the list's background. Only the offset's x moves the fill; its y moves the icon
        // alone.
        const QRect fill = option.rect.adjusted(offset.x() + CIconListBox::kIconWidth, 0, -kFillRightGap, 0);
        const QRect textRect = fill.adjusted(0, kTextTopGap, 0, 0);

        const bool selected = option.state & QStyle::State_Selected;
        QColor textColour = kOrdinaryText;
        if (selected) {
            painter->fillRect(fill, kSelectedFill);
            textColour = kMarkedText;
        } else {
            // Only an unselected row needs this test, as a selected one has the marked colour
            // already.
            if (data == talvo::kLineOpen)
                textColour = kMarkedText;
            painter->fillRect(fill, line % 2 ? kOddFill : kEvenFill);
        }

        const CIconListBox::IconStrip& strip = m_list->imageList(talvo::LineIconStrip(text));
        const int icon = CIconListBox::IconIndex(line, data, selected);
        // An empty or short strip leaves out the icon; the text is still drawn.
        if (icon < strip.size())
            painter->drawPixmap(option.rect.topLeft() + offset, strip[icon]);

        // The view uses one painter for its rows, so the font and pen are put back afterwards.
        painter->save();
        painter->setFont(option.font);
        painter->setPen(textColour);
        painter->drawText(textRect,
                          Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine | Qt::TextExpandTabs,
                          CIconListBox::DrawnText(text));
        painter->restore();
    }

private:
    CIconListBox* m_list;
};

} // namespace

// Makes pixmaps, so it needs the GUI application to exist already.
CIconListBox::IconStrip CIconListBox::LoadIconStrip(int bitmap)
{
    const QImage strip = talvo::MagentaToTransparent(talvo::SkinBitmap(bitmap));
    IconStrip icons;
    if (strip.isNull())
        return icons;
    for (const QImage& icon : talvo::CutStrip(strip, kIconsPerStrip))
        icons.append(QPixmap::fromImage(icon));
    return icons;
}

int CIconListBox::IconIndex(int line, int itemData, bool selected)
{
    return (line % 2 ? 1 : 0) + 2 * itemData + (selected ? 4 : 0);
}

QString CIconListBox::DrawnText(const QString& lineText)
{
    // "1abc^def" is drawn as "abc". The part after the caret stays in the item, where lineText
    // still returns it.
    const QString shown = lineText.mid(1);
    const qsizetype caret = shown.indexOf(u'^');
    return caret < 0 ? shown : shown.left(caret);
}

CIconListBox::CIconListBox(QWidget* parent, int id) : QListWidget(parent), m_id(id)
{
    setItemDelegate(new IconLineDelegate(this));
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setDragDropMode(QAbstractItemView::NoDragDrop);
    // The view may measure one row and reuse the result, which holds because sizeHint is the same
    // for every line.
    setUniformItemSizes(true);
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    setFocusPolicy(Qt::StrongFocus);
    // Starts from the current palette so that only the background colour changes.
    QPalette colours = palette();
    colours.setColor(QPalette::Base, kListBackground);
    setPalette(colours);
}

CIconListBox::~CIconListBox() = default;

void CIconListBox::SetImageLists(const IconStrip& constant, const IconStrip& event, const IconStrip& parking)
{
    m_constant = constant;
    m_event = event;
    m_parking = parking;
    // A scroll area shows its rows on the viewport, so the update goes there and not to the list
    // widget itself.
    viewport()->update();
}

const CIconListBox::IconStrip& CIconListBox::imageList(int kindBitmap) const
{
    switch (kindBitmap) {
    case talvo::kIconStripConstant:
        return m_constant;
    case talvo::kIconStripEvent:
        return m_event;
    // Any other number gets the parking strip, so the returned reference is always valid.
    default:
        return m_parking;
    }
}

void CIconListBox::setIconOffset(int x, int y)
{
    m_iconOffset = QPoint(x, y);
    viewport()->update();
}

int CIconListBox::AddLine(const QString& text, int itemData)
{
    auto* item = new QListWidgetItem(text);
    item->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
    // Set before the item joins the list, so the line is never shown without its number. From
    // addItem on the list owns the item.
    item->setData(kDataRole, itemData);
    addItem(item);
    return count() - 1;
}

QString CIconListBox::lineText(int line) const
{
    const QListWidgetItem* entry = item(line);
    return entry ? entry->text() : QString();
}

int CIconListBox::lineData(int line) const
{
    const QListWidgetItem* entry = item(line);
    return entry ? entry->data(kDataRole).toInt() : talvo::kLinePlaceholder;
}

void CIconListBox::setLineData(int line, int data)
{
    // A line that does not exist is ignored. A changed number is reported to the view by the item,
    // which redraws the row.
    if (QListWidgetItem* entry = item(line))
        entry->setData(kDataRole, data);
}

int CIconListBox::selectedLine() const
{
    // Asks for the selection and not the current row, since a row can be current without being
    // selected. Single selection makes the first item the only one.
    const QList<QListWidgetItem*> selected = selectedItems();
    return selected.isEmpty() ? -1 : row(selected.front());
}

void CIconListBox::RedrawNow()
{
    // repaint() paints before it returns, unlike update(), so it must not be called from within
    // painting.
    viewport()->repaint();
}
