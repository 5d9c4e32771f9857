#pragma once
// What the main window's tests share: the real window in a private home, with its questions
// answered by a script and its folder browser answering a copy of the demo card, and the small
// moves a user makes (clicks at a control's place, double clicks on a list line, keys).

#include "app/ccorvanedlg.h"
#include "core/apppaths.h"

#include <QApplication>
#include <QImage>
#include <QStringList>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <memory>

class CIconListBox;
class QWidget;

namespace talvo::test {

// One message the window put to the user.
struct Asked
{
    int type;
    QString text;
};

class MainWindowHarness
{
public:
    // A window in its own folders, started (OnInitDialog) and shown. `language` sets LANGUAGE
    // for the start ("en" or "ko").
    explicit MainWindowHarness(const char* language = "en", const QByteArray& settings = {});
    ~MainWindowHarness();

    CCorvaneDlg& window() { return *m_window; }
    const AppPaths& paths() const { return m_paths; }

    // A private copy of the demo card made by the test fixture; its root ends with "/".
    QString CopyDemoCard();
    // What the folder browser answers next (an empty text: the user cancels).
    void setChosenFolder(const QString& folder) { m_chosenFolder = folder; }
    // Answers for the coming questions, in order; kIdOk once they run out.
    void answer(std::initializer_list<int> answers) { m_answers.insert(m_answers.end(), answers); }
    const std::vector<Asked>& asked() const { return m_asked; }
    QStringList askedTexts() const;

    // A left click in the middle of a control of the window (on its shape, for a shaped one), as
    // a user makes it.
    static void Click(QWidget* widget);
    void ClickButton(int id);
    // The folder button with the card as the answer of the folder browser; runs the load dialog.
    void OpenFolder(const QString& folder);
    // A double click on a line of the recording list.
    void DoubleClickLine(int line);
    void Key(int key);
    // Waits (processing events) until `condition` holds; false on time-out.
    static bool WaitFor(const std::function<bool()>& condition, int timeoutMs = 10000);
    // Waits until the window plays and its time label shows a second at or past `second`.
    bool WaitPlayingAt(int second, int timeoutMs = 10000);
    // The whole window as drawn now.
    QImage Grab();

private:
    QTemporaryDir m_dir;
    AppPaths m_paths;
    std::unique_ptr<CCorvaneDlg> m_window;
    QString m_chosenFolder;
    std::deque<int> m_answers;
    std::vector<Asked> m_asked;
    QByteArray m_previousLanguage;
};

// Runs `act` on the modal window of type Dialog that the next command opens, once it is up. The
// polling ends with `context` (an object of the test's own), so it never outlives the test.
template<typename Dialog>
void OnNextModal(QObject* context, const std::function<void(Dialog&)>& act)
{
    QTimer::singleShot(20, context, [context, act] {
        if (auto* dialog = qobject_cast<Dialog*>(QApplication::activeModalWidget()); dialog && dialog->isVisible()) {
            act(*dialog);
            return;
        }
        OnNextModal<Dialog>(context, act);
    });
}

// The window on a private copy of the demo card, its folder opened as a user opens it.
class DemoCardTest : public testing::Test
{
protected:
    void SetUp() override;

    CCorvaneDlg& dlg() { return h.window(); }
    CIconListBox* list();
    // A double click on a list line, until the recording plays.
    void Open(int line);
    // The list line of a recording by its stem; a failure (and 0) when none has it.
    int LineOf(const QString& stem);

    MainWindowHarness h;
    QString m_card;
};

} // namespace talvo::test
