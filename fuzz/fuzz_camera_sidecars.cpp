// The sidecar files on arbitrary bytes: the .nmea file beside a recording, and of cameras with a
// file per camera the .gps text and the .3gf records, both also through the decoder beside a
// layout E file. No sample may land past the tables, whatever duration is claimed.
#include "fuzzinput.h"
#include "recordings/camerasidecars.h"
#include "recordings/sidecarnmea.h"
#include "recordings/telemetry.h"

#include <climits>

using namespace talvo;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes = fuzz::Bytes(data, size);
    GpsSidecarSamples(bytes, 1768347010000, 600);
    GSensorSidecarRecords(bytes, 600);
    SidecarSamples(bytes, 600);
    for (const TelemetrySample& sample : SidecarSamples(bytes, INT_MAX)) {
        if (sample.timeMs / 1000 > quint32(kMaxTableSeconds))
            __builtin_trap();
    }
    for (const TelemetrySample& sample : GpsSidecarSamples(bytes, 0, INT_MAX)) {
        if (sample.timeMs / 1000 > quint32(kMaxTableSeconds))
            __builtin_trap();
    }

    const QString recording = fuzz::WriteScratchFile(QStringLiteral("20260114_083010_NF.mp4"), QByteArray());
    fuzz::WriteScratchFile(QStringLiteral("20260114_083010_N.gps"), bytes);
    fuzz::WriteScratchFile(QStringLiteral("20260114_083010_N.3gf"), bytes);
    TelemetryDecoder decoder(600000);
    AddCameraSidecars(recording, decoder);
    decoder.finish();
    return 0;
}
