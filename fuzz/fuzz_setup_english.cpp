// The english setup.cfg reader on arbitrary files: lines as the file reader splits them, the
// layout it would detect, the record parsed from them, and that record written back out.
#include "fuzzinput.h"
#include "settings/devicesettings.h"
#include "settings/settingsfile.h"

using namespace talvo;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QStringList lines = SettingsFileLines(fuzz::Bytes(data, size));
    LayoutOfLines(lines);
    DeviceSettings record;
    ParseEnglishSettings(lines, record);
    const QByteArray written = EnglishSettingsBytes(record);
    (void)written;
    return 0;
}
