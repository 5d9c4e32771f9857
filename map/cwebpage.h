#pragma once
// Calls the map page's script functions by name, the way the map windows and the capture window
// drive the page. Arguments always travel as JSON-encoded strings, never pasted into the script.

#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVariant>

class QObject;
class QWebEnginePage;

namespace talvo {

class CWebPage
{
public:
    // How long a call may wait for the page's answer before it counts as failed.
    static constexpr int kCallTimeoutMs = 5000;

    // The page to drive. Null records "NULL pointer"; an object that is no web page records
    // "Failed to get HTML document COM object". False in both cases.
    bool SetDocument(QObject* document);

    // The page's script context: false with "NULL pointer" without a document, "Cannot GetScript"
    // when the page has gone since.
    bool GetJScript(QWebEnginePage** script);

    // Calls the page's global function `name` with the arguments as strings and waits for it.
    // False when the page has no such function (no error recorded), when the function throws,
    // or when no answer comes within kCallTimeoutMs. The function's return value goes to
    // *result when given. Events are processed while waiting (not user input), so the page's
    // callbacks may arrive during the call.
    bool CallJScript(const QString& name, const QStringList& args = {}, QVariant* result = nullptr);

    // The last error, "JSCall Error:\n" + message; for inspection only.
    const QString& lastError() const { return m_lastError; }

private:
    void recordError(const QString& message);

    bool m_hadDocument = false;
    QPointer<QWebEnginePage> m_document;
    QString m_lastError;
};

// The script CallJScript runs: `name` and the arguments JSON-encoded. Its value is an object
// {defined, ok, result|error}.
QString CallScriptSource(const QString& name, const QStringList& args);

} // namespace talvo
