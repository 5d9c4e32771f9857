/*
 * Runs a modal question or notice box and returns which side was chosen. The static helpers build
 * a box on the stack, set its type, texts and options, and block in exec. Those options take
 * effect in the show event, which loads the background, then fixes size and position in Place,
 * then arranges icon, texts and buttons in LayOut. Button clicks, Escape and Enter on a warning
 * end in done, which also decides the owner's enabled state. Key presses on the buttons are
 * filtered through the same handler as those on the box.
 */
#include "skin/cmsgboxdlg.h"

#include "i18n/labels.h"
#include "skin/cskinstatic.h"
#include "skin/cxskinbutton.h"
#include "skin/drawtext.h"
#include "skin/skinimages.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QScreen>
#include <QWindow>

#include <algorithm>

namespace {

constexpr int kIconQuestionBitmap = 2230;
constexpr int kIconWarningBitmap = 2229;
constexpr int kIconInformationBitmap = 2227;
constexpr int kButtonNormalBitmap = 2231;
constexpr int kButtonPressedBitmap = 2232;
constexpr int kButtonHoverBitmap = 2233;

const QPoint kIconPosition(12, 38);
const QSize kIconSize(56, 46);
const QSize kButtonSize(60, 22);
constexpr int kLabelHeight = 40;
// From the bottom of the box to the top of its buttons (y = 118 in the 150 pixel box).
constexpr int kButtonRowFromBottom = 32;
// Text is kept below the logo.
constexpr int kTextTop = 34;

const QColor kMessageColour(255, 204, 0);
const QColor kSecondColour(153, 153, 153);
const QColor kButtonTextColour(153, 153, 153);
const QColor kButtonHoverTextColour(236, 88, 0);
const QColor kNoBackground(25, 25, 25);

// Centred, on as many lines as the text needs.
constexpr int kLabelFormat = talvo::DT_CENTER | talvo::DT_VCENTER | talvo::DT_WORDBREAK;

bool IsEnter(const QKeyEvent* event)
{
    return event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
}

} // namespace

QString CMsgBoxDlg::Title()
{
    return QStringLiteral("Corvane MSG BOX");
}

// The argument is ignored: every screen class gets the same size.
QSize CMsgBoxDlg::BoxSize(int)
{
    return QSize(364, 150);
}

CMsgBoxDlg::CMsgBoxDlg(QWidget* owner, const talvo::OwnerLook& look)
    : QDialog(owner, Qt::Dialog | Qt::FramelessWindowHint), m_owner(owner), m_look(look)
{
    setWindowTitle(Title());
    setModal(true);

    m_message = new CSkinStatic(this);
    m_message->setTextFormat(kLabelFormat);
    m_message->setTextColour(kMessageColour);
    m_message->setSkinFont(m_look.secondFont);
    m_message->setTransparent(true);
    m_second = new CSkinStatic(this);
    m_second->setTextFormat(kLabelFormat);
    m_second->setTextColour(kSecondColour);
    m_second->setSkinFont(m_look.firstFont);
    m_second->setTransparent(true);
    // The labels cover part of the body and receive the presses made there, so they pass drag
    // requests on to the box.
    for (CSkinStatic* label : {m_message, m_second})
        connect(label, &CSkinStatic::dragRequested, this, &CMsgBoxDlg::StartDrag);

    m_icon = new CxSkinButton(QString(), CxSkinButton::PushButton, QRect(kIconPosition, kIconSize), this,
                              IDC_ICON);
    // The icon is a button used as a picture; disabled and without focus, it can't be clicked or
    // reached with the Tab key.
    m_icon->setEnabled(false);
    m_icon->setFocusPolicy(Qt::NoFocus);

    const QRect nowhere(QPoint(0, 0), kButtonSize);
    m_yes = new CxSkinButton(QString(), CxSkinButton::PushButton, nowhere, this, IDC_YES);
    m_no = new CxSkinButton(QString(), CxSkinButton::PushButton, nowhere, this, IDC_NO);
    m_ok = new CxSkinButton(QString(), CxSkinButton::PushButton, nowhere, this, IDC_OK);
    for (CxSkinButton* button : {m_yes, m_no, m_ok}) {
        button->SetBitmaps(kButtonNormalBitmap, kButtonPressedBitmap, kButtonHoverBitmap, kButtonNormalBitmap,
                           0);
        button->setFont(m_look.firstFont);
        button->setNormalTextColour(kButtonTextColour);
        button->setHoverTextColour(kButtonHoverTextColour);
        button->resize(kButtonSize);
        // The focused button gets key presses before the dialog does, so without the filter it
        // could act on a key that HandleKey should decide.
        button->installEventFilter(this);
        button->hide();
    }
    // Among the buttons, m_yes alone gives kResultLeft; m_no and m_ok both end with kResultOther.
    connect(m_yes, &QAbstractButton::clicked, this, [this] { done(kResultLeft); });
    connect(m_no, &QAbstractButton::clicked, this, [this] { done(kResultOther); });
    connect(m_ok, &QAbstractButton::clicked, this, [this] { done(kResultOther); });
}

CMsgBoxDlg::~CMsgBoxDlg() = default;

int CMsgBoxDlg::ShowMessage(QWidget* owner, const talvo::OwnerLook& look, int type, const QString& text,
                            bool plainVariant, bool reenableOwner)
{
    CMsgBoxDlg box(owner, look);
    box.setType(type);
    box.setMessageText(text);
    box.setPlainVariant(plainVariant);
    box.setReenableOwner(reenableOwner);
    return box.exec();
}

// Note the argument order, top before left. The rectangle set here makes Place use this position
// instead of centring the box.
int CMsgBoxDlg::AskAt(QWidget* owner, const talvo::OwnerLook& look, const QString& text, int top, int left)
{
    CMsgBoxDlg box(owner, look);
    box.setType(kTypeYesNo);
    box.setMessageText(text);
    box.setRectangle(QRect(QPoint(left, top), BoxSize(look.screenClass)));
    return box.exec();
}

int CMsgBoxDlg::AskYesNo(QWidget* owner, const talvo::OwnerLook& look, const QString& text,
                         const QString& leftCaption, const QString& rightCaption)
{
    CMsgBoxDlg box(owner, look);
    box.setType(kTypeYesNo);
    // Overrides the question icon that the yes/no type would otherwise select; the buttons still
    // follow the type.
    box.setIconKind(kTypeInformation);
    box.setMessageText(text);
    box.setLeftCaption(leftCaption);
    box.setRightCaption(rightCaption);
    return box.exec();
}

// When the owner isn't to be re-enabled, it is disabled before the base class closes the box, so
// it can't take input in between. It stays disabled after exec returns, and the caller has to
// enable it again.
void CMsgBoxDlg::done(int result)
{
    if (!m_reenableOwner && m_owner)
        m_owner->setEnabled(false);
    QDialog::done(result);
}

// Replaces the base class result, so that Escape or closing the window counts as the right-hand
// answer.
void CMsgBoxDlg::reject()
{
    done(kResultOther);
}

void CMsgBoxDlg::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // The rejection is queued so that showing finishes and exec reaches its event loop before the
    // box closes. Returning here also skips the layout, which has no type to work from.
    if (m_type == kTypeNotSet) {
        // Nothing to ask: close again at once.
        QMetaObject::invokeMethod(this, &CMsgBoxDlg::reject, Qt::QueuedConnection);
        return;
    }
    // Loaded here and not in the constructor, because the plain variant is chosen after
    // construction. Place must run before LayOut, which reads the final width() and height().
    m_background = talvo::SkinBitmap(m_plain ? kPlainBackgroundBitmap : kBackgroundBitmap);
    m_logoPosition = m_plain ? QPoint(5, 5) : QPoint(5, 8);
    Place();
    LayOut();
}

void CMsgBoxDlg::Place()
{
    QSize size = BoxSize(m_look.screenClass);
    if (m_plain)
        size.setHeight(size.height() - kPlainHeightCut);
    // An explicit rectangle wins over everything else: it sets both size and position, and the
    // height cut of the plain variant isn't applied to it.
    if (m_rectangle.isValid()) {
        setFixedSize(m_rectangle.size());
        move(m_rectangle.topLeft());
        return;
    }
    setFixedSize(size);
    // Centres on the owner's top-level window, or on the primary screen when there is no owner. On
    // a 1920 by 1080 screen at the origin a 364 by 150 box lands at (778, 465). With neither
    // available, the position isn't set.
    QRect around;
    if (m_owner)
        around = m_owner->window()->frameGeometry();
    else if (const QScreen* screen = QGuiApplication::primaryScreen())
        around = screen->geometry();
    if (around.isValid())
        move(around.x() + (around.width() - size.width()) / 2,
             around.y() + (around.height() - size.height()) / 2);
}

void CMsgBoxDlg::LayOut()
{
    // A negative icon kind means that the icon follows the box type. Kinds other than yes/no and
    // warning, OK/Cancel included, get the information icon.
    const int kind = m_iconKind >= 0 ? m_iconKind : m_type;
    const int iconBitmap = kind == kTypeYesNo     ? kIconQuestionBitmap
                           : kind == kTypeWarning ? kIconWarningBitmap
                                                  : kIconInformationBitmap;
    m_icon->SetBitmaps(iconBitmap, 0, 0, 0, 0);
    m_icon->setGeometry(QRect(kIconPosition, kIconSize));

    const int boxWidth = width();
    // In the 364 by 150 box the text starts at 56 + 20 = 76 and is 364 - 56 - 40 = 268 wide,
    // leaving 20 pixels on the right. The buttons start at 150 - 32 = 118.
    const int textLeft = kIconSize.width() + 20;
    const int textWidth = boxWidth - kIconSize.width() - 40;
    const int buttonTop = height() - kButtonRowFromBottom;

    // The message keeps its place; a text that needs more lines than its 40 pixels grows around
    // its middle, up to the logo and the buttons, rather than being cut.
    QRect messageRect(textLeft, m_secondText.isEmpty() ? 55 : 50, textWidth, kLabelHeight);
    // Measures the wrapped text with the same font and flags the label uses; the height of 1000 is
    // just ample room for the measurement.
    const QRect needed =
        QFontMetrics(m_look.secondFont)
            .boundingRect(QRect(0, 0, textWidth, 1000), talvo::QtTextFlags(kLabelFormat), m_messageText);
    // With buttons at 118 and the label at y 55, its middle is 74. A text 60 high goes to 74 - 30
    // = 44. One 90 high is limited to 118 - 2 - 34 = 82 and its top, 33, is raised to 34. This
    // limit also keeps the lower bound of clamp from exceeding the upper one, which std::clamp
    // requires.
    if (needed.height() > messageRect.height()) {
        const int height = std::min(needed.height(), buttonTop - 2 - kTextTop);
        const int top = std::clamp(messageRect.center().y() - height / 2, kTextTop, buttonTop - 2 - height);
        messageRect = QRect(textLeft, top, textWidth, height);
    }
    m_message->setGeometry(messageRect);
    m_message->setText(m_messageText);
    m_message->setVisible(!m_messageText.isEmpty());
    // This label overlaps the message label, which starts at 50 when there is a second text. Both
    // centre their text vertically, so single lines sit about 21 pixels apart.
    m_second->setGeometry(textLeft, 71, textWidth, kLabelHeight);
    m_second->setText(m_secondText);
    m_second->setVisible(!m_secondText.isEmpty());

    const int language = m_look.languageIndex;
    const bool pair = m_type == kTypeOkCancel || m_type == kTypeYesNo;
    const int buttonWidth = kButtonSize.width();
    // In a 364 pixel box the left button starts at 92, the right one at 212 and OK at 152, exactly
    // filling the gap between the pair.
    m_yes->move(boxWidth / 2 - buttonWidth / 2 - buttonWidth, buttonTop);
    m_no->move(boxWidth / 2 + buttonWidth / 2, buttonTop);
    m_ok->move(boxWidth / 2 - buttonWidth / 2, buttonTop);
    // A caption set by the caller comes first, then OK or Cancel for that type, and Yes or No for
    // the rest.
    m_yes->setText(!m_leftCaption.isEmpty()  ? m_leftCaption
                   : m_type == kTypeOkCancel ? talvo::LabelText(talvo::Label::Ok, language)
                                             : talvo::LabelText(talvo::Label::Yes, language));
    m_no->setText(!m_rightCaption.isEmpty() ? m_rightCaption
                  : m_type == kTypeOkCancel ? talvo::LabelText(talvo::Label::Cancel, language)
                                            : talvo::LabelText(talvo::Label::No, language));
    m_ok->setText(talvo::LabelText(talvo::Label::Ok, language));
    // A custom caption shows its button even for a type that has no pair, so a warning can have a
    // side button next to OK.
    m_yes->setVisible(pair || !m_leftCaption.isEmpty());
    m_no->setVisible(pair || !m_rightCaption.isEmpty());
    m_ok->setVisible(!m_plain && (m_type == kTypeWarning || m_type == kTypeInformation));
}

void CMsgBoxDlg::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    if (m_background.isNull())
        painter.fillRect(rect(), kNoBackground);
    else
        painter.drawImage(0, 0, m_background);
    if (!m_look.logo.isNull())
        painter.drawImage(m_logoPosition, m_look.logo);
}

// Returns true when the key is used up and must go no further. The plain variant swallows every
// key, Escape included, so it can't be dismissed from the keyboard.
bool CMsgBoxDlg::HandleKey(QKeyEvent* event)
{
    // Keys are looked at before any button sees them.
    if (m_plain)
        return true;
    if (IsEnter(event)) {
        // Only a warning closes on Enter; questions need a deliberate answer.
        if (m_type == kTypeWarning)
            done(kResultLeft);
        return true;
    }
    if (event->key() == Qt::Key_Escape) {
        reject();
        return true;
    }
    return false;
}

void CMsgBoxDlg::keyPressEvent(QKeyEvent* event)
{
    // Unhandled keys, such as Tab, keep their normal dialog behaviour.
    if (!HandleKey(event))
        QDialog::keyPressEvent(event);
}

bool CMsgBoxDlg::eventFilter(QObject* watched, QEvent* event)
{
    // The type test comes first because the cast is valid only for key events. Returning true
    // keeps the press from the button.
    if (event->type() == QEvent::KeyPress && HandleKey(static_cast<QKeyEvent*>(event)))
        return true;
    return QDialog::eventFilter(watched, event);
}

void CMsgBoxDlg::StartDrag(const QPoint& globalPoint)
{
    // Dragging works in global coordinates, since positions relative to the box would shift as it
    // moves under the pointer.
    m_dragger.Start(globalPoint);
}

void CMsgBoxDlg::mousePressEvent(QMouseEvent* event)
{
    // The whole body is a handle for moving the box.
    if (event->button() == Qt::LeftButton)
        StartDrag(event->globalPosition().toPoint());
}

void CMsgBoxDlg::mouseMoveEvent(QMouseEvent* event)
{
    m_dragger.Move(event);
}

void CMsgBoxDlg::mouseReleaseEvent(QMouseEvent* event)
{
    m_dragger.Release(event);
}
