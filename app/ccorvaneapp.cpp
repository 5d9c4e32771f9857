#include "app/ccorvaneapp.h"

#include "app/ccorvanedlg.h"
#include "core/apppaths.h"
#include "core/singleinstance.h"
#include "playback/gstsetup.h"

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
        dlg.exec();
    }
    preload.join();
    return false;
}
