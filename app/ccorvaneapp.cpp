#include "app/ccorvaneapp.h"

#include "app/ccorvanedlg.h"
#include "core/apppaths.h"
#include "core/singleinstance.h"
#include "playback/gstsetup.h"

#include <QCoreApplication>
#include <QStringList>
#include <QTimer>

#include <cstdio>
#include <thread>

bool CCorvaneApp::InitInstance()
{
    talvo::SingleInstance instance(talvo::RuntimeFolder());
    if (!instance.acquire())
        return false;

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
        const QStringList arguments = QCoreApplication::arguments().mid(1);
        if (!arguments.isEmpty()) {
            const QString folder = arguments.first();
            QTimer::singleShot(0, &dlg, [&dlg, folder] {
                if (!dlg.OpenFolder(folder))
                    std::fprintf(stderr, "talvo-viewer: %s is not a folder that can be opened\n",
                                 qUtf8Printable(folder));
            });
        }
        dlg.exec();
    }
    preload.join();
    return false;
}
