/*
 * Draws the skin's pictures from their art names: DrawArt splits a name at its colons and passes
 * it to the background, button, needle, strip or picture drawing. ArtContext keeps drawn
 * backgrounds and icon texts between calls, and cuts out the piece of a window's background that
 * lies behind a control, so that a button's rounded corners blend into it. Text is filled as
 * outlines taken from font files. A missing icon or font file, an unknown pictogram or a picture
 * of the wrong size ends the program.
 */
#include "skin/artwork/artdraw.h"

#include <QFile>
#include <QPainterPath>
#include <QRawFont>
#include <QSvgRenderer>
#include <QtMath>

namespace talvo::art {

// On an unknown word the target is left untouched, so a caller must test the result before it
// reads the state.
bool ParseFaceState(const QString& text, FaceState* state)
{
    if (text == QLatin1String("normal"))
        *state = FaceState::Normal;
    else if (text == QLatin1String("pressed"))
        *state = FaceState::Pressed;
    else if (text == QLatin1String("hover"))
        *state = FaceState::Hover;
    else if (text == QLatin1String("disabled"))
        *state = FaceState::Disabled;
    else
        return false;
    return true;
}

// ---- context ----

ArtContext::ArtContext(QString iconDir, const QList<ArtEntry>& entries) : m_iconDir(std::move(iconDir))
{
    // The first background listed for a window wins, so the order of the entries matters where a
    // window has several.
    for (const ArtEntry& e : entries) {
        if (e.art.startsWith(QLatin1String("bg:")) && !m_backgroundOfWindow.contains(e.window))
            m_backgroundOfWindow.insert(e.window, e.art);
    }
    // The load dialog is drawn on the message box's background.
    m_backgroundOfWindow.insert(QStringLiteral("load dialog"), QStringLiteral("bg:msgbox"));
}

// Draws a background on first request and hands out the stored image after that. A name outside
// the size table gives a null image, which is not stored.
QImage ArtContext::background(const QString& art)
{
    auto it = m_backgrounds.constFind(art);
    if (it != m_backgrounds.constEnd())
        return it.value();
    // An entry for one of these backgrounds must have the same size as its row here, or the size
    // check in DrawArt ends the program.
    static const struct
    {
        const char* art;
        int width, height;
    } kSizes[] = {{"bg:main", 1024, 600},  {"bg:smallmap", 300, 150}, {"bg:largemap", 500, 600},
                  {"bg:msgbox", 364, 150}, {"bg:msgplain", 364, 121}, {"bg:about", 364, 150},
                  {"bg:memo", 340, 340},   {"bg:settings", 880, 312}, {"bg:timezone", 280, 540},
                  {"bg:video2", 224, 186}, {"bg:video2big", 664, 537}};
    for (const auto& s : kSizes) {
        if (art == QLatin1String(s.art)) {
            const QImage image = DrawBackground(*this, art.mid(3), s.width, s.height);
            m_backgrounds.insert(art, image);
            return image;
        }
    }
    return {};
}

// The plain fallback is used when the window has no background, the position is negative, or the
// control is not wholly inside the background. On the 1024-pixel "bg:main", a control 100 wide at
// x 950 would end at 1050, so it gets the fallback rather than a partly empty copy.
QImage ArtContext::backdrop(const ArtEntry& entry, const QColor& fallback)
{
    const QString art = m_backgroundOfWindow.value(entry.window);
    if (!art.isEmpty() && entry.x >= 0 && entry.y >= 0) {
        const QImage bg = background(art);
        const QRect place(entry.x, entry.y, entry.width, entry.height);
        if (!bg.isNull() && bg.rect().contains(place))
            return bg.copy(place);
    }
    return NewImage(entry.width, entry.height, fallback);
}

// The cache holds the file's text as read; colour and stroke are put into a copy, so one icon can
// be drawn in many colours and weights.
QByteArray ArtContext::svg(const QString& name, const QColor& colour, double strokeWidth)
{
    auto it = m_svgText.constFind(name);
    if (it == m_svgText.constEnd()) {
        QFile file(m_iconDir + QLatin1Char('/') + name + QStringLiteral(".svg"));
        if (!file.open(QIODevice::ReadOnly))
            qFatal("missing pictogram %s", qPrintable(file.fileName()));
        it = m_svgText.insert(name, QString::fromUtf8(file.readAll()));
    }
    // Marked on a cache hit too, so the record does not depend on who loaded the icon first.
    m_usedIcons.insert(name, true);
    QString text = it.value();
    // Both replacements match literal text: an icon that writes its stroke width differently keeps
    // it. A stroke of 2.2 becomes "2.20", with a point in any locale. The colour's alpha is
    // dropped by the #rrggbb form.
    text.replace(QStringLiteral("currentColor"), colour.name(QColor::HexRgb));
    text.replace(QStringLiteral("stroke-width=\"2\""),
                 QStringLiteral("stroke-width=\"%1\"").arg(strokeWidth, 0, 'f', 2));
    return text.toUtf8();
}

// ---- images and text ----

QImage NewImage(int width, int height, const QColor& fill)
{
    QImage image(width, height, QImage::Format_RGB32);
    // A new QImage holds uninitialised pixels, so the fill is needed even where the caller paints
    // over them.
    image.fill(fill);
    return image;
}

QImage NewAlphaImage(int width, int height)
{
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    return image;
}

// The caller must end the painter before another one begins on the same image, since an image
// takes one painter at a time.
void Begin(QPainter& p, QImage& image)
{
    p.begin(&image);
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setRenderHint(QPainter::SmoothPixmapTransform, true);
}

namespace {

// Any family other than "NanumGothic" gets Liberation Sans. The paths are fixed, so the fonts must
// be installed exactly there.
QString FontFile(const QString& family, bool bold)
{
    if (family == QLatin1String("NanumGothic"))
        return bold ? QStringLiteral("/usr/share/fonts/truetype/nanum/NanumGothicBold.ttf")
                    : QStringLiteral("/usr/share/fonts/truetype/nanum/NanumGothic.ttf");
    return bold ? QStringLiteral("/usr/share/fonts/truetype/liberation2/LiberationSans-Bold.ttf")
                : QStringLiteral("/usr/share/fonts/truetype/liberation2/LiberationSans-Regular.ttf");
}

} // namespace

// Places the glyphs one after another by their own advances, without kerning or shaping. The path
// starts at x 0 on the baseline, so most ink has negative y.
QPainterPath TextPath(const QString& text, const QString& family, double pixelSize, bool bold)
{
    const QString file = FontFile(family, bold);
    // Outlines straight from the font file, unhinted: the same on every machine.
    QRawFont font(file, pixelSize, QFont::PreferNoHinting);
    if (!font.isValid())
        qFatal("cannot load font %s", qPrintable(file));
    const QList<quint32> glyphs = font.glyphIndexesForString(text);
    const QList<QPointF> advances = font.advancesForGlyphIndexes(glyphs);
    QPainterPath path;
    QPointF pen(0, 0);
    for (qsizetype i = 0; i < glyphs.size(); ++i) {
        path.addPath(font.pathForGlyph(glyphs[i]).translated(pen));
        pen += advances[i];
    }
    return path;
}

// Aligns the visible ink, not the font's line box, so the same baseline is not kept between texts
// with and without descenders. In a 100 x 20 box at the origin, ink 40 wide and 10 high starting
// at (1, -10) has its centre at (21, -5); centring moves it by (29, 15), which puts it at x 30 to
// 70 and y 5 to 15. Without a centre, right or bottom flag it goes to the left and top.
void FillText(QPainter& p, const QString& text, const QRectF& box, Qt::Alignment align, const QString& family,
              double pixelSize, bool bold, const QColor& colour)
{
    QPainterPath path = TextPath(text, family, pixelSize, bold);
    const QRectF ink = path.boundingRect();
    double x = box.left() - ink.left();
    if (align & Qt::AlignHCenter)
        x = box.center().x() - ink.center().x();
    else if (align & Qt::AlignRight)
        x = box.right() - ink.right();
    double y = box.top() - ink.top();
    if (align & Qt::AlignVCenter)
        y = box.center().y() - ink.center().y();
    else if (align & Qt::AlignBottom)
        y = box.bottom() - ink.bottom();
    // Whole pixels keep vertical stems sharp.
    path.translate(qRound(x), qRound(y));
    p.fillPath(path, colour);
}

// ---- pictograms ----

namespace {

// Glyphs drawn by hand on a 12 x 12 grid: at the 16-pixel height of the transport buttons they
// stay sharper than any scaled outline.
using Poly = std::initializer_list<QPointF>;

// The polygon closes itself, so the first corner is not repeated.
void FillPoly(QPainter& p, Poly points)
{
    p.drawPolygon(QPolygonF(QList<QPointF>(points)));
}

// Fills with the brush already set, so it has to run before the sound waves or the cross switch
// the brush off.
void Speaker(QPainter& p)
{
    p.drawRect(QRectF(1, 4, 3, 4));
    FillPoly(p, {{4, 4}, {7.5, 1}, {7.5, 11}, {4, 8}});
}

// Expects the painter to be scaled to the 12 x 12 grid and leaves pen and brush changed, so
// DrawGlyph saves the painter around it. False means the name is unknown and nothing was drawn.
bool DrawHandGlyph(QPainter& p, const QString& name, const QColor& colour)
{
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    if (name == QLatin1String("play")) {
        FillPoly(p, {{3, 1}, {3, 11}, {11, 6}});
    } else if (name == QLatin1String("pause")) {
        p.drawRect(QRectF(2, 1, 3, 10));
        p.drawRect(QRectF(7, 1, 3, 10));
    } else if (name == QLatin1String("prev-file")) {
        p.drawRect(QRectF(1, 1, 2, 10));
        FillPoly(p, {{11, 1}, {11, 11}, {3.5, 6}});
    } else if (name == QLatin1String("next-file")) {
        FillPoly(p, {{1, 1}, {1, 11}, {8.5, 6}});
        p.drawRect(QRectF(9, 1, 2, 10));
    } else if (name == QLatin1String("back5")) {
        FillPoly(p, {{6, 1.5}, {6, 10.5}, {0.5, 6}});
        FillPoly(p, {{11.5, 1.5}, {11.5, 10.5}, {6, 6}});
    } else if (name == QLatin1String("fwd5")) {
        FillPoly(p, {{0.5, 1.5}, {0.5, 10.5}, {6, 6}});
        FillPoly(p, {{6, 1.5}, {6, 10.5}, {11.5, 6}});
    } else if (name == QLatin1String("prev-mark")) {
        FillPoly(p, {{4.5, 2.5}, {4.5, 9.5}, {0.5, 6}});
        // The middle point at y 8.5 sits above the two lower corners at y 11 and cuts the notch of
        // a ribbon.
        FillPoly(p, {{6, 1}, {11, 1}, {11, 11}, {8.5, 8.5}, {6, 11}});
    } else if (name == QLatin1String("next-mark")) {
        FillPoly(p, {{1, 1}, {6, 1}, {6, 11}, {3.5, 8.5}, {1, 11}});
        FillPoly(p, {{7.5, 2.5}, {7.5, 9.5}, {11.5, 6}});
    } else if (name == QLatin1String("slower")) {
        p.drawRect(QRectF(2, 5, 8, 2));
    } else if (name == QLatin1String("faster")) {
        p.drawRect(QRectF(2, 5, 8, 2));
        p.drawRect(QRectF(5, 2, 2, 8));
    } else if (name == QLatin1String("sound") || name == QLatin1String("muted")) {
        Speaker(p);
        p.setBrush(Qt::NoBrush);
        QPen pen(colour, 1.3);
        pen.setCapStyle(Qt::RoundCap);
        p.setPen(pen);
        if (name == QLatin1String("sound")) {
            // Angles are in sixteenths of a degree, counter-clockwise from three o'clock: starting
            // at -50 and spanning 100 gives waves that open evenly to the right.
            p.drawArc(QRectF(5, 3.5, 5, 5), -50 * 16, 100 * 16);
            p.drawArc(QRectF(4, 1, 8, 10), -50 * 16, 100 * 16);
        } else {
            p.drawLine(QPointF(9, 4), QPointF(12, 8));
            p.drawLine(QPointF(12, 4), QPointF(9, 8));
        }
    } else if (name == QLatin1String("satellite")) {
        // Body, two solar wings and an antenna, kept on the pixel grid.
        p.drawRect(QRectF(0, 3, 3, 5));
        p.drawRect(QRectF(3, 5, 1.5, 1));
        p.drawRect(QRectF(4.5, 3.5, 3, 4));
        p.drawRect(QRectF(7.5, 5, 1.5, 1));
        p.drawRect(QRectF(9, 3, 3, 5));
        p.drawRect(QRectF(5.5, 7.5, 1, 2));
        p.drawRect(QRectF(4, 9.5, 4, 1.5));
    } else if (name == QLatin1String("minimize")) {
        p.drawRect(QRectF(2, 8, 8, 2));
    } else if (name == QLatin1String("close")) {
        QPen pen(colour, 1.8);
        pen.setCapStyle(Qt::RoundCap);
        p.setPen(pen);
        p.drawLine(QPointF(2.5, 2.5), QPointF(9.5, 9.5));
        p.drawLine(QPointF(9.5, 2.5), QPointF(2.5, 9.5));
    } else if (name == QLatin1String("restore")) {
        p.drawRect(QRectF(1.5, 2, 9, 2));
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(colour, 1));
        // The one-unit pen reaches half a unit beyond the rectangle, so the frame covers x 1.5 to
        // 10.5, flush with the filled bar above.
        p.drawRect(QRectF(2, 2.5, 8, 7));
    } else {
        return false;
    }
    return true;
}

// Ties a pictogram name to an icon file without its ".svg". Several names may share one file with
// different strokes, as "map" and "map-road" do.
struct SvgGlyph
{
    const char* name;
    const char* file;
    double stroke;
};

// Pictograms taken from the vendored set, with the stroke each wants at its size.
constexpr SvgGlyph kSvgGlyphs[] = {
    {"folder", "folder-open", 2.0},
    {"map", "map", 2.0},
    {"capture", "camera", 2.0},
    {"print", "printer", 2.0},
    {"fullscreen", "arrows-maximize", 2.0},
    {"settings", "settings", 2.0},
    {"about", "info-circle", 2.0},
    {"sort-asc", "sort-ascending", 2.2},
    {"sort-desc", "sort-descending", 2.2},
    {"memo", "pencil", 2.2},
    {"lock", "lock", 2.0},
    {"unlock", "lock-open", 2.0},
    {"toggle-size", "picture-in-picture", 2.4},
    {"brightness", "sun", 2.0},
    {"note", "notes", 2.0},
    {"pin", "map-pin", 2.0},
    {"link", "external-link", 2.2},
    {"locate", "current-location", 2.2},
    {"map-large", "arrows-maximize", 2.4},
    {"map-small", "arrows-minimize", 2.4},
    {"map-road", "map", 2.2},
    {"msg-info", "info-circle-filled", 2.0},
    {"msg-warning", "alert-triangle-filled", 2.0},
    {"msg-question", "help-circle-filled", 2.0},
    {"msg-loading", "hourglass", 1.6},
};

} // namespace

// Looks in the icon table first and then among the hand-drawn glyphs, so a name present in both
// would come from the icon file. The shorter side of the box sets the size, which keeps the
// drawing square and centred.
void DrawGlyph(ArtContext& context, QPainter& p, const QString& name, const QRectF& box, const QColor& colour)
{
    if (name == QLatin1String("blank") || name == QLatin1String("text"))
        return;
    const double side = qMin(box.width(), box.height());
    for (const SvgGlyph& g : kSvgGlyphs) {
        if (name == QLatin1String(g.name)) {
            QSvgRenderer renderer(context.svg(QLatin1String(g.file), colour, g.stroke));
            // The corner is rounded to whole pixels but the side is not: with the centre at 20 and
            // a side of 17, the corner moves from 11.5 to 12.
            const QRectF square(qRound(box.center().x() - side / 2), qRound(box.center().y() - side / 2),
                                side, side);
            renderer.render(&p, square);
            return;
        }
    }
    p.save();
    const double scale = side / 12.0;
    // Translation comes before scaling, so the rounding is done in image pixels. A side of 12
    // gives scale 1, where one grid unit is exactly one pixel; a side of 14 gives about 1.17, and
    // edges fall between pixels.
    p.translate(qRound(box.center().x() - 6 * scale), qRound(box.center().y() - 6 * scale));
    p.scale(scale, scale);
    if (!DrawHandGlyph(p, name, colour))
        qFatal("unknown pictogram %s", qPrintable(name));
    p.restore();
}

// ---- button faces ----

QColor GlyphColour(FaceState state)
{
    switch (state) {
    case FaceState::Normal:
        return QColor(206, 206, 206);
    case FaceState::Pressed:
        return colour::kOrange;
    case FaceState::Hover:
        return colour::kAmber;
    case FaceState::Disabled:
        return QColor(92, 92, 92);
    }
    // Reached only with a value outside the enum; the colour is then invalid.
    return {};
}

// Paints over what the image already holds; the pixels outside the rounded corners stay, which is
// why DrawButton lays the backdrop first.
void DrawFace(QImage& image, FaceState state, double radius)
{
    QPainter p;
    Begin(p, image);
    // Half a pixel inwards puts the one-pixel border on pixel centres. On a face 40 wide it runs
    // from 0.5 to 39.5 and fills the outermost pixels instead of blurring over two.
    const QRectF outer = QRectF(image.rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QColor top, bottom, border, shine;
    switch (state) {
    case FaceState::Normal:
        top = QColor(70, 70, 70), bottom = QColor(46, 46, 46), border = QColor(20, 20, 20),
        shine = QColor(100, 100, 100);
        break;
    case FaceState::Hover:
        top = QColor(84, 84, 84), bottom = QColor(56, 56, 56), border = QColor(168, 112, 16),
        shine = QColor(120, 120, 120);
        break;
    case FaceState::Pressed:
        // The gradient turns round, darker at the top, and the shine equals the top colour, so the
        // raised edge disappears and the face looks sunken.
        top = QColor(26, 26, 26), bottom = QColor(40, 40, 40), border = QColor(14, 14, 14),
        shine = QColor(26, 26, 26);
        break;
    case FaceState::Disabled:
        top = QColor(52, 52, 52), bottom = QColor(45, 45, 45), border = QColor(34, 34, 34),
        shine = QColor(58, 58, 58);
        break;
    }
    QLinearGradient fill(0, 0, 0, image.height());
    fill.setColorAt(0, top);
    fill.setColorAt(1, bottom);
    p.setPen(QPen(border, 1));
    p.setBrush(fill);
    p.drawRoundedRect(outer, radius, radius);
    // A one-pixel light edge along the top gives the face its raised look.
    p.setPen(QPen(shine, 1));
    // Row 1.5 is the second pixel row, just under the border. The line leaves out the corners:
    // with radius 4 and width 40 it goes from 4.5 to 35.5.
    p.drawLine(QPointF(radius + 0.5, 1.5), QPointF(image.width() - radius - 0.5, 1.5));
    p.end();
}

// ---- dispatch ----

namespace {

// "btn:<glyph>:<state>": a push button with its pictogram.
QImage DrawButton(ArtContext& context, const ArtEntry& entry, const QString& glyph, FaceState state)
{
    QImage image = context.backdrop(entry, colour::kPanelBar);
    const bool small = entry.height <= 16;
    DrawFace(image, state, small ? 3 : 4);
    QPainter p;
    Begin(p, image);
    // Heights up to 16 get a 12-pixel glyph, 17 to 22 get 14, and taller buttons 17. At height 16
    // this leaves 2 pixels above and below.
    const double side = entry.height <= 16 ? 12 : entry.height <= 22 ? 14 : 17;
    QRectF box((entry.width - side) / 2, (entry.height - side) / 2, side, side);
    // The glyph sinks by one pixel together with the pressed face; in a 16-pixel button its top
    // moves from 2 to 3.
    if (state == FaceState::Pressed)
        box.translate(0, 1);
    DrawGlyph(context, p, glyph, box, GlyphColour(state));
    p.end();
    return image;
}

} // namespace

// Returns a null image when a button's state word is unknown or when neither of the last two
// drawers produces a picture, so the caller has to test for it.
QImage DrawArt(const ArtEntry& entry, ArtContext& context)
{
    // Splitting always yields at least one part, even for an empty name, so art[0] exists.
    // "btn:play:hover" gives three parts.
    const QStringList art = entry.art.split(QLatin1Char(':'));
    QImage image;
    if (art[0] == QLatin1String("bg") && art.size() == 2) {
        image = context.background(entry.art);
    } else if (art[0] == QLatin1String("btn") && art.size() == 3) {
        FaceState state;
        if (ParseFaceState(art[2], &state))
            image = DrawButton(context, entry, art[1], state);
    } else if (art[0] == QLatin1String("needle") && art.size() == 2) {
        // A part that is not a number counts as 0 here and for the mask.
        image = DrawNeedle(context, art[1].toInt(), false);
    } else if (art[0] == QLatin1String("mask") && art.size() == 3 && art[1] == QLatin1String("needle")) {
        image = DrawNeedle(context, art[2].toInt(), true);
    } else {
        // A name with the wrong number of parts also ends up here. The strip drawer is asked
        // first, and its null image passes the name on to the picture drawer.
        image = DrawStripArt(context, entry, art);
        if (image.isNull())
            image = DrawPictureArt(context, entry, art);
    }
    // Only a drawn image is measured; a null one is returned without this check.
    if (!image.isNull() && image.size() != QSize(entry.width, entry.height))
        qFatal("%s drew %dx%d instead of %dx%d", qPrintable(entry.art), image.width(), image.height(),
               entry.width, entry.height);
    return image;
}

} // namespace talvo::art
