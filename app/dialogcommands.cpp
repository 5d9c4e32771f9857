/*
 * Runs each modal dialog as a local object filled from the main window's look, paths, settings and
 * hooks, and returns once it has closed.
 */
#include "app/dialogcommands.h"

#include "app/ccorvanedlg.h"
#include "core/apppaths.h"
#include "i18n/labels.h"
#include "settings/cconfigexdlg.h"
#include "skin/caboutdlg.h"

namespace talvo {

void RunSettingsDialog(CCorvaneDlg& window, QString& settingsFolder)
{
    ConfigDialogSetup setup;
    setup.look = window.ownerLook();
    setup.settingsFolder = settingsFolder;
    setup.viewerSettingsFile = window.paths().settingsFile();
    // Writes to the caller's string as soon as a folder is chosen, so the choice outlives the
    // dialog. Capturing by reference works because the dialog ends before this function returns.
    setup.folderChosen = [&settingsFolder](const QString& folder) {
        settingsFolder = folder;
    };
    setup.showMessage = window.hooks().showMessage;
    // The dialog supplies the owner and the starting folder; the title is looked up in the
    // window's language at each call.
    setup.chooseFolder = [&window](QWidget* owner, const QString& start) {
        return window.hooks().chooseFolder(owner, LabelText(Label::SelectDrive, window.languageIndex()),
                                           start);
    };
    CConfigExDlg dialog(&window, setup);
    // A dialog whose folder question was cancelled never shows.
    if (dialog.OnInitDialog())
        dialog.exec();
}

void RunAboutBox(CCorvaneDlg& window)
{
    CAboutDlg about(&window, window.ownerLook());
    about.setFirstLine(QString::fromUtf16(kProductTitle));
    about.setSecondLine(QString::fromUtf16(kVersionText));
    about.setWebAddress(window.settings().makerUrl);
    about.exec();
}

} // namespace talvo
