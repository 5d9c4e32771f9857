#pragma once
// How the main window puts a question or a notice to the user. The message types, the results and
// MessageFunction live in messagefunction.h, so that code without widgets can ask too.

#include "app/messagefunction.h"

namespace talvo {

// A plain Qt message box with the viewer's own button labels.
int ShowPlainMessage(QWidget* owner, int type, const QString& text, int languageIndex);

} // namespace talvo
