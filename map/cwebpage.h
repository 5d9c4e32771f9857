#pragma once
// Calls the map page's script functions by name, the way the map windows and the capture window
// drive the page. Arguments always travel as JSON-encoded strings, never pasted into the script.
//
// A call never waits for the page: it is sent and the caller goes on at once. Whoever needs the
// outcome passes a function that gets it later, from the event loop the viewer already runs.
// Waiting here instead would run timers and posted events (deferred deletions among them) in the
// middle of whatever made the call.

#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <memory>

class QObject;
class QWebEnginePage;

namespace talvo {

// How a call came out, as the page answered it.
struct CallAnswer
{
    // The page answered at all; false when it went away before answering.
    bool answered = false;
    // The page has a global function of that name.
    bool defined = false;
    // The function ran without throwing.
    bool ok = false;
    // Its return value (null for none) when it ran, else nothing.
    QVariant result;
    // What it threw, when it threw.
    QString error;

    // Defined and ran without throwing: the page did what was asked.
    bool succeeded() const { return answered && defined && ok; }
};

class CWebPage
{
public:
    using Answered = std::function<void(const CallAnswer&)>;

    CWebPage();
    ~CWebPage();
    CWebPage(const CWebPage&) = delete;
    CWebPage& operator=(const CWebPage&) = delete;

    // The page to drive. Null records "NULL pointer"; an object that is no web page records
    // "Failed to get HTML document COM object". False in both cases.
    bool SetDocument(QObject* document);

    // The page's script context: false with "NULL pointer" without a document, "Cannot GetScript"
    // when the page has gone since.
    bool GetJScript(QWebEnginePage** script);

    // Sends a call of the page's global function `name` with the arguments as strings, and
    // returns at once: true when it went to a page, false (nothing sent) without one. Calls run
    // in the page in the order they were sent.
    //
    // `answered`, when given, gets the outcome later from the event loop, at most once: never
    // from inside this call, nor from inside the destruction of the page. It is not called once
    // this object is gone, so it may use its owner freely. A function that throws records
    // "JSCall Error:\n" + what it threw, and a page gone before answering "no answer from the
    // page", whether or not anyone asked for the answer.
    bool CallJScript(const QString& name, const QStringList& args = {}, Answered answered = {});

    // The last error, "JSCall Error:\n" + message; for inspection only.
    const QString& lastError() const { return m_state->lastError; }

private:
    // What the page's answers may touch: shared with them, so an answer arriving after this
    // object has gone finds nothing to write to.
    struct State
    {
        QString lastError;
    };

    void recordError(const QString& message);

    bool m_hadDocument = false;
    QPointer<QWebEnginePage> m_document;
    std::shared_ptr<State> m_state;
};

// The script CallJScript runs: `name` and the arguments JSON-encoded. Its value is an object
// {defined, ok, result|error}.
QString CallScriptSource(const QString& name, const QStringList& args);

} // namespace talvo
