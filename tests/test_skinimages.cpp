// What the skinned controls share: pictures by number, cells, magenta transparency, shapes from
// masks, caption formats, and the fonts that stand in for the skin's face names.
#include "skin/drawtext.h"
#include "skin/skinfonts.h"
#include "skin/skinimages.h"
#include "skinfixtures.h"

#include <QDir>
#include <QFontMetricsF>
#include <QGlyphRun>
#include <QRawFont>
#include <QTemporaryDir>
#include <QTextLayout>

#include <gtest/gtest.h>

using namespace talvo;

namespace {

// A mask from rows of characters: '#' black, 'W' white, 'M' magenta, 'T' clear, 'g' light grey.
QImage MaskFrom(const QStringList& rows)
{
    // The first row sets the width, so there must be at least one row and the others must be no
    // longer than it.
    QImage image(int(rows.first().size()), int(rows.size()), QImage::Format_ARGB32);
    for (int y = 0; y < rows.size(); ++y) {
        for (int x = 0; x < rows[y].size(); ++x) {
            QColor colour;
            switch (rows[y][x].toLatin1()) {
            case 'W':
                colour = Qt::white;
                break;
            case 'M':
                colour = QColor(255, 0, 255);
                break;
            case 'T':
                // Black with alpha 0: it differs from '#' in its alpha alone, so a shape that
                // looked only at the colour would wrongly take it in.
                colour = QColor(0, 0, 0, 0);
                break;
            case 'g':
                // One step short of white, to show that only exact white is left out.
                colour = QColor(254, 254, 254);
                break;
            default:
                colour = Qt::black;
                break;
            }
            image.setPixelColor(x, y, colour);
        }
    }
    return image;
}

// Every pixel is compared with its character. The rows cover a run that ends at the right edge,
// gaps in the middle, a row with nothing in it, and a full row after the empty one. A null mask
// and an all-white one both give an empty region.
TEST(SkinImages, MaskShapeLeavesOutWhiteMagentaAndClearPixels)
{
    const QStringList rows = {
        QStringLiteral("WW##WW#"),
        QStringLiteral("#MMg#TT"),
        QStringLiteral("WWWWWWW"),
        QStringLiteral("#######"),
    };
    const QRegion region = RegionFromMask(MaskFrom(rows));
    for (int y = 0; y < rows.size(); ++y) {
        for (int x = 0; x < rows[y].size(); ++x) {
            const QChar c = rows[y][x];
            const bool inside = c == QLatin1Char('#') || c == QLatin1Char('g');
            EXPECT_EQ(region.contains(QPoint(x, y)), inside) << x << "," << y;
        }
    }
    EXPECT_TRUE(RegionFromMask(QImage()).isEmpty());
    EXPECT_TRUE(RegionFromMask(MaskFrom({QStringLiteral("WWW")})).isEmpty());
}

TEST(SkinImages, DiscMaskGivesARoundShape)
{
    const QRegion disc = RegionFromMask(fixtures::DiscMask(40));
    EXPECT_TRUE(QRect(0, 0, 40, 40).contains(disc.boundingRect()));
    // The disc need not touch all 40 columns; up to two may be lost to rounding at its edge.
    EXPECT_GE(disc.boundingRect().width(), 38);
    EXPECT_TRUE(disc.contains(QPoint(20, 20)));
    EXPECT_TRUE(disc.contains(QPoint(20, 2)));
    EXPECT_FALSE(disc.contains(QPoint(1, 1)));
    EXPECT_FALSE(disc.contains(QPoint(38, 38)));
}

// The skin is 9 cells by 3 of 12 x 12 pixels, so 108 x 36. A cell's corner is its column and row
// times the size asked for: column 9 starts at x = 108, just past the edge, and gives null. With
// 16 x 16 cells, (8, 2) starts at x = 128, also outside, while (6, 2) starts at (96, 32) and keeps
// only 12 x 4.
TEST(SkinImages, CellsAndStrips)
{
    const QImage skin = fixtures::ScrollSkin(12);
    const QImage cell = SkinCell(skin, 4, 2, 12, 12);
    EXPECT_EQ(cell.size(), QSize(12, 12));
    EXPECT_EQ(cell.pixelColor(6, 6), fixtures::ScrollCellColour(4, 2));
    EXPECT_TRUE(SkinCell(skin, 9, 0, 12, 12).isNull());
    EXPECT_EQ(SkinCell(skin, 8, 2, 16, 16).size(), QSize(0, 0));  // wholly outside: null
    EXPECT_EQ(SkinCell(skin, 6, 2, 16, 16).size(), QSize(12, 4)); // cut at the picture's edge

    const QList<QImage> thumbs = CutStrip(fixtures::ThumbStrip(8, 14), 3);
    ASSERT_EQ(thumbs.size(), 3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(thumbs[i].size(), QSize(8, 14));
        EXPECT_EQ(thumbs[i].pixelColor(4, 7), fixtures::ThumbColours()[i]);
    }
}

// Only the exact colour (255, 0, 255) turns clear; one step off in red stays as it is. The input
// format has no alpha, so the result has to be in one that does.
TEST(SkinImages, MagentaBecomesClear)
{
    QImage image(3, 1, QImage::Format_RGB32);
    image.setPixelColor(0, 0, QColor(255, 0, 255));
    image.setPixelColor(1, 0, QColor(254, 0, 255));
    image.setPixelColor(2, 0, QColor(10, 20, 30));
    const QImage clear = MagentaToTransparent(image);
    EXPECT_EQ(clear.pixelColor(0, 0).alpha(), 0);
    EXPECT_EQ(clear.pixelColor(1, 0), QColor(254, 0, 255));
    EXPECT_EQ(clear.pixelColor(2, 0), QColor(10, 20, 30));
}

TEST(SkinImages, PicturesByNumberFromTheSearchPath)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    ASSERT_TRUE(fixtures::Flat(QSize(7, 5), Qt::red).save(dir.filePath(QStringLiteral("4242.png"))));
    // The search path belongs to the whole process, so it is saved here and put back at the end
    // for the tests that follow. The checks in between are EXPECTs, which do not leave the
    // function early.
    const QStringList before = QDir::searchPaths(QStringLiteral("skin"));
    QDir::setSearchPaths(QStringLiteral("skin"), {dir.path()});
    EXPECT_EQ(SkinBitmap(4242).size(), QSize(7, 5));
    EXPECT_TRUE(SkinBitmap(4243).isNull());
    QDir::setSearchPaths(QStringLiteral("skin"), before);
}

// The plain numbers are sums of the Windows DrawText flags: 37 is 32 (single line) + 4 (vertical
// centre) + 1 (centre), 36 leaves out the 1, and 38 has 2 (right) in its place. The last case
// shows that a single line wins over word break: no wrap flag comes out.
TEST(SkinText, CaptionFormats)
{
    struct Case
    {
        int format;
        int flags;
    };
    const Case cases[] = {
        {0, Qt::AlignLeft | Qt::AlignTop},
        {37, Qt::AlignHCenter | Qt::AlignVCenter | Qt::TextSingleLine},
        {36, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine},
        {38, Qt::AlignRight | Qt::AlignVCenter | Qt::TextSingleLine},
        {5, Qt::AlignHCenter | Qt::AlignVCenter},
        {DT_CENTER | DT_WORDBREAK, Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap},
        {DT_BOTTOM | DT_WORDBREAK | DT_SINGLELINE, Qt::AlignLeft | Qt::AlignBottom | Qt::TextSingleLine},
    };
    for (const Case& c : cases)
        EXPECT_EQ(QtTextFlags(c.format), c.flags) << c.format;
}

// The faces the glyphs of `text` actually come from.
QStringList FacesDrawing(const QFont& font, const QString& text)
{
    QTextLayout layout(text, font);
    layout.beginLayout();
    layout.createLine();
    layout.endLayout();
    QStringList faces;
    for (const QGlyphRun& run : layout.glyphRuns())
        faces << run.rawFont().familyName().toLower();
    // Several runs may share a face, and their order follows the text. Without repeats and sorted,
    // the list can be compared as a set.
    faces.removeDuplicates();
    faces.sort();
    return faces;
}

// The substitutions are installed before any font is made. Arial draws Latin text from one bundled
// font and Korean from the other, so the mixed caption gives both faces; the label face takes even
// the Latin "Speed" from the Korean font.
TEST(SkinFonts, FaceNamesResolveToTheBundledFonts)
{
    InstallFontSubstitutions();
    const QString latin = QStringLiteral("liberation sans");
    const QString korean = QStringLiteral("nanumgothic");
    const QFont arial = CellHeightFont(QStringLiteral("Arial"), 15, QFont::Normal);
    const QFont dotum = CellHeightFont(FallbackLabelFace(), 12, QFont::Normal);
    EXPECT_EQ(FacesDrawing(arial, QStringLiteral("Yes Cancel")), QStringList{latin});
    EXPECT_EQ(FacesDrawing(arial, QString::fromUtf16(u"아니오")), QStringList{korean});
    EXPECT_EQ(FacesDrawing(arial, QString::fromUtf16(u"Camera 1 카메라")), (QStringList{latin, korean}));
    EXPECT_EQ(FacesDrawing(dotum, QString::fromUtf16(u"Speed 속  도")), QStringList{korean});
}

// The height asked for is ascent plus descent, not the size of the letters, and may be off by at
// most one pixel after rounding.
TEST(SkinFonts, HeightsAreLineHeights)
{
    for (const int height : {12, 13, 15, 17}) {
        for (const QString& face : {QStringLiteral("Arial"), FallbackLabelFace()}) {
            const QFontMetricsF metrics(CellHeightFont(face, height, QFont::Bold));
            EXPECT_NEAR(metrics.ascent() + metrics.descent(), height, 1.0) << face.toStdString() << height;
        }
    }
}

} // namespace
