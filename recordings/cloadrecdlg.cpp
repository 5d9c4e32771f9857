#include "recordings/cloadrecdlg.h"

#include "i18n/labels.h"
#include "recordings/creclistdlg.h"
#include "recordings/reclistowner.h"
#include "skin/cskinstatic.h"
#include "skin/cxskinbutton.h"
#include "skin/drawtext.h"
#include "skin/skinimages.h"

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QPointer>

using namespace talvo;

namespace {

constexpr int kButtonNormalBitmap = 2231;
constexpr int kButtonPressedBitmap = 2232;
constexpr int kButtonHoverBitmap = 2233;

const QPoint kLogoPosition(5, 5);
const QRect kIconRect(12, 38, 56, 46);
const QRect kMessageRect(76, 55, 268, 40);
const QRect kOkRect(152, 118, 60, 22);

const QColor kMessageColour(255, 204, 0);
const QColor kMessageBackground(25, 25, 25);
const QColor kButtonTextColour(153, 153, 153);
const QColor kButtonHoverTextColour(236, 88, 0);

// Centred, on two lines when a language needs them.
constexpr int kMessageFormat = DT_CENTER | DT_VCENTER | DT_WORDBREAK;

} // namespace

CLoadRecDlg::CLoadRecDlg(IRecordingListOwner* owner, CRecListDlg* list)
    : SkinnedPopupDialog(owner->ownerWidget(), SkinBitmap(kBackgroundBitmap), QSize(kWidth, kHeight)),
      m_owner(owner), m_list(list)
{
    const OwnerLook look = m_owner->ownerLook();
    m_languageIndex = look.languageIndex;
    setLogo(look.logo, kLogoPosition);

    m_icon = new CxSkinButton(QString(), CxSkinButton::PushButton, kIconRect, this, IDC_ICON);
    m_icon->SetBitmaps(kIconBitmap, 0, 0, 0, 0);
    m_icon->setEnabled(false);
    m_icon->setFocusPolicy(Qt::NoFocus);

    m_message = new CSkinStatic(this);
    m_message->setGeometry(kMessageRect);
    m_message->setSkinFont(look.secondFont);
    m_message->setTextFormat(kMessageFormat);
    m_message->setTextColour(kMessageColour);
    m_message->setBackgroundColour(kMessageBackground);
    m_message->setText(LabelText(Label::LoadingFile, m_languageIndex));
    connect(m_message, &CSkinStatic::dragRequested, this, &CLoadRecDlg::StartDrag);

    m_ok = new CxSkinButton(LabelText(Label::Ok, m_languageIndex), CxSkinButton::PushButton, kOkRect, this,
                            IDC_OK);
    m_ok->SetBitmaps(kButtonNormalBitmap, kButtonPressedBitmap, kButtonHoverBitmap, kButtonNormalBitmap, 0);
    m_ok->setFont(look.firstFont);
    m_ok->setNormalTextColour(kButtonTextColour);
    m_ok->setHoverTextColour(kButtonHoverTextColour);
    // Keys go to the dialog, which decides what they do.
    m_ok->setFocusPolicy(Qt::NoFocus);
    m_ok->hide();
    connect(m_ok, &QAbstractButton::clicked, this, &CLoadRecDlg::OnOk);

    connect(&m_timers, &WindowTimers::timeout, this, &CLoadRecDlg::OnTimer);
}

CLoadRecDlg::~CLoadRecDlg() = default;

void CLoadRecDlg::showEvent(QShowEvent* event)
{
    SkinnedPopupDialog::showEvent(event);
    move(CentredOver(m_owner->ownerWidget(), size()));
    if (m_started)
        return;
    // The scan runs once, after the dialog is on the screen.
    m_started = true;
    m_waitCursor.Set(true);
    m_timers.SetTimer(kTimerScan, kScanDelayMs);
}

void CLoadRecDlg::OnTimer(int id)
{
    if (id == kTimerProgress) {
        ShowProgress();
        return;
    }
    if (id != kTimerScan)
        return;
    m_timers.KillTimer(kTimerScan);
    m_timers.SetTimer(kTimerProgress, kProgressMs);
    // The dialog may be gone by the time the scan ends (the program was closed meanwhile).
    m_list->StartScan([dialog = QPointer<CLoadRecDlg>(this)](int count) {
        if (dialog)
            dialog->OnScanFinished(count);
    });
}

void CLoadRecDlg::ShowProgress()
{
    const int found = m_list->recordingsFound();
    if (found == m_shownCount)
        return;
    m_shownCount = found;
    m_message->setText(LabelText(Label::LoadingFile, m_languageIndex) + QLatin1Char('\n') +
                       LabelText(Label::RecordingsFound, m_languageIndex).arg(found));
}

void CLoadRecDlg::OnScanFinished(int count)
{
    m_timers.KillTimer(kTimerProgress);
    const int leftOut = m_list->unreadableNames();
    m_foundAny = count > 0;
    if (m_foundAny && leftOut == 0) {
        m_waitCursor.Set(false);
        accept();
        return;
    }
    m_ok->show();
    // Files the scan left out are said once, here; OK then goes on to the list.
    if (leftOut > 0) {
        m_message->setText(LabelText(Label::UnreadableNamesLeftOut, m_languageIndex).arg(leftOut));
    } else {
        m_message->setText(LabelText(Label::NoRecordingFiles, m_languageIndex));
    }
    if (!m_foundAny)
        m_icon->SetBitmaps(kNoRecordingsIconBitmap, 0, 0, 0, 0);
    m_icon->repaint();
    m_finished = true;
    m_waitCursor.Set(false);
}

void CLoadRecDlg::OnOk()
{
    // After a scan that found recordings the list follows, as when nothing was left out.
    if (m_foundAny)
        accept();
    else
        reject();
}

void CLoadRecDlg::keyPressEvent(QKeyEvent* event)
{
    // Nothing may close the dialog while the scan has not told its result.
    if (!m_finished) {
        event->accept();
        return;
    }
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter || event->key() == Qt::Key_Escape) {
        OnOk();
        return;
    }
    SkinnedPopupDialog::keyPressEvent(event);
}

void CLoadRecDlg::closeEvent(QCloseEvent* event)
{
    // Nothing closes the dialog while the scan runs; a close from the window system (not from
    // the program) asks the owner to end the program.
    if (!m_finished) {
        event->ignore();
        if (event->spontaneous())
            emit endRequested();
        return;
    }
    SkinnedPopupDialog::closeEvent(event);
}
