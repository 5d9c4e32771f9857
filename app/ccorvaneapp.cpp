#include "app/ccorvaneapp.h"

#include "app/ccorvanedlg.h"
#include "core/apppaths.h"
#include "core/singleinstance.h"
#include "playback/gstsetup.h"

#include <QTimer>

#include <cstdio>
#include <thread>

bool CCorvaneApp::InitInstance()
{
    const QString& folder = m_folder;
    talvo::SingleInstance instance(talvo::RuntimeFolder());
    if (!instance.acquire()) {
        // A viewer runs already: it takes the folder (and comes to the front), as a file
        // manager or an automount that starts "talvo-viewer FOLDER" expects.
        if (!talvo::FolderHandover::HandOver(talvo::RuntimeFolder(), folder) && !folder.isEmpty())
            std::fprintf(stderr, "talvo-viewer: the running viewer did not take %s\n", qUtf8Printable(folder));
        return false;
    }
    talvo::FolderHandover handover(talvo::RuntimeFolder());

    talvo::InitPlayback();
    // The decoders load beside the window's start, so the first recording opens without waiting
    // for them and the window does not wait either. The media framework takes its plugins from
    // any thread.
    std::thread preload(&talvo::PreloadPlaybackPlugins);
    {
        CCorvaneDlg dlg(talvo::AppPaths::ForThisUser());
        dlg.OnInitDialog();
        // "talvo-viewer FOLDER" opens the folder once the window shows, as the folder command
        // would: a card can be opened from the file manager or an automount script.
        if (!folder.isEmpty()) {
            QTimer::singleShot(0, &dlg, [&dlg, folder] {
                if (!dlg.OpenFolder(folder))
                    std::fprintf(stderr, "talvo-viewer: %s is not a folder that can be opened\n",
                                 qUtf8Printable(folder));
            });
        }
        // Later starts hand their folder over: opened as a chosen one, the window in front.
        QObject::connect(&handover, &talvo::FolderHandover::folderHanded, &dlg, [&dlg](const QString& handed) {
            dlg.showNormal();
            dlg.raise();
            dlg.activateWindow();
            if (!handed.isEmpty() && !dlg.OpenFolder(handed))
                std::fprintf(stderr, "talvo-viewer: %s is not a folder that can be opened\n",
                             qUtf8Printable(handed));
        });
        dlg.exec();
    }
    preload.join();
    return false;
}
