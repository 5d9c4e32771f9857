// The recording-name parser on arbitrary names: the input is a file name in UTF-8, and also
// taken as a relative path whose last part is the name.
#include "fuzzinput.h"
#include "recordings/recordingnames.h"

using namespace talvo;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString text = QString::fromUtf8(fuzz::Bytes(data, size));
    const qsizetype slash = text.lastIndexOf(QLatin1Char('/'));
    const QString name = text.mid(slash + 1);
    const QString folder = slash >= 0 ? text.left(slash) : QString();

    IsAcceptedRecordingName(name);
    LayoutOfName(name);
    KindOfName(name);
    RecIdOfName(name);
    DuplicateKeyOfName(name);
    if (IsAcceptedRecordingName(name))
        MakeRecordingEntry(folder, name);
    return 0;
}
