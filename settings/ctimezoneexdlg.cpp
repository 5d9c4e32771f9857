/*
 * A frameless modal dialog builds a column of skinned buttons, one per whole-hour offset, and
 * keeps the chosen offset in m_offset. The setters must run before the first OnInitDialog(), which
 * fixes captions, fonts and colours once for the life of the dialog. exec() and showEvent() both
 * lead there, so the chooser is built whichever way it is shown. A press goes through
 * OnZonePressed(), which stores the offset and then accepts.
 */
#include "settings/ctimezoneexdlg.h"

#include "i18n/labels.h"
#include "skin/cxskinbutton.h"
#include "skin/skinimages.h"

#include <QFontMetrics>
#include <QKeyEvent>
#include <QPainter>

namespace {

const QColor kCurrentZoneColour(254, 198, 3);
const QColor kOtherZoneColour(153, 153, 153);
constexpr int kLeftAlignedVCentred = 0x0004 | 0x0020; // DT_VCENTER | DT_SINGLELINE, left aligned
constexpr int kFallbackWidth = 280;
constexpr int kFallbackHeight = 540;
// The buttons are 260 pixels wide; the longest zone name ("America / Fernando de Noronha") does
// not fit in the label font, so such a caption gets a smaller size rather than losing its end.
constexpr int kTextRoom = 256;

// Shrinks the font step by step until the text fits the room, for at most 8 steps; a text still
// too wide then keeps the last size. A font set in points reports a pixel size of -1, so it is
// scaled by 0.93 instead: 10 points become 9.3, then about 8.65.
QFont FittingFont(const QFont& font, const QString& text, int room)
{
    QFont fitted = font;
    const bool pixels = fitted.pixelSize() > 0;
    for (int step = 0; step < 8 && QFontMetrics(fitted).horizontalAdvance(text) > room; ++step) {
        if (pixels)
            fitted.setPixelSize(fitted.pixelSize() - 1);
        else
            fitted.setPointSizeF(fitted.pointSizeF() * 0.93);
    }
    return fitted;
}

} // namespace

CTimeZoneExDlg::CTimeZoneExDlg(QWidget* parent) : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint)
{
    setModal(true);
}

CTimeZoneExDlg::~CTimeZoneExDlg() = default;

QString CTimeZoneExDlg::ButtonText(int offset, int languageIndex)
{
    return QString::asprintf("● [GMT %+03d:00] ", offset) + talvo::TimeZoneName(offset, languageIndex);
}

QPoint CTimeZoneExDlg::PlaceBeside(const QRect& parentFrame, const QSize& size)
{
    // For a parent at x 100, 1000 wide, and a chooser 280 wide: 100 + 1000 - 280 - 86 = 734.
    const int left = parentFrame.x() + parentFrame.width() - size.width() - 86;
    const int top = parentFrame.y() + (parentFrame.height() - size.height()) / 2;
    return {left, top};
}

void CTimeZoneExDlg::OnInitDialog()
{
    // exec() builds first and the show event it causes comes here again; without the flag that
    // would stack a second set of 26 buttons on the first.
    if (m_initialised)
        return;
    m_initialised = true;

    m_background = talvo::SkinBitmap(kBackgroundBitmap);
    setFixedSize(m_background.isNull() ? QSize(kFallbackWidth, kFallbackHeight) : m_background.size());

    for (int k = 0; k < kZoneCount; ++k) {
        const int offset = k + talvo::kTimeZoneFirst;
        auto* button = new CxSkinButton(ButtonText(offset, m_languageIndex), CxSkinButton::PushButton,
                                        QRect(10, 10 + 20 * k, 260, 20), this, IDC_FIRST_ZONE + k);
        button->setFont(FittingFont(m_font, button->text(), kTextRoom));
        button->SetBitmaps(kButtonNormalBitmap, kButtonPressedBitmap, kButtonHoverBitmap,
                           kButtonDisabledBitmap, 0);
        button->setTextFormat(kLeftAlignedVCentred);
        const QColor colour = offset == m_offset ? kCurrentZoneColour : kOtherZoneColour;
        button->setNormalTextColour(colour);
        button->setHoverTextColour(colour);
        // Without focus on the buttons, Enter and Esc reach the dialog's keyPressEvent().
        button->setFocusPolicy(Qt::NoFocus);
        connect(button, &QAbstractButton::clicked, this, [this, k] { OnZonePressed(k); });
        m_buttons[k] = button;
    }
}

CxSkinButton* CTimeZoneExDlg::button(int id) const
{
    const int k = id - IDC_FIRST_ZONE;
    return k >= 0 && k < kZoneCount ? m_buttons[k] : nullptr;
}

int CTimeZoneExDlg::exec()
{
    OnInitDialog();
    return QDialog::exec();
}

void CTimeZoneExDlg::OnZonePressed(int index)
{
    // Stored before accept(), so whoever reacts to the closing already reads the new offset.
    m_offset = index + talvo::kTimeZoneFirst;
    accept();
}

void CTimeZoneExDlg::showEvent(QShowEvent* event)
{
    // The dialog's size is fixed in here, so this has to come before PlaceBeside() uses it.
    OnInitDialog();
    QDialog::showEvent(event);
    if (QWidget* owner = parentWidget())
        move(PlaceBeside(owner->frameGeometry(), size()));
}

void CTimeZoneExDlg::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    if (m_background.isNull())
        painter.fillRect(rect(), QColor(34, 34, 34));
    else
        painter.drawImage(0, 0, m_background);
}

void CTimeZoneExDlg::keyPressEvent(QKeyEvent* event)
{
    // Enter picks nothing: only a zone button closes the chooser with a new offset.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event); // Esc rejects, leaving the offset as it was
}
