#pragma once
// Where the generated test recordings are, and small helpers to read what they show.

#include <QByteArray>
#include <QImage>
#include <QProcess>
#include <QString>
#include <QStringList>

namespace talvo::test {

inline QString MediaPath(const char* name)
{
    return QStringLiteral(TALVO_MEDIA_DIR "/") + QString::fromLatin1(name);
}

// The frame number drawn into every test picture: 16 blocks of 16 x 16 pixels at the top left,
// white for a set bit, least significant bit leftmost. With `mirrored` the strip is read from
// the right edge.
inline int FrameIndexOf(const QImage& image, bool mirrored = false)
{
    if (image.width() < 256 || image.height() < 16)
        return -1;
    int index = 0;
    for (int bit = 0; bit < 16; ++bit) {
        const int x = mirrored ? image.width() - 1 - (16 * bit + 8) : 16 * bit + 8;
        if (qGray(image.pixel(x, 8)) > 128)
            index |= 1 << bit;
    }
    return index;
}

// Runs ffmpeg to make a small variant of a recording for a test; true on success.
inline bool RunFfmpeg(const QStringList& arguments)
{
    QProcess ffmpeg;
    ffmpeg.start(QStringLiteral("ffmpeg"),
                 QStringList{QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-y")} +
                     arguments);
    return ffmpeg.waitForFinished(120000) && ffmpeg.exitStatus() == QProcess::NormalExit &&
           ffmpeg.exitCode() == 0;
}

} // namespace talvo::test
