// One setup.cfg reader on arbitrary files (built once per layout: TALVO_FUZZ_KOREAN picks the
// Korean one): lines as the file reader splits them, the layout it would detect, the record
// parsed from them, and that record written back out.
#include "fuzzinput.h"
#include "settings/devicesettings.h"
#include "settings/settingsfile.h"

using namespace talvo;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QStringList lines = SettingsFileLines(fuzz::Bytes(data, size));
    LayoutOfLines(lines);
    DeviceSettings record;
#ifdef TALVO_FUZZ_KOREAN
    ParseKoreanSettings(lines, record);
    const QByteArray written = KoreanSettingsBytes(record);
#else
    ParseEnglishSettings(lines, record);
    const QByteArray written = EnglishSettingsBytes(record);
#endif
    (void)written;
    return 0;
}
