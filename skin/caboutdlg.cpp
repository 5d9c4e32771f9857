/*
 * Builds a frameless, fixed-size dialog whose size comes from its background picture, then places
 * two text lines, a close button and a link button relative to that size. The setters hand texts
 * to these child widgets, so they can be called before or after the box is shown. The link stays
 * hidden until a non-empty address arrives, and a click passes that address to a replaceable
 * opener function. Centring on the owner waits for the show event, and painting draws the
 * background with the logo over it.
 */
#include "skin/caboutdlg.h"

#include "skin/cskinstatic.h"
#include "skin/cxskinbutton.h"
#include "skin/skinimages.h"

#include <QDesktopServices>
#include <QPainter>

namespace {

constexpr int kCloseNormalBitmap = 2036;
constexpr int kClosePressedBitmap = 2037;
constexpr int kCloseHoverBitmap = 2038;

const QSize kFallbackSize(364, 150);
const QPoint kLogoPosition(5, 5);
const QRect kAddressRect(88, 88, 250, 20);
const QSize kFallbackCloseSize(24, 16);
constexpr int kCloseInset = 6;
constexpr int kLineTop = 40;
constexpr int kLineHeight = 20;
constexpr int kLineGap = 2;
constexpr int kLineSideMargin = 20;

const QColor kLineColour(255, 204, 0);
const QColor kLineBackground(25, 25, 25);
const QColor kAddressColour(60, 90, 190);

} // namespace

CAboutDlg::CAboutDlg(QWidget* owner, const talvo::OwnerLook& look)
    : QDialog(owner, Qt::Dialog | Qt::FramelessWindowHint), m_owner(owner), m_look(look)
{
    m_openUrl = [](const QUrl& url) {
        QDesktopServices::openUrl(url);
    };
    m_background = talvo::SkinBitmap(kBackgroundBitmap);
    // The size has to be fixed here, because the line width and the close button position below
    // are computed from width().
    setFixedSize(m_background.isNull() ? kFallbackSize : m_background.size());

    // In the 364 pixel fallback box the lines are 364 - 2 * 20 = 324 wide, with the first at y 40
    // and the second at 40 + 20 + 2 = 62.
    const int lineWidth = width() - 2 * kLineSideMargin;
    m_first = new CSkinStatic(this);
    m_first->setGeometry(kLineSideMargin, kLineTop, lineWidth, kLineHeight);
    m_second = new CSkinStatic(this);
    m_second->setGeometry(kLineSideMargin, kLineTop + kLineHeight + kLineGap, lineWidth, kLineHeight);
    for (CSkinStatic* line : {m_first, m_second}) {
        line->setSkinFont(m_look.secondFont);
        line->setTextColour(kLineColour);
        line->setBackgroundColour(kLineBackground);
    }

    m_closeButton = new CxSkinButton(QString(), CxSkinButton::PushButton, QRect(), this, IDC_CLOSE);
    m_closeButton->SetBitmaps(kCloseNormalBitmap, kClosePressedBitmap, kCloseHoverBitmap, kCloseNormalBitmap,
                              0);
    const QImage closeImage = talvo::SkinBitmap(kCloseNormalBitmap);
    const QSize closeSize = closeImage.isNull() ? kFallbackCloseSize : closeImage.size();
    // Measured from the right edge: with both fallback sizes the button starts at 364 - 24 - 6 =
    // 334.
    m_closeButton->setGeometry(width() - closeSize.width() - kCloseInset, kCloseInset, closeSize.width(),
                               closeSize.height());
    connect(m_closeButton, &QAbstractButton::clicked, this, &QDialog::accept);

    m_addressButton = new CxSkinButton(QString(), CxSkinButton::PushButton, kAddressRect, this, IDC_URL);
    m_addressButton->SetBitmaps(kAddressBitmap, kAddressBitmap, kAddressBitmap, kAddressBitmap, 0);
    m_addressButton->setFont(m_look.firstFont);
    m_addressButton->setNormalTextColour(kAddressColour);
    m_addressButton->setHoverTextColour(kAddressColour);
    m_addressButton->setCursor(Qt::PointingHandCursor);
    m_addressButton->hide();
    connect(m_addressButton, &QAbstractButton::clicked, this, [this] {
        // Calling an empty std::function would throw, so a null opener makes the click do nothing.
        // fromUserInput also accepts an address typed without a scheme.
        if (!m_address.isEmpty() && m_openUrl)
            m_openUrl(QUrl::fromUserInput(m_address));
    });
}

CAboutDlg::~CAboutDlg() = default;

void CAboutDlg::setFirstLine(const QString& text)
{
    m_first->setText(text);
}

void CAboutDlg::setSecondLine(const QString& text)
{
    m_second->setText(text);
}

void CAboutDlg::setWebAddress(const QString& address)
{
    m_address = address;
    m_addressButton->setText(address);
    m_addressButton->setVisible(!address.isEmpty());
}

void CAboutDlg::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // window() gives the top-level window even when the owner is a widget inside it. An owner
    // window at x 100 and 800 wide puts a 364 pixel box at 100 + 436 / 2 = 318.
    if (m_owner) {
        const QRect around = m_owner->window()->frameGeometry();
        move(around.x() + (around.width() - width()) / 2, around.y() + (around.height() - height()) / 2);
    }
}

void CAboutDlg::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    if (m_background.isNull())
        painter.fillRect(rect(), kLineBackground);
    else
        painter.drawImage(0, 0, m_background);
    if (!m_look.logo.isNull())
        painter.drawImage(kLogoPosition, m_look.logo);
}
