#include "app/apppaths.h"
#include "app/ccorvaneapp.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    QApplication::setApplicationName(QString::fromUtf16(talvo::kProgramBaseName));
    QApplication::setApplicationVersion(QString::fromUtf16(talvo::kVersionText));

    CCorvaneApp app;
    app.InitInstance();
    return 0;
}
