#pragma once
// The browser control of the map windows (and of the report printing): a web view that keeps a
// ready state, asks its owner before every navigation, and never shows script errors.

#include <QUrl>
#include <QWebEngineView>

class QWebEngineProfile;

namespace talvo {

class CExplorer1 : public QWebEngineView
{
    Q_OBJECT
public:
    enum ReadyStateValue
    {
        ReadyStateUninitialized = 0,
        ReadyStateLoading = 1,
        ReadyStateInteractive = 3,
        ReadyStateComplete = 4,
    };

    // A null profile means the viewer's own browser profile.
    explicit CExplorer1(QWidget* parent = nullptr, QWebEngineProfile* profile = nullptr);

    // Loads a local file (an absolute path) or a URL text.
    void Navigate(const QString& address);
    int ReadyState() const { return m_readyState; }
    void Refresh();
    // The page once its document has been loaded, else null.
    QWebEnginePage* Document() const;

    // Asked before every navigation: the owner's BeforeNavigate2 handler decides; without one,
    // only the address given to Navigate is allowed.
    bool AllowsNavigation(const QUrl& url);

signals:
    // Before every navigation of the page, main frame or not; a handler that sets *cancel to
    // true stops it. Connect directly: the answer is read when the signal returns.
    void BeforeNavigate2(const QString& address, bool* cancel);
    void DocumentComplete(const QString& address);

private:
    void onLoadingChanged(const QUrl& url, int status);

    QUrl m_address;
    int m_readyState = ReadyStateUninitialized;
};

} // namespace talvo
