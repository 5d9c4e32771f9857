#include "core/cp949.h"

#include <QStringDecoder>
#include <QStringEncoder>

namespace talvo {
namespace {

// Qt hands the name to ICU. "CP949" must not be used: ICU takes it for IBM's code page 949, which
// differs from the Windows one in thousands of double-byte codes, all extended Hangul among them.
constexpr char kCodecName[] = "windows-949";

} // namespace

bool Cp949Available()
{
    return QStringEncoder(kCodecName).isValid() && QStringDecoder(kCodecName).isValid();
}

QByteArray ToCp949(QStringView text)
{
    QStringEncoder encoder(kCodecName, QStringConverter::Flag::Stateless);
    return encoder.encode(text);
}

int Cp949ByteCount(QStringView text)
{
    QStringEncoder encoder(kCodecName, QStringConverter::Flag::Stateless);
    int count = 0;
    for (qsizetype i = 0; i < text.size();) {
        const qsizetype length = text[i].isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
        const QStringView character = text.mid(i, length);
        i += length;
        if (character.front().unicode() < 0x80) {
            ++count;
            continue;
        }
        // The encoder writes "?" for what it cannot hold.
        const QByteArray encoded = encoder.encode(character);
        count +=
            encoded == "?" ? static_cast<int>(character.toUtf8().size()) : static_cast<int>(encoded.size());
    }
    return count;
}

QString FromCp949(QByteArrayView bytes)
{
    QStringDecoder decoder(kCodecName, QStringConverter::Flag::Stateless);
    return decoder.decode(bytes);
}

} // namespace talvo
