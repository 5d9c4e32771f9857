#include "app/ccorvaneapp.h"

#include "app/ccorvanedlg.h"
#include "core/apppaths.h"
#include "core/singleinstance.h"
#include "playback/gstsetup.h"

#include <QTimer>

bool CCorvaneApp::InitInstance()
{
    talvo::SingleInstance instance(talvo::RuntimeFolder());
    if (!instance.acquire())
        return false;

    talvo::InitPlayback();
    CCorvaneDlg dlg(talvo::AppPaths::ForThisUser());
    dlg.OnInitDialog();
    // The decoders load once the window is up, so the first recording opens without waiting for
    // them and the window does not wait either.
    QTimer::singleShot(0, &dlg, [] { talvo::PreloadPlaybackPlugins(); });
    dlg.exec();
    return false;
}
