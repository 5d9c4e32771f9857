#pragma once
// What tests and tools swap out in the main window: its questions and notices, the folder
// browser, how a folder is shown, and the clock. Each does what the desktop does by default.

#include "core/messagefunction.h"

#include <QDateTime>
#include <QPoint>
#include <QString>

#include <functional>

class QWidget;

namespace talvo {

struct WindowHooks
{
    // Questions and notices; the skinned message box by default.
    MessageFunction showMessage;
    // The yes/no question placed at a point (the graph panel's bookmark question); 1 for yes.
    std::function<int(QWidget* owner, const QString& text, const QPoint& topLeft)> askAt;
    // A question with two captions of its own (capture's "Open" / "Close"); 1 for the left.
    std::function<int(QWidget* owner, const QString& text, const QString& left, const QString& right)>
        askChoice;
    // The folder browser: the chosen folder, or an empty text when the user cancelled.
    std::function<QString(QWidget* owner, const QString& title, const QString& start)> chooseFolder;
    // How the capture folder is shown; the desktop's own handler for folders by default.
    std::function<void(const QString& folder)> openFolder;
    // The local time that names captures and dates the report; the system clock by default.
    std::function<QDateTime()> clock;

    QDateTime now() const { return clock ? clock() : QDateTime::currentDateTime(); }
};

} // namespace talvo
