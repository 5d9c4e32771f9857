#include "map/cwebpage.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QMetaObject>
#include <QWebEnginePage>

#include <memory>
#include <utility>

namespace talvo {
namespace {

// The page's reply to the script of CallScriptSource.
CallAnswer ReadCallAnswer(const QVariant& reply)
{
    CallAnswer answer;
    // The script always yields an object; anything else means the page never ran it.
    if (reply.typeId() != QMetaType::QVariantMap)
        return answer;
    const QVariantMap map = reply.toMap();
    answer.answered = true;
    answer.defined = map.value(QStringLiteral("defined")).toBool();
    if (!answer.defined)
        return answer;
    answer.ok = map.value(QStringLiteral("ok")).toBool();
    if (answer.ok)
        answer.result = map.value(QStringLiteral("result"));
    else
        answer.error = map.value(QStringLiteral("error")).toString();
    return answer;
}

} // namespace

QString CallScriptSource(const QString& name, const QStringList& args)
{
    const QByteArray nameJson = QJsonDocument(QJsonArray{name}).toJson(QJsonDocument::Compact);
    const QByteArray argsJson =
        QJsonDocument(QJsonArray::fromStringList(args)).toJson(QJsonDocument::Compact);
    // Top-level function declarations of the page are properties of window.
    return u"(function (n, a) {"
           u" var f = window[n];"
           u" if (typeof f !== 'function') return { defined: false };"
           u" try { var r = f.apply(window, a);"
           u" return { defined: true, ok: true, result: r === undefined ? null : r }; }"
           u" catch (e) { return { defined: true, ok: false, error: String(e) }; }"
           u"})(" +
           QString::fromUtf8(nameJson.mid(1, nameJson.size() - 2)) + u", " + QString::fromUtf8(argsJson) +
           u")";
}

CWebPage::CWebPage() : m_state(std::make_shared<State>()) {}

// Out of line: answers still on their way hold only weak references to the state.
CWebPage::~CWebPage() = default;

void CWebPage::recordError(const QString& message)
{
    m_state->lastError = u"JSCall Error:\n" + message;
}

bool CWebPage::SetDocument(QObject* document)
{
    if (!document) {
        recordError(QStringLiteral("NULL pointer"));
        return false;
    }
    m_document.clear();
    m_hadDocument = false;
    auto* page = qobject_cast<QWebEnginePage*>(document);
    if (!page) {
        recordError(QStringLiteral("Failed to get HTML document COM object"));
        return false;
    }
    m_document = page;
    m_hadDocument = true;
    return true;
}

bool CWebPage::GetJScript(QWebEnginePage** script)
{
    if (!m_hadDocument) {
        recordError(QStringLiteral("NULL pointer"));
        return false;
    }
    if (!m_document) {
        recordError(QStringLiteral("Cannot GetScript"));
        return false;
    }
    *script = m_document.data();
    return true;
}

bool CWebPage::CallJScript(const QString& name, const QStringList& args, Answered answered)
{
    QWebEnginePage* page = nullptr;
    if (!GetJScript(&page))
        return false;

    // Two answers come from inside something else: a page that cannot run scripts answers from
    // inside runJavaScript itself, and a page being destroyed answers its pending calls with
    // nothing from inside its destruction, where the owner may be half torn down. Both are put
    // off to the event loop, so an answer function never runs inside the code that caused it.
    auto sending = std::make_shared<bool>(true);
    std::weak_ptr<State> state = m_state;
    auto deliver = [state, answered = std::move(answered)](const QVariant& reply) {
        const std::shared_ptr<State> alive = state.lock();
        if (!alive)
            return;
        const CallAnswer answer = ReadCallAnswer(reply);
        if (!answer.answered)
            alive->lastError = QStringLiteral("JSCall Error:\nno answer from the page");
        else if (answer.defined && !answer.ok)
            alive->lastError = u"JSCall Error:\n" + answer.error;
        if (answered)
            answered(answer);
    };
    page->runJavaScript(CallScriptSource(name, args), [sending, deliver](const QVariant& reply) {
        if (!*sending && reply.isValid()) {
            deliver(reply);
            return;
        }
        QMetaObject::invokeMethod(
            QCoreApplication::instance(), [deliver, reply] { deliver(reply); }, Qt::QueuedConnection);
    });
    *sending = false;
    return true;
}

} // namespace talvo
