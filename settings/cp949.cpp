#include "settings/cp949.h"

#include <QStringDecoder>
#include <QStringEncoder>

namespace talvo {
namespace {

// Qt hands the name to ICU. "CP949" must not be used: ICU takes it for IBM's code page 949, which
// differs from the Windows one in thousands of double-byte codes, all extended Hangul among them.
constexpr char kCodecName[] = "windows-949";

} // namespace

QByteArray ToCp949(QStringView text)
{
    QStringEncoder encoder(kCodecName, QStringConverter::Flag::Stateless);
    return encoder.encode(text);
}

QString FromCp949(QByteArrayView bytes)
{
    QStringDecoder decoder(kCodecName, QStringConverter::Flag::Stateless);
    return decoder.decode(bytes);
}

} // namespace talvo
