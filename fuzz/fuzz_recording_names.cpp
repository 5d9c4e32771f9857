// The recording-name parser on arbitrary names: the input is a file name in UTF-8, and also
// taken as a relative path whose last part is the name.
#include "fuzzinput.h"
#include "recordings/cameranames.h"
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
    if (IsAcceptedRecordingName(name)) {
        // Every recording's RecId is twelve digits' worth: the info database and the list's
        // order rely on it.
        const double recId = RecIdOfName(name);
        if (!(recId >= 0 && recId <= 999999999999.0))
            __builtin_trap();
        MakeRecordingEntry(folder, name);
    }
    // The names of cameras with a file per camera, paired with their partners.
    if (const auto camera = ParseCameraFileName(name, folder.mid(folder.lastIndexOf(QLatin1Char('/')) + 1))) {
        std::vector<CameraFile> files{{folder, name, *camera}};
        CameraFile partner = files.front();
        partner.name.camera = camera->camera == CameraLetter::Front ? CameraLetter::Rear : CameraLetter::Front;
        files.push_back(partner);
        // And a low-quality copy of the same file, which a high-quality one leaves out.
        CameraFile copy = files.front();
        copy.name.quality = camera->quality == 'H' ? 'L' : 'H';
        files.push_back(copy);
        PairCameraFiles(files);
    }
    return 0;
}
