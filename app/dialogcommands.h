#pragma once
// The main window's two modal dialogs that are commands of their own: the camera's settings file
// editor and the About box. Playing pauses under them and resumes after, as under every modal
// action of the window.

#include <QString>

class CCorvaneDlg;

namespace talvo {

// The settings dialog. `settingsFolder` is the folder the user picked in it during this run
// (empty until then), kept for the next showing.
void RunSettingsDialog(CCorvaneDlg& window, QString& settingsFolder);
void RunAboutBox(CCorvaneDlg& window);

} // namespace talvo
