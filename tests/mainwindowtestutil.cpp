/*
 * Starts the real main window in a temporary home and drives it with synthetic mouse and key
 * events, so that tests pass through the window's own handlers. The window's questions and its
 * folder browser are hooked to members of the harness, which queue the answers and record what was
 * asked. The hooks are in place before OnInitDialog runs, so messages raised during the start are
 * recorded as well. DemoCardTest builds on this: it copies the card, opens it with the folder
 * button, and plays recordings by double-clicking their lines.
 */
#include "mainwindowtestutil.h"

#include "eventwait.h"

#include "core/messagefunction.h"
#include "recordings/ciconlistbox.h"
#include "recordings/creclistdlg.h"
#include "skin/cskinstatic.h"
#include "skin/cxskinbutton.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QProcess>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace talvo::test {

MainWindowHarness::MainWindowHarness(const char* language, const QByteArray& settings)
{
    m_paths = AppPaths::Under(m_dir.path());
    QDir().mkpath(m_paths.programFolder);
    // Tests never reach out to a tile server: the map's tiles come from a closed local port,
    // which fails at once (a name lookup without a network can take seconds).
    QFile file(m_paths.settingsFile());
    // Goes after the caller's text, and the leading newline keeps "[MAP]" on a line of its own:
    // "A=1" becomes "A=1", then "[MAP]".
    if (file.open(QIODevice::WriteOnly))
        file.write(settings + "\n[MAP]\nTILE_URL_0=http://127.0.0.1:9/{z}/{x}/{y}.png\n");
    m_previousLanguage = qgetenv("LANGUAGE");
    qputenv("LANGUAGE", language);
    m_window = std::make_unique<CCorvaneDlg>(m_paths);
    // Answers leave the queue first in, first out: after answer({6, 7}), three questions get 6, 7
    // and kIdOk.
    m_window->hooks().showMessage = [this](QWidget*, int type, const QString& text) {
        m_asked.push_back({type, text});
        if (m_answers.empty())
            return kIdOk;
        const int answer = m_answers.front();
        m_answers.pop_front();
        return answer;
    };
    m_window->hooks().chooseFolder = [this](QWidget*, const QString&, const QString&) {
        return m_chosenFolder;
    };
    m_window->OnInitDialog();
    m_window->show();
    (void)QTest::qWaitForWindowExposed(m_window.get());
}

MainWindowHarness::~MainWindowHarness()
{
    // The hooks use members declared after m_window, which implicit destruction would remove
    // first, so the window has to go here while they still exist.
    m_window.reset();
    qputenv("LANGUAGE", m_previousLanguage);
}

QString MainWindowHarness::CopyDemoCard()
{
    const QString card = m_dir.path() + QStringLiteral("/card");
    QProcess copy;
    // The target must not exist yet: cp would put a second copy inside the existing card folder
    // instead of making it the copy.
    copy.start(QStringLiteral("cp"), {QStringLiteral("-a"), QStringLiteral(TALVO_TEST_CARD), card});
    EXPECT_TRUE(copy.waitForFinished(60000) && copy.exitCode() == 0) << "the demo card fixture is missing";
    return card + QLatin1Char('/');
}

QStringList MainWindowHarness::askedTexts() const
{
    QStringList texts;
    for (const Asked& asked : m_asked)
        texts << asked.text;
    return texts;
}

void MainWindowHarness::Click(QWidget* widget)
{
    ASSERT_NE(widget, nullptr);
    // A shaped control is clicked on its shape, as a user aims at what is drawn.
    QPoint at = widget->rect().center();
    // The centre of a ring's bounding box lies in its hole, for example; the centre of the
    // region's first rectangle is sure to be on the shape.
    if (const QRegion shape = widget->mask(); !shape.isEmpty() && !shape.contains(at))
        at = shape.begin()->center();
    QTest::mouseClick(widget, Qt::LeftButton, {}, at);
}

void MainWindowHarness::ClickButton(int id)
{
    Click(m_window->button(id));
}

void MainWindowHarness::OpenFolder(const QString& folder)
{
    setChosenFolder(folder);
    ClickButton(1003);
}

void MainWindowHarness::DoubleClickLine(int line)
{
    CIconListBox* list = m_window->recordingList()->visibleList();
    ASSERT_NE(list, nullptr);
    ASSERT_GT(list->count(), line);
    // Scrolling comes first because visualItemRect depends on the scroll position, and its
    // viewport coordinates are why the clicks go to the viewport.
    list->scrollToItem(list->item(line));
    const QRect rect = list->visualItemRect(list->item(line));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, rect.center());
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, rect.center());
}

void MainWindowHarness::Key(int key)
{
    QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : m_window.get();
    QTest::keyClick(target, static_cast<Qt::Key>(key));
}

bool MainWindowHarness::WaitFor(const std::function<bool()>& condition, int timeoutMs)
{
    return RunEventLoopUntil(condition, timeoutMs);
}

bool MainWindowHarness::WaitPlayingAt(int second, int timeoutMs)
{
    // The second is a lower bound, so a late look still succeeds: waiting for 3 accepts a window
    // already at 5.
    return WaitFor(
        [&] {
            return m_window->uiState() == CCorvaneDlg::Playing && m_window->currentSecond() >= second &&
                   !m_window->timeLabel()->text().isEmpty();
        },
        timeoutMs);
}

QImage MainWindowHarness::Grab()
{
    return m_window->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

void DemoCardTest::SetUp()
{
    m_card = h.CopyDemoCard();
    h.OpenFolder(m_card);
    ASSERT_EQ(dlg().uiState(), CCorvaneDlg::FolderOpen);
}

CIconListBox* DemoCardTest::list()
{
    return dlg().recordingList()->visibleList();
}

int DemoCardTest::LineOf(const QString& stem)
{
    for (int line = 0; line < dlg().playOrder().size(); ++line) {
        if (dlg().catalogue()[std::size_t(dlg().playOrder()[line])].stem == stem)
            return line;
    }
    ADD_FAILURE() << "no line for " << stem.toStdString();
    return 0;
}

void DemoCardTest::Open(int line)
{
    h.DoubleClickLine(line);
    ASSERT_TRUE(h.WaitFor([&] { return dlg().uiState() == CCorvaneDlg::Playing; }));
}

} // namespace talvo::test
