#pragma once
// A coloured frame holding a plain-text edit (the memo display and the memo input): the frame draws
// the background and the border rings, the edit does the typing, and the frame passes the edit's
// focus and change notices on to its owner.

#include <QColor>
#include <QPointer>
#include <QWidget>

class QTextEdit;

class CSkinEdit : public QWidget
{
    Q_OBJECT

public:
    // Style bits of the inner edit, with their classic values.
    enum EditStyle : int
    {
        ES_LEFT = 0x0000,
        ES_CENTER = 0x0001,
        ES_RIGHT = 0x0002,
        ES_MULTILINE = 0x0004,
        ES_AUTOVSCROLL = 0x0040,
        ES_AUTOHSCROLL = 0x0080,
        ES_READONLY = 0x0800,
        ES_WANTRETURN = 0x1000,
        WS_VSCROLL = 0x00200000,
    };
    static constexpr int kInnerEditId = 1002;
    // How much a user may type before the edit refuses more, unless the owner sets a limit.
    static constexpr int kDefaultTextLimit = 30000;

    explicit CSkinEdit(QWidget* parent = nullptr, int id = 0);
    ~CSkinEdit() override;

    int controlId() const { return m_id; }
    void setControlId(int id) { m_id = id; }

    // 0 left, 1 centred, 2 right.
    void setAlignment(int alignment);
    void setFontHeight(int height);
    void setBold(bool bold);
    void setTextColour(const QColor& colour);
    void SetBackground(const QColor& colour);
    void setLightBorderColour(const QColor& colour);
    void setDarkBorderColour(const QColor& colour);
    // Number of nested one-pixel border rings.
    void setBorderWidth(int width);

    // Replaces the inner edit by a new, empty one with `style` (the alignment is added); owners
    // switch between editable and read-only this way.
    void RecreateEdit(int style);
    int editStyle() const { return m_style; }

    void SetEditText(const QString& text);
    QString editText() const;
    // Characters the user may type; text set by the owner is not cut.
    void SetLimitText(int limit);
    int limitText() const { return m_limit; }

    QTextEdit* innerEdit() const;

signals:
    void editFocused(int id);
    void editFocusLost(int id);
    // Sent for every change of the text, by the user or the owner.
    void editTextChanged(int id);
    // The user tried to type past the limit; what did not fit was dropped.
    void editTextLimitReached(int id);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void CreateInnerEdit(int style);
    void PlaceInnerEdit();
    void ApplyLook();
    void OnInnerTextChanged();

    int m_id = 0;
    int m_alignment = 0;
    int m_fontHeight = 12;
    bool m_bold = false;
    QColor m_textColour{8, 3, 69};
    QColor m_backgroundColour{255, 255, 255};
    QColor m_lightBorderColour{78, 122, 164};
    QColor m_darkBorderColour{192, 194, 200};
    int m_borderWidth = 0;
    int m_style = ES_MULTILINE | ES_WANTRETURN;
    int m_limit = kDefaultTextLimit;

    QPointer<QTextEdit> m_edit;
    QString m_lastText;
    bool m_settingText = false;
    bool m_cutting = false;
};
