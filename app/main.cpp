#include "app/ccorvaneapp.h"
#include "core/apppaths.h"
#include "skin/skinfonts.h"

#include <QApplication>

namespace {

// The map windows dock beside the main window and the popups sit over its video area by absolute
// screen positions, which a Wayland session does not give to programs: run through XWayland there
// unless the user chose a platform.
void PreferX11OnWayland()
{
    if (qEnvironmentVariableIsSet("QT_QPA_PLATFORM") || !qEnvironmentVariableIsSet("WAYLAND_DISPLAY") ||
        !qEnvironmentVariableIsSet("DISPLAY"))
        return;
    qputenv("QT_QPA_PLATFORM", "xcb");
}

} // namespace

int main(int argc, char* argv[])
{
    PreferX11OnWayland();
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
