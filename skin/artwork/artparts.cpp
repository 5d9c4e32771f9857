// Strips and small pictures: slider and scroll-bar parts, list icons, bookmark markers, kind and
// option buttons, message icons, the logo, the program icon, the map page buttons and the
// report's images.

#include "skin/artwork/artdraw.h"

#include <QPainterPath>
#include <QSvgRenderer>

namespace talvo::art {

namespace {

const QString kSans = QStringLiteral("Liberation Sans");

// Any kind other than event or parking, misspelt ones included, gets the constant-recording
// colour.
QColor KindColour(const QString& kind)
{
    if (kind == QLatin1String("event"))
        return colour::kKindEvent;
    if (kind == QLatin1String("parking"))
        return colour::kKindParking;
    return colour::kKindConstant;
}

// The kind pictograms on a 12 x 12 grid: a recording dot, a shock triangle, a parking sign.
// `cut` is the colour of what lies behind, used for the marks cut into the shapes.
void KindGlyph(QPainter& p, const QString& kind, QPointF origin, const QColor& c, const QColor& cut)
{
    // The saved state keeps the shift to the origin, the pen and the brush from leaking into the
    // caller's later drawing.
    p.save();
    p.translate(origin);
    p.setPen(Qt::NoPen);
    if (kind == QLatin1String("event")) {
        p.setBrush(c);
        p.drawPolygon(QPolygonF({QPointF(6, 0.5), QPointF(11.8, 11), QPointF(0.2, 11)}));
        // The exclamation mark is painted over the triangle in the background colour, so it looks
        // like a hole. It is not transparent, and a wrong cut colour would show as a patch.
        p.setBrush(cut);
        p.drawRect(QRectF(5.2, 3.6, 1.6, 4.2));
        p.drawRect(QRectF(5.2, 8.6, 1.6, 1.5));
    } else if (kind == QLatin1String("parking")) {
        p.setBrush(c);
        p.drawRoundedRect(QRectF(0.5, 0.5, 11, 11), 2.5, 2.5);
        // White reads on the blue sign over every line colour.
        FillText(p, QStringLiteral("P"), QRectF(0.5, 0.5, 11, 11), Qt::AlignCenter, kSans, 10, true,
                 Qt::white);
    } else {
        p.setBrush(Qt::NoBrush);
        // The 1.6 pen is centred on radius 5, so the ring covers 4.2 to 5.8 and stays inside the
        // 12-unit grid. The dot of radius 2.4 leaves a gap of 1.8 in which the background shows.
        p.setPen(QPen(c, 1.6));
        p.drawEllipse(QPointF(6, 6), 5, 5);
        p.setPen(Qt::NoPen);
        p.setBrush(c);
        p.drawEllipse(QPointF(6, 6), 2.4, 2.4);
    }
    p.restore();
}

// ---- slider ----

// Three thumbs of 8 x 14 on magenta, drawn pixel by pixel: a blended edge would leave pink
// fringes once magenta is keyed out.
QImage Thumbs()
{
    QImage image = NewImage(24, 14, colour::kMagenta);
    const struct
    {
        QColor top, bottom, grip;
    } kLooks[] = {{QColor(98, 98, 98), QColor(78, 78, 78), QColor(62, 62, 62)},
                  {QColor(222, 222, 222), QColor(168, 168, 168), QColor(112, 112, 112)},
                  {QColor(255, 218, 70), QColor(224, 140, 0), QColor(150, 86, 0)}};
    for (int t = 0; t < 3; ++t) {
        for (int y = 0; y < 14; ++y) {
            for (int x = 0; x < 8; ++x) {
                // The four corner pixels are skipped and stay magenta, which rounds the thumb once
                // that colour is keyed out.
                const bool corner = (x == 0 || x == 7) && (y == 0 || y == 13);
                if (corner)
                    continue;
                const bool edge = x == 0 || x == 7 || y == 0 || y == 13;
                QColor c;
                if (edge) {
                    c = QColor(20, 20, 20);
                } else if ((y == 5 || y == 7 || y == 9) && x >= 2 && x <= 5) {
                    c = kLooks[t].grip;
                } else {
                    // Rows 1 to 12 lie inside the edge, so f runs from 0 at y = 1 to 1 at y = 12,
                    // and the top and bottom colours are both reached exactly.
                    const double f = (y - 1) / 11.0;
                    c = QColor::fromRgbF(kLooks[t].top.redF() * (1 - f) + kLooks[t].bottom.redF() * f,
                                         kLooks[t].top.greenF() * (1 - f) + kLooks[t].bottom.greenF() * f,
                                         kLooks[t].top.blueF() * (1 - f) + kLooks[t].bottom.blueF() * f);
                }
                image.setPixel(t * 8 + x, y, c.rgb());
            }
        }
    }
    return image;
}

// Four rows of 14: disabled filled part, plain channel, filled part, part right of the mark.
QImage Channel(int width, bool seek)
{
    // The height is four rows of 14 pixels. The loop below shifts the painter by 14 for each row,
    // so all other coordinates are local to one row.
    QImage image = NewImage(width, 56, colour::kPanel);
    QPainter p;
    Begin(p, image);
    const QRectF groove(2.5, 5, width - 5, 4);
    for (int row = 0; row < 4; ++row) {
        p.save();
        p.translate(0, 14 * row);
        // A light line just under the groove, at y 9 where the groove ends, makes it look sunk
        // into the panel.
        p.fillRect(QRectF(3, 9, width - 6, 1), QColor(66, 66, 66));
        p.setPen(Qt::NoPen);
        // The gradient spans the groove's own height, y 5 to 9. If the groove moves, these ends
        // must move with it, or the fill turns into one flat colour.
        QLinearGradient fill(0, 5, 0, 9);
        switch (row) {
        case 0:
            fill.setColorAt(0, QColor(92, 92, 92));
            fill.setColorAt(1, QColor(76, 76, 76));
            break;
        case 1:
            fill.setColorAt(0, QColor(16, 16, 16));
            fill.setColorAt(1, QColor(26, 26, 26));
            break;
        case 2:
            // The seek flag changes only this row. The other three rows look the same for both
            // kinds of slider.
            fill.setColorAt(0, seek ? QColor(255, 214, 40) : QColor(200, 200, 200));
            fill.setColorAt(1, seek ? colour::kOrange : QColor(136, 136, 136));
            break;
        default:
            fill.setColorAt(0, QColor(34, 34, 34));
            fill.setColorAt(1, QColor(42, 42, 42));
            break;
        }
        p.setBrush(fill);
        p.drawRoundedRect(groove, 2, 2);
        p.restore();
    }
    p.end();
    return image;
}

// ---- scroll bar: 9 columns x 3 rows of 12-pixel cells ----

QImage ScrollSkin()
{
    constexpr int cell = 12;
    QImage image = NewImage(9 * cell, 3 * cell, QColor(20, 20, 20));
    QPainter p;
    Begin(p, image);
    const QColor arrowBack[] = {QColor(42, 42, 42), QColor(58, 58, 58), QColor(28, 28, 28)};
    const QColor arrowInk[] = {colour::kGreyText, colour::kAmber, colour::kOrange};
    const QColor thumb[] = {QColor(86, 86, 86), QColor(118, 118, 118), colour::kOrange};
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 9; ++col) {
            const QRectF r(col * cell, row * cell, cell, cell);
            const QPointF m = r.center();
            p.setPen(Qt::NoPen);
            // Columns 0 to 3 serve the vertical bar and 4 to 7 the horizontal one, each in the
            // order first arrow, second arrow, thumb, channel. Column 6, for example, gives part 2
            // with vertical false: the horizontal thumb.
            const int part = col % 4;
            const bool vertical = col < 4;
            // Column 8 has to be tested first, since 8 % 4 is 0 and it would otherwise be drawn as
            // an arrow. It holds the corner grip, a triangle of six dots in rows of three, two and
            // one, alike in all three rows.
            if (col == 8) {
                p.fillRect(r, arrowBack[0]);
                for (int i = 0; i < 3; ++i)
                    p.fillRect(QRectF(r.right() - 3 - 3 * i, r.bottom() - 3, 2, 2), QColor(90, 90, 90));
                p.fillRect(QRectF(r.right() - 3, r.bottom() - 6, 2, 2), QColor(90, 90, 90));
                p.fillRect(QRectF(r.right() - 6, r.bottom() - 6, 2, 2), QColor(90, 90, 90));
                p.fillRect(QRectF(r.right() - 3, r.bottom() - 9, 2, 2), QColor(90, 90, 90));
            } else if (part < 2) {
                // The inset lets the dark ground show as a thin rim, which separates the arrow
                // cell from its neighbours.
                p.fillRect(r.adjusted(0.5, 0.5, -0.5, -0.5), arrowBack[row]);
                p.setBrush(arrowInk[row]);
                QPolygonF tri;
                const bool first = part == 0; // up or left
                if (vertical) {
                    // The sign of tip sets the direction. For the up arrow it is -2.5, putting the
                    // point 2.5 above the centre and the 7-wide base 2.5 below it, since y grows
                    // downwards.
                    const double tip = first ? -2.5 : 2.5;
                    tri << m + QPointF(0, tip) << m + QPointF(-3.5, -tip) << m + QPointF(3.5, -tip);
                } else {
                    const double tip = first ? -2.5 : 2.5;
                    tri << m + QPointF(tip, 0) << m + QPointF(-tip, -3.5) << m + QPointF(-tip, 3.5);
                }
                p.drawPolygon(tri);
            } else if (part == 2) {
                // The thumb cell is stretched along the bar: a straight bar, no end caps.
                p.fillRect(vertical ? QRectF(r.left() + 2, r.top(), 8, cell)
                                    : QRectF(r.left(), r.top() + 2, cell, 8),
                           thumb[row]);
            } else {
                // The channel line runs the full length of its cell, so repeating or stretching
                // the cell along the bar leaves no gaps.
                p.fillRect(vertical ? QRectF(m.x() - 0.5, r.top(), 1, cell)
                                    : QRectF(r.left(), m.y() - 0.5, cell, 1),
                           QColor(34, 34, 34));
            }
        }
    }
    p.end();
    return image;
}

// ---- recording list icons: eight 16 x 20 images ----

// Index = (odd line) + 2 x (open recording) + 4 x (selected); the line's own colour is
// painted behind each, since the list fills only the part right of the icon.
QImage ListIcons(const QString& kind)
{
    QImage image = NewImage(128, 20, Qt::black);
    QPainter p;
    Begin(p, image);
    // The three low bits of i are the three flags. Image 5, binary 101, is a selected, closed
    // recording on an odd line, and image 2 is an open one on an even line.
    for (int i = 0; i < 8; ++i) {
        const bool odd = i & 1;
        const bool open = i & 2;
        const bool selected = i & 4;
        // Selection wins over the odd and even colours, so images 4 and 5 share one background, as
        // do 6 and 7.
        const QColor back = selected ? QColor(112, 112, 112) : odd ? colour::kPanel : QColor(0, 0, 0);
        const QRectF cellRect(16 * i, 0, 16, 20);
        p.fillRect(cellRect, back);
        QColor ink = KindColour(kind);
        // Closed recordings are dimmed to let the open one stand out. A selected line is never
        // dimmed, and its ink is lightened instead because its background is a mid grey.
        if (!open && !selected)
            ink = ink.darker(125);
        if (selected)
            ink = ink.lighter(120);
        // The 12-unit glyph sits 2 pixels in from each side of the 16-pixel cell and covers y 3 to
        // 15, which leaves room for the open bar at y 16. Passing the line's background as the cut
        // colour makes the marks in the triangle match the line.
        KindGlyph(p, kind, QPointF(16 * i + 2, 3), ink, back);
        if (open)
            p.fillRect(QRectF(16 * i + 2, 16, 12, 2), colour::kAmber);
    }
    p.end();
    return image;
}

// ---- bookmark markers on the G-sensor strip, 13 x 44 ----

QPolygonF Ribbon()
{
    // A bookmark ribbon with a V cut into its lower edge. The cut peaks at y 7.5, right above the
    // start of the stem that Marker draws from y 8.
    return QPolygonF({QPointF(2, 0), QPointF(11, 0), QPointF(11, 11), QPointF(6.5, 7.5), QPointF(2, 11)});
}

QPolygonF Notch()
{
    // A small triangle pointing down, used while no bookmark is set.
    return QPolygonF({QPointF(2.5, 0.5), QPointF(10.5, 0.5), QPointF(6.5, 6)});
}

// Draws either the coloured marker or the mask that goes with it. The mask ignores hover, so one
// mask serves both looks, and any change to the set or unset outline must be made in both
// branches.
QImage Marker(bool set, bool hover, bool mask)
{
    QImage image = NewImage(13, 44, colour::kGraph);
    if (mask) {
        // The shape, sharp: inside black, outside white.
        image.fill(Qt::white);
        // This painter is opened directly rather than through Begin: a plain QPainter does not
        // antialias, so each pixel comes out fully black or fully white.
        QPainter p(&image);
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::black);
        if (set) {
            p.drawPolygon(Ribbon());
            p.fillRect(QRect(6, 8, 1, 36), Qt::black);
        } else {
            // The unset mask is a 9 x 8 box slightly larger than the notch. The rim it lets
            // through has the graph colour, which is also the strip colour in the main background.
            p.fillRect(QRect(2, 0, 9, 8), Qt::black);
        }
        p.end();
        // With only pure black and white present, thresholding to one bit loses nothing, whereas a
        // diffusing dither would be meant for shades.
        return image.convertToFormat(QImage::Format_Mono, Qt::ThresholdDither);
    }
    QPainter p;
    Begin(p, image);
    p.setPen(Qt::NoPen);
    if (set) {
        const QColor c = hover ? QColor(255, 236, 150) : colour::kAmber;
        // The stem is painted before the ribbon, so the ribbon covers it where the two meet.
        p.fillRect(QRect(6, 8, 1, 36), hover ? c : colour::kOrange);
        p.setBrush(c);
        p.drawPolygon(Ribbon());
    } else {
        p.setBrush(hover ? colour::kAmber : QColor(104, 104, 104));
        p.drawPolygon(Notch());
    }
    p.end();
    return image;
}

// ---- buttons with a caption drawn over them ----

QImage KindButton(ArtContext& context, const ArtEntry& entry, const QString& kind, bool on, FaceState state)
{
    QImage image = context.backdrop(entry, colour::kPanel);
    DrawFace(image, state, 4);
    QPainter p;
    Begin(p, image);
    // A pressed button moves its glyph and lit strip down one pixel together, so the content seems
    // to sink with the face.
    const double dy = state == FaceState::Pressed ? 1 : 0;
    // This is the cut colour for KindGlyph, not a fill of its own. It has to stay close to the
    // face that DrawFace paints for the same state, or the marks in the event triangle show as
    // patches.
    const QColor face = state == FaceState::Pressed ? QColor(33, 33, 33) : QColor(58, 58, 58);
    KindGlyph(p, kind, QPointF(7, 5 + dy), on ? KindColour(kind) : QColor(92, 92, 92), face);
    // A lit strip along the bottom while the kind is shown.
    if (on)
        p.fillRect(QRectF(5, 19 + dy, entry.width - 10, 1.5), KindColour(kind));
    p.end();
    return image;
}

// The tab flag selects the first camera's shape, and DrawPictureArt sets it for "camera1" alone.
// Any other label gets the free-standing box with the red-hot dot.
QImage CameraLabel(ArtContext& context, const ArtEntry& entry, bool tab)
{
    QImage image = context.backdrop(entry, colour::kPanelBar);
    QPainter p;
    Begin(p, image);
    p.setPen(Qt::NoPen);
    p.setBrush(colour::kDeep);
    if (tab) {
        // A tab joined to the video frame below it.
        QPainterPath path;
        // The outline starts at the bottom left and rounds only the two top corners by 4 pixels.
        // The bottom stays square and reaches the image edge, so no seam shows against the frame
        // below.
        path.moveTo(0, entry.height);
        path.lineTo(0, 4);
        path.quadTo(0, 0, 4, 0);
        path.lineTo(entry.width - 4, 0);
        path.quadTo(entry.width, 0, entry.width, 4);
        path.lineTo(entry.width, entry.height);
        path.closeSubpath();
        p.drawPath(path);
    } else {
        p.setPen(QPen(QColor(70, 70, 70), 1));
        p.drawRoundedRect(QRectF(0.5, 1.5, entry.width - 1, entry.height - 3), 3, 3);
    }
    // The first camera's title is written 6 pixels in from the tab's left edge: its tab keeps
    // that strip clear. The second camera's title is centred, beside the dot.
    if (!tab) {
        // The outline pen set for the box above is still active here and would draw a ring round
        // the dot.
        p.setPen(Qt::NoPen);
        p.setBrush(colour::kHot);
        p.drawEllipse(QPointF(9, entry.height / 2.0), 2.5, 2.5);
    }
    p.end();
    return image;
}

// Needs no backdrop from the context: the ground is the same flat grey, 31, that
// SettingsBackground uses for its two column panels. If one changes, the corners of these buttons
// show unless the other follows.
QImage OptionButton(const ArtEntry& entry, bool on, FaceState state)
{
    QImage image = NewImage(entry.width, entry.height, QColor(31, 31, 31));
    DrawFace(image, state, 4);
    QPainter p;
    Begin(p, image);
    const QPointF dot(11.5, entry.height / 2.0 + (state == FaceState::Pressed ? 1 : 0));
    p.setBrush(QColor(22, 22, 22));
    // The ring turns amber for a chosen option and also under the pointer, so only the inner dot
    // tells whether the option is on.
    p.setPen(QPen(on || state == FaceState::Hover ? colour::kAmber : QColor(120, 120, 120), 1.4));
    p.drawEllipse(dot, 4.6, 4.6);
    if (on) {
        p.setPen(Qt::NoPen);
        p.setBrush(state == FaceState::Pressed ? colour::kOrange : colour::kAmber);
        p.drawEllipse(dot, 2.4, 2.4);
    }
    p.end();
    return image;
}

QImage ZoneRow(ArtContext& context, const ArtEntry& entry, FaceState state)
{
    QImage image = context.backdrop(entry, colour::kDeep);
    QPainter p;
    Begin(p, image);
    // The half-pixel inset puts the one-pixel outline in the middle of the pixels, which keeps it
    // sharp and inside the image.
    const QRectF r(0.5, 0.5, entry.width - 1, entry.height - 1);
    // Normal and disabled rows add only a dividing line at the bottom and otherwise leave the
    // backdrop visible. The hover and pressed looks cover nearly the whole row.
    switch (state) {
    case FaceState::Normal:
    case FaceState::Disabled:
        p.fillRect(QRect(4, entry.height - 1, entry.width - 8, 1),
                   state == FaceState::Normal ? QColor(44, 44, 44) : QColor(34, 34, 34));
        break;
    case FaceState::Hover:
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(60, 60, 60));
        p.drawRoundedRect(r, 3, 3);
        break;
    case FaceState::Pressed:
        p.setPen(QPen(QColor(168, 112, 16), 1));
        p.setBrush(QColor(70, 52, 16));
        p.drawRoundedRect(r, 3, 3);
        break;
    }
    p.end();
    return image;
}

// The web-address button: a light chip, since its blue text would not read on the dark box.
QImage LinkChip(ArtContext& context, const ArtEntry& entry)
{
    QImage image = context.backdrop(entry, colour::kDeep);
    QPainter p;
    Begin(p, image);
    p.setPen(QPen(QColor(150, 150, 150), 1));
    p.setBrush(QColor(226, 226, 226));
    // At a height of 20 the outline is 19 high, so the radius of 9.5 makes both ends full half
    // circles.
    p.drawRoundedRect(QRectF(0.5, 0.5, entry.width - 1, entry.height - 1), 9.5, 9.5);
    DrawGlyph(context, p, QStringLiteral("link"), QRectF(entry.width - 20, 3, 14, 14), QColor(60, 90, 190));
    p.end();
    return image;
}

// ---- message icons, 56 x 46 ----

QImage MessageIcon(ArtContext& context, const ArtEntry& entry, const QString& which)
{
    QImage image = context.backdrop(entry, colour::kDeep);
    QPainter p;
    Begin(p, image);
    // A 38-pixel square centred in the entry: for 56 x 46 it starts at x 9 and y 4.
    const QRectF box((entry.width - 38) / 2.0, (entry.height - 38) / 2.0, 38, 38);
    // The last branch takes every name not listed, so a misspelt icon name yields the loading
    // picture instead of an empty image.
    if (which == QLatin1String("info"))
        DrawGlyph(context, p, QStringLiteral("msg-info"), box, QColor(86, 156, 230));
    else if (which == QLatin1String("warning"))
        DrawGlyph(context, p, QStringLiteral("msg-warning"), box, colour::kAmber);
    else if (which == QLatin1String("question"))
        DrawGlyph(context, p, QStringLiteral("msg-question"), box, colour::kOrange);
    else
        DrawGlyph(context, p, QStringLiteral("msg-loading"), box, colour::kLightText);
    p.end();
    return image;
}

// ---- logo and program icon ----

void Lens(QPainter& p, QPointF c, double r)
{
    p.setPen(QPen(QColor(128, 128, 128), r * 0.12));
    p.setBrush(QColor(54, 54, 54));
    p.drawEllipse(c, r, r);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(14, 14, 14));
    p.drawEllipse(c, r * 0.72, r * 0.72);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(colour::kAmber, r * 0.16));
    p.drawEllipse(c, r * 0.48, r * 0.48);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(235, 235, 235, 200));
    // The highlight goes on last, up and left of the centre, so it lies over the amber ring.
    p.drawEllipse(c + QPointF(-r * 0.28, -r * 0.28), r * 0.12, r * 0.12);
}

QImage Logo(const ArtEntry& entry)
{
    QImage image = NewAlphaImage(entry.width, entry.height);
    QPainter p;
    Begin(p, image);
    Lens(p, QPointF(12.5, 13), 11.5);
    QPainterPath talvo = TextPath(QStringLiteral("Talvo"), kSans, 21, true);
    QPainterPath viewer = TextPath(QStringLiteral("Viewer"), kSans, 21, false);
    const double baseline = 20.5;
    talvo.translate(30, baseline);
    // The second word is placed by the measured width of the first plus a gap of 7, so it follows
    // a change of font size. Moving the first path beforehand does not alter its width.
    viewer.translate(30 + talvo.boundingRect().width() + 7, baseline);
    p.fillPath(talvo, colour::kAmber);
    p.fillPath(viewer, colour::kLightText);
    p.end();
    // The picture is handed over with straight alpha, in which the colour values are not
    // multiplied by the opacity.
    return image.convertToFormat(QImage::Format_ARGB32);
}

QImage AppIcon(const ArtEntry& entry)
{
    QImage image = NewAlphaImage(entry.width, entry.height);
    QPainter p;
    Begin(p, image);
    // Everything after this is laid out on a 128 x 128 grid. For a 32-pixel icon the factor is
    // 0.25, so the 112-unit body becomes 28 pixels wide and the 4-unit amber line one pixel.
    p.scale(entry.width / 128.0, entry.height / 128.0);
    QLinearGradient body(0, 8, 0, 120);
    body.setColorAt(0, QColor(78, 78, 78));
    body.setColorAt(1, QColor(32, 32, 32));
    p.setPen(QPen(QColor(16, 16, 16), 2));
    p.setBrush(body);
    p.drawRoundedRect(QRectF(8, 8, 112, 112), 24, 24);
    p.setPen(QPen(colour::kAmber, 4));
    p.drawLine(QPointF(28, 106), QPointF(100, 106));
    Lens(p, QPointF(64, 60), 38);
    p.setPen(Qt::NoPen);
    p.setBrush(colour::kHot);
    p.drawEllipse(QPointF(100, 26), 7, 7);
    p.end();
    return image.convertToFormat(QImage::Format_ARGB32);
}

// ---- map page buttons: dark chips that read on a light map ----

QImage MapButton(ArtContext& context, const ArtEntry& entry, const QString& which)
{
    // No backdrop is taken, because the map underneath changes. The chip is partly transparent and
    // carries its own dark outline and light top line.
    QImage image = NewAlphaImage(entry.width, entry.height);
    QPainter p;
    Begin(p, image);
    p.setPen(QPen(QColor(0, 0, 0, 150), 1));
    p.setBrush(QColor(36, 36, 36, 225));
    p.drawRoundedRect(QRectF(0.5, 0.5, entry.width - 1, entry.height - 1), 3, 3);
    p.setPen(QPen(QColor(255, 255, 255, 40), 1));
    p.drawLine(QPointF(3, 1.5), QPointF(entry.width - 3, 1.5));
    const QColor ink(236, 236, 236);
    const QRectF box((entry.width - 12) / 2.0, (entry.height - 12) / 2.0, 12, 12);
    // The wider box adds 1.5 on each side, 15 pixels instead of 12, for the glyphs that need more
    // room.
    const QRectF wide = box.adjusted(-1.5, -1.5, 1.5, 1.5);
    // The zoom buttons reuse the glyphs named "faster" and "slower", so a change to those shapes
    // also alters the map page.
    if (which == QLatin1String("zoom-in"))
        DrawGlyph(context, p, QStringLiteral("faster"), box, ink);
    else if (which == QLatin1String("zoom-out"))
        DrawGlyph(context, p, QStringLiteral("slower"), box, ink);
    else if (which == QLatin1String("provider-g"))
        FillText(p, QStringLiteral("G"), QRectF(0, 0, entry.width, entry.height), Qt::AlignCenter, kSans, 13,
                 true, ink);
    else if (which == QLatin1String("provider-d"))
        FillText(p, QStringLiteral("D"), QRectF(0, 0, entry.width, entry.height), Qt::AlignCenter, kSans, 13,
                 true, ink);
    else if (which == QLatin1String("follow-active"))
        DrawGlyph(context, p, QStringLiteral("locate"), wide, colour::kAmber);
    else if (which == QLatin1String("follow-idle"))
        DrawGlyph(context, p, QStringLiteral("locate"), wide, QColor(150, 150, 150));
    else if (which == QLatin1String("satellite"))
        DrawGlyph(context, p, QStringLiteral("satellite"), box, ink);
    else
        DrawGlyph(context, p, QStringLiteral("map-") + which, wide, ink);
    p.end();
    return image.convertToFormat(QImage::Format_ARGB32);
}

// ---- report images: printed on white paper ----

QImage ReportPanel(int width, int height)
{
    QImage image = NewImage(width, height, Qt::white);
    QPainter p;
    Begin(p, image);
    p.setPen(QPen(QColor(180, 180, 180), 1));
    p.setBrush(Qt::white);
    p.drawRoundedRect(QRectF(0.5, 0.5, width - 1, height - 1), 6, 6);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(244, 244, 244));
    p.drawRoundedRect(QRectF(1, 1, width - 2, 22), 5.5, 5.5);
    // Squares off the lower corners of the rounded header: it covers y 12 to 23, where the
    // dividing line then begins, while the rounding at the top remains.
    p.fillRect(QRectF(1, 12, width - 2, 11), QColor(244, 244, 244));
    p.fillRect(QRectF(1, 23, width - 2, 1), QColor(214, 214, 214));
    p.fillRect(QRectF(10, 7, 4, 10), colour::kOrange);
    p.end();
    return image;
}

QImage ReportImage(const ArtEntry& entry, const QString& which)
{
    // A fully transparent picture that only takes up space, converted like the other pictures with
    // alpha.
    if (which == QLatin1String("blank"))
        return NewAlphaImage(entry.width, entry.height).convertToFormat(QImage::Format_ARGB32);
    if (which == QLatin1String("dot")) {
        QImage image = NewImage(entry.width, entry.height, Qt::white);
        QPainter p;
        Begin(p, image);
        p.setPen(Qt::NoPen);
        p.setBrush(colour::kOrange);
        p.drawEllipse(QPointF(entry.width / 2.0, entry.height / 2.0), 3.6, 3.6);
        p.end();
        return image;
    }
    if (which == QLatin1String("info") || which == QLatin1String("memo"))
        return ReportPanel(entry.width, entry.height);
    // Only the top and footer images share this light ground, and each adds one line on the side
    // facing the page.
    QImage image = NewImage(entry.width, entry.height, QColor(246, 246, 246));
    QPainter p;
    Begin(p, image);
    if (which == QLatin1String("top")) {
        p.fillRect(QRect(0, entry.height - 3, entry.width, 3), colour::kOrange);
    } else if (which == QLatin1String("footer")) {
        p.fillRect(QRect(0, 0, entry.width, 1), QColor(200, 200, 200));
    } else {
        // An unknown name gives a null image. The painter is still active here, but it was
        // declared after the image and is therefore destroyed before it.
        return {};
    }
    p.end();
    return image;
}

} // namespace

// The art list must hold at least one part, since the first is read at once. Only the channel uses
// the entry, for its width; the other strips have fixed sizes, such as 24 x 14 for the thumbs, and
// the inventory has to agree with them. An unknown name or a wrong number of parts gives a null
// image.
QImage DrawStripArt(ArtContext& /*context*/, const ArtEntry& entry, const QStringList& art)
{
    const QString& head = art[0];
    if (head == QLatin1String("thumbs"))
        return Thumbs();
    // Any second part other than "seek" produces the grey channel.
    if (head == QLatin1String("channel") && art.size() == 2)
        return Channel(entry.width, art[1] == QLatin1String("seek"));
    if (head == QLatin1String("scrollskin"))
        return ScrollSkin();
    if (head == QLatin1String("listicons") && art.size() == 2)
        return ListIcons(art[1]);
    if (head == QLatin1String("marker") && art.size() == 3)
        return Marker(art[1] == QLatin1String("set"), art[2] == QLatin1String("hover"), false);
    if (head == QLatin1String("mask") && art.size() == 3 && art[1] == QLatin1String("marker"))
        return Marker(art[2] == QLatin1String("set"), false, true);
    return {};
}

// Takes the same kind of split art text as DrawStripArt and also returns a null image when nothing
// fits. Flags such as "on" are compared exactly, so any other word counts as off.
QImage DrawPictureArt(ArtContext& context, const ArtEntry& entry, const QStringList& art)
{
    const QString& head = art[0];
    FaceState state = FaceState::Normal;
    // The count is tested before the state is parsed, which keeps the index in range. The parts
    // kind, event, on and hover, for example, draw a lit event button under the pointer.
    if (head == QLatin1String("kind") && art.size() == 4 && ParseFaceState(art[3], &state))
        return KindButton(context, entry, art[1], art[2] == QLatin1String("on"), state);
    if (head == QLatin1String("label") && art.size() == 2)
        return CameraLabel(context, entry, art[1] == QLatin1String("camera1"));
    if (head == QLatin1String("option") && art.size() == 3 && ParseFaceState(art[2], &state))
        return OptionButton(entry, art[1] == QLatin1String("on"), state);
    if (head == QLatin1String("row") && art.size() == 2 && ParseFaceState(art[1], &state))
        return ZoneRow(context, entry, state);
    if (head == QLatin1String("link"))
        return LinkChip(context, entry);
    if (head == QLatin1String("msgicon") && art.size() == 2)
        return MessageIcon(context, entry, art[1]);
    if (head == QLatin1String("logo"))
        return Logo(entry);
    if (head == QLatin1String("appicon"))
        return AppIcon(entry);
    if (head == QLatin1String("mapbtn") && art.size() == 2)
        return MapButton(context, entry, art[1]);
    if (head == QLatin1String("report") && art.size() == 2)
        return ReportImage(entry, art[1]);
    return {};
}

} // namespace talvo::art
