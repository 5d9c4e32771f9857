#pragma once
// Pictures written to files: a grabbed camera picture through Qt's image writers (JPEG for
// captures, BMP for the report), and a window's picture as a 24-bit bottom-up BMP laid out
// field by field, the form the report's map picture takes.

#include <QByteArray>
#include <QImage>
#include <QString>

namespace talvo {

// Writes `picture` to `path` in `format` ("jpg", "bmp"), replacing an existing file; false with
// the writer's reason in *error (when given).
bool SavePicture(const QImage& picture, const QString& path, const char* format, QString* error = nullptr);

// The BMP file of a window picture: a 54-byte header (file size, pixel offset 54, a 40-byte info
// header, 24 bits, no compression, zero sizes and resolutions), then the rows bottom up, each
// padded with zero bytes to a multiple of 4.
QByteArray WindowPictureBytes(const QImage& picture);
// Writes those bytes to `path`, replacing an existing file; empty when written, else the reason.
QString SaveWindowPictureFile(const QImage& picture, const QString& path);

} // namespace talvo
