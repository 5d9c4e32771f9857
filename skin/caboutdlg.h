#pragma once
// The About box: the program title and version on the skin, the maker's web address as a link and
// a close button. The main window fills in the texts.

#include "skin/ownerlook.h"

#include <QDialog>
#include <QImage>
#include <QUrl>

#include <functional>

class CSkinStatic;
class CxSkinButton;

class CAboutDlg : public QDialog
{
    Q_OBJECT

public:
    enum ControlId
    {
        IDC_URL = 1043,
        IDC_CLOSE = 1065
    };
    static constexpr int kBackgroundBitmap = 2274;
    static constexpr int kAddressBitmap = 2275;

    CAboutDlg(QWidget* owner, const talvo::OwnerLook& look);
    ~CAboutDlg() override;

    void setFirstLine(const QString& text);
    void setSecondLine(const QString& text);
    // No address, no link.
    void setWebAddress(const QString& address);
    QString webAddress() const { return m_address; }
    // Opens the address; by default in the desktop's browser.
    void setUrlOpener(std::function<void(const QUrl&)> opener) { m_openUrl = std::move(opener); }

    CSkinStatic* firstLabel() const { return m_first; }
    CSkinStatic* secondLabel() const { return m_second; }
    CxSkinButton* addressButton() const { return m_addressButton; }
    CxSkinButton* closeButton() const { return m_closeButton; }

protected:
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QWidget* m_owner = nullptr;
    talvo::OwnerLook m_look;
    QImage m_background;
    QString m_address;
    std::function<void(const QUrl&)> m_openUrl;
    CSkinStatic* m_first = nullptr;
    CSkinStatic* m_second = nullptr;
    CxSkinButton* m_addressButton = nullptr;
    CxSkinButton* m_closeButton = nullptr;
};
