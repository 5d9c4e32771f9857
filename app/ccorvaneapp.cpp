#include "app/ccorvaneapp.h"

#include "app/apppaths.h"
#include "app/ccorvanedlg.h"
#include "app/singleinstance.h"

bool CCorvaneApp::InitInstance()
{
    talvo::SingleInstance instance(talvo::RuntimeFolder());
    if (!instance.acquire())
        return false;

    CCorvaneDlg dlg(talvo::AppPaths::ForThisUser());
    dlg.OnInitDialog();
    dlg.exec();
    return false;
}
