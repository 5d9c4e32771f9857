// The binary GPS block reader on arbitrary files: the box walk down to the "gps " list, every
// block it lists, and the records' seconds; each block layout decoder also on the raw input.
#include "fuzzinput.h"
#include "recordings/freegps.h"
#include "recordings/telemetry.h"

using namespace talvo;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes = fuzz::Bytes(data, size);
    DecodeFreeGpsBlock(bytes);
    ParseFreeGpsList(bytes);

    const QString path = fuzz::WriteScratchFile(QStringLiteral("fuzz.mp4"), bytes);
    TelemetryDecoder decoder(60000);
    for (const FreeGpsPosition& position : FreeGpsPositionsFor(path, 60))
        decoder.addPosition(position.timeMs, position.fix);
    decoder.finish();
    return 0;
}
