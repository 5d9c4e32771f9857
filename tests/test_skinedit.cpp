// The skinned edit: what it tells its owner while the user types, its text limit, the inner edit's
// place inside the border rings, and recreating the inner edit.
#include "skin/cskinedit.h"

#include <QSignalSpy>
#include <QTest>
#include <QTextEdit>

#include <gtest/gtest.h>

#include <memory>

namespace {

// An active window with the edit under test and a plain text edit beside it. The host owns both,
// so the raw pointers are good for as long as m_host is. The plain edit holds the focus when a
// test begins, which makes the first setFocus() on the inner edit a real change of focus, and it
// is where the focus goes when the inner edit is to lose it.
class EditTest : public testing::Test
{
protected:
    void SetUp() override
    {
        m_host = std::make_unique<QWidget>();
        m_host->setGeometry(50, 50, 300, 200);
        // 26000 is the id that the edit must send along with its signals.
        m_edit = new CSkinEdit(m_host.get(), 26000);
        m_edit->setGeometry(20, 20, 188, 47);
        m_other = new QTextEdit(m_host.get());
        m_other->setGeometry(20, 100, 100, 40);
        m_host->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(m_host.get()));
        m_host->activateWindow();
        // Activation goes through the X server, which a loaded machine can keep busy for seconds.
        ASSERT_TRUE(QTest::qWaitForWindowActive(m_host.get(), 20000));
        m_other->setFocus();
    }

    std::unique_ptr<QWidget> m_host;
    CSkinEdit* m_edit = nullptr;
    QTextEdit* m_other = nullptr;
};

TEST_F(EditTest, RelaysFocusAndEveryChangeWithItsId)
{
    QSignalSpy focused(m_edit, &CSkinEdit::editFocused);
    QSignalSpy lost(m_edit, &CSkinEdit::editFocusLost);
    QSignalSpy changed(m_edit, &CSkinEdit::editTextChanged);

    m_edit->innerEdit()->setFocus();
    ASSERT_EQ(focused.count(), 1);
    EXPECT_EQ(focused.at(0).at(0).toInt(), 26000);
    QTest::keyClicks(m_edit->innerEdit(), QStringLiteral("memo"));
    // One report for each key: four for "memo" and a fifth for the Backspace. Entry 4 of the spy
    // is that fifth one.
    EXPECT_EQ(changed.count(), 4);
    QTest::keyClick(m_edit->innerEdit(), Qt::Key_Backspace);
    EXPECT_EQ(changed.count(), 5);
    EXPECT_EQ(changed.at(4).at(0).toInt(), 26000);
    EXPECT_EQ(m_edit->editText(), QStringLiteral("mem"));

    m_other->setFocus();
    ASSERT_EQ(lost.count(), 1);
    EXPECT_EQ(lost.at(0).at(0).toInt(), 26000);

    m_edit->SetEditText(QStringLiteral("from the owner"));
    // Replacing the whole text counts as a single change, not as one for clearing and one for
    // filling.
    EXPECT_EQ(changed.count(), 6);
    m_edit->SetEditText(QStringLiteral("from the owner"));
    EXPECT_EQ(changed.count(), 6); // the same text again is no change
}

// With room for 5 characters, "abcdefg" gives five changes, and then one limit report each for the
// refused "f" and "g".
TEST_F(EditTest, TypingPastTheLimitIsRefusedAndReported)
{
    QSignalSpy changed(m_edit, &CSkinEdit::editTextChanged);
    QSignalSpy limit(m_edit, &CSkinEdit::editTextLimitReached);
    m_edit->SetLimitText(5);
    m_edit->innerEdit()->setFocus();

    QTest::keyClicks(m_edit->innerEdit(), QStringLiteral("abcdefg"));
    EXPECT_EQ(m_edit->editText(), QStringLiteral("abcde"));
    EXPECT_EQ(changed.count(), 5);
    EXPECT_EQ(limit.count(), 2);
    EXPECT_EQ(limit.at(0).at(0).toInt(), 26000);

    // A paste in the middle keeps what fits and drops the rest of the pasted text, not the old.
    QTest::keyClick(m_edit->innerEdit(), Qt::Key_Backspace);
    QTest::keyClick(m_edit->innerEdit(), Qt::Key_Backspace);
    QTextCursor cursor = m_edit->innerEdit()->textCursor();
    cursor.setPosition(1);
    m_edit->innerEdit()->setTextCursor(cursor);
    // Two Backspaces have left "abc", so there is room for 2 more. With the cursor after "a", "XY"
    // goes in and "Z" is dropped, which adds one limit report, the third.
    m_edit->innerEdit()->insertPlainText(QStringLiteral("XYZ"));
    EXPECT_EQ(m_edit->editText(), QStringLiteral("aXYbc"));
    EXPECT_EQ(limit.count(), 3);

    // The owner's own text is not cut, and typing into it is refused without losing any of it.
    m_edit->SetEditText(QStringLiteral("longer than five"));
    EXPECT_EQ(m_edit->editText(), QStringLiteral("longer than five"));
    m_edit->innerEdit()->moveCursor(QTextCursor::End);
    QTest::keyClicks(m_edit->innerEdit(), QStringLiteral("!"));
    EXPECT_EQ(m_edit->editText(), QStringLiteral("longer than five"));
    // Only the typed "!" raised the count from 3 to 4. Setting 16 characters against a limit of 5
    // reported nothing.
    EXPECT_EQ(limit.count(), 4);
}

// A key that the inner edit does not accept travels up through its parents to the window, where
// the filter counts it. With the edit as first created, Enter becomes a line break and the window
// hears nothing; recreated with the two styles below, the edit leaves its text alone and the
// window gets the key.
TEST_F(EditTest, EnterGoesToTheWindowUnlessTheEditWantsIt)
{
    struct KeyCounter : QObject
    {
        int returns = 0;
        bool eventFilter(QObject*, QEvent* event) override
        {
            if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Return)
                ++returns;
            // False lets the event go on, so the counter only watches and does not change where
            // the key ends up.
            return false;
        }
    } counter;
    m_host->installEventFilter(&counter);
    m_edit->innerEdit()->setFocus();
    QTest::keyClick(m_edit->innerEdit(), Qt::Key_Return);
    EXPECT_EQ(m_edit->editText(), QStringLiteral("\n"));
    EXPECT_EQ(counter.returns, 0);

    m_edit->RecreateEdit(CSkinEdit::ES_MULTILINE | CSkinEdit::ES_AUTOVSCROLL);
    // RecreateEdit has put a new inner edit in place, so it must be fetched and focused again. The
    // new one starts empty, which is why "ab" is expected below without the earlier line break.
    m_edit->innerEdit()->setFocus();
    QTest::keyClicks(m_edit->innerEdit(), QStringLiteral("ab"));
    QTest::keyClick(m_edit->innerEdit(), Qt::Key_Return);
    EXPECT_EQ(m_edit->editText(), QStringLiteral("ab"));
    EXPECT_EQ(counter.returns, 1);
}

// The new inner edit must take over the place and font of the old one and be visible, but not its
// text. Callers that want to keep the text have to set it again.
TEST_F(EditTest, RecreatedEditTakesTheNewStyleAndStillReports)
{
    m_edit->SetEditText(QStringLiteral("old"));
    QTextEdit* before = m_edit->innerEdit();
    const QRect place = before->geometry();
    m_edit->RecreateEdit(CSkinEdit::ES_MULTILINE | CSkinEdit::ES_READONLY);
    QTextEdit* after = m_edit->innerEdit();
    ASSERT_NE(after, before);
    EXPECT_TRUE(after->isReadOnly());
    EXPECT_TRUE(after->isVisible());
    EXPECT_EQ(after->geometry(), place);
    EXPECT_EQ(after->font(), before->font());
    EXPECT_EQ(m_edit->editText(), QString());

    // The spies watch the outer edit, so they only count if the new inner edit has been connected
    // to it as the old one was.
    QSignalSpy focused(m_edit, &CSkinEdit::editFocused);
    QSignalSpy changed(m_edit, &CSkinEdit::editTextChanged);
    after->setFocus();
    QTest::keyClicks(after, QStringLiteral("no"));
    EXPECT_EQ(focused.count(), 1);
    EXPECT_EQ(changed.count(), 0);
    EXPECT_EQ(m_edit->editText(), QString());
    m_edit->SetEditText(QStringLiteral("shown"));
    // Read-only stops the keys, not the owner: SetEditText still changes the text and reports it.
    EXPECT_EQ(changed.count(), 1);
}

// With a border of 2 the inner edit loses 2 pixels left, right and at the bottom, and 4 at the
// top: 188 x 47 gives 184 x 41, and 100 x 30 gives 96 x 24. When the frame gets too narrow (9
// wide) or too low (9 high), the inner edit keeps its last geometry until there is room again.
TEST_F(EditTest, InnerEditSitsInsideTheBorderAndStaysPutInATinyFrame)
{
    m_edit->setBorderWidth(2);
    EXPECT_EQ(m_edit->innerEdit()->geometry(), QRect(2, 4, 184, 41));
    m_edit->resize(9, 30);
    EXPECT_EQ(m_edit->innerEdit()->geometry(), QRect(2, 4, 184, 41));
    m_edit->resize(100, 9);
    EXPECT_EQ(m_edit->innerEdit()->geometry(), QRect(2, 4, 184, 41));
    m_edit->resize(100, 30);
    EXPECT_EQ(m_edit->innerEdit()->geometry(), QRect(2, 4, 96, 24));
}

// A border of 2 draws two rings, so pixels 0 and 1 from an edge are both checked. Sampling at 20
// along each side stays away from the corners, where the two colours meet.
TEST_F(EditTest, DrawsBorderRingsLightTopLeftAndDarkBottomRight)
{
    const QColor light(78, 122, 164);
    const QColor dark(192, 194, 200);
    const QColor background(25, 25, 25);
    m_edit->SetBackground(background);
    m_edit->setBorderWidth(2);
    const QImage shot = m_edit->grab().toImage();
    const int w = shot.width();
    const int h = shot.height();
    EXPECT_EQ(shot.pixelColor(20, 0), light);
    EXPECT_EQ(shot.pixelColor(20, 1), light);
    EXPECT_EQ(shot.pixelColor(0, 20), light);
    EXPECT_EQ(shot.pixelColor(1, 20), light);
    EXPECT_EQ(shot.pixelColor(w - 1, 20), dark);
    EXPECT_EQ(shot.pixelColor(w - 2, 20), dark);
    EXPECT_EQ(shot.pixelColor(20, h - 1), dark);
    // Row 2 lies between the rings and the inner edit, which starts at y = 4, so this pixel is
    // painted by the outer edit itself.
    EXPECT_EQ(shot.pixelColor(20, 2), background);
    EXPECT_EQ(shot.pixelColor(20, 20), background); // the inner edit takes the same background
}

} // namespace
