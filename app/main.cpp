#include "app/apppaths.h"
#include "app/ccorvaneapp.h"
#include "skin/skinfonts.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    // The map windows' browser shares its rendering context with the rest of the program.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication application(argc, argv);
    QApplication::setApplicationName(QString::fromUtf16(talvo::kProgramBaseName));
    QApplication::setApplicationVersion(QString::fromUtf16(talvo::kVersionText));

    // The skin names its faces "Arial" and "돋움": map them onto the bundled fonts.
    talvo::InstallFontSubstitutions();

    CCorvaneApp app;
    app.InitInstance();
    return 0;
}
