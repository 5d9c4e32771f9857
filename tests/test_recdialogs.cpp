// The load-progress and memo dialogs of a stand-in main window, driven with keys, typing, pasting
// and clicks: what closes them and with which result, what the user is warned about and when,
// and what gets stored.
#include "reclisttestutil.h"

#include "i18n/labels.h"
#include "recordings/cloadrecdlg.h"
#include "recordings/cmemodlg.h"
#include "recordings/creclistdlg.h"
#include "skin/cmsgboxdlg.h"
#include "skin/cskinedit.h"
#include "skin/cskinstatic.h"
#include "skin/cxskinbutton.h"
#include "skin/skinimages.h"

#include <QApplication>
#include <QClipboard>
#include <QElapsedTimer>
#include <QInputMethodEvent>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>
#include <QThread>
#include <QTimer>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <memory>
#include <vector>

using namespace talvo;
using namespace talvo::testutil;

namespace {

// Clicks the centre of a widget that must exist and be visible. A failed ASSERT here leaves just
// this helper: the calling test is marked as failed but runs on.
void click(QWidget* widget)
{
    ASSERT_NE(widget, nullptr);
    ASSERT_TRUE(widget->isVisible());
    QTest::mouseClick(widget, Qt::LeftButton, {}, widget->rect().center());
}

// The picture the widget shows is the skin picture `bitmap` at the widget's size.
bool Shows(QWidget* widget, int bitmap)
{
    // Both pictures go to the same pixel format first, so a difference in format alone cannot make
    // equal pictures differ. QImage's comparison also covers the size, so a widget larger or
    // smaller than its bitmap does not match.
    const QImage expected = SkinBitmap(bitmap).convertToFormat(QImage::Format_RGB32);
    return widget->grab().toImage().convertToFormat(QImage::Format_RGB32) == expected;
}

class RecDialogsTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp keeps the test body from running, so the tests can take the
        // folder, the list and the exposed main window for granted.
        ASSERT_TRUE(m_dir.isValid());
        m_list = std::make_unique<CRecListDlg>(&m_owner, &m_owner.window);
        m_list->move(819, 73);
        m_owner.list = m_list.get();
        m_owner.window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&m_owner.window));
    }

    QTemporaryDir m_dir;
    FakeListOwner m_owner;
    // Declared last, so it is destroyed first, while the owner and the window it was built on
    // still exist. The owner holds a plain pointer to it and does not own it.
    std::unique_ptr<CRecListDlg> m_list;
};

// ---- load-progress dialog ------------------------------------------------------------------

class LoadDialogTest : public RecDialogsTest
{
protected:
    // A load dialog on a card with recordings of these kinds, up on the screen.
    std::unique_ptr<CLoadRecDlg> open(const QString& kinds)
    {
        // Each letter of `kinds` stands for one recording on the card, so "IEPIE" gives five
        // entries and an empty string gives a card without recordings.
        m_owner.folder = MakeCard(m_dir, kinds);
        auto dialog = std::make_unique<CLoadRecDlg>(&m_owner, m_list.get());
        // QDialog::open() returns at once, unlike exec(), so the test keeps control and can look
        // at the dialog while it loads.
        dialog->open();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(dialog.get()));
        return dialog;
    }
};

TEST_F(LoadDialogTest, FoundRecordingsCloseTheDialogWithAccepted)
{
    auto dialog = open(QStringLiteral("IEPIE"));
    // The spy is attached after the dialog is already on screen. This relies on the scan finishing
    // later than that: a signal sent earlier would be missed and the wait below would run into its
    // timeout.
    QSignalSpy finished(dialog.get(), &QDialog::finished);
    // Up, centred on the main window taken as 1024 x 600, and not yet scanning.
    EXPECT_EQ(dialog->pos(), m_owner.window.pos() + QPoint(512 - 182, 300 - 75));
    // Half of this size, 182 by 75, is what the position check takes off the centre (512, 300),
    // which puts the dialog at (330, 225) from the window's corner.
    EXPECT_EQ(dialog->size(), QSize(364, 150));
    EXPECT_EQ(dialog->messageStatic()->text(), LabelText(Label::LoadingFile, kLanguageEnglish));
    EXPECT_FALSE(dialog->okButton()->isVisible());
    // The override cursor belongs to the whole application, not to the dialog. One left behind
    // would stay after the dialog has gone, so the end of the test checks that none is set.
    ASSERT_NE(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
    EXPECT_TRUE(m_owner.entries.empty());

    ASSERT_TRUE(finished.wait(5000));
    EXPECT_EQ(finished.front().front().toInt(), QDialog::Accepted);
    EXPECT_EQ(m_owner.entries.size(), 5u);
    EXPECT_EQ(m_list->visibleList()->lineCount(), 5);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST_F(LoadDialogTest, NoKeyAndNoCloseRequestActsBeforeTheScanIsDone)
{
    const int keys[] = {Qt::Key_Escape, Qt::Key_Return, Qt::Key_Enter, Qt::Key_Space};
    // Declared before the hook, which captures it by reference, and filled when open() returns.
    // The hook therefore must not run before that, or it would send keys to a null pointer.
    std::unique_ptr<CLoadRecDlg> dialog;
    int pressedDuringScan = 0;
    m_owner.duringScan = [&] {
        for (const int key : keys) {
            QTest::keyClick(dialog.get(), Qt::Key(key));
            // Adds one for each key the dialog survives. The total of 4 expected below shows both
            // that the hook ran, once, and that none of the four keys closed the dialog.
            pressedDuringScan += dialog->isVisible();
        }
    };
    dialog = open(QStringLiteral("IEP"));
    QSignalSpy finished(dialog.get(), &QDialog::finished);

    // The same keys again, this time sent before the scan starts, followed by a close request.
    // QDialog by itself would reject on Escape and on close().
    for (const int key : keys)
        QTest::keyClick(dialog.get(), Qt::Key(key));
    dialog->close();
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(finished.size(), 0);

    ASSERT_TRUE(finished.wait(5000));
    EXPECT_EQ(pressedDuringScan, 4);
    EXPECT_EQ(finished.front().front().toInt(), QDialog::Accepted);
}

TEST_F(LoadDialogTest, AnEmptyFolderIsReportedAndEveryWayOutAnswersRejected)
{
    struct Case
    {
        const char* name;
        std::function<void(CLoadRecDlg*)> close;
    };
    const Case cases[] = {
        {"enter",
         [](CLoadRecDlg* d) {
             QTest::keyClick(d, Qt::Key_Return);
         }},
        {"escape",
         [](CLoadRecDlg* d) {
             QTest::keyClick(d, Qt::Key_Escape);
         }},
        {"ok button",
         [](CLoadRecDlg* d) {
             click(d->okButton());
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh dialog for each way out, because each case ends with the dialog closed and
        // expects exactly one finished signal from it.
        auto dialog = open(QString());
        QSignalSpy finished(dialog.get(), &QDialog::finished);
        EXPECT_TRUE(Shows(dialog->iconButton(), CLoadRecDlg::kIconBitmap));
        // isFinished() tells that the scan is over, not that the dialog has closed. With nothing
        // found the dialog stays up and sends no finished signal, so the test polls this instead
        // of waiting on the spy.
        ASSERT_TRUE(QTest::qWaitFor([&] { return dialog->isFinished(); }, 5000));

        EXPECT_TRUE(dialog->isVisible());
        EXPECT_EQ(finished.size(), 0);
        EXPECT_EQ(dialog->messageStatic()->text(), LabelText(Label::NoRecordingFiles, kLanguageEnglish));
        EXPECT_TRUE(dialog->okButton()->isVisible());
        // The button sits in the middle of the 364 wide dialog: 152 plus half of 60 is 182.
        EXPECT_EQ(dialog->okButton()->geometry(), QRect(152, 118, 60, 22));
        EXPECT_TRUE(Shows(dialog->iconButton(), CLoadRecDlg::kNoRecordingsIconBitmap));
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);
        EXPECT_TRUE(m_owner.entries.empty());

        // Other keys still do nothing.
        QTest::keyClick(dialog.get(), Qt::Key_Space);
        EXPECT_TRUE(dialog->isVisible());

        c.close(dialog.get());
        ASSERT_EQ(finished.size(), 1);
        EXPECT_EQ(finished.front().front().toInt(), QDialog::Rejected);
    }
}

TEST_F(LoadDialogTest, RecordingsWhoseNamesAreNotUtf8AreSaidOnceAndTheListFollows)
{
    // Files another system named, whose bytes are not UTF-8, cannot be opened by name here: the
    // scan leaves them out and the dialog says so, once. Its OK (or Enter, or Escape) then goes on
    // to the list when there is one, and back when there is none.
    struct Case
    {
        const char* kinds;
        int key; // 0: the OK button
        int result;
    };
    // The answer depends on what the card holds, not on the key: Escape accepts when two
    // recordings were found, while Return rejects when there are none.
    const Case cases[] = {
        {"IE", 0, QDialog::Accepted},
        {"IE", Qt::Key_Escape, QDialog::Accepted},
        {"", Qt::Key_Return, QDialog::Rejected},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.kinds) + " " + std::to_string(c.key));
        const QString root = MakeCard(m_dir, QString::fromLatin1(c.kinds));
        // The literals are split after the hex escape because the escape would otherwise take in
        // the following 0 as another hex digit. The bytes 0xff and 0xfe do not occur anywhere in
        // valid UTF-8.
        for (const char* name : {"130512_1500\xff" "0_EF.mp4", "130512_1501\xfe" "0_PF.mp4"}) {
            const QByteArray path = QFile::encodeName(root) + QByteArray(name);
            // The file is created with the system call on raw bytes, since a QString name could
            // not carry the invalid byte through to the disk unchanged.
            const int fd = ::open(path.constData(), O_CREAT | O_WRONLY, 0644);
            ASSERT_GE(fd, 0);
            ::close(fd);
        }
        m_owner.folder = root;
        CLoadRecDlg dialog(&m_owner, m_list.get());
        QSignalSpy finished(&dialog, &QDialog::finished);
        dialog.open();
        ASSERT_TRUE(QTest::qWaitFor([&] { return dialog.isFinished(); }, 5000));
        EXPECT_TRUE(dialog.isVisible());
        EXPECT_EQ(dialog.messageStatic()->text(),
                  LabelText(Label::UnreadableNamesLeftOut, kLanguageEnglish).arg(2));
        // The entries match the letters in `kinds`, so the two unreadable files are counted in the
        // message but not in the list.
        EXPECT_EQ(m_owner.entries.size(), std::strlen(c.kinds));
        if (c.key == 0)
            click(dialog.okButton());
        else
            QTest::keyClick(&dialog, Qt::Key(c.key));
        ASSERT_EQ(finished.size(), 1);
        EXPECT_EQ(finished.front().front().toInt(), c.result);
    }
}

// A big card on a slow reader: 20,000 recordings in 400 folders, each folder taking a moment to
// list and one stalling for most of a second. The dialog keeps painting and its count goes up.
TEST_F(LoadDialogTest, ABigSlowCardIsCountedWhileTheDialogKeepsPainting)
{
    constexpr int kFolders = 400;
    constexpr int kPerFolder = 50;
    const QString root = m_dir.path() + QStringLiteral("/big/");
    for (int folder = 0; folder < kFolders; ++folder) {
        const QString path = root + QStringLiteral("F%1/").arg(folder, 3, 10, QLatin1Char('0'));
        ASSERT_TRUE(QDir().mkpath(path));
        for (int file = 0; file < kPerFolder; ++file) {
            // A running number from 0 to 19999 that gives each file its own minute. File 0 of
            // folder 200 is minute 10000, which becomes 20130107_224000_IF.mp4. 44640 is the
            // number of minutes in 31 days, so all the names stay in January.
            const int minute = folder * kPerFolder + file;
            QFile(path + QString::asprintf("2013%02d%02d_%02d%02d00_IF.mp4", 1 + minute / 44640,
                                           1 + minute / 1440 % 31, minute / 60 % 24, minute % 60))
                .open(QIODevice::WriteOnly);
        }
    }
    m_owner.folder = root;
    // The sleep blocks the thread that lists the folder. If that were the GUI thread, the 800 ms
    // stall would show up as a gap in the paints. The hook captures nothing and touches no widget,
    // so it can run on another thread.
    m_list->setFolderHook(
        [](const QString& folder) { QThread::msleep(folder == QLatin1String("F200") ? 800 : 2); });

    CLoadRecDlg dialog(&m_owner, m_list.get());
    QSignalSpy finished(&dialog, &QDialog::finished);
    QElapsedTimer clock;
    std::vector<qint64> paints;
    QObject paintWatch;
    struct PaintFilter : QObject
    {
        std::function<void()> onPaint;
        bool eventFilter(QObject*, QEvent* event) override
        {
            if (event->type() == QEvent::Paint)
                onPaint();
            // False lets the event go on to the dialog. Returning true would swallow the paint
            // being measured.
            return false;
        }
    } filter;
    filter.onPaint = [&] {
        paints.push_back(clock.elapsed());
    };
    dialog.installEventFilter(&filter);

    // Every 20 ms: what the message says, and a repaint asked for.
    QStringList texts;
    QTimer sampler;
    QObject::connect(&sampler, &QTimer::timeout, [&] {
        // Samples are taken while the scan is running and the dialog is up, so each text kept has
        // to start with the loading text.
        if (!dialog.isVisible() || finished.size() > 0)
            return;
        texts << dialog.messageStatic()->text();
        if (texts.size() == 40) // well into the scan: the dialog as it counts
            dialog.grab().save(ScreenshotPath("load-counting.png"));
        // Asks for a paint on each tick. A blocked event loop delays both the timer and the paint,
        // which is what makes a stall visible in the recorded times.
        dialog.update();
    });
    // Started before the dialog opens, so the clock is already valid when the first paint is
    // recorded.
    clock.start();
    sampler.start(20);
    dialog.open();
    ASSERT_TRUE(finished.wait(60000));
    const qint64 scanEnd = clock.elapsed();
    EXPECT_EQ(finished.front().front().toInt(), QDialog::Accepted);
    EXPECT_EQ(m_owner.entries.size(), std::size_t(kFolders * kPerFolder));

    // The counts shown, in order: several, rising, every one under the loading text.
    std::vector<int> counts;
    const QString loading = LabelText(Label::LoadingFile, kLanguageEnglish);
    for (const QString& text : std::as_const(texts)) {
        ASSERT_TRUE(text.startsWith(loading)) << text.toStdString();
        // The count is the first word of the second line. A text without a second line gives an
        // empty string and is skipped, and repeats of the same count are merged, so `counts` holds
        // the changes alone.
        const QString count = text.section(QLatin1Char('\n'), 1).section(QLatin1Char(' '), 0, 0);
        if (!count.isEmpty() && (counts.empty() || counts.back() != count.toInt()))
            counts.push_back(count.toInt());
    }
    EXPECT_GE(counts.size(), 3u);
    EXPECT_TRUE(std::is_sorted(counts.begin(), counts.end()));
    EXPECT_EQ(texts.last().section(QLatin1Char('\n'), 1),
              LabelText(Label::RecordingsFound, kLanguageEnglish).arg(counts.back()));

    // Painted all along, the stall included: no gap of more than a few sampling periods.
    ASSERT_GE(paints.size(), 2u);
    qint64 longestGap = 0;
    for (std::size_t i = 1; i < paints.size() && paints[i] <= scanEnd; ++i)
        longestGap = std::max(longestGap, paints[i] - paints[i - 1]);
    // The bound lies well below the 800 ms stall, so listing folders on the GUI thread would fail
    // here, while ordinary timer jitter has room.
    EXPECT_LT(longestGap, 300) << "paints: " << paints.size() << " over " << scanEnd << " ms";
    // Without this check the gap test could pass simply because the slow folder was never visited.
    EXPECT_GT(scanEnd, 800) << "the stall was part of the scan";
}

TEST_F(LoadDialogTest, Screenshots)
{
    for (const int language : {kLanguageEnglish, kLanguageKorean}) {
        // The look is set before the dialog is built from the owner, so the pictures come out in
        // the language of this round.
        m_owner.look = DefaultOwnerLook(language);
        m_owner.look.logo = SkinBitmap(213);
        auto dialog = open(QString());
        const bool english = language == kLanguageEnglish;
        EXPECT_TRUE(
            dialog->grab().save(ScreenshotPath(english ? "load-loading-en.png" : "load-loading-ko.png")));
        ASSERT_TRUE(QTest::qWaitFor([&] { return dialog->isFinished(); }, 5000));
        EXPECT_TRUE(dialog->grab().save(ScreenshotPath(english ? "load-empty-en.png" : "load-empty-ko.png")));
        // The empty card leaves the dialog open, so it is closed by hand before the next language
        // opens its own.
        dialog->reject();
    }
}

// ---- memo dialog ---------------------------------------------------------------------------

const QChar kSyllable(0xAC00); // 가: two bytes on the card

QString Syllables(int count)
{
    return QString(count, kSyllable);
}

class MemoDialogTest : public RecDialogsTest
{
protected:
    std::unique_ptr<CMemoDlg> open(const QString& memo = QString())
    {
        auto dialog = std::make_unique<CMemoDlg>(&m_owner, memo);
        dialog->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(dialog.get()));
        return dialog;
    }

    // Keys and input method events have to go to the QTextEdit inside the skin edit, because that
    // is the widget that handles the typing.
    static QTextEdit* editOf(CMemoDlg* dialog) { return dialog->edit()->innerEdit(); }

    // Korean comes in through the input method, one finished syllable at a time.
    static void typeKorean(CMemoDlg* dialog, const QString& text)
    {
        // One event per character, so the dialog sees a change after each syllable and a crossing
        // of the limit happens at a definite one.
        for (const QChar c : text) {
            QInputMethodEvent event;
            event.setCommitString(QString(c));
            QApplication::sendEvent(editOf(dialog), &event);
        }
    }
    static void typeLatin(CMemoDlg* dialog, const char* text)
    {
        QTest::keyClicks(editOf(dialog), QString::fromLatin1(text));
    }
    static void backspace(CMemoDlg* dialog, int times)
    {
        // Each press removes one character, which is two bytes for a syllable and one for a Latin
        // letter.
        for (int i = 0; i < times; ++i)
            QTest::keyClick(editOf(dialog), Qt::Key_Backspace);
    }
    static void paste(CMemoDlg* dialog, const QString& text)
    {
        // Going through the clipboard brings the whole text in as one edit, so the count can jump
        // past the limit in a single step.
        QApplication::clipboard()->setText(text);
        QTest::keyClick(editOf(dialog), Qt::Key_V, Qt::ControlModifier);
    }

    int warnings() const { return static_cast<int>(m_owner.messages.size()); }

    const QString m_limitWarning = QStringLiteral("300 charater limited.");
};

TEST_F(MemoDialogTest, TitleCountsTheBytesOnTheCardsSide)
{
    // Three Latin letters at one byte each and one syllable at two make 5. Two more syllables and
    // a letter bring it to 10.
    auto dialog = open(QStringLiteral("abc") + kSyllable);
    EXPECT_EQ(dialog->titleStatic()->text(), QStringLiteral("Memo  (5 / 300)"));
    typeKorean(dialog.get(), Syllables(2));
    typeLatin(dialog.get(), "x");
    EXPECT_EQ(dialog->byteCount(), 10);
    EXPECT_EQ(dialog->titleStatic()->text(), QStringLiteral("Memo  (10 / 300)"));
    EXPECT_EQ(CMemoDlg::TitleText(7, kLanguageKorean), QString::fromUtf16(u"메모  (7 / 300)"));
}

TEST_F(MemoDialogTest, ALineBreakCountsTwoBytesInEitherForm)
{
    // Written on the card by other tools with CR LF, or typed here: the same memo, the same count.
    for (const QString& memo : {QStringLiteral("ab\r\ncd"), QStringLiteral("ab\ncd")}) {
        auto dialog = open(memo);
        EXPECT_EQ(dialog->byteCount(), 6);
        EXPECT_EQ(dialog->memoText(), QStringLiteral("ab\ncd")) << "shown as two lines";
    }
    // 149 Korean syllables and one line break make 300 bytes; one more break crosses the limit.
    auto dialog = open();
    typeKorean(dialog.get(), Syllables(149));
    QTest::keyClick(editOf(dialog.get()), Qt::Key_Return);
    EXPECT_EQ(dialog->byteCount(), 300);
    EXPECT_EQ(warnings(), 0);
    QTest::keyClick(editOf(dialog.get()), Qt::Key_Return);
    EXPECT_EQ(dialog->byteCount(), 302);
    EXPECT_EQ(warnings(), 1);
}

TEST_F(MemoDialogTest, OpensCentredWithTheMainWindowDisabledUntilItGoes)
{
    auto dialog = open(QStringLiteral("old memo"));
    // Half of 340 is 170, so the dialog stands at (342, 130) from the main window's corner.
    EXPECT_EQ(dialog->pos(), m_owner.window.pos() + QPoint(512 - 170, 300 - 170));
    EXPECT_EQ(dialog->size(), QSize(340, 340));
    EXPECT_FALSE(m_owner.window.isEnabled());
    // The dialog itself stays usable.
    EXPECT_TRUE(dialog->isEnabled());
    EXPECT_TRUE(editOf(dialog.get())->isEnabled());
    EXPECT_EQ(dialog->memoText(), QStringLiteral("old memo"));
    // The dialog is destroyed without OK or Cancel, and the main window must come back on this
    // path too, or it would stay unusable.
    dialog.reset();
    EXPECT_TRUE(m_owner.window.isEnabled());
}

TEST_F(MemoDialogTest, WarnsOnceEachTimeTheCountCrosses300)
{
    auto dialog = open();
    // 150 syllables are exactly 300 bytes, which is still within the limit. The next one makes 302
    // and warns.
    typeKorean(dialog.get(), Syllables(150));
    EXPECT_EQ(dialog->byteCount(), 300);
    EXPECT_EQ(warnings(), 0);

    typeKorean(dialog.get(), Syllables(1));
    EXPECT_EQ(dialog->byteCount(), 302);
    ASSERT_EQ(warnings(), 1);
    EXPECT_EQ(m_owner.messages[0].type, kMessageWarning);
    EXPECT_EQ(m_owner.messages[0].text, m_limitWarning);
    EXPECT_FALSE(m_owner.window.isEnabled());
    EXPECT_TRUE(dialog->isEnabled());

    typeLatin(dialog.get(), "more");
    EXPECT_EQ(warnings(), 1);

    // The count stands at 306. Four presses remove "more" and the fifth a whole syllable, which
    // takes off 6 bytes. Being back at 300 arms the warning again, so the next letter, byte 301,
    // warns a second time.
    backspace(dialog.get(), 5); // back to 300
    EXPECT_EQ(dialog->byteCount(), 300);
    typeLatin(dialog.get(), "x");
    EXPECT_EQ(warnings(), 2);
    // The limit warns but does not cut: the text over 300 bytes stays in the edit.
    EXPECT_EQ(dialog->memoText(), Syllables(150) + u'x');
}

TEST_F(MemoDialogTest, PastingALongTextWarnsOnce)
{
    auto dialog = open(QStringLiteral("note: "));
    paste(dialog.get(), Syllables(200));
    // 6 bytes of Latin text and 200 syllables at two bytes each. One edit crosses the limit once,
    // however far it goes past it.
    EXPECT_EQ(dialog->byteCount(), 406);
    EXPECT_EQ(warnings(), 1);
    EXPECT_EQ(dialog->memoText(), QStringLiteral("note: ") + Syllables(200));
}

TEST_F(MemoDialogTest, EscapeDoesNothing)
{
    auto dialog = open(QStringLiteral("keep me"));
    QSignalSpy finished(dialog.get(), &QDialog::finished);
    // Escape is sent both to the edit and to the dialog itself, since a key can arrive by either
    // route and QDialog would normally reject on it.
    QTest::keyClick(editOf(dialog.get()), Qt::Key_Escape);
    QTest::keyClick(dialog.get(), Qt::Key_Escape);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(finished.size(), 0);
    EXPECT_EQ(dialog->memoText(), QStringLiteral("keep me"));
}

TEST_F(MemoDialogTest, OkStoresAMemoOfUpTo300Bytes)
{
    auto dialog = open();
    QSignalSpy finished(dialog.get(), &QDialog::finished);
    typeKorean(dialog.get(), Syllables(150));
    click(dialog->okButton());
    ASSERT_EQ(finished.size(), 1);
    EXPECT_EQ(finished.front().front().toInt(), QDialog::Accepted);
    EXPECT_EQ(m_owner.storedMemos, std::vector<QString>({Syllables(150)}));
    EXPECT_EQ(warnings(), 0);
}

TEST_F(MemoDialogTest, OkOver300WarnsAndStoresNothing)
{
    // 302 bytes from the start: the dialog counts them but only warns when asked to store them.
    auto dialog = open(Syllables(151));
    QSignalSpy finished(dialog.get(), &QDialog::finished);
    EXPECT_EQ(dialog->titleStatic()->text(), QStringLiteral("Memo  (302 / 300)"));
    // Opening with too long a memo is not a crossing, so no warning comes until OK is pressed.
    EXPECT_EQ(warnings(), 0);
    click(dialog->okButton());
    ASSERT_EQ(warnings(), 1);
    EXPECT_EQ(m_owner.messages[0].text, m_limitWarning);
    EXPECT_TRUE(m_owner.storedMemos.empty());
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(finished.size(), 0);
}

TEST_F(MemoDialogTest, AMemoThatCouldNotBeStoredStaysInTheDialog)
{
    m_owner.memoResult = 0;
    auto dialog = open(QStringLiteral("first line\n"));
    QSignalSpy finished(dialog.get(), &QDialog::finished);
    typeLatin(dialog.get(), "second");
    const QString typed = QStringLiteral("first line\nsecond");

    click(dialog->okButton());
    // The owner records each attempt, also a failed one. After the retry below the list therefore
    // holds the same text twice.
    EXPECT_EQ(m_owner.storedMemos, std::vector<QString>({typed}));
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(finished.size(), 0);
    EXPECT_EQ(dialog->memoText(), typed);
    ASSERT_EQ(warnings(), 1);
    EXPECT_EQ(m_owner.messages[0].type, kMessageWarning);
    EXPECT_EQ(m_owner.messages[0].text, LabelText(Label::MemoNotSaved, kLanguageEnglish));
    EXPECT_FALSE(m_owner.window.isEnabled());

    // The card is back: the same text goes in and the dialog closes.
    m_owner.memoResult = 1;
    click(dialog->okButton());
    EXPECT_EQ(m_owner.storedMemos, std::vector<QString>({typed, typed}));
    ASSERT_EQ(finished.size(), 1);
    EXPECT_EQ(finished.front().front().toInt(), QDialog::Accepted);
}

TEST_F(MemoDialogTest, CancelStoresNothing)
{
    auto dialog = open(QStringLiteral("old"));
    QSignalSpy finished(dialog.get(), &QDialog::finished);
    typeLatin(dialog.get(), " and new");
    click(dialog->cancelButton());
    ASSERT_EQ(finished.size(), 1);
    EXPECT_EQ(finished.front().front().toInt(), QDialog::Rejected);
    EXPECT_TRUE(m_owner.storedMemos.empty());
}

TEST_F(MemoDialogTest, TextTheEditRefusesIsReportedWithTheEditsLimit)
{
    auto dialog = open();
    // A limit in the edit itself, far below the 300 bytes. The sixth letter is refused, so the
    // count stays at 5 and the warning names the edit's limit.
    dialog->edit()->SetLimitText(5);
    typeLatin(dialog.get(), "abcdef");
    EXPECT_EQ(dialog->memoText(), QStringLiteral("abcde"));
    ASSERT_EQ(warnings(), 1);
    EXPECT_EQ(m_owner.messages[0].text, QStringLiteral("5 charater limited."));
    EXPECT_EQ(dialog->byteCount(), 5);
}

TEST_F(MemoDialogTest, TheWarningBoxTakesClicksWhileTheMemoKeepsTheMainWindowDisabled)
{
    // Puts the real message box in place of the recorded answer, so the warning blocks in its own
    // event loop as it would in use.
    m_owner.messageBox = [this](QWidget* owner, int type, const QString& text) {
        return CMsgBoxDlg::ShowMessage(owner, m_owner.look, type, text);
    };
    auto dialog = open(Syllables(150));
    // Runs inside the box's own loop, once it is up.
    bool answered = false;
    // Queued before the typing, because the call that types the syllable does not return until the
    // box is answered. The zero timer fires once the box's loop handles events. Without a box it
    // would not fire in time, and `answered` would stay false.
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<CMsgBoxDlg*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        EXPECT_TRUE(box->okButton()->isEnabled());
        click(box->okButton());
        answered = !box->isVisible();
        if (!answered)
            box->done(CMsgBoxDlg::kResultOther); // never leave the test hanging in the box
    });
    typeKorean(dialog.get(), Syllables(1));
    EXPECT_TRUE(answered);
    EXPECT_EQ(warnings(), 1);
    // Closing the box must not enable the main window again while the memo dialog is still open.
    EXPECT_FALSE(m_owner.window.isEnabled());
    EXPECT_TRUE(dialog->isEnabled());
}

// ---- both ------------------------------------------------------------------------------

TEST_F(RecDialogsTest, DialogsMoveWhenDraggedByTheirBackgroundOrTitle)
{
    // A card without recordings, so that a finished scan would not close the load dialog in the
    // middle of the drag.
    m_owner.folder = MakeCard(m_dir, QString());
    struct Case
    {
        const char* name;
        // A factory rather than a finished dialog, so each one exists during its own case alone.
        // An open memo dialog would keep the main window disabled for the other case.
        std::function<std::unique_ptr<QDialog>()> make;
        std::function<QWidget*(QDialog*)> grip; // pressed at `point`
        QPoint point;
    };
    const Case cases[] = {
        {"load dialog background", [this] { return std::make_unique<CLoadRecDlg>(&m_owner, m_list.get()); },
         [](QDialog* d) { return d; }, QPoint(200, 20)},
        {"memo dialog title", [this] { return std::make_unique<CMemoDlg>(&m_owner, QStringLiteral("memo")); },
         [](QDialog* d) { return static_cast<CMemoDlg*>(d)->titleStatic(); }, QPoint(100, 10)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::unique_ptr<QDialog> dialog = c.make();
        dialog->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog.get()));
        QWidget* grip = c.grip(dialog.get());
        const QPoint start = dialog->pos();
        // The target is fixed in screen coordinates, because the grip moves along with the dialog
        // and its local coordinates shift during the drag.
        const QPoint target = grip->mapToGlobal(c.point) + QPoint(30, 20);
        QTest::mousePress(grip, Qt::LeftButton, {}, c.point);
        QTest::mouseMove(grip, grip->mapFromGlobal(target));
        // The local position is worked out again here. If the dialog has already followed the move
        // by (30, 20), the same screen point is back at `c.point` within the grip.
        QTest::mouseRelease(grip, Qt::LeftButton, {}, grip->mapFromGlobal(target));
        // With a window manager the system moves the dialog; without one it moves itself.
        EXPECT_TRUE(QTest::qWaitFor([&] { return dialog->pos() != start; }, 2000));
        EXPECT_EQ(dialog->pos(), start + QPoint(30, 20));
    }
}

TEST_F(MemoDialogTest, Screenshots)
{
    const std::pair<int, QString> shots[] = {
        {kLanguageEnglish, QStringLiteral("Stopped at the lights, then hit from behind.\nDriver got out.")},
        {kLanguageKorean, QString::fromUtf16(u"신호 대기 중 후방 추돌.\n상대 차량 번호 확인 필요.")},
    };
    for (const auto& [language, memo] : shots) {
        // Set before the memo dialog and the message box are built, as both take their look from
        // the owner.
        m_owner.look = DefaultOwnerLook(language);
        auto dialog = open(memo);
        const bool english = language == kLanguageEnglish;
        EXPECT_TRUE(dialog->grab().save(ScreenshotPath(english ? "memo-en.png" : "memo-ko.png")));

        // The notice a memo that could not be stored gets.
        CMsgBoxDlg box(&m_owner.window, m_owner.look);
        box.setType(CMsgBoxDlg::kTypeWarning);
        box.setMessageText(LabelText(Label::MemoNotSaved, language));
        // Shown without a loop of its own, so the test goes on and can grab the picture.
        box.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&box));
        EXPECT_TRUE(
            box.grab().save(ScreenshotPath(english ? "memo-not-saved-en.png" : "memo-not-saved-ko.png")));
    }
}

} // namespace
