#include "capture/picturefiles.h"

#include "core/wholefile.h"

#include <QBuffer>
#include <QImageWriter>
#include <QtEndian>

namespace talvo {
namespace {

constexpr int kFileHeaderSize = 14;
constexpr int kInfoHeaderSize = 40;
constexpr int kPixelOffset = kFileHeaderSize + kInfoHeaderSize;
constexpr int kBitsPerPixel = 24;

void put16(char* at, quint16 value)
{
    qToLittleEndian(value, at);
}

void put32(char* at, quint32 value)
{
    qToLittleEndian(value, at);
}

} // namespace

bool SavePicture(const QImage& picture, const QString& path, const char* format, QString* error)
{
    // Encoded first and written whole: a writer failing half-way through (a full disk) must not
    // leave a truncated picture where an earlier one was. A link (or anything but a file) in the
    // picture's place is not written through.
    QByteArray bytes;
    // Room for a typical compressed picture at once, rather than growing in steps.
    bytes.reserve(qsizetype(picture.width()) * picture.height() / 4);
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    if (!writer.write(picture)) {
        if (error)
            *error = writer.errorString();
        return false;
    }
    QString reason = WriteWholeFile(path, bytes, AtLink::Refuse, Durability::Unsynced);
    if (error)
        *error = reason;
    return reason.isEmpty();
}

QByteArray WindowPictureBytes(const QImage& picture)
{
    const QImage rgb = picture.convertToFormat(QImage::Format_RGB888);
    const int width = rgb.width();
    const int height = rgb.height();
    const int rowSize = (width * 3 + 3) & ~3;
    const qint64 pixelBytes = qint64(rowSize) * height;

    QByteArray bytes(kPixelOffset + pixelBytes, '\0');
    char* h = bytes.data();
    h[0] = 'B';
    h[1] = 'M';
    put32(h + 2, quint32(kPixelOffset + pixelBytes));
    put32(h + 10, kPixelOffset);
    put32(h + 14, kInfoHeaderSize);
    put32(h + 18, quint32(width));
    put32(h + 22, quint32(height)); // positive: the rows run bottom up
    put16(h + 26, 1);
    put16(h + 28, kBitsPerPixel);
    // Compression (none), image size, resolutions and colour counts stay 0.

    char* pixels = h + kPixelOffset;
    for (int y = 0; y < height; ++y) {
        const uchar* source = rgb.constScanLine(height - 1 - y);
        char* row = pixels + qint64(rowSize) * y;
        for (int x = 0; x < width; ++x) {
            // BMP keeps blue, green, red.
            row[x * 3] = char(source[x * 3 + 2]);
            row[x * 3 + 1] = char(source[x * 3 + 1]);
            row[x * 3 + 2] = char(source[x * 3]);
        }
    }
    return bytes;
}

QString SaveWindowPictureFile(const QImage& picture, const QString& path)
{
    return WriteWholeFile(path, WindowPictureBytes(picture));
}

} // namespace talvo
