// The compiled-in artwork against its inventory and against the sizes the windows are laid out
// for; the GIF writer against Qt's GIF reader.

#include "skin/artwork/artinventory.h"
#include "skin/artwork/gifwriter.h"

#include <QBuffer>
#include <QFile>
#include <QHash>
#include <QImage>
#include <QImageReader>
#include <QSet>
#include <QtMath>

#include <gtest/gtest.h>

#include <map>

using namespace talvo::art;

namespace {

// The list is read once, on the first call, and then shared by all tests. Since it is static and
// const, references to its entries and the pointers Find returns stay valid to the end of the run.
const QList<ArtEntry>& Inventory()
{
    static const QList<ArtEntry> entries = [] {
        QList<ArtEntry> list;
        QString error;
        // A read error is recorded against whichever test asks first; later callers get the same
        // list without another report.
        if (!ReadArtInventory(QStringLiteral(TALVO_ARTWORK_INVENTORY), &list, &error))
            ADD_FAILURE() << error.toStdString();
        return list;
    }();
    return entries;
}

// The kind is part of the key because numbers repeat across kinds: 213 is the logo as RcData and
// the report bullet as File. A missing entry gives null, so callers check before they dereference.
const ArtEntry* Find(ArtKind kind, int number)
{
    for (const ArtEntry& e : Inventory()) {
        if (e.kind == kind && e.number == number)
            return &e;
    }
    return nullptr;
}

// Gives a null image when the resource is missing or cannot be decoded; callers that need the size
// or pixels have to rule that out.
QImage Load(const ArtEntry& e)
{
    QImageReader reader(ArtResourcePath(e), e.format.toLatin1());
    return reader.read();
}

// Goes by number alone, without the inventory, so it serves bitmaps and masks alike: 2300 is a
// needle, 2301 its mask.
QImage LoadSkin(int number)
{
    return QImage(QStringLiteral(":/skin/%1.png").arg(number));
}

std::string Name(const ArtEntry& e)
{
    return QString(ArtKindName(e.kind) + QLatin1Char(' ') + QString::number(e.number)).toStdString();
}

bool IsMagenta(QRgb c)
{
    // The top byte is dropped because an RGB32 pixel carries 0xFF there, which would make a plain
    // comparison with the key colour fail.
    return (c & 0xFFFFFF) == 0xFF00FF;
}

// ---- the inventory covers what the windows ask for ----

struct Required
{
    // Together with a number this is what Find looks up; the same number may stand in two rows
    // under different kinds.
    ArtKind kind;
    int first, last, step; // numbers first, first + step, ... last
    int width, height;     // 0 where the layout leaves the size open
    // Appears in the trace of a failed check, so that a bare number can be tied to its place in a
    // window.
    const char* where;
};

// Typed from the layout tables of the windows, independently of the inventory.
const Required kRequired[] = {
    {ArtKind::Bitmap, 2001, 2001, 1, 1024, 600, "main background"},
    {ArtKind::RcData, 213, 213, 1, 0, 0, "logo"},
    {ArtKind::Icon, 205, 205, 1, 0, 0, "program icon"},
    {ArtKind::Bitmap, 2011, 2018, 1, 52, 25, "folder and map buttons"},
    {ArtKind::Bitmap, 2021, 2028, 1, 52, 25, "capture and settings buttons"},
    {ArtKind::Bitmap, 2063, 2066, 1, 52, 25, "print button"},
    {ArtKind::Bitmap, 2267, 2273, 1, 52, 25, "full screen and About buttons"},
    {ArtKind::Bitmap, 2031, 2034, 1, 24, 16, "minimize button"},
    {ArtKind::Bitmap, 2036, 2038, 1, 24, 16, "close button"},
    {ArtKind::Bitmap, 2283, 2283, 1, 228, 22, "camera 1 title"},
    {ArtKind::Bitmap, 2198, 2203, 1, 54, 23, "constant filter"},
    {ArtKind::Bitmap, 2500, 2511, 1, 54, 23, "event and parking filters"},
    {ArtKind::Bitmap, 2238, 2245, 1, 24, 22, "date order buttons"},
    {ArtKind::Bitmap, 2191, 2194, 1, 24, 22, "memo button"},
    {ArtKind::Bitmap, 2246, 2249, 1, 23, 16, "slower button"},
    {ArtKind::Bitmap, 2251, 2253, 1, 30, 16, "normal speed button"},
    {ArtKind::Bitmap, 2254, 2257, 1, 23, 16, "faster button"},
    {ArtKind::Bitmap, 2041, 2048, 1, 23, 16, "previous file and bookmark"},
    {ArtKind::Bitmap, 2051, 2054, 1, 23, 16, "five seconds back"},
    {ArtKind::Bitmap, 2155, 2158, 1, 23, 16, "play"},
    {ArtKind::Bitmap, 2161, 2168, 1, 23, 16, "pause, five seconds forward"},
    {ArtKind::Bitmap, 2171, 2178, 1, 23, 16, "next bookmark and file"},
    {ArtKind::Bitmap, 2182, 2184, 1, 23, 16, "mute"},
    {ArtKind::Bitmap, 2186, 2186, 1, 23, 16, "sound on"},
    {ArtKind::Bitmap, 2003, 2003, 1, 24, 14, "slider thumbs, three of 8 x 14"},
    {ArtKind::Bitmap, 2004, 2005, 1, 0, 56, "slider channels, four rows of 14"},
    {ArtKind::Bitmap, 2300, 2474, 2, 135, 112, "needles"},
    {ArtKind::Mask, 2301, 2475, 2, 135, 112, "needle masks"},
    {ArtKind::Bitmap, 2002, 2002, 1, 0, 0, "scroll bar skin"},
    {ArtKind::Bitmap, 2010, 2010, 1, 128, 20, "constant list icons"},
    {ArtKind::Bitmap, 2219, 2220, 1, 128, 20, "event and parking list icons"},
    {ArtKind::Bitmap, 2195, 2196, 1, 13, 44, "set bookmark marker"},
    {ArtKind::Mask, 2197, 2197, 1, 13, 44, "set bookmark marker mask"},
    {ArtKind::Bitmap, 2204, 2205, 1, 13, 44, "empty bookmark marker"},
    {ArtKind::Mask, 2206, 2206, 1, 13, 44, "empty bookmark marker mask"},
    {ArtKind::Bitmap, 2284, 2284, 1, 224, 186, "second video window"},
    {ArtKind::Bitmap, 2285, 2285, 1, 664, 537, "second video window enlarged"},
    {ArtKind::Bitmap, 2213, 2218, 1, 52, 25, "map lock and unlock"},
    {ArtKind::Bitmap, 2286, 2286, 1, 104, 18, "camera 2 mirror label"},
    {ArtKind::Bitmap, 2234, 2237, 1, 24, 16, "zoom and large map close"},
    {ArtKind::Bitmap, 2288, 2290, 1, 24, 16, "restore"},
    {ArtKind::Bitmap, 2006, 2006, 1, 300, 150, "small map"},
    {ArtKind::Bitmap, 2007, 2007, 1, 500, 600, "large map"},
    {ArtKind::Bitmap, 2008, 2008, 1, 364, 150, "message box"},
    {ArtKind::Bitmap, 2276, 2276, 1, 364, 121, "plain message box"},
    {ArtKind::Bitmap, 2227, 2230, 1, 56, 46, "message icons"},
    {ArtKind::Bitmap, 2231, 2233, 1, 60, 22, "message box buttons"},
    {ArtKind::Bitmap, 2274, 2274, 1, 0, 0, "About box"},
    {ArtKind::Bitmap, 2275, 2275, 1, 250, 20, "web address button"},
    {ArtKind::Bitmap, 2009, 2009, 1, 340, 340, "memo dialog"},
    {ArtKind::Bitmap, 199, 199, 1, 880, 312, "settings dialog"},
    {ArtKind::Bitmap, 2277, 2282, 1, 0, 0, "option buttons"},
    {ArtKind::Bitmap, 2538, 2538, 1, 280, 540, "time zone chooser"},
    {ArtKind::Bitmap, 2534, 2537, 1, 270, 20, "time zone buttons"},
    {ArtKind::File, 202, 211, 1, 0, 0, "map page buttons"},
    {ArtKind::File, 212, 212, 1, 10, 4, "report spacer"},
    {ArtKind::File, 213, 213, 1, 9, 9, "report bullet"},
    {ArtKind::File, 214, 214, 1, 0, 0, "report footer"},
    {ArtKind::File, 215, 215, 1, 286, 166, "report information panel"},
    {ArtKind::File, 216, 216, 1, 286, 0, "report memo panel"},
    {ArtKind::File, 217, 217, 1, 0, 0, "report top band"},
};

TEST(Artwork, InventoryHoldsEveryPictureTheWindowsLoad)
{
    // The check runs one way: everything in kRequired must be in the inventory, while additional
    // inventory entries are not reported.
    for (const Required& r : kRequired) {
        // The needles use step 2 because pictures and masks alternate: 2300, 2302, ... 2474 are 88
        // pictures and 2301, 2303, ... 2475 their 88 masks.
        for (int n = r.first; n <= r.last; n += r.step) {
            SCOPED_TRACE(std::string(r.where) + " " + std::to_string(n));
            const ArtEntry* e = Find(r.kind, n);
            // ASSERT rather than EXPECT, since the size checks below read through the pointer.
            ASSERT_NE(e, nullptr);
            if (r.width > 0) {
                EXPECT_EQ(e->width, r.width);
            }
            if (r.height > 0) {
                EXPECT_EQ(e->height, r.height);
            }
        }
    }
}

TEST(Artwork, InventoryNamesEachResourceOnce)
{
    QSet<QString> paths;
    for (const ArtEntry& e : Inventory()) {
        // Two entries with one path would load the same picture, and one of them would silently
        // show the wrong one.
        EXPECT_FALSE(paths.contains(ArtResourcePath(e))) << Name(e);
        paths.insert(ArtResourcePath(e));
    }
}

TEST(Artwork, ReportImagesAreGifNamedAsThePageExpects)
{
    // The report page refers to its images as .gif; the map page to its buttons as .png.
    for (const ArtEntry& e : Inventory()) {
        if (e.kind != ArtKind::File)
            continue;
        // Among the File entries 212 to 217 belong to the report; the rest, such as 202 to 211,
        // are the map page's buttons.
        const bool report = e.number >= 212 && e.number <= 217;
        EXPECT_EQ(e.format, report ? QStringLiteral("gif") : QStringLiteral("png")) << Name(e);
    }
}

// ---- the compiled-in resources match the inventory ----

TEST(Artwork, EveryResourceIsCompiledInWithItsSize)
{
    for (const ArtEntry& e : Inventory()) {
        SCOPED_TRACE(Name(e) + " " + ArtResourcePath(e).toStdString());
        // The raw bytes are read apart from Load because a decoder may recognise a picture by its
        // content; only the signature shows that the stored data really has the format the
        // inventory names.
        QFile file(ArtResourcePath(e));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        // The FILE resources are written out byte for byte under their own names.
        const QByteArray signature =
            e.format == QLatin1String("gif") ? QByteArray("GIF89a") : QByteArray("\x89PNG\r\n\x1a\n");
        EXPECT_TRUE(bytes.startsWith(signature));
        const QImage image = Load(e);
        ASSERT_FALSE(image.isNull());
        EXPECT_EQ(image.size(), QSize(e.width, e.height));
        if (e.kind == ArtKind::Bitmap) {
            // hasAlphaChannel asks about the image format, so a true-colour bitmap stored with an
            // alpha channel fails even if every pixel is solid.
            EXPECT_FALSE(image.hasAlphaChannel()) << "bitmaps are opaque";
        }
    }
}

TEST(Artwork, PicturesWithAlphaAreTransparentSomewhere)
{
    // The logo is drawn over the background, the map buttons over the map.
    for (const ArtEntry& e : Inventory()) {
        const bool wantsAlpha = e.kind == ArtKind::RcData || e.kind == ArtKind::Icon ||
                                (e.kind == ArtKind::File && e.format == QLatin1String("png"));
        if (!wantsAlpha)
            continue;
        SCOPED_TRACE(Name(e));
        const QImage loaded = Load(e);
        // This has to be asked of the image as loaded: the conversion below gives any picture an
        // alpha channel.
        ASSERT_TRUE(loaded.hasAlphaChannel());
        const QImage image = loaded.convertToFormat(QImage::Format_ARGB32);
        int clear = 0, solid = 0;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                const int alpha = qAlpha(image.pixel(x, y));
                // A comparison adds 0 or 1. Half-transparent pixels count on neither side, so soft
                // edges are allowed but cannot pass for a clear or a solid area.
                clear += alpha == 0;
                solid += alpha == 255;
            }
        }
        EXPECT_GT(clear, 0);
        EXPECT_GT(solid, 0);
    }
}

TEST(Artwork, MasksArePureBlackAndWhiteWithBothSides)
{
    for (const ArtEntry& e : Inventory()) {
        if (e.kind != ArtKind::Mask)
            continue;
        SCOPED_TRACE(Name(e));
        const QImage mask = Load(e).convertToFormat(QImage::Format_RGB32);
        int inside = 0, outside = 0, other = 0;
        for (int y = 0; y < mask.height(); ++y) {
            for (int x = 0; x < mask.width(); ++x) {
                // Black is inside and white outside. Anything else, even a near white such as
                // 0xFEFEFE, lands in `other` and fails the test, so a smoothed mask edge is
                // caught.
                const QRgb c = mask.pixel(x, y) & 0xFFFFFF;
                (c == 0 ? inside : c == 0xFFFFFF ? outside : other)++;
            }
        }
        EXPECT_EQ(other, 0);
        // A mask without black would hide its picture completely, and one without white would cut
        // nothing away.
        EXPECT_GT(inside, 0);
        EXPECT_GT(outside, 0);
    }
}

TEST(Artwork, ThumbStripKeysOutMagentaWithoutPinkFringes)
{
    const QImage strip = LoadSkin(2003).convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(strip.size(), QSize(24, 14));
    for (int t = 0; t < 3; ++t) {
        SCOPED_TRACE(t);
        int keyed = 0;
        for (int y = 0; y < 14; ++y) {
            // Thumb t takes columns 8t to 8t + 7, so thumb 1 covers 8 to 15.
            for (int x = 8 * t; x < 8 * t + 8; ++x) {
                const QRgb c = strip.pixel(x, y);
                if (IsMagenta(c)) {
                    ++keyed;
                    continue;
                }
                // A blend of magenta would show as a pink edge once the key is taken out.
                const bool pinkish = qRed(c) > qGreen(c) + 60 && qBlue(c) > qGreen(c) + 60;
                // Pinkish means red and blue both more than 60 above green. Mid grey (128, 128,
                // 128) blended half and half with magenta gives about (191, 64, 191), and 191 is
                // above 124, so it is caught; the plain grey is not.
                EXPECT_FALSE(pinkish) << x << "," << y;
            }
        }
        EXPECT_GT(keyed, 0) << "the thumb's corners are transparent";
        // At most 27 of a thumb's 112 pixels may be keyed out, so that it still reads as a solid
        // thumb with cut corners.
        EXPECT_LT(keyed, 8 * 14 / 4);
    }
    // Disabled, normal and dragging look different.
    EXPECT_NE(strip.copy(0, 0, 8, 14), strip.copy(8, 0, 8, 14));
    EXPECT_NE(strip.copy(8, 0, 8, 14), strip.copy(16, 0, 8, 14));
}

// ---- the speedometer ----

TEST(Artwork, EachNeedlePointsAtItsSpeed)
{
    // The dial's centre in the needle rectangle (851, 418): (918, 490) on the main window. Needle k
    // shows (k + 1) x 2.5 km/h on a scale of 0 to 220 km/h swept clockwise from 210 degrees over 240.
    const QPointF centre(918 - 851, 490 - 418);
    // Holds the pixel bytes of the needles seen so far, to find two speeds that share one picture.
    QSet<QByteArray> seen;
    for (int k = 0; k < 88; ++k) {
        SCOPED_TRACE(k);
        const QImage picture = LoadSkin(2300 + 2 * k).convertToFormat(QImage::Format_RGB32);
        const QImage mask = LoadSkin(2301 + 2 * k).convertToFormat(QImage::Format_RGB32);
        ASSERT_EQ(picture.size(), mask.size());
        // Starting at -1 lets the first inside pixel be taken whatever its distance. The angle
        // kept in the end is that of the inside pixel farthest from the hub, taken as the needle's
        // tip.
        double farthest = -1, angle = 0;
        for (int y = 0; y < mask.height(); ++y) {
            for (int x = 0; x < mask.width(); ++x) {
                const bool inside = (mask.pixel(x, y) & 0xFFFFFF) == 0;
                // Outside the mask the picture is magenta; inside, never.
                EXPECT_EQ(IsMagenta(picture.pixel(x, y)), !inside) << x << "," << y;
                if (!inside)
                    continue;
                // The half pixel moves from a pixel's corner to its middle; without it the angles
                // would be slightly off to one side.
                const QPointF d = QPointF(x + 0.5, y + 0.5) - centre;
                const double r = std::hypot(d.x(), d.y());
                if (r > farthest) {
                    farthest = r;
                    // Image rows grow downwards, so y is negated to get the usual counterclockwise
                    // angle. atan2 answers between -180 and 180 degrees.
                    angle = qRadiansToDegrees(std::atan2(-d.y(), d.x()));
                }
            }
        }
        // Needle 0 (2.5 km/h) is expected at 210 - 2.73 = 207.27 degrees, needle 87 (220 km/h) at
        // 210 - 240 = -30.
        const double expected = 210.0 - (k + 1) * 2.5 / 220.0 * 240.0;
        // Brings the difference into -180 to 180, as atan2 reports 207.27 degrees as -152.73. The
        // raw difference is then -360; adding 540 gives 180, the remainder by 360 is 180, and
        // taking 180 away leaves 0. The 540 also keeps the argument positive, since fmod would
        // return a negative remainder for a negative one.
        double diff = std::fmod(angle - expected + 540.0, 360.0) - 180.0;
        // Needles are 2.7 degrees apart: within half of that, no needle shows its neighbour's speed.
        EXPECT_LT(std::abs(diff), 1.2) << "points at " << angle << " degrees";
        EXPECT_GT(farthest, 45) << "the needle reaches the scale";
        // This QByteArray constructor copies, so the bytes in `seen` outlive the picture, which is
        // gone after each round. Both sides of a comparison are RGB32 of one size, so equal bytes
        // mean equal pictures.
        const QByteArray bytes(reinterpret_cast<const char*>(picture.constBits()), picture.sizeInBytes());
        EXPECT_FALSE(seen.contains(bytes)) << "needle repeats an earlier one";
        seen.insert(bytes);
    }
}

TEST(Artwork, NeedleMatchesTheDialItCovers)
{
    // Inside its mask a needle may only change the background where the needle itself is: far
    // from the hub and from the needle's line, its pixels are the background's.
    const QImage back = LoadSkin(2001).convertToFormat(QImage::Format_RGB32).copy(851, 418, 135, 112);
    const QImage picture = LoadSkin(2300).convertToFormat(QImage::Format_RGB32);
    const QImage mask = LoadSkin(2301).convertToFormat(QImage::Format_RGB32);
    int inside = 0, changed = 0;
    for (int y = 0; y < 112; ++y) {
        for (int x = 0; x < 135; ++x) {
            if ((mask.pixel(x, y) & 0xFFFFFF) != 0)
                continue;
            ++inside;
            // Counted only where the mask lets the needle through; outside it the picture holds
            // the key colour and would always differ.
            changed += picture.pixel(x, y) != back.pixel(x, y);
        }
    }
    // Guards the next check: with an empty mask both counts would say nothing about the needle.
    EXPECT_GT(inside, 100);
    EXPECT_GT(changed, inside / 2) << "the needle is visible where the mask lets it through";
}

// ---- button states ----

TEST(Artwork, ButtonStatesLookDifferent)
{
    // Rows "btn:<glyph>:<state>" of one window form a button; each state must be told apart.
    std::map<std::string, std::vector<const ArtEntry*>> buttons;
    for (const ArtEntry& e : Inventory()) {
        // For the rows named btn, kind and option the last part is the state. It is cut off, and
        // the rest with the window in front is the key, so all states of one button in one window
        // meet in one list while the same glyph in another window stays apart.
        const QStringList art = e.art.split(QLatin1Char(':'));
        if (art.size() >= 3 && (art[0] == QLatin1String("btn") || art[0] == QLatin1String("kind") ||
                                art[0] == QLatin1String("option")))
            buttons[QString(e.window + QLatin1Char('/') + art.mid(0, art.size() - 1).join(QLatin1Char(':')))
                        .toStdString()]
                .push_back(&e);
        // These rows have just two parts and no button name to group by, so they all go into one
        // list.
        if (art.size() == 2 && art[0] == QLatin1String("row"))
            buttons["time zone rows"].push_back(&e);
    }
    // If the art texts changed their form, no row might match and the loops below would pass with
    // nothing compared.
    ASSERT_GT(buttons.size(), 30u);
    for (const auto& [name, states] : buttons) {
        SCOPED_TRACE(name);
        // Each pair is compared once; a button with three states gives three pairs, one with a
        // single state none.
        for (size_t i = 0; i < states.size(); ++i)
            for (size_t j = i + 1; j < states.size(); ++j)
                EXPECT_NE(Load(*states[i]), Load(*states[j]))
                    << states[i]->number << " vs " << states[j]->number;
    }
}

TEST(Artwork, CategoryButtonsShowWhetherTheirKindIsShown)
{
    const struct
    {
        // In each pair the hidden look is three numbers after the shown one, 2198 and 2201 for
        // example. The pairs are written out here so that the check does not rest on the
        // inventory's art texts.
        int shown, hidden;
    } kPairs[] = {{2198, 2201}, {2199, 2202}, {2200, 2203}, {2500, 2503}, {2501, 2504},
                  {2502, 2505}, {2506, 2509}, {2507, 2510}, {2508, 2511}};
    for (const auto& pair : kPairs)
        EXPECT_NE(LoadSkin(pair.shown), LoadSkin(pair.hidden)) << pair.shown;
}

// ---- strips ----

QList<QImage> Cells(const QImage& strip, int columns, int rows)
{
    // Cells are added row by row, so the cell at column c of row r has index r * columns + c;
    // callers that pick cells by number rely on this order.
    QList<QImage> cells;
    // Whole-number division drops leftover pixels at the right and bottom, so the strip's size
    // should be a multiple of the cell counts.
    const int w = strip.width() / columns, h = strip.height() / rows;
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c)
            cells.append(strip.copy(c * w, r * h, w, h));
    return cells;
}

TEST(Artwork, ListIconsShowParityOpenAndSelection)
{
    // Image index = odd line + 2 x open recording + 4 x selected. A selected line has one fill
    // whatever its parity, so parity shows only on lines that are not selected.
    for (int number : {2010, 2219, 2220}) {
        SCOPED_TRACE(number);
        const QImage strip = LoadSkin(number);
        ASSERT_EQ(strip.size(), QSize(128, 20));
        const QList<QImage> cells = Cells(strip, 8, 1);
        for (int i = 0; i < 8; ++i) {
            for (int j = i + 1; j < 8; ++j) {
                // Bit 2 (value 4) marks a selected line. Parity is compared only when neither cell
                // has it.
                const bool parityShows = (i & 4) == 0 && (j & 4) == 0;
                // The exclusive or leaves the bits in which the two indices differ, and mask 6
                // drops the parity bit. Cells 0 and 1 give 1 & 7 = 1 and must differ; 4 and 5 give
                // 1 & 6 = 0 and are passed over; 1 and 4 give 5 & 6 = 4 and must differ by
                // selection.
                const int differing = (i ^ j) & (parityShows ? 7 : 6);
                if (differing != 0) {
                    EXPECT_NE(cells[i], cells[j]) << i << " vs " << j;
                }
            }
        }
    }
    EXPECT_NE(LoadSkin(2010), LoadSkin(2219));
    EXPECT_NE(LoadSkin(2219), LoadSkin(2220));
}

TEST(Artwork, ChannelRowsAreFourLooks)
{
    // Disabled filled part, plain channel, filled part, part right of the mark.
    for (int number : {2004, 2005}) {
        SCOPED_TRACE(number);
        // One column and four rows: a strip 56 pixels high gives four looks of 14 each, in the
        // order named above.
        const QList<QImage> rows = Cells(LoadSkin(number), 1, 4);
        for (int i = 0; i < 4; ++i)
            for (int j = i + 1; j < 4; ++j)
                EXPECT_NE(rows[i], rows[j]) << i << " vs " << j;
    }
}

TEST(Artwork, ScrollSkinHasStatesForArrowsAndThumbs)
{
    // 9 square cells by 3 rows (normal, hover, pressed); columns 0-3 vertical (up, down, thumb,
    // track), 4-7 horizontal, 8 the size box.
    const QImage skin = LoadSkin(2002);
    // Both divisions are checked before Cells is called, as it would otherwise cut cells that are
    // out of step with the drawn ones.
    ASSERT_EQ(skin.width() % 9, 0);
    ASSERT_EQ(skin.height() % 3, 0);
    EXPECT_EQ(skin.width() / 9, skin.height() / 3);
    const QList<QImage> cells = Cells(skin, 9, 3);
    const auto cell = [&](int column, int row) {
        // Follows the row-by-row order in which Cells adds its pieces.
        return cells[row * 9 + column];
    };
    // The tracks (3 and 7) and the size box (8) are left out: they need not change on hover or
    // press.
    for (int column : {0, 1, 2, 4, 5, 6}) {
        SCOPED_TRACE(column);
        EXPECT_NE(cell(column, 0), cell(column, 1));
        EXPECT_NE(cell(column, 1), cell(column, 2));
        EXPECT_NE(cell(column, 0), cell(column, 2));
    }
    // Column c and column c + 4 hold the same part in the two directions, so 0 is compared with 4
    // and 3 with 7.
    for (int column = 0; column < 4; ++column)
        EXPECT_NE(cell(column, 0), cell(column + 4, 0)) << "vertical and horizontal parts differ";
    EXPECT_NE(cell(0, 0), cell(1, 0)) << "up and down arrows differ";
}

// ---- the GIF writer ----

QImage Pattern(int width, int height, int colours, bool withClear)
{
    // A fixed pseudo-random picture: noise defeats the string table, so long pictures run the
    // encoder through its table resets.
    QImage image(width, height, QImage::Format_ARGB32);
    // A fixed start makes the picture the same on each run, so a failure can be repeated.
    quint32 seed = 12345;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // Unsigned arithmetic wraps at 32 bits, which serves as the generator's modulus and is
            // well defined.
            seed = seed * 1103515245u + 12345u;
            // The low bits of such a generator repeat after short periods, so the index is taken
            // from the upper half.
            const int i = int((seed >> 16) % quint32(colours));
            QRgb c = qRgb((i * 37) & 0xFF, (i * 91) & 0xFF, i & 0xFF);
            if (withClear && i == 0)
                c = 0;
            image.setPixel(x, y, c);
        }
    }
    return image;
}

TEST(GifWriter, QtReadsBackEveryPixel)
{
    // The sizes sit around the limits of the format. A GIF colour table holds a power of two, so
    // 16 colours fit 4 bits and 17 need 5, and 256 is the most it can have. One and two colours
    // matter because GIF's LZW data never uses a code size under 2 bits. A single pixel is the
    // shortest picture.
    const struct
    {
        const char* name;
        int width, height, colours;
        bool clear;
    } kCases[] = {
        {"one colour", 7, 3, 1, false},
        {"two colours", 10, 4, 2, false},
        {"five colours", 33, 9, 5, false},
        {"sixteen colours", 16, 16, 16, false},
        {"seventeen colours", 40, 30, 17, false},
        {"full table", 300, 200, 256, false},
        {"transparent pixels", 50, 20, 9, true},
        {"long run", 400, 300, 2, false},
        {"one pixel", 1, 1, 1, false},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        const QImage source = Pattern(c.width, c.height, c.colours, c.clear);
        const QByteArray gif = EncodeGif(source);
        ASSERT_TRUE(gif.startsWith("GIF89a"));
        // The semicolon is the GIF trailer byte, which ends the file after the last block.
        ASSERT_TRUE(gif.endsWith(';'));
        // The reader may return an indexed image; ARGB32 on both sides makes the pixel values
        // comparable.
        const QImage back = QImage::fromData(gif, "GIF").convertToFormat(QImage::Format_ARGB32);
        ASSERT_FALSE(back.isNull());
        ASSERT_EQ(back.size(), source.size());
        // Mismatches are counted and reported once, since the largest case has 120,000 pixels.
        int wrong = 0;
        for (int y = 0; y < source.height(); ++y)
            for (int x = 0; x < source.width(); ++x) {
                const QRgb want = source.pixel(x, y), got = back.pixel(x, y);
                // For a transparent pixel only the alpha is compared, as the colour stored under
                // it is never seen. Every other pixel must match in all four channels.
                wrong += qAlpha(want) == 0 ? qAlpha(got) != 0 : got != want;
            }
        EXPECT_EQ(wrong, 0);
    }
}

TEST(GifWriter, ReducesPicturesOfManyColours)
{
    const QImage source = Pattern(64, 64, 1000, false);
    const QImage back = QImage::fromData(EncodeGif(source), "GIF");
    ASSERT_FALSE(back.isNull());
    EXPECT_EQ(back.size(), source.size());
}

TEST(GifWriter, CodesWidenWhereTheDecoderExpects)
{
    // 2-bit pictures start with 3-bit codes: clear (4), then codes until the table passes 8
    // entries. A run of one index makes entries 6, 7, 8, ... as the run doubles.
    const QByteArray codes = GifLzw(QByteArray(3, '\0'), 2);
    // clear=4 (3 bits), 0 (3 bits), 6 (3 bits), end=5 (3 bits): 12 bits.
    ASSERT_EQ(codes.size(), 2);
    // Codes are packed from the lowest bit up and bytes come low byte first. The four codes give 4
    // + (0 << 3) + (6 << 6) + (5 << 9) = 2948, or 0x0B84, so the bytes are 0x84 and 0x0B.
    const quint32 bits = quint8(codes[0]) | (quint32(quint8(codes[1])) << 8);
    EXPECT_EQ(bits & 7, 4u);
    EXPECT_EQ((bits >> 3) & 7, 0u);
    // Sending the first 0 defines entry 6 as the pair 0, 0, and that entry at once covers the two
    // remaining pixels. The decoder meets code 6 just before it has the entry itself and works it
    // out from the previous code.
    EXPECT_EQ((bits >> 6) & 7, 6u);
    // The end code is still 3 bits wide, because the table has not passed 8 entries. Widening too
    // early would shift this code and every later one out of place for the decoder.
    EXPECT_EQ((bits >> 9) & 7, 5u);
}

} // namespace
