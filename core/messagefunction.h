#pragma once
// How a caller puts a question or a notice to the user, without tying the caller to widgets: the
// answer follows the dialog results the callers test, 1 for the left button of a pair (Yes, OK),
// 2 for the others.

#include <QString>

#include <functional>

class QWidget;

namespace talvo {

constexpr int kMessageYesNo = 4;
constexpr int kMessageWarning = 48;
constexpr int kMessageInformation = 64;
constexpr int kIdOk = 1;
constexpr int kIdCancel = 2;

using MessageFunction = std::function<int(QWidget* owner, int type, const QString& text)>;

} // namespace talvo
