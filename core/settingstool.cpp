// talvo-settings path            prints the settings file of the current user
// talvo-settings get KEY         prints the value of KEY in section SYSTEM (empty when unset)
// talvo-settings set KEY VALUE   writes KEY in section SYSTEM
#include "core/apppaths.h"
#include "core/inifile.h"
#include "core/viewersettings.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QTextStream>

int main(int argc, char* argv[])
{
    QCoreApplication application(argc, argv);
    const QStringList args = QCoreApplication::arguments().mid(1);
    const QString file = talvo::AppPaths::ForThisUser().settingsFile();
    const talvo::CIniFile ini(file);
    QTextStream out(stdout);
    QTextStream err(stderr);

    if (args.size() == 1 && args[0] == QLatin1String("path")) {
        out << file << Qt::endl;
        return 0;
    }
    if (args.size() == 2 && args[0] == QLatin1String("get")) {
        out << ini.readString(talvo::kSettingsSection, args[1]) << Qt::endl;
        return 0;
    }
    if (args.size() == 3 && args[0] == QLatin1String("set")) {
        QDir().mkpath(QFileInfo(file).absolutePath());
        if (ini.writeString(talvo::kSettingsSection, args[1], args[2]))
            return 0;
        err << "cannot write " << file << Qt::endl;
        return 1;
    }
    err << "usage: talvo-settings path | get KEY | set KEY VALUE" << Qt::endl;
    return 2;
}
