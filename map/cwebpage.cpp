#include "map/cwebpage.h"

#include <QEventLoop>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTimer>
#include <QWebEnginePage>

#include <memory>

namespace talvo {

QString CallScriptSource(const QString& name, const QStringList& args)
{
    const QByteArray nameJson = QJsonDocument(QJsonArray{name}).toJson(QJsonDocument::Compact);
    const QByteArray argsJson = QJsonDocument(QJsonArray::fromStringList(args)).toJson(QJsonDocument::Compact);
    // Top-level function declarations of the page are properties of window.
    return u"(function (n, a) {"
           u" var f = window[n];"
           u" if (typeof f !== 'function') return { defined: false };"
           u" try { var r = f.apply(window, a);"
           u" return { defined: true, ok: true, result: r === undefined ? null : r }; }"
           u" catch (e) { return { defined: true, ok: false, error: String(e) }; }"
           u"})("
        + QString::fromUtf8(nameJson.mid(1, nameJson.size() - 2)) + u", " + QString::fromUtf8(argsJson) + u")";
}

void CWebPage::recordError(const QString& message)
{
    m_lastError = u"JSCall Error:\n" + message;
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

bool CWebPage::CallJScript(const QString& name, const QStringList& args, QVariant* result)
{
    QWebEnginePage* page = nullptr;
    if (!GetJScript(&page))
        return false;

    // Shared with the callback, which may come after this call has given up waiting.
    struct Answer
    {
        bool arrived = false;
        QVariant value;
        QEventLoop loop;
    };
    auto answer = std::make_shared<Answer>();
    page->runJavaScript(CallScriptSource(name, args), [answer](const QVariant& value) {
        answer->arrived = true;
        answer->value = value;
        answer->loop.quit();
    });
    if (!answer->arrived) {
        QTimer::singleShot(kCallTimeoutMs, &answer->loop, &QEventLoop::quit);
        QObject::connect(page, &QObject::destroyed, &answer->loop, &QEventLoop::quit);
        answer->loop.exec(QEventLoop::ExcludeUserInputEvents);
    }
    if (!answer->arrived) {
        recordError(QStringLiteral("no answer from the page"));
        return false;
    }
    const QVariantMap reply = answer->value.toMap();
    if (!reply.value(QStringLiteral("defined")).toBool())
        return false;
    if (!reply.value(QStringLiteral("ok")).toBool()) {
        recordError(reply.value(QStringLiteral("error")).toString());
        return false;
    }
    if (result)
        *result = reply.value(QStringLiteral("result"));
    return true;
}

} // namespace talvo
