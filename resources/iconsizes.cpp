// Writes the program icon at the sizes the desktop's icon theme asks for:
//   talvo-iconsizes ICON.png OUTDIR SIZE...
// gives OUTDIR/<SIZE>x<SIZE>/apps/talvo-viewer.png for each size, scaled smoothly from the icon.
#include <QDir>
#include <QGuiApplication>
#include <QImage>

#include <cstdio>

int main(int argc, char* argv[])
{
    if (argc < 4) {
        std::fprintf(stderr, "usage: talvo-iconsizes ICON.png OUTDIR SIZE...\n");
        return 2;
    }
    const QImage icon(QString::fromLocal8Bit(argv[1]));
    if (icon.isNull()) {
        std::fprintf(stderr, "talvo-iconsizes: cannot read %s\n", argv[1]);
        return 1;
    }
    for (int i = 3; i < argc; ++i) {
        const int size = QString::fromLatin1(argv[i]).toInt();
        if (size <= 0 || size > icon.width()) {
            std::fprintf(stderr, "talvo-iconsizes: no %s px icon from a %d px one\n", argv[i], icon.width());
            return 1;
        }
        const QString folder = QStringLiteral("%1/%2x%2/apps").arg(QString::fromLocal8Bit(argv[2])).arg(size);
        const QImage scaled = icon.scaled(size, size, Qt::KeepAspectRatio, Qt::SmoothTransformation);
        if (!QDir().mkpath(folder) || !scaled.save(folder + QStringLiteral("/talvo-viewer.png"))) {
            std::fprintf(stderr, "talvo-iconsizes: cannot write %s\n", qUtf8Printable(folder));
            return 1;
        }
    }
    return 0;
}
