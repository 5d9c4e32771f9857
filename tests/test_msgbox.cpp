// The skinned message box: the buttons, captions and icon of each type, the answer each button and
// key gives, the plain variant, where the box goes, and the static helpers the viewer calls.
#define QTEST_QPA_MOUSE_HANDLING
#include "i18n/labels.h"
#include "skin/cmsgboxdlg.h"
#include "skin/cskinstatic.h"
#include "skin/cxskinbutton.h"
#include "skinfixtures.h"

#include <QApplication>
#include <QDir>
#include <QScreen>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

using Box = CMsgBoxDlg;

// The pictures are made once for the whole suite, while each test gets a fresh owner window and
// look, because googletest builds a new fixture object per test. A test may therefore change
// m_look or disable the owner without affecting the next one.
class MsgBoxTest : public testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        // Stand-in pictures, so that the icon chosen can be seen.
        s_pictures = new QTemporaryDir;
        // The icon test compares pixels with these files, so the suite stops here if they cannot
        // be written.
        ASSERT_TRUE(fixtures::WriteNumberedPictures(s_pictures->path()));
        // From here on a "skin:" file name resolves to the temporary directory; the call replaces
        // whatever list the prefix had before.
        QDir::setSearchPaths(QStringLiteral("skin"), {s_pictures->path()});
    }
    static void TearDownTestSuite()
    {
        // Deleting the QTemporaryDir also removes the pictures from disk.
        delete s_pictures;
        s_pictures = nullptr;
    }

    void SetUp() override
    {
        m_owner = std::make_unique<QWidget>();
        // A fixed place and size, so that the centring of the box can be checked against known
        // geometry.
        m_owner->setGeometry(0, 0, 1024, 600);
        m_owner->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(m_owner.get()));
        m_look = talvo::DefaultOwnerLook(talvo::kLanguageEnglish);
    }

    // Opens a box without blocking: open() returns at once, unlike exec(), so the test itself can
    // send clicks and keys. Type, text and variant are set before the box is shown. The caller
    // owns the box and must keep the pointer for as long as it uses the box.
    std::unique_ptr<Box> openBox(int type, bool plain = false,
                                 const QString& text = QStringLiteral("Question?"))
    {
        auto box = std::make_unique<Box>(m_owner.get(), m_look);
        box->setType(type);
        box->setMessageText(text);
        box->setPlainVariant(plain);
        box->open();
        // Input and positions are dependable only once the window system has really shown the
        // window.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(box.get()));
        return box;
    }

    // Static because the suite's set-up and tear-down are static and run outside any single test.
    static QTemporaryDir* s_pictures;
    std::unique_ptr<QWidget> m_owner;
    talvo::OwnerLook m_look;
};

QTemporaryDir* MsgBoxTest::s_pictures = nullptr;

TEST_F(MsgBoxTest, ButtonsAndCaptionsOfEachType)
{
    struct Case
    {
        int type;
        bool plain;
        int language;
        // An empty left or right caption means none was given. The yes and no buttons then take
        // the texts of the type, such as "Ok" and "Cancel" for kTypeOkCancel; a caption that is
        // given wins over those.
        QString left;
        QString right;
        bool yes, no, ok;
        QString yesText, noText;
    };
    const QString open = QStringLiteral("Open");
    const QString close = QStringLiteral("Close");
    // Two rows stand out. A warning given a left caption shows the yes button beside Ok, and a
    // plain information box shows no button at all, while a plain yes/no box keeps both of its
    // buttons.
    const Case cases[] = {
        {Box::kTypeOkCancel,
         false,
         1,
         {},
         {},
         true,
         true,
         false,
         QStringLiteral("Ok"),
         QStringLiteral("Cancel")},
        {Box::kTypeYesNo, false, 1, {}, {}, true, true, false, QStringLiteral("Yes"), QStringLiteral("No")},
        {Box::kTypeYesNo,
         false,
         0,
         {},
         {},
         true,
         true,
         false,
         QString::fromUtf16(u"예"),
         QString::fromUtf16(u"아니오")},
        {Box::kTypeYesNo, false, 1, open, close, true, true, false, open, close},
        {Box::kTypeWarning, false, 1, {}, {}, false, false, true, {}, {}},
        {Box::kTypeInformation, false, 1, {}, {}, false, false, true, {}, {}},
        {Box::kTypeWarning, false, 1, open, {}, true, false, true, open, {}},
        {Box::kTypeInformation, true, 1, {}, {}, false, false, false, {}, {}},
        {Box::kTypeYesNo, true, 1, {}, {}, true, true, false, QStringLiteral("Yes"), QStringLiteral("No")},
    };
    for (const Case& c : cases) {
        // The language has to be set before the box is built, since the look is handed over in the
        // constructor.
        m_look.languageIndex = c.language;
        auto box = std::make_unique<Box>(m_owner.get(), m_look);
        box->setType(c.type);
        box->setPlainVariant(c.plain);
        box->setMessageText(QStringLiteral("Text"));
        box->setLeftCaption(c.left);
        box->setRightCaption(c.right);
        // isVisible() is true only when the parents are shown too, so the button checks below need
        // the box to be open.
        box->open();
        const std::string what = std::to_string(c.type) + (c.plain ? " plain" : "");
        EXPECT_EQ(box->yesButton()->isVisible(), c.yes) << what;
        EXPECT_EQ(box->noButton()->isVisible(), c.no) << what;
        EXPECT_EQ(box->okButton()->isVisible(), c.ok) << what;
        // Captions are compared only for buttons that show; for hidden ones the table leaves the
        // text empty.
        if (c.yes) {
            EXPECT_EQ(box->yesButton()->text(), c.yesText) << what;
        }
        if (c.no) {
            EXPECT_EQ(box->noButton()->text(), c.noText) << what;
        }
        if (c.ok) {
            EXPECT_EQ(box->okButton()->text(), talvo::LabelText(talvo::Label::Ok, c.language)) << what;
        }
        // Every button shown lies wholly inside the box.
        for (CxSkinButton* button : {box->yesButton(), box->noButton(), box->okButton()}) {
            if (button->isVisible()) {
                EXPECT_TRUE(box->rect().contains(button->geometry())) << what;
            }
        }
        box->reject();
    }
}

// With an icon kind of -1 the picture follows the type; any other kind overrides it. An
// information box normally shows 2227, but with the warning kind it shows 2229.
TEST_F(MsgBoxTest, IconFollowsTheTypeOrTheIconKind)
{
    struct Case
    {
        int type;
        int iconKind;
        int picture;
    };
    const Case cases[] = {
        {Box::kTypeYesNo, -1, 2230},
        {Box::kTypeWarning, -1, 2229},
        {Box::kTypeInformation, -1, 2227},
        {Box::kTypeOkCancel, -1, 2227},
        {Box::kTypeYesNo, Box::kTypeInformation, 2227},
        {Box::kTypeInformation, Box::kTypeWarning, 2229},
    };
    for (const Case& c : cases) {
        auto box = std::make_unique<Box>(m_owner.get(), m_look);
        box->setType(c.type);
        box->setIconKind(c.iconKind);
        box->open();
        const QImage expected(s_pictures->filePath(QString::number(c.picture) + QStringLiteral(".png")));
        // grab() paints the widget into a picture of its own, so nothing that covers the window
        // can alter the result.
        const QImage shown = box->iconButton()->grab().toImage();
        EXPECT_EQ(box->iconButton()->geometry(), QRect(12, 38, 56, 46));
        // The icon is drawn by a button, which is disabled so that it cannot be pressed like the
        // real ones.
        EXPECT_FALSE(box->iconButton()->isEnabled());
        // Samples one point a quarter of the way across and half way down the 56 by 46 icon: 56 /
        // 4 = 14 and 46 / 2 = 23. That is enough to tell the numbered pictures apart.
        EXPECT_EQ(shown.pixelColor(14, 23), expected.pixelColor(14, 23)) << c.type << " " << c.iconKind;
        box->reject();
    }
}

TEST_F(MsgBoxTest, EachButtonGivesItsAnswer)
{
    struct Case
    {
        int type;
        // A pointer to the accessor, because the button itself exists only after the row's box has
        // been opened.
        CxSkinButton* (Box::*button)() const;
        int result;
    };
    // Only the yes button gives kResultLeft. The Ok button of a warning or information box gives
    // kResultOther, the same answer as the no button.
    const Case cases[] = {
        {Box::kTypeYesNo, &Box::yesButton, Box::kResultLeft},
        {Box::kTypeYesNo, &Box::noButton, Box::kResultOther},
        {Box::kTypeOkCancel, &Box::yesButton, Box::kResultLeft},
        {Box::kTypeOkCancel, &Box::noButton, Box::kResultOther},
        {Box::kTypeWarning, &Box::okButton, Box::kResultOther},
        {Box::kTypeInformation, &Box::okButton, Box::kResultOther},
    };
    for (const Case& c : cases) {
        auto box = openBox(c.type);
        // The spy must be connected before the click, because finished is emitted while the click
        // is being handled.
        QSignalSpy finished(box.get(), &QDialog::finished);
        // unique_ptr has no ->* operator, so the box is dereferenced first and the accessor is
        // then called through .*.
        QTest::mouseClick(((*box).*c.button)(), Qt::LeftButton);
        // Fatal, because reading the first signal below would go out of range if none had arrived.
        ASSERT_EQ(finished.count(), 1) << c.type;
        EXPECT_EQ(finished.at(0).at(0).toInt(), c.result) << c.type;
        EXPECT_FALSE(box->isVisible());
    }
}

TEST_F(MsgBoxTest, EnterAndEscapeRules)
{
    struct Case
    {
        int type;
        bool plain;
        Qt::Key key;
        bool toFocusedButton;
        int result; // 0: the box stays open
    };
    // Return closes only the normal warning box, and it answers kResultLeft there although a click
    // on that box's Ok gives kResultOther. Escape answers kResultOther on normal boxes. The plain
    // variant ignores Return, Escape and even Space on its button.
    const Case cases[] = {
        {Box::kTypeYesNo, false, Qt::Key_Return, false, 0},
        {Box::kTypeYesNo, false, Qt::Key_Enter, true, 0},
        {Box::kTypeYesNo, false, Qt::Key_Escape, false, Box::kResultOther},
        {Box::kTypeYesNo, false, Qt::Key_Escape, true, Box::kResultOther},
        {Box::kTypeOkCancel, false, Qt::Key_Return, false, 0},
        {Box::kTypeOkCancel, false, Qt::Key_Escape, false, Box::kResultOther},
        {Box::kTypeWarning, false, Qt::Key_Return, false, Box::kResultLeft},
        {Box::kTypeWarning, false, Qt::Key_Return, true, Box::kResultLeft},
        {Box::kTypeInformation, false, Qt::Key_Return, false, 0},
        {Box::kTypeInformation, false, Qt::Key_Escape, false, Box::kResultOther},
        {Box::kTypeYesNo, false, Qt::Key_Space, true, Box::kResultLeft}, // a focused button clicks
        {Box::kTypeYesNo, true, Qt::Key_Escape, false, 0},
        {Box::kTypeYesNo, true, Qt::Key_Space, true, 0},
        {Box::kTypeWarning, true, Qt::Key_Return, false, 0},
        {Box::kTypeInformation, true, Qt::Key_Escape, true, 0},
    };
    for (const Case& c : cases) {
        auto box = openBox(c.type, c.plain);
        box->yesButton()->setFocus(Qt::OtherFocusReason);
        QSignalSpy finished(box.get(), &QDialog::finished);
        // keyClick delivers to the widget it is given, not to the one with the focus. Sending to
        // the box tests its own handling, while sending to the button tests whether the button
        // acts on the key or lets it pass up to the box.
        QWidget* target = c.toFocusedButton ? static_cast<QWidget*>(box->yesButton()) : box.get();
        QTest::keyClick(target, c.key);
        const std::string what = std::to_string(c.type) + (c.plain ? " plain, key " : ", key ") +
                                 std::to_string(c.key) + (c.toFocusedButton ? " on the button" : "");
        // A result of 0 means that the key must not end the dialog, so both the signal count and
        // the visibility are checked.
        if (c.result == 0) {
            EXPECT_EQ(finished.count(), 0) << what;
            EXPECT_TRUE(box->isVisible()) << what;
        } else {
            ASSERT_EQ(finished.count(), 1) << what;
            EXPECT_EQ(finished.at(0).at(0).toInt(), c.result) << what;
        }
        box->reject();
    }
}

TEST_F(MsgBoxTest, ClosingTheWindowAnswersTwo)
{
    auto box = openBox(Box::kTypeYesNo);
    QSignalSpy finished(box.get(), &QDialog::finished);
    // Closing a plain QDialog ends it with 0. This box must report kResultOther instead, so that
    // closing the window counts as the same answer as the no button.
    EXPECT_TRUE(box->close());
    ASSERT_EQ(finished.count(), 1);
    EXPECT_EQ(finished.at(0).at(0).toInt(), Box::kResultOther);
}

TEST_F(MsgBoxTest, TitleSizeAndPlace)
{
    auto box = openBox(Box::kTypeWarning);
    EXPECT_EQ(box->windowTitle(), QStringLiteral("Corvane MSG BOX"));
    EXPECT_EQ(box->size(), QSize(364, 150));
    EXPECT_EQ(box->geometry().center(), m_owner->frameGeometry().center());
    // A single button is centred: (364 - 60) / 2 = 152.
    EXPECT_EQ(box->okButton()->geometry(), QRect(152, 118, 60, 22));
    box->reject();

    auto plain = openBox(Box::kTypeYesNo, true);
    // The plain variant is 29 pixels lower in height than the normal 150.
    EXPECT_EQ(plain->size(), QSize(364, 121));
    box->reject();

    auto pair = openBox(Box::kTypeYesNo);
    // The pair lies evenly about the middle of the box: 92 and 212 leave a gap of one button
    // width, 60, and the outer edges 92 and 272 average 182, half of 364.
    EXPECT_EQ(pair->yesButton()->geometry(), QRect(92, 118, 60, 22));
    EXPECT_EQ(pair->noButton()->geometry(), QRect(212, 118, 60, 22));
    // The text starts 8 pixels right of the icon, which ends at 12 + 56 = 68, and stops at 344,
    // leaving 20 pixels to the edge. Its lower end at 95 stays clear of the buttons at 118.
    EXPECT_EQ(pair->messageLabel()->geometry(), QRect(76, 55, 268, 40));
    pair->reject();
}

TEST_F(MsgBoxTest, LongMessagesWrapInsideTheBoxAboveTheButtons)
{
    const QString text = talvo::LabelText(talvo::Label::CreateSettingsFileQuestion, talvo::kLanguageEnglish);
    auto box = openBox(Box::kTypeYesNo, false, text);
    const QRect label = box->messageLabel()->geometry();
    // Measures the wrapped text on its own, at the label's width and in the look's second font.
    // The height of 1000 is only ample room, so that the measured height is not limited.
    const QRect needed = QFontMetrics(m_look.secondFont)
                             .boundingRect(QRect(0, 0, label.width(), 1000), Qt::TextWordWrap, text);
    EXPECT_GE(label.height(), needed.height());
    EXPECT_LE(label.bottom(), box->yesButton()->geometry().top());
    EXPECT_TRUE(box->rect().contains(label));
    box->reject();
}

TEST_F(MsgBoxTest, BoxCanBeDraggedByItsText)
{
    auto box = openBox(Box::kTypeYesNo);
    const QPoint start = box->pos();
    CSkinStatic* label = box->messageLabel();
    // Both ends of the drag are kept in screen coordinates, because the label moves along with the
    // box and a point relative to it would shift during the drag.
    const QPoint grip = label->mapToGlobal(label->rect().center());
    const QPoint target = grip + QPoint(30, 20);
    QTest::mousePress(label, Qt::LeftButton, {}, label->mapFromGlobal(grip));
    QTest::mouseMove(label, label->mapFromGlobal(target));
    // The target is converted afresh here: if the box has already followed the move, the same
    // screen point is now another point of the label.
    QTest::mouseRelease(label, Qt::LeftButton, {}, label->mapFromGlobal(target));
    // With a window manager the system moves the box; without one the box moves itself.
    EXPECT_TRUE(QTest::qWaitFor([&] { return box->pos() != start; }, 2000));
    EXPECT_EQ(box->pos(), start + QPoint(30, 20));
    box->reject();
}

// Runs `answer` on the modal box once it is up.
void WhenTheBoxIsUp(std::function<void(Box*)> answer)
{
    // The timer fires only once an event loop runs, and the modal call made next runs one, so this
    // function must be called before the box is opened. The lambda holds a copy of answer because
    // this function has returned by then.
    QTimer::singleShot(0, [answer] {
        // The cast gives null when no modal widget is up or when it is not a message box.
        auto* box = qobject_cast<Box*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(box));
        answer(box);
    });
}

TEST_F(MsgBoxTest, StaticHelpersAskAndAnswer)
{
    WhenTheBoxIsUp([](Box* box) { QTest::mouseClick(box->yesButton(), Qt::LeftButton); });
    // The numbers are the answers as callers of the helpers see them: 1 for the left button and 2
    // for the others.
    EXPECT_EQ(Box::ShowMessage(m_owner.get(), m_look, Box::kTypeYesNo, QStringLiteral("Close?")), 1);

    WhenTheBoxIsUp([](Box* box) { QTest::mouseClick(box->okButton(), Qt::LeftButton); });
    EXPECT_EQ(Box::ShowMessage(m_owner.get(), m_look, Box::kTypeWarning, QStringLiteral("Gone.")), 2);

    QString left;
    QString right;
    // Captions are read while the box is up, as AskYesNo returns only the answer. Capturing the
    // locals by reference works because the lambda runs before that call returns.
    WhenTheBoxIsUp([&](Box* box) {
        left = box->yesButton()->text();
        right = box->noButton()->text();
        QTest::mouseClick(box->noButton(), Qt::LeftButton);
    });
    EXPECT_EQ(Box::AskYesNo(m_owner.get(), m_look, QStringLiteral("Done."), QStringLiteral("Open"),
                            QStringLiteral("Close")),
              2);
    EXPECT_EQ(left, QStringLiteral("Open"));
    EXPECT_EQ(right, QStringLiteral("Close"));

    // Near the screen's edge the box keeps the place it was given.
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    // Leaves 100 by 50 pixels for a box of 364 by 150, so most of it lies off the screen. On a
    // 1920 by 1080 screen at the origin, right() is 1919 and bottom() is 1079, which makes the
    // corner (1819, 1029).
    const QPoint corner(screen.right() - 100, screen.bottom() - 50);
    QRect placed;
    WhenTheBoxIsUp([&](Box* box) {
        placed = box->geometry();
        QTest::keyClick(box, Qt::Key_Escape);
    });
    // AskAt takes the vertical position before the horizontal one.
    EXPECT_EQ(Box::AskAt(m_owner.get(), m_look, QStringLiteral("Remove?"), corner.y(), corner.x()), 2);
    EXPECT_EQ(placed, QRect(corner, QSize(364, 150)));
}

TEST_F(MsgBoxTest, BoxWithoutATypeClosesAtOnce)
{
    Box box(m_owner.get(), m_look);
    QTimer guard;
    guard.setSingleShot(true);
    // A guard against hanging: if the box does not close by itself within five seconds, it is
    // ended with 99, which fails the check below. With the box as context, the connection goes
    // away together with it.
    QObject::connect(&guard, &QTimer::timeout, &box, [&box] { box.done(99); });
    guard.start(5000);
    EXPECT_EQ(box.exec(), Box::kResultOther);
}

TEST_F(MsgBoxTest, OwnerStaysDisabledOnlyWhenAsked)
{
    WhenTheBoxIsUp([](Box* box) { QTest::mouseClick(box->okButton(), Qt::LeftButton); });
    Box::ShowMessage(m_owner.get(), m_look, Box::kTypeInformation, QStringLiteral("Saved."));
    // With the default flags the owner is usable again once the call has returned.
    EXPECT_TRUE(m_owner->isEnabled());
    WhenTheBoxIsUp([](Box* box) { QTest::mouseClick(box->okButton(), Qt::LeftButton); });
    // With both trailing flags false the owner is still disabled after the box has gone, so a
    // caller that asks for this has to enable it again itself.
    Box::ShowMessage(m_owner.get(), m_look, Box::kTypeInformation, QStringLiteral("Busy."), false, false);
    EXPECT_FALSE(m_owner->isEnabled());
}

} // namespace
