#pragma once
// What the program's arguments ask for, read before any window exists: --help and --version
// answer without a display, and a folder argument that is not a folder is refused on the spot.
// The display options Qt takes itself (-platform NAME, -display NAME, -reverse, ...) are passed
// over here and left for the application object.

#include <QString>
#include <QStringList>

namespace talvo {

struct CommandLine
{
    enum class Action { Run, Help, Version, Refuse };
    Action action = Action::Run;
    QString folder;  // Run: the folder to open (empty: none named)
    QString message; // Refuse: why, one line without the program's name
};

// `arguments` without the program's own name, as the shell passed them.
CommandLine ParseCommandLine(const QStringList& arguments);

// Run with a folder named: refused when the path names nothing, or something that is not a folder.
void CheckFolderArgument(CommandLine* line);

QString HelpText();
QString VersionText();

} // namespace talvo
