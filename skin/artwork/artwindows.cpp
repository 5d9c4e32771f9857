// Window backgrounds, the speedometer dial and its needles.

#include "skin/artwork/artdraw.h"

#include <QPainterPath>
#include <QtMath>

namespace talvo::art {

namespace {

// The dial's centre on the main window and the needle buttons' rectangle (851, 418, 135, 112).
constexpr QPointF kDialCentre(918, 490);
// Subtracted from the dial centre this gives (67, 72), the pivot inside each needle picture.
constexpr QPoint kNeedleOrigin(851, 418);
constexpr double kTopSpeed = 220.0;   // km/h at the end of the scale
constexpr double kStartAngle = 210.0; // degrees, counter-clockwise from three o'clock
constexpr double kSweep = 240.0;

// Speed runs clockwise, so the angle falls as speed rises: 0 gives 210 degrees, 110 gives 90,
// straight up, and 220 gives -30.
double AngleOf(double kmh)
{
    return kStartAngle - kmh / kTopSpeed * kSweep;
}

// The sine is negated because y grows downwards on the screen while the angles count
// counter-clockwise.
QPointF Polar(QPointF centre, double radius, double degrees)
{
    const double a = qDegreesToRadians(degrees);
    return centre + QPointF(radius * qCos(a), -radius * qSin(a));
}

// A bar across the top of a window, darker towards its lower edge, with a dark line under it.
void TitleBar(QPainter& p, int width, int height)
{
    QLinearGradient g(0, 0, 0, height);
    g.setColorAt(0, QColor(66, 66, 66));
    g.setColorAt(1, QColor(44, 44, 44));
    p.fillRect(QRect(0, 0, width, height), g);
    p.fillRect(QRect(0, 0, width, 1), QColor(84, 84, 84));
    // The dark line lies at y = height, one row below the bar itself, so a bar takes up height + 1
    // rows. VideoBackground allows for this by passing one less.
    p.fillRect(QRect(0, height, width, 1), QColor(24, 24, 24));
}

// Short dotted grip in the middle of a bar the user drags the window by.
void Grip(QPainter& p, QPoint centre)
{
    // Seven columns 5 pixels apart, each with two dots, spread about 16 pixels to either side of
    // the centre.
    for (int i = -3; i <= 3; ++i) {
        p.fillRect(QRect(centre.x() + 5 * i - 1, centre.y() - 3, 2, 2), QColor(88, 88, 88));
        p.fillRect(QRect(centre.x() + 5 * i - 1, centre.y() + 1, 2, 2), QColor(88, 88, 88));
    }
}

void Frame(QPainter& p, const QRect& r, const QColor& c)
{
    p.save();
    // Without this, a one-pixel line on whole coordinates would blur over two rows of pixels.
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(c);
    p.setBrush(Qt::NoBrush);
    // A drawn rectangle reaches one pixel beyond its width and height, so it is shrunk by one to
    // keep the right and bottom lines inside r.
    p.drawRect(r.adjusted(0, 0, -1, -1));
    p.restore();
}

// A faint lens in an empty picture area, so a hidden video view does not leave a hole.
void Watermark(QPainter& p, QPointF centre, double radius)
{
    p.save();
    p.setBrush(Qt::NoBrush);
    // The greys stay between 14 and 17, only just above the black picture area, and the pens scale
    // with the radius.
    p.setPen(QPen(QColor(17, 17, 17), radius * 0.12));
    p.drawEllipse(centre, radius, radius);
    p.setPen(QPen(QColor(14, 14, 14), radius * 0.08));
    p.drawEllipse(centre, radius * 0.6, radius * 0.6);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(15, 15, 15));
    p.drawEllipse(centre, radius * 0.25, radius * 0.25);
    p.restore();
}

void MapWatermark(ArtContext& context, QPainter& p, const QRectF& area)
{
    // The glyph takes 40 percent of the shorter side, which for the 294 x 144 small map is 57.6
    // pixels.
    const double side = qMin(area.width(), area.height()) * 0.4;
    DrawGlyph(context, p, QStringLiteral("map"),
              QRectF(area.center().x() - side / 2, area.center().y() - side / 2, side, side),
              QColor(52, 52, 52));
}

void Dial(QPainter& p)
{
    const QPointF c = kDialCentre;
    p.save();
    // The last part of the scale, above 160 km/h, where the graph's speed curve tops out.
    QPen band(colour::kOrange, 3);
    // Flat ends stop the band exactly at 160 and 220; the default cap would run past both.
    band.setCapStyle(Qt::FlatCap);
    p.setPen(band);
    const QRectF arcBox(c.x() - 67, c.y() - 67, 134, 134);
    // Qt counts arcs in sixteenths of a degree, counter-clockwise, so the band is drawn backwards
    // from the top speed. It starts at -30 degrees, which is -480, and spans from there to 35.45
    // degrees at 160 km/h, about 1047 units.
    p.drawArc(arcBox, qRound(AngleOf(kTopSpeed) * 16), qRound((AngleOf(160) - AngleOf(kTopSpeed)) * 16));
    p.setPen(QPen(QColor(62, 62, 62), 1));
    p.drawArc(QRectF(c.x() - 69.5, c.y() - 69.5, 139, 139), qRound(AngleOf(kTopSpeed) * 16),
              qRound(kSweep * 16));
    for (int v = 0; v <= int(kTopSpeed); v += 5) {
        const double a = AngleOf(v);
        // The tests go from the coarsest step to the finest, since a multiple of 20 is also one of
        // 10. At 40 there is a long tick with a number, at 30 a medium tick and at 35 a short one.
        // All end at radius 65.
        if (v % 20 == 0) {
            QPen pen(colour::kLightText, 2);
            pen.setCapStyle(Qt::FlatCap);
            p.setPen(pen);
            p.drawLine(Polar(c, 56, a), Polar(c, 65, a));
            // Numbers every 40 km/h: three-digit numbers every 20 would touch on this small dial.
            if (v % 40 == 0) {
                const QPointF at = Polar(c, 45, a);
                FillText(p, QString::number(v), QRectF(at.x() - 12, at.y() - 6, 24, 12), Qt::AlignCenter,
                         QStringLiteral("Liberation Sans"), 10, false, colour::kGreyText);
            }
        } else if (v % 10 == 0) {
            p.setPen(QPen(QColor(130, 130, 130), 1.2));
            p.drawLine(Polar(c, 59, a), Polar(c, 65, a));
        } else {
            p.setPen(QPen(QColor(84, 84, 84), 1));
            p.drawLine(Polar(c, 62, a), Polar(c, 65, a));
        }
    }
    p.restore();
}

QImage MainBackground(ArtContext& context)
{
    QImage image = NewImage(1024, 600, colour::kPanel);
    QPainter p;
    Begin(p, image);
    // The bar fills rows 0 to 35 and its dark line row 36, so the light line below goes on row 37.
    TitleBar(p, 1024, 36);
    p.fillRect(QRect(0, 37, 1024, 1), QColor(58, 58, 58));

    // Front video area (10, 42, 800, 450) in a frame the camera tab joins from above.
    p.fillRect(QRect(8, 40, 804, 454), colour::kDeep);
    // Painted over a larger dark rectangle, which leaves a frame of 2 pixels on every side.
    p.fillRect(QRect(10, 42, 800, 450), Qt::black);
    Watermark(p, QPointF(410, 267), 70);

    // Speed buttons and seek bar row.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(38, 38, 38));
    p.drawRoundedRect(QRectF(8, 494.5, 82, 19), 3, 3);

    // G-sensor strip (90, 521, 720, 43) and its legend swatches beside the two legend labels.
    p.fillRect(QRect(89, 520, 722, 45), colour::kDeep);
    // Marker uses this same colour as its ground, so the bookmark pictures blend into the strip.
    p.fillRect(QRect(90, 521, 720, 43), colour::kGraph);
    p.fillRect(QRect(8, 524, 51, 18), colour::kLegend);
    p.fillRect(QRect(8, 544, 51, 18), colour::kLegend);
    p.fillRect(QRect(63, 532, 22, 2), colour::kSpeedPen.lighter(140));
    p.fillRect(QRect(63, 552, 22, 2), colour::kShockPen.lighter(150));

    // Bottom bar with the transport group, labels, brightness and volume.
    p.fillRect(QRect(0, 567, 816, 1), QColor(30, 30, 30));
    p.fillRect(QRect(0, 568, 816, 1), QColor(60, 60, 60));
    p.setBrush(QColor(38, 38, 38));
    p.drawRoundedRect(QRectF(8.5, 571, 185, 20), 3, 3);
    DrawGlyph(context, p, QStringLiteral("brightness"), QRectF(561, 575, 15, 15), QColor(128, 128, 128));

    // Right column: kind filters, recording list, memo, speedometer and totals.
    p.fillRect(QRect(816, 38, 1, 562), QColor(36, 36, 36));
    p.fillRect(QRect(818, 72, 200, 237), colour::kDeep);
    p.fillRect(QRect(819, 73, 198, 234), QColor(16, 16, 16));
    p.fillRect(QRect(819, 312, 198, 29), colour::kPanelBar);
    DrawGlyph(context, p, QStringLiteral("note"), QRectF(819, 319, 14, 14), colour::kGreyText);
    p.fillRect(QRect(819, 341, 198, 52), colour::kDeep);
    p.setBrush(colour::kDeep);
    p.drawRoundedRect(QRectF(819, 397, 198, 197), 4, 4);
    p.fillRect(QRect(826, 545, 186, 1), QColor(44, 44, 44));
    // Must come after the dark panel it stands on. DrawNeedle later copies this area, so the dial
    // has to be complete in the finished background.
    Dial(p);

    // Window edge.
    Frame(p, image.rect(), QColor(20, 20, 20));
    p.end();
    return image;
}

QImage SmallMapBackground(ArtContext& context)
{
    QImage image = NewImage(300, 150, colour::kDeep);
    QPainter p;
    Begin(p, image);
    p.fillRect(QRect(3, 3, 294, 144), QColor(36, 36, 36));
    MapWatermark(context, p, QRectF(3, 3, 294, 144));
    Frame(p, image.rect(), QColor(84, 84, 84));
    p.end();
    return image;
}

QImage LargeMapBackground(ArtContext& context)
{
    QImage image = NewImage(500, 600, colour::kDeep);
    QPainter p;
    Begin(p, image);
    TitleBar(p, 500, 39);
    Grip(p, QPoint(250, 20));
    DrawGlyph(context, p, QStringLiteral("pin"), QRectF(80, 11, 18, 18), colour::kOrange);
    p.fillRect(QRect(3, 41, 495, 556), QColor(36, 36, 36));
    MapWatermark(context, p, QRectF(3, 41, 495, 556));
    Frame(p, image.rect(), QColor(84, 84, 84));
    p.end();
    return image;
}

// A bar height of 0 leaves a plain framed box: the bar is empty, and the line that would lie under
// it falls on row 0, where the frame covers it.
QImage DialogBackground(int width, int height, int barHeight)
{
    QImage image = NewImage(width, height, colour::kDeep);
    QPainter p;
    Begin(p, image);
    // Flat bar: labels placed on it fill their own background with the same colour.
    p.fillRect(QRect(0, 0, width, barHeight), colour::kPanelBar);
    p.fillRect(QRect(0, barHeight, width, 1), QColor(96, 78, 20));
    Frame(p, image.rect(), QColor(88, 88, 88));
    p.end();
    return image;
}

QImage MemoBackground(ArtContext& context)
{
    QImage image = DialogBackground(340, 340, 28);
    // DialogBackground has already ended its own painter, so a second one can be opened on the
    // returned image.
    QPainter p;
    Begin(p, image);
    DrawGlyph(context, p, QStringLiteral("memo"), QRectF(16, 6, 16, 16), colour::kAmber);
    Frame(p, QRect(11, 29, 318, 272), QColor(62, 62, 62));
    p.end();
    return image;
}

QImage SettingsBackground(ArtContext& context)
{
    QImage image = DialogBackground(880, 312, 36);
    QPainter p;
    Begin(p, image);
    DrawGlyph(context, p, QStringLiteral("settings"), QRectF(12, 9, 18, 18), colour::kAmber);
    // Two columns of six rows, 38 pixels each from y 44; the buttons go below y 276.
    for (int column = 0; column < 2; ++column) {
        // Both columns are 416 wide: the first ends at 428 and the second at 868, which leaves the
        // same margin of 12 on the right as on the left.
        const int left = column == 0 ? 12 : 452;
        p.fillRect(QRect(left, 44, 416, 228), QColor(31, 31, 31));
        // Starts at 1 because lines go only between rows, at y 82, 120, 158, 196 and 234.
        for (int row = 1; row < 6; ++row)
            p.fillRect(QRect(left, 44 + 38 * row, 416, 1), QColor(44, 44, 44));
    }
    p.fillRect(QRect(1, 280, 878, 1), QColor(44, 44, 44));
    p.end();
    return image;
}

QImage VideoBackground(int width, int height, int barHeight, bool grip)
{
    QImage image = NewImage(width, height, colour::kDeep);
    QPainter p;
    Begin(p, image);
    // One less than the bar height, so the dark line ends the bar and the picture area can begin
    // at barHeight. For 19 the line is on row 18.
    TitleBar(p, width, barHeight - 1);
    if (grip)
        Grip(p, QPoint(width / 2 + 150, barHeight / 2));
    p.fillRect(QRect(2, barHeight, width - 4, height - barHeight - 2), Qt::black);
    Watermark(p, QPointF(width / 2.0, barHeight + (height - barHeight) / 2.0), (height - barHeight) * 0.16);
    Frame(p, image.rect(), QColor(84, 84, 84));
    p.end();
    return image;
}

} // namespace

// Only the dialog and video windows use the width and height given. The main, map, memo and
// settings pictures have fixed sizes, which the inventory must repeat. An unknown name gives a
// null image.
QImage DrawBackground(ArtContext& context, const QString& which, int width, int height)
{
    if (which == QLatin1String("main"))
        return MainBackground(context);
    if (which == QLatin1String("smallmap"))
        return SmallMapBackground(context);
    if (which == QLatin1String("largemap"))
        return LargeMapBackground(context);
    if (which == QLatin1String("msgbox") || which == QLatin1String("msgplain") ||
        which == QLatin1String("about"))
        return DialogBackground(width, height, 34);
    if (which == QLatin1String("memo"))
        return MemoBackground(context);
    if (which == QLatin1String("settings"))
        return SettingsBackground(context);
    if (which == QLatin1String("timezone"))
        return DialogBackground(width, height, 0);
    if (which == QLatin1String("video2"))
        return VideoBackground(width, height, 19, false);
    if (which == QLatin1String("video2big"))
        return VideoBackground(width, height, 40, true);
    return {};
}

// Needles stand 2.5 km/h apart, and index 0 already shows 2.5. Index 17 shows 45 km/h, at about
// 161 degrees, and index 87 the top speed of 220.
QImage DrawNeedle(ArtContext& context, int index, bool mask)
{
    const QImage back =
        context.background(QStringLiteral("bg:main")).copy(QRect(kNeedleOrigin, QSize(135, 112)));
    const QPointF c = kDialCentre - QPointF(kNeedleOrigin);
    const double angle = AngleOf((index + 1) * 2.5);
    const QPointF dir = Polar(QPointF(0, 0), 1, angle);
    // A quarter turn from the needle's direction, used to give it width on both sides.
    const QPointF across(-dir.y(), dir.x());

    QImage layer = NewAlphaImage(135, 112);
    QPainter p;
    Begin(p, layer);
    QPolygonF needle;
    // Five points: the tip at 55, just short of the long ticks that begin at 56, the widest part
    // at the pivot, and a slightly narrower tail 13 behind it.
    needle << c + dir * 55 << c + across * 2.2 << c - dir * 13 + across * 1.6 << c - dir * 13 - across * 1.6
           << c - across * 2.2;
    QLinearGradient shade(c - dir * 13, c + dir * 55);
    shade.setColorAt(0, colour::kOrange);
    shade.setColorAt(1, colour::kAmber);
    p.setPen(Qt::NoPen);
    p.setBrush(shade);
    p.drawPolygon(needle);
    p.setBrush(QColor(58, 58, 58));
    p.setPen(QPen(QColor(120, 120, 120), 1));
    // The hub is drawn after the needle to cover the pivot.
    p.drawEllipse(c, 6, 6);
    p.setPen(Qt::NoPen);
    p.setBrush(colour::kDeep);
    p.drawEllipse(c, 2, 2);
    p.end();

    // Inside the mask the needle lies over the dial exactly as the background shows it; outside
    // is magenta, which the mask hides.
    QImage out = mask ? QImage(135, 112, QImage::Format_Mono) : NewImage(135, 112, colour::kMagenta);
    if (mask) {
        // Index 0 is white and hidden, index 1 is black and shown, as in the marker masks. A new
        // one-bit image has undefined contents, so it is filled before single pixels are set.
        out.setColorTable({qRgb(255, 255, 255), qRgb(0, 0, 0)});
        out.fill(0);
    }
    for (int y = 0; y < 112; ++y) {
        // Reading the rows as QRgb requires both the layer and the copied background to hold 32
        // bits per pixel.
        const auto* src = reinterpret_cast<const QRgb*>(layer.constScanLine(y));
        const auto* bg = reinterpret_cast<const QRgb*>(back.constScanLine(y));
        for (int x = 0; x < 135; ++x) {
            const int a = qAlpha(src[x]);
            // Picture and mask use the same limit, so both pick exactly the same pixels. A
            // different limit in one would let magenta show at the needle's edge or cut the edge
            // off.
            if (a < 16)
                continue;
            if (mask) {
                out.setPixel(x, y, 1);
                continue;
            }
            // The layer's colours already include their alpha, so only the background is weighted.
            // With alpha 128, a source of 100 and a background of 50, the result is 100 + 24 =
            // 124.
            const auto mix = [&](int s, int b) {
                return s + b * (255 - a) / 255;
            }; // premultiplied over
            out.setPixel(x, y,
                         qRgb(mix(qRed(src[x]), qRed(bg[x])), mix(qGreen(src[x]), qGreen(bg[x])),
                              mix(qBlue(src[x]), qBlue(bg[x]))));
        }
    }
    return out;
}

} // namespace talvo::art
