#pragma once
// A small GIF89a writer for the report's images: Qt reads GIF but cannot write it, and the report
// page names its images ".gif". One frame, one global colour table, LZW-compressed.

#include <QByteArray>
#include <QImage>

namespace talvo::art {

// Encodes `image` as a GIF. An image of up to 256 colours keeps them exactly (first use first in
// the table); more colours are reduced by Qt's palette conversion. Fully transparent pixels, when
// there are any, share one transparent table entry. A null or empty image gives an empty result.
QByteArray EncodeGif(const QImage& image);

// The LZW code stream of GIF for `indices` (each below 2^minCodeSize), without sub-block framing.
// Exposed for the tests.
QByteArray GifLzw(const QByteArray& indices, int minCodeSize);

} // namespace talvo::art
