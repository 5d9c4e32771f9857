#include "skin/artwork/gifwriter.h"

#include <QHash>
#include <QList>

namespace talvo::art {

namespace {

constexpr int kMaxCodes = 4096; // 12-bit codes at most

// Packs variable-width codes least significant bit first, as GIF wants.
class BitPacker
{
public:
    void put(int code, int width)
    {
        m_buffer |= quint32(code) << m_bits;
        m_bits += width;
        while (m_bits >= 8) {
            m_out.append(char(m_buffer & 0xFF));
            m_buffer >>= 8;
            m_bits -= 8;
        }
    }
    QByteArray finish()
    {
        if (m_bits > 0)
            m_out.append(char(m_buffer & 0xFF));
        m_buffer = 0;
        m_bits = 0;
        return m_out;
    }

private:
    QByteArray m_out;
    quint32 m_buffer = 0;
    int m_bits = 0;
};

void PutWord(QByteArray& out, int value)
{
    out.append(char(value & 0xFF));
    out.append(char((value >> 8) & 0xFF));
}

} // namespace

QByteArray GifLzw(const QByteArray& indices, int minCodeSize)
{
    const int clearCode = 1 << minCodeSize;
    const int endCode = clearCode + 1;
    BitPacker packer;
    QHash<quint32, int> table;
    int codeWidth = minCodeSize + 1;
    int nextCode = endCode + 1;
    packer.put(clearCode, codeWidth);
    if (indices.isEmpty()) {
        packer.put(endCode, codeWidth);
        return packer.finish();
    }
    int prefix = quint8(indices[0]);
    for (qsizetype i = 1; i < indices.size(); ++i) {
        const int k = quint8(indices[i]);
        const quint32 key = (quint32(prefix) << 8) | quint32(k);
        const auto found = table.constFind(key);
        if (found != table.constEnd()) {
            prefix = found.value();
            continue;
        }
        packer.put(prefix, codeWidth);
        if (nextCode < kMaxCodes) {
            table.insert(key, nextCode++);
            // The decoder adds its entry one code later, so it widens when the table has grown
            // past the current width, not when it merely reaches it.
            if (nextCode > (1 << codeWidth) && codeWidth < 12)
                ++codeWidth;
        } else {
            packer.put(clearCode, codeWidth);
            table.clear();
            codeWidth = minCodeSize + 1;
            nextCode = endCode + 1;
        }
        prefix = k;
    }
    packer.put(prefix, codeWidth);
    packer.put(endCode, codeWidth);
    return packer.finish();
}

QByteArray EncodeGif(const QImage& source)
{
    if (source.isNull() || source.width() <= 0 || source.height() <= 0)
        return {};
    const QImage image = source.convertToFormat(QImage::Format_ARGB32);
    const int width = image.width();
    const int height = image.height();

    // Palette in order of first use; every fully transparent pixel maps to one entry.
    QList<QRgb> palette;
    QHash<QRgb, int> slot;
    int transparent = -1;
    QByteArray indices;
    indices.reserve(qsizetype(width) * height);
    bool tooMany = false;
    for (int y = 0; y < height && !tooMany; ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < width; ++x) {
            const QRgb pixel = qAlpha(line[x]) == 0 ? QRgb(0) : (line[x] | 0xFF000000u);
            auto it = slot.constFind(pixel);
            if (it == slot.constEnd()) {
                if (palette.size() == 256) {
                    tooMany = true;
                    break;
                }
                if (pixel == 0)
                    transparent = int(palette.size());
                it = slot.insert(pixel, int(palette.size()));
                palette.append(pixel);
            }
            indices.append(char(it.value()));
        }
    }
    if (tooMany) {
        // Too many colours for one table: let Qt choose a palette (partial transparency is
        // flattened, which the report's opaque pictures never have).
        const QImage indexed =
            source.convertToFormat(QImage::Format_RGB32)
                .convertToFormat(QImage::Format_Indexed8, Qt::ThresholdDither | Qt::AvoidDither);
        palette = indexed.colorTable();
        transparent = -1;
        indices.clear();
        for (int y = 0; y < height; ++y)
            indices.append(reinterpret_cast<const char*>(indexed.constScanLine(y)), width);
    }

    int tableBits = 1; // the table holds 2^tableBits entries, at least 2
    while ((1 << tableBits) < palette.size())
        ++tableBits;
    const int minCodeSize = qMax(2, tableBits);

    QByteArray out("GIF89a");
    PutWord(out, width);
    PutWord(out, height);
    out.append(char(0x80 | ((tableBits - 1) << 4) | (tableBits - 1))); // global table, its size
    out.append(char(0));                                               // background colour index
    out.append(char(0));                                               // no aspect ratio
    for (int i = 0; i < (1 << tableBits); ++i) {
        const QRgb c = i < palette.size() ? palette[i] : QRgb(0);
        out.append(char(qRed(c)));
        out.append(char(qGreen(c)));
        out.append(char(qBlue(c)));
    }
    if (transparent >= 0) {
        // Graphic control extension: no delay, a transparent colour index.
        out.append("\x21\xF9\x04\x01\x00\x00", 6);
        out.append(char(transparent));
        out.append(char(0));
    }
    out.append(char(0x2C)); // image descriptor: whole screen, no local table, not interlaced
    PutWord(out, 0);
    PutWord(out, 0);
    PutWord(out, width);
    PutWord(out, height);
    out.append(char(0));
    out.append(char(minCodeSize));
    const QByteArray codes = GifLzw(indices, minCodeSize);
    for (qsizetype at = 0; at < codes.size(); at += 255) {
        const qsizetype n = qMin<qsizetype>(255, codes.size() - at);
        out.append(char(n));
        out.append(codes.constData() + at, n);
    }
    out.append(char(0));    // end of the image data
    out.append(char(0x3B)); // trailer
    return out;
}

} // namespace talvo::art
