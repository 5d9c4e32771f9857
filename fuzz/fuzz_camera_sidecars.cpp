// The sidecars of cameras with a file per camera on arbitrary bytes: the .gps text and the .3gf
// records, and both through the decoder beside a layout E file.
#include "fuzzinput.h"
#include "recordings/camerasidecars.h"
#include "recordings/telemetry.h"

using namespace talvo;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes = fuzz::Bytes(data, size);
    GpsSidecarSamples(bytes, 1768347010000, 600);
    GSensorSidecarRecords(bytes, 600);

    const QString recording = fuzz::WriteScratchFile(QStringLiteral("20260114_083010_NF.mp4"), QByteArray());
    fuzz::WriteScratchFile(QStringLiteral("20260114_083010_N.gps"), bytes);
    fuzz::WriteScratchFile(QStringLiteral("20260114_083010_N.3gf"), bytes);
    TelemetryDecoder decoder(600000);
    AddCameraSidecars(recording, decoder);
    decoder.finish();
    return 0;
}
