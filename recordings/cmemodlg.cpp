#include "recordings/cmemodlg.h"

#include "core/cp949.h"
#include "core/messagefunction.h"
#include "i18n/labels.h"
#include "recordings/infodatabase.h"
#include "recordings/reclistowner.h"
#include "skin/cskinedit.h"
#include "skin/cskinstatic.h"
#include "skin/cxskinbutton.h"
#include "skin/drawtext.h"
#include "skin/skinimages.h"

#include <QKeyEvent>
#include <QTextCursor>
#include <QTextEdit>
#include <QWindow>

using namespace talvo;

namespace {

constexpr int kButtonNormalBitmap = 2231;
constexpr int kButtonPressedBitmap = 2232;
constexpr int kButtonHoverBitmap = 2233;

const QRect kTitleRect(42, 4, 290, 20);
const QRect kEditRect(12, 30, 316, 270);
const QRect kOkRect(80, 309, 60, 22);
const QRect kCancelRect(200, 309, 60, 22);
constexpr int kEditFontHeight = 20;

const QColor kTitleColour(153, 153, 153);
const QColor kTitleBackground(47, 47, 47);
const QColor kEditText(255, 255, 255);
const QColor kEditBackground(25, 25, 25);
const QColor kButtonTextColour(153, 153, 153);
const QColor kButtonHoverTextColour(236, 88, 0);

constexpr int kTitleFormat = DT_LEFT | DT_VCENTER | DT_SINGLELINE;

} // namespace

QString CMemoDlg::TitleText(int byteCount, int languageIndex)
{
    return LabelText(Label::Memo, languageIndex) + QStringLiteral("  (") + QString::number(byteCount) +
           QStringLiteral(" / ") + QString::number(kMemoByteLimit) + u')';
}

CMemoDlg::CMemoDlg(IRecordingListOwner* owner, const QString& memo)
    : SkinnedPopupDialog(nullptr, SkinBitmap(kBackgroundBitmap), QSize(kWidth, kHeight)), m_owner(owner)
{
    const OwnerLook look = m_owner->ownerLook();
    m_languageIndex = look.languageIndex;
    QWidget* ownerWidget = m_owner->ownerWidget();
    if (ownerWidget) {
        ownerWidget->setEnabled(false);
        // Kept above the main window although it is not its child.
        create();
        if (QWindow* ownerWindow = ownerWidget->window()->windowHandle())
            windowHandle()->setTransientParent(ownerWindow);
    }

    m_title = new CSkinStatic(this);
    m_title->setGeometry(kTitleRect);
    m_title->setSkinFont(look.firstFont);
    m_title->setTextFormat(kTitleFormat);
    m_title->setTextColour(kTitleColour);
    m_title->setBackgroundColour(kTitleBackground);
    connect(m_title, &CSkinStatic::dragRequested, this, &CMemoDlg::StartDrag);

    m_edit = new CSkinEdit(this, IDC_MEMO_EDIT);
    m_edit->setGeometry(kEditRect);
    m_edit->setFontHeight(kEditFontHeight);
    m_edit->setTextColour(kEditText);
    m_edit->SetBackground(kEditBackground);
    m_edit->SetEditText(memo);
    m_edit->innerEdit()->moveCursor(QTextCursor::End);
    connect(m_edit, &CSkinEdit::editTextChanged, this, &CMemoDlg::OnEditChange);
    connect(m_edit, &CSkinEdit::editTextLimitReached, this, &CMemoDlg::OnEditMaxText);

    const auto makeButton = [&](int id, Label face, const QRect& rect) {
        auto* button =
            new CxSkinButton(LabelText(face, m_languageIndex), CxSkinButton::PushButton, rect, this, id);
        button->SetBitmaps(kButtonNormalBitmap, kButtonPressedBitmap, kButtonHoverBitmap, kButtonNormalBitmap,
                           0);
        button->setFont(look.firstFont);
        button->setNormalTextColour(kButtonTextColour);
        button->setHoverTextColour(kButtonHoverTextColour);
        // Typing stays in the memo.
        button->setFocusPolicy(Qt::NoFocus);
        return button;
    };
    m_ok = makeButton(IDC_OK, Label::Ok, kOkRect);
    m_cancel = makeButton(IDC_CANCEL, Label::Cancel, kCancelRect);
    connect(m_ok, &QAbstractButton::clicked, this, &CMemoDlg::OnOK);
    connect(m_cancel, &QAbstractButton::clicked, this, &CMemoDlg::reject);

    m_byteCount = MemoByteCount(memo);
    RefreshTitle();
}

CMemoDlg::~CMemoDlg()
{
    if (QWidget* ownerWidget = m_owner->ownerWidget())
        ownerWidget->setEnabled(true);
}

QString CMemoDlg::memoText() const
{
    return m_edit->editText();
}

void CMemoDlg::RefreshTitle()
{
    m_title->setText(TitleText(m_byteCount, m_languageIndex));
}

QString CMemoDlg::LimitWarning(int limit) const
{
    return QString::number(limit) + LabelText(Label::CharacterLimited, m_languageIndex);
}

void CMemoDlg::showEvent(QShowEvent* event)
{
    SkinnedPopupDialog::showEvent(event);
    move(CentredOver(m_owner->ownerWidget(), size()));
    m_edit->innerEdit()->setFocus(Qt::OtherFocusReason);
}

void CMemoDlg::Warn(const QString& text)
{
    // The box is a new window of the (disabled) owner; windows made after the owner was disabled
    // still take input.
    setEnabled(false);
    m_owner->ShowMessage(kMessageWarning, text);
    setEnabled(true);
    m_edit->innerEdit()->setFocus(Qt::OtherFocusReason);
}

void CMemoDlg::OnEditChange()
{
    m_byteCount = MemoByteCount(m_edit->editText());
    RefreshTitle();
    if (m_byteCount <= kMemoByteLimit)
        m_overLimit = false;
    if (!m_warningShowing && !m_overLimit && m_byteCount > kMemoByteLimit) {
        // Once per crossing: the flag stays set until the count comes back under the limit.
        m_warningShowing = true;
        m_overLimit = true;
        Warn(LimitWarning(kMemoByteLimit));
        m_warningShowing = false;
    }
}

void CMemoDlg::OnEditMaxText()
{
    // The edit refused text while the memo is still within its byte limit: only the edit's own
    // character limit can do that, so that is the limit the user is told.
    if (m_warningShowing || MemoByteCount(m_edit->editText()) > kMemoByteLimit)
        return;
    m_warningShowing = true;
    Warn(LimitWarning(m_edit->limitText()));
    m_warningShowing = false;
}

void CMemoDlg::OnOK()
{
    if (m_byteCount > kMemoByteLimit) {
        Warn(LimitWarning(kMemoByteLimit));
        return;
    }
    if (m_owner->UpdateMemo(m_edit->editText()) != 0) {
        accept();
        return;
    }
    // Not stored: the text stays here for another try or for the user to keep elsewhere.
    Warn(LabelText(Label::MemoNotSaved, m_languageIndex));
}

void CMemoDlg::keyPressEvent(QKeyEvent* event)
{
    // Escape would throw away what was typed; the Cancel button is there for that.
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        return;
    }
    SkinnedPopupDialog::keyPressEvent(event);
}
