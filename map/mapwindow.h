#pragma once
// What the small and the large map window share: a popup drawn on its background picture, with a
// browser control that loads the map page, polls until the page is ready, re-applies the owner's
// view on every showing and turns the page's callbacks into view texts.

#include "core/windowtimers.h"
#include "map/cwebpage.h"
#include "map/mappage.h"

#include <QPixmap>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QWidget>

namespace talvo {

class CExplorer1;
class IMapOwner;
struct MapTileSettings;

class MapWindow : public QWidget
{
    Q_OBJECT
public:
    // Timer 0 polls the page until it is ready: first after 500 ms, then every 1000 ms.
    static constexpr int kTimerReady = 0;
    static constexpr int kFirstPollMs = 500;
    static constexpr int kPollMs = 1000;

    ~MapWindow() override;

    // Moves the marker to the position, both numbers as "%f". A 0 in either is no fix, and the
    // page is not told.
    void MoveMarker(double latitude, double longitude);
    void CenterMap(const QString& latitude, const QString& longitude);
    void SetMarker(const QString& flag);

    // Sends a call of a page function once the page has a document: false (and nothing sent)
    // before that. The call does not wait; `answered`, when given, later gets whether the page
    // has the function and what it returned (see CWebPage::CallJScript).
    bool CallScript(const QString& name, const QStringList& args = {}, CWebPage::Answered answered = {});

    // Starts loading the page, once; a window made with its load put off does it when asked or
    // when it is first shown.
    void StartLoading();
    bool isLoadStarted() const { return m_page.isLoadStarted(); }

    // Sends the owner's view texts to the page, in the order the page expects them.
    void ApplyView();

    // Timer handler; public so the owner's tests and tools can drive a step without waiting.
    virtual void OnTimer(int id);

    bool isPageReady() const { return m_pageReady; }
    CExplorer1* browser() const { return m_browser; }
    WindowTimers& timers() { return m_timers; }
    IMapOwner* owner() const { return m_owner; }

    void setVisible(bool visible) override;

protected:
    struct Layout
    {
        int backgroundNumber; // skin picture of the whole window
        QSize size;
        QRect browserRect; // the browser's place once the page is ready
        int browserId;     // control id of the browser
        const char16_t* sizeCallback;
    };
    MapWindow(IMapOwner* owner, const MapTileSettings& tiles, const Layout& layout, QWidget* parent,
              bool loadNow = true);

    // Where the window goes when it is shown, from the owner's rectangle.
    virtual QRect placement(const QRect& ownerRect) const = 0;
    // Before the window appears (placed already) and after it has appeared.
    virtual void beforeShow() {}
    virtual void afterShow() = 0;
    // The page has just become ready.
    virtual void pageReady() {}
    // The page asked for the other window size.
    virtual void switchSize() = 0;

    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void onBeforeNavigate(const QString& address, bool* cancel);
    void pollReadiness();

    IMapOwner* m_owner;
    Layout m_layout;
    QPixmap m_background;
    MapPage m_page;
    CExplorer1* m_browser; // the page's, a child
    bool m_pageReady = false;
    // A load of the page itself is under way; polling does not restart it.
    bool m_pageLoading = false;
    WindowTimers m_timers;
};

} // namespace talvo
