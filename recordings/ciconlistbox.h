#pragma once
// The recording list's list box: lines of text with a number each (0 ordinary, 1 the open
// recording, -1 the empty placeholder), drawn by the list itself in 20-pixel rows with a kind icon,
// alternating dark fills, a grey or white text and a lighter fill for the selected line.

#include <QList>
#include <QListWidget>
#include <QPixmap>

class CIconListBox : public QListWidget
{
    Q_OBJECT

public:
    // Eight 16 x 20 icons of one kind: even line, odd line, even open line, odd open line, then
    // the same four for a selected line.
    using IconStrip = QList<QPixmap>;
    static constexpr int kIconsPerStrip = 8;
    static constexpr int kIconWidth = 16;
    static constexpr int kIconHeight = 20;
    static constexpr int kItemHeight = 20;

    // The strip of a skin picture, magenta transparent; empty when the picture is missing.
    static IconStrip LoadIconStrip(int bitmap);
    // Which icon of the strip a line shows.
    static int IconIndex(int line, int itemData, bool selected);
    // What is drawn of a line's text: from its second character (the first is the kind digit that
    // picks the icon), up to the first "^".
    static QString DrawnText(const QString& lineText);

    explicit CIconListBox(QWidget* parent = nullptr, int id = 0);
    ~CIconListBox() override;

    int controlId() const { return m_id; }

    // The icons of the three kinds; the list shares them with its owner.
    void SetImageLists(const IconStrip& constant, const IconStrip& event, const IconStrip& parking);
    const IconStrip& imageList(int kindBitmap) const;
    // Where the icon sits in its line, from the line's top-left corner.
    void setIconOffset(int x, int y);
    QPoint iconOffset() const { return m_iconOffset; }

    // Appends a line; returns its number.
    int AddLine(const QString& text, int itemData);
    QString lineText(int line) const;
    // -1 for a line that does not exist, as for the placeholder.
    int lineData(int line) const;
    void setLineData(int line, int data);
    int lineCount() const { return count(); }
    // The selected line, or -1.
    int selectedLine() const;

    // Draws the visible lines now rather than at the next paint.
    void RedrawNow();

private:
    int m_id = 0;
    IconStrip m_constant;
    IconStrip m_event;
    IconStrip m_parking;
    QPoint m_iconOffset{4, 0};
};
