#pragma once
// The memo dialog: edits the open recording's memo with a live byte count against the 300-byte
// limit of the info database, warns each time the text grows past it, and stores the memo through
// the owner on OK. A memo the owner could not store stays in the dialog, so nothing typed is lost.

#include "recordings/infodatabase.h"
#include "recordings/skinnedpopup.h"

class CSkinEdit;
class CSkinStatic;
class CxSkinButton;

namespace talvo {
class IRecordingListOwner;
}

class CMemoDlg : public talvo::SkinnedPopupDialog
{
    Q_OBJECT

public:
    enum ControlId
    {
        IDC_OK = 1043,
        IDC_CANCEL = 1044,
        IDC_MEMO_EDIT = 26000
    };
    static constexpr int kBackgroundBitmap = 2009;
    static constexpr int kWidth = 340;
    static constexpr int kHeight = 340;
    // Bytes the memo may take on the card's side (its CP949 size).
    static constexpr int kMemoByteLimit = talvo::kMemoByteLimit;

    // "Memo  (<count> / 300)".
    static QString TitleText(int byteCount, int languageIndex);

    // Disables the owner's window until the dialog is destroyed. The dialog is a window of its
    // own rather than the owner's child, so that disabling the owner leaves it usable.
    CMemoDlg(talvo::IRecordingListOwner* owner, const QString& memo);
    ~CMemoDlg() override;

    int byteCount() const { return m_byteCount; }
    QString memoText() const;

    CSkinEdit* edit() const { return m_edit; }
    CSkinStatic* titleStatic() const { return m_title; }
    CxSkinButton* okButton() const { return m_ok; }
    CxSkinButton* cancelButton() const { return m_cancel; }

    // The OK button: stores a memo within the limit and closes, or warns and stays.
    void OnOK();

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void OnEditChange();
    void OnEditMaxText();
    void RefreshTitle();
    QString LimitWarning(int limit) const;
    // Shows a warning through the owner's message box while this dialog waits, then puts the
    // focus back into the memo.
    void Warn(const QString& text);

    talvo::IRecordingListOwner* m_owner;
    int m_languageIndex = 0;
    CSkinStatic* m_title = nullptr;
    CSkinEdit* m_edit = nullptr;
    CxSkinButton* m_ok = nullptr;
    CxSkinButton* m_cancel = nullptr;
    int m_byteCount = 0;
    // A warning is on the screen; no second one comes up over it.
    bool m_warningShowing = false;
    // The count went past the limit and has not come back under it: warned once already.
    bool m_overLimit = false;
};
