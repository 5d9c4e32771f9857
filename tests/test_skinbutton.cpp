// The skinned button: its look in each state, the pointer notifications, check and radio
// behaviour, the pressed look following the pointer, and the shape a mask gives it.
// Mouse events go through the window, as a user's do: masks and enter/leave take part.
#define QTEST_QPA_MOUSE_HANDLING
#include "skin/cxskinbutton.h"
#include "skinfixtures.h"

#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

using Look = CxSkinButton::Look;

namespace {

// Each state gets a colour of its own, so one pixel read back from a drawn button tells which
// picture was used.
const QColor kNormal(200, 40, 40);
const QColor kPressed(40, 160, 40);
const QColor kHover(40, 40, 200);
const QColor kDisabled(120, 120, 120);
const QColor kFocus(220, 200, 0);
// The size addButton gives each button and its pictures. The pressed-look test also counts on the
// width: kSize.width() + 40 is x = 100, well past the right edge.
const QSize kSize(60, 24);

// A shown window holding the buttons under test.
class ButtonTest : public testing::Test
{
protected:
    // The host is built but left hidden, so a test can add its buttons first and have them appear
    // together with it in showHost().
    void SetUp() override
    {
        m_host = std::make_unique<QWidget>();
        m_host->setGeometry(100, 100, 300, 200);
    }

    // Adds a button with a picture for each of the four states. The parent widget owns it, so
    // tests need not delete it. Without a `parent` argument it goes straight into the host, which
    // also puts radio buttons into the host's group.
    CxSkinButton* addButton(CxSkinButton::Type type, const QPoint& at, int id, QWidget* parent = nullptr)
    {
        auto* button =
            new CxSkinButton(QString(), type, QRect(at, kSize), parent ? parent : m_host.get(), id);
        button->SetImages(fixtures::Flat(kSize, kNormal), fixtures::Flat(kSize, kPressed),
                          fixtures::Flat(kSize, kHover), fixtures::Flat(kSize, kDisabled));
        // This has to come after SetImages, which puts the draw mode back to DrawCopy.
        button->setDrawMode(CxSkinButton::DrawStretch);
        return button;
    }

    // Shows the host and waits until it is both exposed and active. Pointer tests need it on
    // screen, and setFocus() gives a widget the focus only in an active window. Children added
    // after this call stay hidden until their own show().
    void showHost()
    {
        m_host->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(m_host.get()));
        m_host->activateWindow();
        // Activation goes through the X server, which a loaded machine can keep busy for seconds.
        ASSERT_TRUE(QTest::qWaitForWindowActive(m_host.get(), 20000));
    }

    // Renders the widget off screen and reads its middle pixel, (30, 12) for a 60 x 24 button. The
    // middle keeps clear of the dark frame that Flat draws around its pictures.
    static QColor centreColour(QWidget* widget)
    {
        return widget->grab().toImage().pixelColor(widget->width() / 2, widget->height() / 2);
    }

    // Moves the pointer to `point` of `widget`, coming from a point of the host outside it.
    void moveOnto(QWidget* widget, const QPoint& point)
    {
        // The move starts from wherever the pointer was last, so a test that needs an enter event
        // first moves onto the host at (200, 150). Processing events afterwards delivers what is
        // still queued before the test reads its spies.
        QTest::mouseMove(widget, point);
        QCoreApplication::processEvents();
    }

    std::unique_ptr<QWidget> m_host;
};

// Each case gets a fresh button, brings it into one state, and then checks both what look()
// reports and what is really painted. The two can differ: a disabled button without a disabled
// picture reports Disabled but paints the normal picture, whereas without a hover picture the look
// itself stays Normal.
TEST_F(ButtonTest, EachStateShowsItsOwnPicture)
{
    struct Case
    {
        const char* what;
        std::function<void(CxSkinButton&)> setUp;
        Look look;
        QColor colour;
    };
    // Hands the button an enter event directly, without moving the real pointer. sendEvent returns
    // only after the event is handled, so look() can be read straight away.
    auto enter = [](CxSkinButton& button) {
        QEnterEvent event(QPointF(5, 5), QPointF(5, 5), button.mapToGlobal(QPointF(5, 5)));
        QCoreApplication::sendEvent(&button, &event);
    };
    const Case cases[] = {
        {"normal", [](CxSkinButton&) {}, Look::Normal, kNormal},
        {"pointer over", enter, Look::Hover, kHover},
        {"held", [](CxSkinButton& b) { b.setDown(true); }, Look::Pressed, kPressed},
        {"checked check box",
         [](CxSkinButton& b) {
             // The type must change before the check: the case starts with a push button, and a
             // push button does not stay checked.
             b.setType(CxSkinButton::CheckBox);
             b.setChecked(true);
         },
         Look::Pressed, kPressed},
        {"disabled", [](CxSkinButton& b) { b.setEnabled(false); }, Look::Disabled, kDisabled},
        {"disabled without a disabled picture",
         [](CxSkinButton& b) {
             b.SetImages(fixtures::Flat(kSize, kNormal), fixtures::Flat(kSize, kPressed), QImage(), QImage());
             // SetImages has just reset the mode to DrawCopy, so it is set again to keep this case
             // drawn like the others.
             b.setDrawMode(CxSkinButton::DrawStretch);
             b.setEnabled(false);
         },
         Look::Disabled, kNormal},
        {"pointer over without a hover picture",
         [enter](CxSkinButton& b) {
             b.SetImages(fixtures::Flat(kSize, kNormal), QImage(), QImage(), QImage());
             b.setDrawMode(CxSkinButton::DrawStretch);
             enter(b);
         },
         Look::Normal, kNormal},
        {"focused with a focus picture",
         [](CxSkinButton& b) {
             b.setFocusImage(fixtures::Flat(kSize, kFocus));
             b.setDrawMode(CxSkinButton::DrawStretch);
             // Takes effect at once because showHost() has already made the window active.
             b.setFocus();
         },
         Look::Focus, kFocus},
    };
    showHost();
    for (const Case& c : cases) {
        CxSkinButton* button = addButton(CxSkinButton::PushButton, QPoint(10, 10), 1);
        // The host is already visible here, and Qt keeps a child added to a visible parent hidden
        // until it is shown.
        button->show();
        c.setUp(*button);
        EXPECT_EQ(button->look(), c.look) << c.what;
        EXPECT_EQ(centreColour(button), c.colour) << c.what;
        // Takes the button out of the host, so that the next one, placed at the same spot, is not
        // stacked on it and starts with no state left over.
        delete button;
    }
}

// DrawCopy paints the picture once at the top left, so (20, 20) is bare. DrawStretch scales it to
// the whole button, which brings the frame to the far corner (29, 29). DrawTile repeats it every
// 10 pixels: (15, 15) is pixel (5, 5) of a tile, (10, 10) is pixel (0, 0) and so frame, and (29,
// 25) falls in a tile's last column, 9, frame again.
TEST_F(ButtonTest, DrawModesCopyStretchAndTile)
{
    // A 10 x 10 picture with a dark frame in a 30 x 30 button.
    const QImage picture = fixtures::Flat(QSize(10, 10), kNormal);
    // Has to match the shade Flat uses for its frame. darker(160) divides the brightness by 1.6,
    // so the red of 200 becomes 125.
    const QColor frame = kNormal.darker(160);
    struct Case
    {
        int mode;
        QPoint point;
        QColor colour; // invalid: nothing drawn there
    };
    const Case cases[] = {
        {CxSkinButton::DrawCopy, {5, 5}, kNormal},      {CxSkinButton::DrawCopy, {20, 20}, QColor()},
        {CxSkinButton::DrawStretch, {20, 20}, kNormal}, {CxSkinButton::DrawStretch, {29, 29}, frame},
        {CxSkinButton::DrawTile, {15, 15}, kNormal},    {CxSkinButton::DrawTile, {10, 10}, frame},
        {CxSkinButton::DrawTile, {29, 25}, frame},
    };
    for (const Case& c : cases) {
        // Lives on the stack and is destroyed at the end of each round, before the host, so the
        // host never deletes it. grab() paints it although the host is not shown here.
        CxSkinButton button(m_host.get());
        button.resize(30, 30);
        button.SetImages(picture, picture, picture, picture);
        button.setDrawMode(c.mode);
        const QImage shot = button.grab().toImage();
        const QColor seen = shot.pixelColor(c.point);
        // Where nothing is drawn the background shows through, and its colour is not fixed by the
        // test. All that can be checked is that the picture's colour is absent.
        if (c.colour.isValid())
            EXPECT_EQ(seen, c.colour) << c.mode << " at " << c.point.x() << "," << c.point.y();
        else
            EXPECT_NE(seen, kNormal) << c.mode << " at " << c.point.x() << "," << c.point.y();
    }
}

// All three settings are first moved off the values expected at the end (3, true, DrawTile), so
// the reset to 0, false and DrawCopy can be seen. Callers that want other values must set them
// after SetImages.
TEST_F(ButtonTest, NewPicturesResetMarginBorderAndDrawMode)
{
    CxSkinButton* button = addButton(CxSkinButton::PushButton, QPoint(10, 10), 1);
    button->setFocusMargin(3);
    button->setBorder(true);
    button->setDrawMode(CxSkinButton::DrawTile);
    button->SetImages(fixtures::Flat(kSize, kNormal), QImage(), QImage(), QImage());
    EXPECT_EQ(button->focusMargin(), 0);
    EXPECT_FALSE(button->hasBorder());
    EXPECT_EQ(button->drawMode(), CxSkinButton::DrawCopy);
}

TEST_F(ButtonTest, PointerOverAndAwayNotifiesWithTheButtonsId)
{
    CxSkinButton* withHover = addButton(CxSkinButton::PushButton, QPoint(10, 10), 1004);
    CxSkinButton* plain = addButton(CxSkinButton::PushButton, QPoint(10, 60), 1005);
    plain->SetImages(fixtures::Flat(kSize, kNormal), QImage(), QImage(), QImage());
    showHost();
    // The spies are made after the host is shown, so whatever the pointer does while the window
    // appears is not counted.
    QSignalSpy entered(withHover, &CxSkinButton::pointerEntered);
    QSignalSpy left(withHover, &CxSkinButton::pointerLeft);
    QSignalSpy plainEntered(plain, &CxSkinButton::pointerEntered);
    QSignalSpy plainLeft(plain, &CxSkinButton::pointerLeft);

    // Starts outside both buttons, so that the next move really crosses the edge and causes one
    // enter.
    moveOnto(m_host.get(), QPoint(200, 150));
    moveOnto(withHover, QPoint(20, 10));
    moveOnto(withHover, QPoint(30, 12)); // moving on inside says nothing new
    ASSERT_EQ(entered.count(), 1);
    EXPECT_EQ(entered.at(0).at(0).toInt(), 1004);
    EXPECT_EQ(left.count(), 0);
    EXPECT_EQ(withHover->look(), Look::Hover);

    moveOnto(m_host.get(), QPoint(200, 150));
    ASSERT_EQ(left.count(), 1);
    EXPECT_EQ(left.at(0).at(0).toInt(), 1004);
    EXPECT_EQ(withHover->look(), Look::Normal);

    // Without a hover picture the button never shows the pointer, so it says nothing.
    moveOnto(plain, QPoint(20, 10));
    moveOnto(m_host.get(), QPoint(200, 150));
    EXPECT_EQ(plainEntered.count(), 0);
    EXPECT_EQ(plainLeft.count(), 0);
}

TEST_F(ButtonTest, CheckBoxesToggleRadioButtonsUncheckTheirGroupPushButtonsStayUnchecked)
{
    CxSkinButton* radio1 = addButton(CxSkinButton::RadioButton, QPoint(10, 10), 1);
    CxSkinButton* radio2 = addButton(CxSkinButton::RadioButton, QPoint(80, 10), 2);
    CxSkinButton* radio3 = addButton(CxSkinButton::RadioButton, QPoint(150, 10), 3);
    CxSkinButton* check = addButton(CxSkinButton::CheckBox, QPoint(10, 50), 4);
    CxSkinButton* push = addButton(CxSkinButton::PushButton, QPoint(80, 50), 5);
    // Radio buttons under another parent form a group of their own.
    auto* otherGroup = new QWidget(m_host.get());
    // Puts the strip below the other buttons. Its radio button at (10, 5) lies at (10, 105) of the
    // host, clear of the row that ends at y = 74.
    otherGroup->setGeometry(0, 100, 300, 40);
    CxSkinButton* other = addButton(CxSkinButton::RadioButton, QPoint(10, 5), 6, otherGroup);
    showHost();

    // Checked before anything else and looked at again after the host's own radio buttons have
    // changed several times, which shows that the groups do not touch each other.
    other->setChecked(true);
    QTest::mouseClick(radio2, Qt::LeftButton);
    EXPECT_TRUE(radio2->isChecked());
    QTest::mouseClick(radio3, Qt::LeftButton);
    EXPECT_FALSE(radio2->isChecked());
    EXPECT_TRUE(radio3->isChecked());
    QTest::mouseClick(radio3, Qt::LeftButton); // clicking the checked one keeps it checked
    EXPECT_TRUE(radio3->isChecked());
    radio1->setChecked(true); // checked by the owner: the others uncheck all the same
    EXPECT_TRUE(radio1->isChecked());
    EXPECT_FALSE(radio3->isChecked());
    EXPECT_TRUE(other->isChecked());

    QTest::mouseClick(check, Qt::LeftButton);
    EXPECT_TRUE(check->isChecked());
    QTest::mouseClick(check, Qt::LeftButton);
    EXPECT_FALSE(check->isChecked());
    QTest::keyClick(check, Qt::Key_Space);
    EXPECT_TRUE(check->isChecked());
    EXPECT_TRUE(radio1->isChecked()); // a check box is in no radio group

    // Neither the owner's setChecked nor the click after it may leave a push button checked.
    push->setChecked(true);
    QTest::mouseClick(push, Qt::LeftButton);
    EXPECT_FALSE(push->isChecked());
    // The click left the pointer on the button, hence Hover. Had it stayed checked, it would show
    // Pressed, as a checked check box does.
    EXPECT_EQ(push->look(), Look::Hover);
}

TEST_F(ButtonTest, PressedLookFollowsThePointerAndReleasingOutsideDoesNothing)
{
    CxSkinButton* check = addButton(CxSkinButton::CheckBox, QPoint(10, 10), 7);
    showHost();
    QSignalSpy clicked(check, &QAbstractButton::clicked);

    // While the mouse button is held, Qt keeps sending the moves to the widget that was pressed,
    // even when the pointer is outside it. That is how the button can drop its pressed look and
    // take it up again.
    QTest::mousePress(check, Qt::LeftButton, {}, QPoint(10, 10));
    EXPECT_EQ(check->look(), Look::Pressed);
    QTest::mouseMove(check, QPoint(kSize.width() + 40, 10));
    EXPECT_EQ(check->look(), Look::Normal);
    QTest::mouseMove(check, QPoint(15, 12));
    EXPECT_EQ(check->look(), Look::Pressed);
    QTest::mouseMove(check, QPoint(kSize.width() + 40, 10));
    QTest::mouseRelease(check, Qt::LeftButton, {}, QPoint(kSize.width() + 40, 10));
    EXPECT_EQ(clicked.count(), 0);
    EXPECT_FALSE(check->isChecked());

    // A whole click afterwards shows that the abandoned press left nothing behind: it counts as
    // one click and toggles once.
    QTest::mouseClick(check, Qt::LeftButton, {}, QPoint(10, 10));
    EXPECT_EQ(clicked.count(), 1);
    EXPECT_TRUE(check->isChecked());
}

// The button is created 60 x 24 and takes the mask's 40 x 40 when the pictures are set, keeping
// its top left corner at (20, 30).
TEST_F(ButtonTest, MaskGivesTheShapeAndSizeAndClicksOnWhiteMiss)
{
    CxSkinButton* round = addButton(CxSkinButton::PushButton, QPoint(20, 30), 8);
    const QImage picture = fixtures::Flat(QSize(40, 40), kNormal);
    round->SetImages(picture, picture, picture, picture, fixtures::DiscMask(40));
    EXPECT_EQ(round->geometry(), QRect(20, 30, 40, 40));
    showHost();
    QSignalSpy clicked(round, &QAbstractButton::clicked);

    struct Case
    {
        QPoint point; // in the button
        bool hits;
    };
    // The disc reaches about 20 pixels from its middle at (20, 20). (20, 1) is 19 away and hits;
    // (2, 2) is about 25 away, (37, 37) about 24 and (38, 3) about 25, so they miss although they
    // lie inside the button's rectangle.
    const Case cases[] = {
        {{20, 20}, true}, {{2, 2}, false}, {{37, 37}, false}, {{20, 1}, true}, {{38, 3}, false},
    };
    for (const Case& c : cases) {
        clicked.clear();
        // Through the window, as a user's click comes: the shape decides which widget gets it.
        QTest::mouseClick(m_host.get(), Qt::LeftButton, {}, round->geometry().topLeft() + c.point);
        EXPECT_EQ(clicked.count(), c.hits ? 1 : 0) << c.point.x() << "," << c.point.y();
    }

    // Pressed inside the shape, released on a white corner: no click.
    clicked.clear();
    QTest::mousePress(m_host.get(), Qt::LeftButton, {}, round->geometry().topLeft() + QPoint(20, 20));
    QTest::mouseMove(m_host.get(), round->geometry().topLeft() + QPoint(2, 2));
    // (2, 2) is within the rectangle but outside the shape, so a release test that looked only at
    // the rectangle would count this as a click.
    QTest::mouseRelease(m_host.get(), Qt::LeftButton, {}, round->geometry().topLeft() + QPoint(2, 2));
    EXPECT_EQ(clicked.count(), 0);
}

} // namespace
