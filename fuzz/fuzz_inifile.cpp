// The viewer's own settings file on arbitrary files: the viewer's settings read from it, a key the
// input itself names (its first line as the section, its second as the key) read, and the third
// line written there as a value and the file read again.
#include "core/inifile.h"
#include "core/viewersettings.h"
#include "fuzzinput.h"

using namespace talvo;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes = fuzz::Bytes(data, size);
    const QString path = fuzz::WriteScratchFile(QStringLiteral("fuzz.ini"), bytes);
    ViewerSettings settings;
    ReadViewerSettings(path, settings);

    const QList<QByteArray> lines = bytes.split('\n');
    const QString section = QString::fromUtf8(lines.value(0));
    const QString key = QString::fromUtf8(lines.value(1));
    const CIniFile ini(path);
    ini.readString(section, key);
    ini.readInt(section, key, 7);
    if (ini.writeString(section, key, QString::fromUtf8(lines.value(2))))
        ReadViewerSettings(path, settings);
    return 0;
}
