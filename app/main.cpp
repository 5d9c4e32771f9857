#include "app/ccorvaneapp.h"
#include "core/apppaths.h"
#include "core/commandline.h"
#include "skin/skinfonts.h"

#include <QApplication>

#include <cstdio>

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
    // Answered before the application object exists, which needs a display.
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));
    talvo::CommandLine line = talvo::ParseCommandLine(arguments);
    talvo::CheckFolderArgument(&line);
    switch (line.action) {
    case talvo::CommandLine::Action::Help:
        std::fputs(qUtf8Printable(talvo::HelpText()), stdout);
        return 0;
    case talvo::CommandLine::Action::Version:
        std::fputs(qUtf8Printable(talvo::VersionText()), stdout);
        return 0;
    case talvo::CommandLine::Action::Refuse:
        std::fprintf(stderr, "talvo-viewer: %s\nTry 'talvo-viewer --help' for more information.\n",
                     qUtf8Printable(line.message));
        return 2;
    case talvo::CommandLine::Action::Run:
        break;
    }

    PreferX11OnWayland();
    // The map windows' browser shares its rendering context with the rest of the program.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication application(argc, argv);
    QApplication::setApplicationName(QString::fromUtf16(talvo::kProgramBaseName));
    QApplication::setApplicationVersion(QString::fromUtf16(talvo::kVersionText));

    // The skin names its faces "Arial" and "돋움": map them onto the bundled fonts.
    talvo::InstallFontSubstitutions();

    CCorvaneApp app(line.folder);
    app.InitInstance();
    return 0;
}
