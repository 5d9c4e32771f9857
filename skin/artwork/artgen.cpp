// talvo-artgen: draws every picture of the artwork inventory and writes them as the resource
// files the viewer compiles in (resources/skin, resources/files), optionally with a contact sheet
// showing them all at a glance. Deterministic: the same inputs give the same bytes.
//
//   talvo-artgen --inventory skin/artwork/inventory.tsv --out resources [--sheet sheet.png]
//
// SVG pictograms are read from the "icons" folder beside the inventory unless --icons says else.

#include "skin/artwork/artdraw.h"
#include "skin/artwork/artinventory.h"
#include "skin/artwork/gifwriter.h"

#include <QBuffer>
#include <QCommandLineParser>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImageWriter>
#include <QTextStream>

using namespace talvo::art;

namespace {

// Encodes in memory, so main can count the bytes before WriteFile puts them on disk. An encoding
// error ends the program through qFatal, which is why callers get no failure value to test.
QByteArray PngBytes(const QImage& image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "png");
    writer.setQuality(0); // smallest files; PNG stays lossless
    if (!writer.write(image))
        qFatal("PNG encoding failed: %s", qPrintable(writer.errorString()));
    return bytes;
}

// Each kind is stored in the pixel format its reader expects: opaque bitmaps, one-bit masks,
// pictures with alpha where the picture has transparency.
QImage StoredImage(const ArtEntry& entry, const QImage& drawn)
{
    // Kinds that break out of the switch share the return below it. A mask already in Format_Mono
    // passes through untouched, keeping its colour table; other masks go through ThresholdDither,
    // which sets a pixel by its own brightness and adds no dither pattern at the edges.
    switch (entry.kind) {
    case ArtKind::Bitmap:
        return drawn.convertToFormat(QImage::Format_RGB32);
    case ArtKind::Mask:
        return drawn.format() == QImage::Format_Mono
                   ? drawn
                   : drawn.convertToFormat(QImage::Format_Mono, Qt::ThresholdDither);
    case ArtKind::Icon:
    case ArtKind::RcData:
    case ArtKind::File:
        break;
    }
    // hasAlphaChannel looks at the pixel format, not at the pixels, so a fully opaque picture
    // drawn in an alpha format is still stored as ARGB32.
    return drawn.hasAlphaChannel() ? drawn.convertToFormat(QImage::Format_ARGB32)
                                   : drawn.convertToFormat(QImage::Format_RGB32);
}

// Creates the parent folders first. The result of mkpath isn't tested, because a folder that could
// not be made shows up as a failed open. An existing file is overwritten, and a short write also
// returns false.
bool WriteFile(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    return file.write(bytes) == bytes.size();
}

// ---- contact sheet ----

void Checkerboard(QPainter& p, const QRect& r)
{
    p.fillRect(r, QColor(200, 200, 200));
    // Squares are 6 pixels wide and 12 apart. Odd rows start 6 further right: at y = top + 6 the
    // term is 6 / 6 % 2 = 1. Intersecting with r cuts the squares that would stick out at the
    // right or lower edge.
    for (int y = r.top(); y < r.bottom(); y += 6)
        for (int x = r.left() + ((y - r.top()) / 6 % 2) * 6; x < r.right(); x += 12)
            p.fillRect(QRect(x, y, 6, 6) & r, QColor(160, 160, 160));
}

// The main window put together from its pictures in their places, as the viewer shows it with
// a recording open: normal states, needle at 100 km/h, sliders part-way.
QImage MainMockup(const QList<ArtEntry>& entries, const QHash<QString, QImage>& byArt)
{
    // The conversion gives a separate image to paint on, so the stored background in byArt stays
    // unchanged, and the setPixel calls below can write plain RGB values.
    QImage screen = byArt.value(QStringLiteral("bg:main")).convertToFormat(QImage::Format_RGB32);
    QPainter p(&screen);
    for (const ArtEntry& e : entries) {
        if (e.window != QLatin1String("main") || e.x < 0)
            continue;
        const bool normalButton =
            e.art.startsWith(QLatin1String("btn:")) && e.art.endsWith(QLatin1String(":normal"));
        const bool kindOn =
            e.art.startsWith(QLatin1String("kind:")) && e.art.endsWith(QLatin1String(":on:normal"));
        // These names pass the tests above but must stay out of the mock-up: "btn:play:normal",
        // for one, starts with "btn:" and ends with ":normal", yet contains ":play:" and is
        // skipped.
        const bool hiddenTwin = e.art.contains(QLatin1String(":play:")) ||
                                e.art.contains(QLatin1String("sort-desc")) ||
                                e.art.contains(QLatin1String(":muted:"));
        if ((normalButton || kindOn || e.art.startsWith(QLatin1String("label:"))) && !hiddenTwin)
            p.drawImage(e.x, e.y, byArt.value(e.art));
    }
    // Needle 39 (100 km/h) through its mask.
    const QImage needle = byArt.value(QStringLiteral("needle:39"));
    // In RGB32 the mask can be tested by its red channel alone: 0 (black) lets the needle pixel
    // through, anything else keeps the background. The needle's top left corner lands at (851,
    // 418).
    const QImage mask = byArt.value(QStringLiteral("mask:needle:39")).convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < needle.height(); ++y)
        for (int x = 0; x < needle.width(); ++x)
            if (qRed(mask.pixel(x, y)) == 0)
                screen.setPixel(851 + x, 418 + y, needle.pixel(x, y));
    // Sliders: channel rows stretched as the slider paints them, thumb on top.
    const QImage thumbs = byArt.value(QStringLiteral("thumbs")).convertToFormat(QImage::Format_ARGB32);
    // Takes the second 8 by 14 cell of the strip. Pixels in the strip's transparent magenta are
    // then set to 0, which is fully transparent in ARGB32; the comparison masks off the alpha byte
    // so that only the colour counts.
    QImage thumb = thumbs.copy(8, 0, 8, 14);
    for (int y = 0; y < 14; ++y)
        for (int x = 0; x < 8; ++x)
            if ((thumb.pixel(x, y) & 0xFFFFFF) == 0xFF00FF)
                thumb.setPixel(x, y, 0);
    // fill is a fraction from 0 to 1, and mark picks the channel row used right of the thumb: y =
    // 42 when set, otherwise 14. The part left of the thumb comes from the row at y = 28.
    const auto slider = [&](const QString& art, QRect r, double fill, bool mark) {
        const QImage ch = byArt.value(art);
        // The last 8 columns of the channel picture are left out of the stretched source.
        const int src = ch.width() - 8;
        const int split = int(r.width() * fill);
        p.drawImage(QRect(r.left(), r.top(), split, 14), ch, QRect(0, 28, src, 14));
        p.drawImage(QRect(r.left() + split, r.top(), r.width() - split, 14), ch,
                    QRect(0, mark ? 42 : 14, src, 14));
        // The thumb travels over the width less its own 8 pixels, so at fill 1 it ends flush with
        // the groove. For the level slider at 712, width 100 and fill 0.5, the split is at 50 and
        // the thumb at 712 + 46 = 758.
        p.drawImage(r.left() + int((r.width() - 8) * fill), r.top(), thumb);
    };
    slider(QStringLiteral("channel:seek"), QRect(90, 497, 720, 14), 0.3, false);
    slider(QStringLiteral("channel:level"), QRect(712, 575, 100, 14), 0.5, true);
    slider(QStringLiteral("channel:level"), QRect(580, 575, 100, 14), 0.5, true);
    p.drawImage(46, 12, byArt.value(QStringLiteral("logo")));
    // The painter must let go of the image before it is returned.
    p.end();
    return screen;
}

// The smaller windows with their parts in place: message box, About box, second video window,
// time zone chooser and a corner of the settings dialog.
QImage WindowMockups(const QHash<QString, QImage>& byArt)
{
    struct Part
    {
        // A key of byArt; x and y are the part's top left corner in its window's background.
        const char* art;
        int x, y;
    };
    struct Window
    {
        const char* background;
        QRect crop;
        // An initializer_list doesn't own its elements. They live here because kWindows is
        // initialised directly with braces, so a Window must not be built elsewhere and returned
        // with its list.
        std::initializer_list<Part> parts;
    };
    const Window kWindows[] = {
        {"bg:msgbox",
         QRect(0, 0, 364, 150),
         {{"logo", 5, 8},
          {"msgicon:question", 12, 38},
          {"btn:text:normal", 92, 118},
          {"btn:text:hover", 212, 118}}},
        {"bg:about", QRect(0, 0, 364, 150), {{"logo", 5, 5}, {"btn:close:normal", 334, 6}, {"link", 88, 88}}},
        {"bg:video2",
         QRect(0, 0, 224, 186),
         {{"label:camera2", 41, 0}, {"btn:toggle-size:normal", 175, 1}, {"btn:minimize:normal", 200, 1}}},
        {"bg:timezone",
         QRect(0, 0, 280, 190),
         {{"row:normal", 10, 10},
          {"row:normal", 10, 30},
          {"row:hover", 10, 50},
          {"row:pressed", 10, 70},
          {"row:normal", 10, 90},
          {"row:disabled", 10, 110},
          {"row:normal", 10, 130},
          {"row:normal", 10, 150}}},
        {"bg:settings",
         QRect(0, 0, 440, 190),
         {{"option:off:normal", 180, 84},
          {"option:on:normal", 264, 84},
          {"option:off:hover", 348, 84},
          {"option:off:normal", 180, 122},
          {"option:off:pressed", 264, 122},
          {"option:on:hover", 348, 122},
          {"btn:text:normal", 360, 7}}},
    };
    QList<QImage> shots;
    int width = 0, height = 0;
    for (const Window& w : kWindows) {
        QImage shot = byArt.value(QLatin1String(w.background)).convertToFormat(QImage::Format_RGB32);
        QPainter p(&shot);
        // Parts are painted on the whole background and the crop is taken afterwards, so
        // coordinates refer to the uncropped window. Later parts cover earlier ones.
        for (const Part& part : w.parts)
            p.drawImage(part.x, part.y, byArt.value(QLatin1String(part.art)));
        p.end();
        shots.append(shot.copy(w.crop));
        // Adds up the row's size before it is created. The five crops are 1672 pixels wide
        // together, and with a gap of 10 after each the row becomes 1722 by 190. The drawing loop
        // below must advance by the same gap.
        width += w.crop.width() + 10;
        height = qMax(height, w.crop.height());
    }
    QImage row(width, height, QImage::Format_RGB32);
    row.fill(QColor(236, 236, 236));
    QPainter p(&row);
    int x = 0;
    for (const QImage& shot : shots) {
        p.drawImage(x, 0, shot);
        x += shot.width() + 10;
    }
    p.end();
    return row;
}

// Stacks the main window mock-up, the row of smaller windows and a grid of captioned pictures.
// byArt must already hold the stored pictures of the entries, since scaling divides by their width
// and height.
QImage ContactSheet(const QList<ArtEntry>& entries, const QHash<QString, QImage>& byArt)
{
    constexpr int kColumns = 8, kCellW = 150, kCellH = 122, kThumbW = 140, kThumbH = 96;
    // Points into entries, which must stay unchanged while the sheet is drawn.
    QList<const ArtEntry*> shown;
    for (const ArtEntry& e : entries) {
        // Of the 88 needles, every eleventh and the last, and two of their masks.
        if (e.art.startsWith(QLatin1String("needle:"))) {
            // mid(7) skips "needle:". The numbers 0, 11, 22 up to 77 pass, plus 87, which makes
            // nine needles.
            const int k = e.art.mid(7).toInt();
            if (k % 11 != 0 && k != 87)
                continue;
        }
        if (e.art.startsWith(QLatin1String("mask:needle:"))) {
            const int k = e.art.mid(12).toInt();
            if (k != 0 && k != 87)
                continue;
        }
        shown.append(&e);
    }
    const QImage mockup = MainMockup(entries, byArt);
    const QImage windows = WindowMockups(byArt);
    // Division rounded up, so a part-filled last row gets its space: 17 pictures give (17 + 7) / 8
    // = 3 rows.
    const int rows = int((shown.size() + kColumns - 1) / kColumns);
    const int width = qMax(qMax(kColumns * kCellW, mockup.width()), windows.width()) + 20;
    // The 50 is a top margin of 10 and two gaps of 20, one below each mock-up; it has to agree
    // with the offsets used for drawing them and with top. The last 20 is the bottom margin.
    QImage sheet(width, mockup.height() + windows.height() + 50 + rows * kCellH + 20, QImage::Format_RGB32);
    sheet.fill(QColor(236, 236, 236));
    QPainter p;
    Begin(p, sheet);
    p.drawImage(10, 10, mockup);
    p.drawImage(10, mockup.height() + 30, windows);
    const int top = mockup.height() + windows.height() + 50;
    for (int i = 0; i < shown.size(); ++i) {
        const ArtEntry& e = *shown[i];
        const QImage image = byArt.value(e.art);
        // Picture 10 falls in column 2, row 1, so its cell starts at x = 310, y = top + 122. The 6
        // pixels taken off each side length form the gap between cells.
        const QRect cell(10 + (i % kColumns) * kCellW, top + (i / kColumns) * kCellH, kCellW - 6, kCellH - 6);
        p.fillRect(cell, Qt::white);
        // Small pictures enlarged by whole steps with hard pixels; large ones reduced smoothly.
        double scale = qMin(double(kThumbW) / image.width(), double(kThumbH) / image.height());
        // A 16 by 16 picture would fit 6 times but stops at 4, giving 64 by 64. One of 280 by 190
        // gets 0.5 and becomes 140 by 95.
        if (scale >= 1)
            scale = qMin(4.0, std::floor(scale));
        // The lower bound of 1 keeps very flat pictures visible: 700 by 2 scales by 0.2, and its
        // height of 0.4 would otherwise be cut to 0.
        const QSize size(qMax(1, int(image.width() * scale)), qMax(1, int(image.height() * scale)));
        // Centres the picture in an area 96 high, starting 4 below the cell's top. That area ends
        // at 100, just where the caption begins.
        const QRect target(cell.left() + (cell.width() - size.width()) / 2,
                           cell.top() + 4 + (kThumbH - size.height()) / 2, size.width(), size.height());
        if (image.hasAlphaChannel())
            Checkerboard(p, target);
        // Set both ways for each picture, because the painter keeps the hint from the one before.
        p.setRenderHint(QPainter::SmoothPixmapTransform, scale < 1);
        p.drawImage(target, image);
        const QString caption = QStringLiteral("%1 %2").arg(e.number).arg(e.art);
        FillText(p, caption, QRectF(cell.left() + 3, cell.bottom() - 15, cell.width() - 6, 13),
                 Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Liberation Sans"), 9, false,
                 QColor(40, 40, 40));
    }
    p.end();
    return sheet;
}

} // namespace

// Returns 0 on success, 1 when reading, drawing or writing fails, and 2 when a required option is
// missing.
int main(int argc, char* argv[])
{
    // Drawing needs fonts and a paint engine, not a screen.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // The platform plugin is chosen during construction, so the variable has to be set before this
    // line. A value already in the environment wins.
    QGuiApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Draws the viewer's skin artwork from its inventory."));
    parser.addHelpOption();
    const QCommandLineOption inventoryOption(QStringLiteral("inventory"),
                                             QStringLiteral("The inventory (TSV)."), QStringLiteral("file"));
    const QCommandLineOption outOption(
        QStringLiteral("out"), QStringLiteral("Folder receiving skin/ and files/."), QStringLiteral("dir"));
    const QCommandLineOption iconsOption(
        QStringLiteral("icons"), QStringLiteral("Folder of the SVG pictograms."), QStringLiteral("dir"));
    const QCommandLineOption sheetOption(
        QStringLiteral("sheet"), QStringLiteral("Also write a contact sheet here."), QStringLiteral("png"));
    parser.addOptions({inventoryOption, outOption, iconsOption, sheetOption});
    // Prints the help or an error for an unknown option and exits by itself in those cases.
    parser.process(app);
    QTextStream err(stderr);
    if (!parser.isSet(inventoryOption) || !parser.isSet(outOption)) {
        err << "talvo-artgen: --inventory and --out are required\n";
        return 2;
    }
    QElapsedTimer clock;
    clock.start();

    const QString inventoryPath = parser.value(inventoryOption);
    QList<ArtEntry> entries;
    QString error;
    if (!ReadArtInventory(inventoryPath, &entries, &error)) {
        err << "talvo-artgen: " << error << '\n';
        return 1;
    }
    const QString iconDir = parser.isSet(iconsOption)
                                ? parser.value(iconsOption)
                                : QFileInfo(inventoryPath).absolutePath() + QStringLiteral("/icons");
    // One context serves the whole run, so backgrounds drawn for one entry can be reused by the
    // next.
    ArtContext context(iconDir, entries);
    const QDir out(parser.value(outOption));
    QHash<QString, QImage> byArt;
    qint64 totalBytes = 0;
    // Stops at the first failure; files written before it stay on disk.
    for (const ArtEntry& entry : entries) {
        const QImage drawn = DrawArt(entry, context);
        if (drawn.isNull()) {
            err << "talvo-artgen: nothing draws '" << entry.art << "' (" << entry.number << ")\n";
            return 1;
        }
        const QImage stored = StoredImage(entry, drawn);
        // Keeps the converted picture, so the sheet shows the stored pixel format and not the raw
        // drawing. Rows with the same art share one key, where the last one wins, though each row
        // still goes through WriteFile.
        byArt.insert(entry.art, stored);
        const QByteArray bytes = entry.format == QLatin1String("gif") ? EncodeGif(stored) : PngBytes(stored);
        if (!WriteFile(out.filePath(ArtFileName(entry)), bytes)) {
            err << "talvo-artgen: cannot write " << out.filePath(ArtFileName(entry)) << '\n';
            return 1;
        }
        totalBytes += bytes.size();
    }
    // Taken before the sheet, so this time covers reading the inventory, drawing, encoding and
    // writing; the sheet's share is the difference reported at the end.
    const qint64 drawMs = clock.elapsed();
    if (parser.isSet(sheetOption)) {
        const QString sheetPath = parser.value(sheetOption);
        // save doesn't create folders, so the sheet's folder is made here.
        QDir().mkpath(QFileInfo(sheetPath).absolutePath());
        if (!ContactSheet(entries, byArt).save(sheetPath, "png")) {
            err << "talvo-artgen: cannot write " << sheetPath << '\n';
            return 1;
        }
    }
    err << "talvo-artgen: " << entries.size() << " pictures, " << totalBytes / 1024 << " KiB, drawn in "
        << drawMs << " ms";
    if (parser.isSet(sheetOption))
        err << ", sheet " << clock.elapsed() - drawMs << " ms";
    err << "; pictograms used: " << context.usedIcons().size() << '\n';
    return 0;
}
