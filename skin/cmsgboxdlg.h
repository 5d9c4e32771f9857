#pragma once
// The viewer's own modal message box: a question with a Yes/No or OK/Cancel pair, or a notice with
// one OK button, drawn on a skin picture with an icon. Centred on its owner, or placed at a given
// rectangle (the graph panel asks next to the pointer). Answers 1 for the left button of a pair
// and 2 for everything else, including closing it.

#include "skin/ownerlook.h"
#include "skin/windowdragger.h"

#include <QDialog>
#include <QImage>
#include <QPointer>
#include <QRect>

class CSkinStatic;
class CxSkinButton;

class CMsgBoxDlg : public QDialog
{
    Q_OBJECT

public:
    enum ControlId
    {
        IDC_ICON = 1043,
        IDC_YES = 1047,
        IDC_NO = 1048,
        IDC_OK = 1050
    };
    // Box types, with the values of the classic message-box styles.
    static constexpr int kTypeNotSet = -2;
    static constexpr int kTypeOkCancel = 1;
    static constexpr int kTypeYesNo = 4;
    static constexpr int kTypeWarning = 48;
    static constexpr int kTypeInformation = 64;
    // Results.
    static constexpr int kResultLeft = 1;
    static constexpr int kResultOther = 2;

    static constexpr int kBackgroundBitmap = 2008;
    static constexpr int kPlainBackgroundBitmap = 2276;
    // The plain variant is this much shorter.
    static constexpr int kPlainHeightCut = 29;
    // The window title other parts of the viewer find the open box by.
    static QString Title();
    // The box size of a screen class.
    static QSize BoxSize(int screenClass);

    CMsgBoxDlg(QWidget* owner, const talvo::OwnerLook& look);
    ~CMsgBoxDlg() override;

    // A centred box with `text`.
    static int ShowMessage(QWidget* owner, const talvo::OwnerLook& look, int type, const QString& text,
                           bool plainVariant = false, bool reenableOwner = true);
    // A Yes/No question with the box's top-left corner at (left, top) in screen coordinates, kept
    // there even when the box then reaches past the screen's edge.
    static int AskAt(QWidget* owner, const talvo::OwnerLook& look, const QString& text, int top, int left);
    // A centred Yes/No question with the information icon and the two captions given.
    static int AskYesNo(QWidget* owner, const talvo::OwnerLook& look, const QString& text,
                        const QString& leftCaption, const QString& rightCaption);

    // Set before the box is shown.
    void setType(int type) { m_type = type; }
    int type() const { return m_type; }
    // When 0 or more, chooses the icon instead of the type.
    void setIconKind(int kind) { m_iconKind = kind; }
    // Screen rectangle; a null rectangle centres the box on its owner.
    void setRectangle(const QRect& rectangle) { m_rectangle = rectangle; }
    void setMessageText(const QString& text) { m_messageText = text; }
    void setSecondText(const QString& text) { m_secondText = text; }
    void setLeftCaption(const QString& caption) { m_leftCaption = caption; }
    void setRightCaption(const QString& caption) { m_rightCaption = caption; }
    // The plain variant: its own shorter background, no single OK button, and no key does anything.
    void setPlainVariant(bool plain) { m_plain = plain; }
    // When false the owner stays disabled after the box closes.
    void setReenableOwner(bool reenable) { m_reenableOwner = reenable; }

    CxSkinButton* iconButton() const { return m_icon; }
    CxSkinButton* yesButton() const { return m_yes; }
    CxSkinButton* noButton() const { return m_no; }
    CxSkinButton* okButton() const { return m_ok; }
    CSkinStatic* messageLabel() const { return m_message; }
    CSkinStatic* secondLabel() const { return m_second; }

    void done(int result) override;
    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    bool HandleKey(QKeyEvent* event);
    void Place();
    void LayOut();
    void StartDrag(const QPoint& globalPoint);

    QPointer<QWidget> m_owner;
    talvo::OwnerLook m_look;
    QRect m_rectangle;
    int m_type = kTypeNotSet;
    int m_iconKind = -1;
    QString m_messageText;
    QString m_secondText;
    QString m_leftCaption;
    QString m_rightCaption;
    bool m_plain = false;
    bool m_reenableOwner = true;

    QImage m_background;
    QPoint m_logoPosition;
    CSkinStatic* m_message = nullptr;
    CSkinStatic* m_second = nullptr;
    CxSkinButton* m_icon = nullptr;
    CxSkinButton* m_yes = nullptr;
    CxSkinButton* m_no = nullptr;
    CxSkinButton* m_ok = nullptr;

    talvo::WindowDragger m_dragger{this};
};
