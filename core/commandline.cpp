/*
 * Sorts the arguments into at most one folder, a request for help or the version, or a refusal
 * with its reason. ParseCommandLine looks at the text alone; CheckFolderArgument then looks at the
 * disk and may turn a Run into a Refuse, so it has to come after parsing. Display options are
 * recognised only to step over them and their values, so that a value is not mistaken for a
 * folder.
 */
#include "core/commandline.h"

#include "core/apppaths.h"

#include <QFileInfo>

#include <array>

namespace talvo {

namespace {

// The options the application object reads and removes itself (Qt's own, and its X11 ones),
// written as Qt accepts them: one dash or two, the value after a blank or an equals sign.
constexpr std::array kQtValueOptions{"platform", "platformpluginpath", "platformtheme", "plugin",
                                     "qwindowgeometry", "qwindowicon", "qwindowtitle", "session",
                                     "style", "stylesheet", "display", "geometry", "name", "title",
                                     "visual", "qmljsdebugger"};
// Kept apart from the options above because these take no value: the argument after one is read as
// usual.
constexpr std::array kQtFlagOptions{"reverse", "widgetcount", "nograb", "dograb", "sync", "testability"};

template <std::size_t N>
bool Names(const std::array<const char*, N>& names, const QString& name)
{
    for (const char* known : names) {
        if (name == QLatin1String(known))
            return true;
    }
    return false;
}

CommandLine Refused(const QString& message)
{
    CommandLine line;
    line.action = CommandLine::Action::Refuse;
    line.message = message;
    return line;
}

} // namespace

CommandLine ParseCommandLine(const QStringList& arguments)
{
    CommandLine line;
    QStringList folders;
    bool optionsEnded = false;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString& argument = arguments[i];
        // A lone "-" counts as a folder name. After "--" everything does, so a folder called
        // "-card" can be given as "-- -card".
        if (optionsEnded || !argument.startsWith(QLatin1Char('-')) || argument == QLatin1String("-")) {
            folders.append(argument);
            continue;
        }
        if (argument == QLatin1String("--")) {
            optionsEnded = true;
            continue;
        }
        // Returns at once, so nothing after it is checked, and two folders before it are not
        // refused either; an unknown option before it is.
        if (argument == QLatin1String("-h") || argument == QLatin1String("--help"))
            return CommandLine{CommandLine::Action::Help, {}, {}};
        if (argument == QLatin1String("-v") || argument == QLatin1String("--version"))
            return CommandLine{CommandLine::Action::Version, {}, {}};
        const QString bare = argument.mid(argument.startsWith(QLatin1String("--")) ? 2 : 1);
        const qsizetype equals = bare.indexOf(QLatin1Char('='));
        const QString name = equals < 0 ? bare : bare.left(equals);
        // With a value, as in "-reverse=1", a flag falls through to the refusal below.
        if (Names(kQtFlagOptions, name) && equals < 0)
            continue;
        if (Names(kQtValueOptions, name)) {
            if (equals >= 0)
                continue;
            if (i + 1 >= arguments.size())
                return Refused(QStringLiteral("option %1 needs a value").arg(argument));
            // Whatever comes next is the value, even with a dash: in "-platform --help" the second
            // word asks for no help.
            ++i;
            continue;
        }
        return Refused(QStringLiteral("unknown option %1").arg(argument));
    }
    if (folders.size() > 1)
        return Refused(QStringLiteral("one folder at a time (%1 were given)").arg(folders.size()));
    if (!folders.isEmpty()) {
        // Refused because an empty folder in the result means that none was named.
        if (folders.first().isEmpty())
            return Refused(QStringLiteral("an empty folder name"));
        line.folder = folders.first();
    }
    return line;
}

// QFileInfo follows links, so a link to a folder passes and one whose target is gone counts as
// missing. A refusal replaces the whole line, folder included.
void CheckFolderArgument(CommandLine* line)
{
    if (line->action != CommandLine::Action::Run || line->folder.isEmpty())
        return;
    const QFileInfo info(line->folder);
    if (!info.exists())
        *line = Refused(QStringLiteral("%1: no such folder").arg(line->folder));
    else if (!info.isDir())
        *line = Refused(QStringLiteral("%1: not a folder (give the card, or a folder on it)").arg(line->folder));
}

QString HelpText()
{
    const QString program = QString::fromUtf16(kProgramBaseName);
    return QStringLiteral(
               "Usage: %1 [FOLDER]\n"
               "Plays the front and rear recordings of a car dash camera's memory card with their\n"
               "GPS position, speed and G-sensor data.\n"
               "\n"
               "  FOLDER         the card, or a folder on it, to open at the start; when a viewer\n"
               "                 runs already, that viewer opens it and comes to the front\n"
               "  -h, --help     show this help and end\n"
               "  -v, --version  show the version and end\n"
               "\n"
               "Qt's display options (-platform NAME, -display NAME, -reverse, ...) are taken too.\n")
        .arg(program);
}

QString VersionText()
{
    return QString::fromUtf16(kProgramBaseName) + QLatin1Char(' ') + QString::fromUtf16(kVersionText) +
           QLatin1Char('\n');
}

} // namespace talvo
