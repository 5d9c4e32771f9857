// Developer tool: lays out every skinned control in each of its states on one sheet and saves it
// as a PNG (first argument; "skin-gallery.png" by default), so the look can be judged at a glance.
// Main-window controls sit on the part of the main background they cover in the viewer. Pictures
// come from the compiled-in artwork; any number it lacks is filled in with a stand-in picture.
#include "i18n/labels.h"
#include "skin/caboutdlg.h"
#include "skin/ccolortooltip.h"
#include "skin/cmsgboxdlg.h"
#include "skin/cmysliderctrl.h"
#include "skin/cskinedit.h"
#include "skin/cskinscrollbar.h"
#include "skin/cskinstatic.h"
#include "skin/cxskinbutton.h"
#include "skin/drawtext.h"
#include "skin/skinfonts.h"
#include "skin/skinimages.h"
#include "skinfixtures.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFontInfo>
#include <QListWidget>
#include <QMouseEvent>
#include <QPainter>
#include <QTemporaryDir>
#include <QTextEdit>

#include <cstdio>
#include <functional>
#include <memory>

using namespace talvo;

namespace {

// Tiles wrap inside the margins, so the right limit for a tile is 1280 - 16 = 1264.
constexpr int kSheetWidth = 1280;
constexpr int kMargin = 16;
constexpr int kGap = 14;
const QColor kSheetColour(58, 58, 62);
const QColor kCaptionColour(210, 210, 210);
const QColor kTitleColour(255, 204, 0);

// Arial is only the family asked for. The face that really draws depends on the substitutions, so
// main installs them before any section is built and prints the outcome.
QFont F(int height, int weight)
{
    return CellHeightFont(QStringLiteral("Arial"), height, weight);
}

// Takes a zero-terminated UTF-16 literal, which lets Korean text stand readable in the tables
// below.
QString Ko(const char16_t* text)
{
    return QString::fromUtf16(text);
}

// The main background under a control of the main window at `rect`.
QPixmap BackgroundAt(const QRect& rect)
{
    // Loaded at the first call and kept for the whole run, so the search path must be set before
    // any section asks for a background.
    static const QImage background = SkinBitmap(2001);
    if (background.isNull()) {
        QPixmap plain(rect.size());
        plain.fill(QColor(25, 25, 25));
        return plain;
    }
    // The copy has the size of rect even where rect reaches past the picture, so the host gets
    // exactly the size of the control's place.
    return QPixmap::fromImage(background.copy(rect));
}

// A host showing `backdrop`, sized to it, for controls drawn over the window behind them.
std::unique_ptr<QWidget> Host(const QPixmap& backdrop)
{
    // The backdrop becomes the window brush, and since the host has the same size it shows once
    // without repeating. Controls are created as children of the host, which deletes them when the
    // returned pointer goes.
    auto host = std::make_unique<QWidget>();
    host->resize(backdrop.size());
    QPalette palette = host->palette();
    palette.setBrush(QPalette::Window, backdrop);
    host->setPalette(palette);
    host->setAutoFillBackground(true);
    return host;
}

// Delivers a made-up pointer event straight to the widget, at a position in its own coordinates.
// sendEvent returns only after the widget has handled it, so a grab right afterwards shows the new
// state, wherever the real pointer is.
void Send(QWidget* widget, QEvent::Type type, const QPoint& at, Qt::MouseButton button = Qt::NoButton)
{
    const QPointF local(at);
    const QPointF global = widget->mapToGlobal(local);
    // Enter has an event class of its own in Qt 6, and the widget's handler expects that class
    // rather than a QMouseEvent.
    if (type == QEvent::Enter) {
        QEnterEvent enter(local, local, global);
        QCoreApplication::sendEvent(widget, &enter);
        return;
    }
    // Works out the buttons held down during the event: none for a release or for a move sent
    // without a button, otherwise the left one. A move passed with Qt::LeftButton is therefore a
    // drag, while a plain move is hovering.
    const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton
                                  : type == QEvent::MouseMove && button == Qt::NoButton
                                      ? Qt::MouseButtons()
                                      : Qt::MouseButtons(Qt::LeftButton);
    QMouseEvent event(type, local, local, global, button, held, Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &event);
}

// One picture with its caption; a section is a title and its tiles.
struct Tile
{
    QString caption;
    QImage image;
};
struct Section
{
    QString title;
    QList<Tile> tiles;
};

QImage Checkerboard(const QSize& size)
{
    QImage image(size, QImage::Format_RGB32);
    QPainter painter(&image);
    for (int y = 0; y < size.height(); y += 8) {
        // The sum x + y counts in steps of 8, so its parity alternates: (8, 0) gives 1 and the
        // light grey, (8, 8) gives 2 and the dark one. Squares that cross the edge are clipped.
        for (int x = 0; x < size.width(); x += 8)
            painter.fillRect(x, y, 8, 8, ((x + y) / 8) % 2 ? QColor(200, 200, 200) : QColor(150, 150, 150));
    }
    return image;
}

// Renders the widget and its children directly instead of copying the screen, so other windows on
// top do not spoil the picture.
QImage Grab(QWidget* widget)
{
    return widget->grab().toImage();
}

// ---- buttons ----

enum class State
{
    Normal,
    Hover,
    Pressed,
    // Tried only for entries that are not push buttons; see Buttons.
    Checked,
    Disabled
};

const char* StateName(State state)
{
    switch (state) {
    case State::Normal:
        return "normal";
    case State::Hover:
        return "pointer over";
    case State::Pressed:
        return "pressed";
    case State::Checked:
        return "checked";
    case State::Disabled:
        return "disabled";
    }
    // Reached only by a value outside the enumeration.
    return "";
}

struct ButtonEntry
{
    QString name;
    QRect place; // in the main window; null: on a checkerboard of the button's size
    // Picture numbers in the order SetBitmaps takes them: pressed comes before hover, unlike the
    // order in which the tiles are shown.
    int normal, pressed, hover, disabled;
    QString caption;
    QFont font;
    // Left invalid when the entry gives no colour; the button then keeps its own.
    QColor normalText, hoverText;
    int format = 0;
    int focusMargin = 0;
    CxSkinButton::Type type = CxSkinButton::PushButton;
};

// Draws one button in one state: it fills a host of the same size, is set up and shown, is put
// into the state and is then grabbed. Every call builds a new host and button, so no state carries
// over to the next tile.
QImage ButtonIn(const ButtonEntry& item, State state)
{
    // Without a place in the main window, the normal picture sets the size of both the
    // checkerboard and the button.
    const QPixmap backdrop = item.place.isNull()
                                 ? QPixmap::fromImage(Checkerboard(SkinBitmap(item.normal).size()))
                                 : BackgroundAt(item.place);
    auto host = Host(backdrop);
    // The host is the parent and owns the button, so there is no delete here.
    auto* button =
        new CxSkinButton(item.caption, item.type, QRect(QPoint(0, 0), backdrop.size()), host.get(), 1);
    button->SetBitmaps(item.normal, item.pressed, item.hover, item.disabled, 0);
    button->setFont(item.font);
    if (item.normalText.isValid())
        button->setNormalTextColour(item.normalText);
    if (item.hoverText.isValid())
        button->setHoverTextColour(item.hoverText);
    button->setTextFormat(item.format);
    button->setFocusMargin(item.focusMargin);
    host->show();
    // Hover and press are reached through events, as with a real pointer, while checked and
    // disabled are set directly. No release follows a press, because the button is destroyed after
    // the grab.
    switch (state) {
    case State::Hover:
        Send(button, QEvent::Enter, button->rect().center());
        break;
    case State::Pressed:
        Send(button, QEvent::MouseButtonPress, button->rect().center(), Qt::LeftButton);
        break;
    case State::Checked:
        button->setChecked(true);
        break;
    case State::Disabled:
        button->setEnabled(false);
        break;
    case State::Normal:
        break;
    }
    return Grab(host.get());
}

// Lists the buttons with their pictures, captions and places, then draws each in every state that
// applies to it. With this table the English call yields 8 x 4 + 2 x 5 = 42 tiles and the Korean
// one 4 x 4 + 2 x 5 = 26.
Section Buttons(int language)
{
    const QColor grey(153, 153, 153);
    // A half-filled circle and a full-width space go in front of the camera caption in both
    // languages.
    const QString camera = QString::fromUtf16(u"\u25D1\u3000") + LabelText(Label::Camera1, language);
    const QList<ButtonEntry> items = {
        {QStringLiteral("1003 folder"), {565, 6, 52, 25}, 2012, 2013, 2014, 2011, {}, {}, {}, {}},
        {QStringLiteral("1005 capture"), {679, 6, 52, 25}, 2022, 2023, 2024, 2021, {}, {}, {}, {}},
        {QStringLiteral("1042 play"), {89, 573, 23, 16}, 2156, 2157, 2158, 2155, {}, {}, {}, {}},
        {QStringLiteral("1000 close"), {986, 10, 24, 16}, 2036, 2037, 2038, 2036, {}, {}, {}, {}},
        {QStringLiteral("1007 constant"),
         {820, 40, 54, 23},
         2198,
         2199,
         2200,
         0,
         LabelText(Label::FilterConstant, language),
         F(15, QFont::Normal),
         grey,
         Qt::white,
         36},
        {QStringLiteral("1045 speed"),
         {34, 496, 30, 16},
         2251,
         2252,
         2253,
         2251,
         QStringLiteral("1x"),
         F(15, QFont::Bold),
         grey,
         QColor(224, 134, 0)},
        {QStringLiteral("1016 camera 1"),
         {298, 17, 228, 22},
         2283,
         2283,
         2283,
         2283,
         camera,
         F(15, QFont::Normal),
         QColor(204, 204, 204),
         QColor(204, 204, 204),
         36,
         4},
        {QStringLiteral("message box"),
         {},
         2231,
         2232,
         2233,
         2231,
         LabelText(Label::Yes, language),
         F(15, QFont::Normal),
         grey,
         QColor(236, 88, 0)},
        {QStringLiteral("option, check box"),
         {},
         2280,
         2277,
         2282,
         2280,
         LabelText(Label::Speed, language),
         F(15, QFont::Normal),
         grey,
         QColor(254, 198, 3),
         37,
         0,
         CxSkinButton::CheckBox},
        {QStringLiteral("option, radio"),
         {},
         2280,
         2277,
         2282,
         2280,
         LabelText(Label::Impact, language),
         F(15, QFont::Normal),
         grey,
         QColor(254, 198, 3),
         37,
         0,
         CxSkinButton::RadioButton},
    };
    Section section{language == kLanguageKorean ? QStringLiteral("CxSkinButton, Korean captions")
                                                : QStringLiteral("CxSkinButton, English captions"),
                    {}};
    for (const ButtonEntry& item : items) {
        // A button without a caption looks the same in both languages, so it appears only in the
        // English section.
        if (language == kLanguageKorean && item.caption.isEmpty())
            continue;
        QList<State> states = {State::Normal, State::Hover, State::Pressed, State::Disabled};
        // Index 3 puts the checked state between pressed and disabled, giving such a button five
        // tiles instead of four.
        if (item.type != CxSkinButton::PushButton)
            states.insert(3, State::Checked);
        for (State state : states)
            section.tiles.append(
                {item.name + QStringLiteral(", ") + QLatin1String(StateName(state)), ButtonIn(item, state)});
    }
    return section;
}

Section ShapesAndDrawModes()
{
    Section section{QStringLiteral("CxSkinButton: shape masks, draw modes, border"), {}};
    // Needles: a disabled picture cut by its mask, over the dial.
    for (const int k : {0, 22, 44, 87}) {
        auto host = Host(BackgroundAt(QRect(851, 418, 135, 112)));
        auto* needle =
            new CxSkinButton(QString(), CxSkinButton::PushButton, QRect(0, 0, 135, 112), host.get(), 2);
        // A needle's picture and mask have neighbouring numbers: k = 22 uses 2344 and 2345, k = 87
        // uses 2474 and 2475. Only the disabled picture gets a number, which is why the needle is
        // disabled on the next line.
        needle->SetBitmaps(0, 0, 0, 2300 + 2 * k, 2301 + 2 * k);
        needle->setEnabled(false);
        host->show();
        section.tiles.append(
            {QStringLiteral("needle %1 (mask %2)").arg(k).arg(2301 + 2 * k), Grab(host.get())});
    }
    // A round mask on a square picture: the corners are not part of the button.
    {
        // The button sits 4 pixels inside the host on each side, so the checkerboard shows around
        // it as well as in the corners the mask cuts away.
        auto host = Host(QPixmap::fromImage(Checkerboard(QSize(48, 48))));
        auto* round = new CxSkinButton(QStringLiteral("OK"), CxSkinButton::PushButton, QRect(4, 4, 40, 40),
                                       host.get(), 3);
        const QImage face = fixtures::Flat(QSize(40, 40), QColor(40, 110, 200));
        // Picture and mask are both 40 x 40, the size of the button, so the disc touches its
        // edges.
        round->SetImages(face, face, face, face, fixtures::DiscMask(40));
        round->setNormalTextColour(Qt::white);
        host->show();
        section.tiles.append({QStringLiteral("disc mask"), Grab(host.get())});
    }
    // The small picture fits the 70 x 30 button a whole number of times: tiling gives 5 across and
    // 3 down, stretching enlarges it by 5 and 3, and copying leaves most of the button uncovered.
    const QImage small = fixtures::Flat(QSize(14, 10), QColor(200, 80, 40));
    // The index in this array is the number passed to setDrawMode, so captions and modes must stay
    // in step.
    const char* modes[] = {"draw mode 0, copy", "draw mode 1, stretch", "draw mode 2, tile"};
    for (int mode = 0; mode < 3; ++mode) {
        auto host = Host(QPixmap::fromImage(Checkerboard(QSize(70, 30))));
        auto* button =
            new CxSkinButton(QString(), CxSkinButton::PushButton, QRect(0, 0, 70, 30), host.get(), 4);
        button->SetImages(small, small, small, small);
        button->setDrawMode(mode);
        host->show();
        section.tiles.append({QLatin1String(modes[mode]), Grab(host.get())});
    }
    // No pictures are set on these two, so what they show is the border and the caption alone.
    for (const bool pressed : {false, true}) {
        auto host = Host(QPixmap::fromImage(Checkerboard(QSize(70, 30))));
        auto* button = new CxSkinButton(QStringLiteral("Edge"), CxSkinButton::PushButton, QRect(0, 0, 70, 30),
                                        host.get(), 5);
        button->setBorder(true);
        button->setFont(F(15, QFont::Normal));
        host->show();
        if (pressed)
            Send(button, QEvent::MouseButtonPress, button->rect().center(), Qt::LeftButton);
        section.tiles.append(
            {pressed ? QStringLiteral("border, pressed") : QStringLiteral("border, no pictures"),
             Grab(host.get())});
    }
    return section;
}

// ---- sliders ----

struct SliderEntry
{
    QString name;
    QRect place;
    // The number of the channel picture, followed by the highest value of the slider.
    int channel;
    int range;
};

Section Sliders()
{
    Section section{QStringLiteral("CMySliderCtrl"), {}};
    const QList<SliderEntry> items = {
        {QStringLiteral("1034 seek bar"), {90, 497, 720, 14}, 2004, 720},
        {QStringLiteral("1035 volume"), {712, 575, 100, 14}, 2005, 99},
    };
    enum Kind
    {
        Start,
        Middle,
        Marked,
        Dragging,
        Disabled,
        NoSelection,
        Beyond
    };
    // The order here is the order of the tiles. Each kind is drawn for both sliders, which makes
    // 14 tiles.
    const QList<std::pair<Kind, const char*>> kinds = {
        {Start, "at 0"},
        {Middle, "half way"},
        {Marked, "half way, level mark"},
        {Dragging, "thumb dragged"},
        {Disabled, "disabled, mark at a third"},
        {NoSelection, "no selection set"},
        {Beyond, "value range max + 1"},
    };
    for (const SliderEntry& item : items) {
        for (const auto& [kind, what] : kinds) {
            auto host = Host(BackgroundAt(item.place));
            auto* slider = new CMySliderCtrl(host.get(), 1034);
            slider->SetSkin(item.channel, item.place.width(), item.place.height(), 8, 14);
            slider->SetRangeMax(item.range);
            if (kind != NoSelection)
                slider->SetSelection(item.range);
            // For the seek bar the positions are 0, 360 and, one past its range, 721. For the
            // volume the division rounds down: 0, 49 and 100.
            slider->setPosition(kind == Start ? 0 : kind == Beyond ? item.range + 1 : item.range / 2);
            if (kind == Marked)
                slider->SetMark(item.range / 2);
            // The mark goes below the position, at 240 of 720 or 33 of 99 while the thumb stands
            // half way, so the two can be told apart.
            if (kind == Disabled) {
                slider->SetMark(item.range / 3);
                slider->setSliderEnabled(false);
            }
            host->show();
            // The press lands in the middle of the 8 x 14 thumb. It must come after setPosition,
            // because thumbLeft() says where the thumb stands now. No move follows, so the thumb
            // changes its look but not its place.
            if (kind == Dragging)
                Send(slider, QEvent::MouseButtonPress, QPoint(slider->thumbLeft() + 4, 7), Qt::LeftButton);
            section.tiles.append({item.name + QStringLiteral(", ") + QLatin1String(what), Grab(host.get())});
        }
    }
    return section;
}

// ---- labels and edits ----

Section Labels()
{
    Section section{QStringLiteral("CSkinStatic"), {}};
    struct LabelEntry
    {
        QString caption;
        QSize size;
        QString text;
        // Without a value no font is set, which is how the fallback face gets its own tile.
        std::optional<QFont> font;
        QColor text_colour;
        // An invalid colour is not passed on, as for the transparent label.
        QColor background;
        // Passed on unchanged to setTextFormat; the captions below pair 36 with left and 38 with
        // right.
        int format;
        bool transparent = false;
        int border = 0;
    };
    const QColor grey(153, 153, 153);
    // The literal 0 and 1 given to LabelText are the languages, Korean and English in that order,
    // as the captions say.
    const QList<LabelEntry> items = {
        {QStringLiteral("time, F2, left"),
         {90, 20},
         QStringLiteral("01:23 / 05:00"),
         F(17, QFont::Bold),
         grey,
         QColor(51, 51, 51),
         36},
        {QStringLiteral("file name, F2"),
         {250, 20},
         QStringLiteral("20240315_101500_E_F.mp4"),
         F(17, QFont::Bold),
         grey,
         QColor(51, 51, 51),
         37},
        {QStringLiteral("speed, F2, right"),
         {63, 15},
         QStringLiteral("87 km/h"),
         F(17, QFont::Bold),
         QColor(255, 204, 0),
         QColor(25, 25, 25),
         38},
        {QStringLiteral("caption, F0, English"),
         {94, 20},
         LabelText(Label::TotalMileage, 1),
         F(15, QFont::Normal),
         grey,
         QColor(25, 25, 25),
         36},
        {QStringLiteral("caption, F0, Korean"),
         {94, 20},
         LabelText(Label::TotalMileage, 0),
         F(15, QFont::Normal),
         grey,
         QColor(25, 25, 25),
         36},
        {QStringLiteral("value, F1, right"),
         {97, 20},
         QStringLiteral("12.35 km "),
         F(15, QFont::Bold),
         Qt::white,
         QColor(25, 25, 25),
         38},
        {QStringLiteral("memo caption, Korean"),
         {156, 26},
         LabelText(Label::Memo, 0),
         F(15, QFont::Normal),
         grey,
         QColor(47, 47, 47),
         36},
        {QStringLiteral("legend, Korean"),
         {51, 18},
         LabelText(Label::Speed, 0),
         F(15, QFont::Normal),
         grey,
         QColor(70, 70, 70),
         37},
        {QStringLiteral("no font: fallback face, 12 px"),
         {200, 20},
         Ko(u"Speed 속도 Impact 충격"),
         std::nullopt,
         QColor(8, 3, 69),
         QColor(236, 233, 213),
         37},
        {QStringLiteral("transparent"),
         {160, 22},
         QStringLiteral("Transparent label"),
         F(15, QFont::Bold),
         QColor(255, 204, 0),
         QColor(),
         37,
         true},
        {QStringLiteral("border width 6"),
         {160, 26},
         QStringLiteral("Inset by half"),
         F(15, QFont::Normal),
         QColor(8, 3, 69),
         QColor(236, 233, 213),
         37,
         false,
         6},
    };
    for (const LabelEntry& item : items) {
        // A transparent label needs a real background behind it to prove itself. The others lie on
        // a checkerboard, where any pixel they fail to cover stands out.
        auto host = Host(item.transparent ? BackgroundAt(QRect(QPoint(300, 300), item.size))
                                          : QPixmap::fromImage(Checkerboard(item.size)));
        auto* label = new CSkinStatic(host.get());
        label->setGeometry(QRect(QPoint(0, 0), item.size));
        label->setText(item.text);
        if (item.font)
            label->setSkinFont(*item.font);
        label->setTextColour(item.text_colour);
        if (item.background.isValid())
            label->setBackgroundColour(item.background);
        label->setTextFormat(item.format);
        label->setTransparent(item.transparent);
        label->setBorderWidth(item.border);
        host->show();
        section.tiles.append({item.caption, Grab(host.get())});
    }
    return section;
}

Section Edits()
{
    Section section{QStringLiteral("CSkinEdit"), {}};
    // Builds one edit, grabs it and destroys it on return. It has no host, since it is a window of
    // its own here. Border, alignment and colours are set first, then RecreateEdit applies the
    // style, and the text goes in last.
    auto make = [](const QString& text, int border, int alignment, int style, const QColor& textColour,
                   const QColor& background) {
        auto edit = std::make_unique<CSkinEdit>(nullptr, 26000);
        edit->resize(188, 47);
        edit->setFontHeight(14);
        edit->setTextColour(textColour);
        edit->SetBackground(background);
        edit->setBorderWidth(border);
        edit->setAlignment(alignment);
        edit->RecreateEdit(style);
        edit->SetEditText(text);
        edit->show();
        return Grab(edit.get());
    };
    // The same text area as in the other two tiles, but read-only and free to scroll vertically.
    const int memoStyle = CSkinEdit::ES_MULTILINE | CSkinEdit::ES_READONLY | CSkinEdit::ES_AUTOVSCROLL |
                          CSkinEdit::ES_WANTRETURN;
    section.tiles.append({QStringLiteral("memo display, read-only"),
                          make(Ko(u"출근길 정체 구간\nTraffic on the bridge"), 0, 0, memoStyle,
                               QColor(128, 128, 128), QColor(25, 25, 25))});
    section.tiles.append(
        {QStringLiteral("border 2, editable"),
         make(QStringLiteral("Memo being typed"), 2, 0, CSkinEdit::ES_MULTILINE | CSkinEdit::ES_WANTRETURN,
              QColor(8, 3, 69), Qt::white)});
    // Alignment 1 is the centred case; the two edits above use 0.
    section.tiles.append(
        {QStringLiteral("border 3, centred"), make(Ko(u"가운데 정렬\nCentred"), 3, 1, CSkinEdit::ES_MULTILINE,
                                                   QColor(8, 3, 69), QColor(236, 233, 213))});
    return section;
}

// ---- scroll bars ----

Section ScrollBars()
{
    Section section{QStringLiteral("CSkinScrollBar on a list (skin 2002)"), {}};
    // Loaded once and shared by all the lists below.
    const QImage skin = SkinBitmap(CSkinScrollBar::kListSkinBitmap);
    enum Kind
    {
        Idle,
        ArrowHover,
        ArrowPressed,
        ThumbHover,
        ThumbDragged,
        NothingToScroll,
        BothBars
    };
    const QList<std::pair<Kind, const char*>> kinds = {
        {Idle, "idle"},
        {ArrowHover, "down arrow, pointer over"},
        {ArrowPressed, "down arrow held"},
        {ThumbHover, "thumb, pointer over"},
        {ThumbDragged, "thumb dragged"},
        {NothingToScroll, "everything fits (bar kept on)"},
        {BothBars, "both bars and the corner"},
    };
    for (const auto& [kind, what] : kinds) {
        // A new list for each tile, so a hover, press or scroll position from one cannot leak into
        // the next.
        QListWidget list;
        QPalette palette = list.palette();
        palette.setColor(QPalette::Base, QColor(25, 25, 25));
        palette.setColor(QPalette::Text, QColor(153, 153, 153));
        list.setPalette(palette);
        list.setFont(F(15, QFont::Normal));
        list.setFrameShape(QFrame::NoFrame);
        // Three rows fit into the height of 160 and forty do not, which decides whether there is
        // anything to scroll.
        const int count = kind == NothingToScroll ? 3 : 40;
        for (int i = 0; i < count; ++i) {
            // The row index serves as the minute, padded to two digits: row 7 reads 10:07:00. With
            // 40 rows it stays below 60. The longer text gives the horizontal bar something to
            // scroll.
            list.addItem(kind == BothBars
                             ? QStringLiteral("[E] 2024-03-15 10:%1:00  event recording, front and rear")
                                   .arg(i, 2, 10, QLatin1Char('0'))
                             : QStringLiteral("[C] 2024-03-15 10:%1:00").arg(i, 2, 10, QLatin1Char('0')));
        }
        // Must run before the vertical bar is fetched below: the static_cast is valid only once
        // the list's bar is a CSkinScrollBar.
        SkinScrollBars(skin, &list);
        // By default the list hides its bar when all rows fit, and this tile is about the bar in
        // that state.
        if (kind == NothingToScroll)
            list.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        list.setHorizontalScrollBarPolicy(kind == BothBars ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
        list.resize(198, 160);
        list.show();
        // Lets the list finish its layout, because the points below are computed from the bar's
        // final width and height.
        QCoreApplication::processEvents();
        auto* bar = static_cast<CSkinScrollBar*>(list.verticalScrollBar());
        // Four pixels above the bottom edge, inside the lower arrow cell.
        const QPoint downArrow(bar->width() / 2, bar->height() - 4);
        // The list is still at its top, so the thumb starts right below the upper arrow. With
        // cells of 12 pixels this point is at y = 16.
        const QPoint thumb(bar->width() / 2, bar->cellSize() + 4);
        switch (kind) {
        case ArrowHover:
            Send(bar, QEvent::MouseMove, downArrow);
            break;
        case ArrowPressed:
            Send(bar, QEvent::MouseButtonPress, downArrow, Qt::LeftButton);
            break;
        case ThumbHover:
            Send(bar, QEvent::MouseMove, thumb);
            break;
        case ThumbDragged:
            // A drag takes both events: the press takes hold of the thumb, and the move with the
            // button held pulls it 50 pixels down. The move alone would only hover.
            Send(bar, QEvent::MouseButtonPress, thumb, Qt::LeftButton);
            Send(bar, QEvent::MouseMove, thumb + QPoint(0, 50), Qt::LeftButton);
            break;
        // Idle, NothingToScroll and BothBars need no pointer event; the list's setup already makes
        // the difference.
        default:
            break;
        }
        section.tiles.append({QLatin1String(what), Grab(&list)});
        // If a held arrow has left the repeat timer running, the button is let go here. Doing so
        // before the grab would lose the pressed look.
        if (bar->repeatTimer().isActive())
            Send(bar, QEvent::MouseButtonRelease, downArrow, Qt::LeftButton);
    }
    return section;
}

// ---- message boxes, tooltips, About ----

OwnerLook Look(int language)
{
    // The default look for the language plus the logo picture, shared by the message boxes and the
    // About window.
    OwnerLook look = DefaultOwnerLook(language);
    look.logo = SkinBitmap(213);
    return look;
}

struct BoxEntry
{
    QString caption;
    int type;
    int language;
    QString text;
    bool plain = false;
    // Both captions stay empty unless the entry stands for a question with its own button texts.
    QString left = {};
    QString right = {};
    // Entries that do not choose an icon pass -1 to setIconKind.
    int iconKind = -1;
    // Despite its name this covers both buttons; 0 sends no event at all.
    int hoverLeft = 0; // 1: pointer over the left button, 2: right button held
};

Section MessageBoxes()
{
    Section section{QStringLiteral("CMsgBoxDlg"), {}};
    const QList<BoxEntry> items = {
        {QStringLiteral("type 4, English, pointer over Yes"),
         4,
         1,
         LabelText(Label::CloseQuestion, 1),
         false,
         {},
         {},
         -1,
         1},
        {QStringLiteral("type 4, Korean, No held"),
         4,
         0,
         LabelText(Label::CloseQuestion, 0),
         false,
         {},
         {},
         -1,
         2},
        {QStringLiteral("type 1, long English text"), 1, 1, LabelText(Label::CreateSettingsFileQuestion, 1)},
        {QStringLiteral("type 1, long Korean text"), 1, 0, LabelText(Label::CreateSettingsFileQuestion, 0)},
        {QStringLiteral("type 48, warning"), 48, 1, LabelText(Label::RemovableDiskRemoved, 1)},
        {QStringLiteral("type 64, information, Korean"), 64, 0, LabelText(Label::SettingsSaved, 0)},
        {QStringLiteral("type 64, long Korean text"), 64, 0, LabelText(Label::PreparingPrint, 0)},
        {QStringLiteral("AskYesNo, own captions"), 4, 1, LabelText(Label::CaptureComplete, 1), false,
         LabelText(Label::Open, 1), LabelText(Label::Close, 1), 64},
        {QStringLiteral("AskYesNo, own captions, Korean"), 4, 0, LabelText(Label::CaptureComplete, 0), false,
         LabelText(Label::Open, 0), LabelText(Label::Close, 0), 64},
        {QStringLiteral("plain variant, type 64: no button"), 64, 1, LabelText(Label::PreparingPrint, 1),
         true},
        {QStringLiteral("plain variant, type 4"), 4, 1, LabelText(Label::DefaultSettingsQuestion, 1), true},
    };
    for (const BoxEntry& item : items) {
        // A new box without a parent for each entry, destroyed at the end of the round.
        CMsgBoxDlg box(nullptr, Look(item.language));
        box.setType(item.type);
        box.setMessageText(item.text);
        box.setPlainVariant(item.plain);
        box.setLeftCaption(item.left);
        box.setRightCaption(item.right);
        box.setIconKind(item.iconKind);
        // show() returns at once, unlike exec(), so the loop goes on to the grab without waiting
        // for an answer.
        box.show();
        // The left button is yesButton() and the right one noButton(). Only the first two entries,
        // both of type 4, ask for an event.
        if (item.hoverLeft == 1)
            Send(box.yesButton(), QEvent::Enter, QPoint(5, 5));
        if (item.hoverLeft == 2)
            Send(box.noButton(), QEvent::MouseButtonPress, QPoint(5, 5), Qt::LeftButton);
        section.tiles.append({item.caption, Grab(&box)});
        box.hide();
    }
    return section;
}

Section Popups()
{
    Section section{QStringLiteral("CColorToolTip and CAboutDlg"), {}};
    struct TipEntry
    {
        QString caption;
        QSize size;
        QString text;
    };
    // The entries live in a temporary list that lasts as long as the loop, so the reference stays
    // valid.
    for (const TipEntry& item :
         {TipEntry{QStringLiteral("seek tooltip"), {46, 20}, QStringLiteral("01:23")},
          TipEntry{QStringLiteral("volume tooltip"), {20, 20}, QStringLiteral("50")},
          TipEntry{QStringLiteral("brightness tooltip"), {30, 20}, QStringLiteral("-30")},
          TipEntry{QStringLiteral("default colours"), {60, 20}, QStringLiteral("12:05")}}) {
        CColorToolTip tip;
        tip.Create(item.size.width(), item.size.height());
        // The caption doubles as the switch: the entry with this exact text skips the setters and
        // shows the tooltip's own colours. Changing the caption in the table means changing it
        // here too.
        if (item.caption != QStringLiteral("default colours")) {
            tip.setTipFont(F(15, QFont::Normal));
            tip.setTextColour(Qt::white);
            tip.setBackgroundColour(QColor(51, 51, 51));
        }
        tip.ShowAt(item.text, 400, 400);
        section.tiles.append({item.caption, Grab(&tip)});
        tip.Hide();
    }
    // The first window has a web address and the pointer over its close button; the second gets an
    // empty address and no event.
    for (const bool withAddress : {true, false}) {
        CAboutDlg about(nullptr, Look(kLanguageEnglish));
        about.setFirstLine(QStringLiteral("Talvo Viewer"));
        about.setSecondLine(QStringLiteral("1.0"));
        about.setWebAddress(withAddress ? QStringLiteral("https://www.example.com") : QString());
        about.show();
        if (withAddress)
            Send(about.closeButton(), QEvent::Enter, QPoint(3, 3));
        section.tiles.append({withAddress ? QStringLiteral("About, close under the pointer")
                                          : QStringLiteral("About, no address: no link"),
                              Grab(&about)});
        about.hide();
    }
    return section;
}

// ---- the sheet ----

QImage Compose(const QList<Section>& sections, const QString& source)
{
    const QFont titleFont = F(20, QFont::Bold);
    const QFont captionFont = F(13, QFont::Normal);
    // Line heights include a little air: 6 pixels below a title, 2 below a caption.
    const int titleHeight = QFontMetrics(titleFont).height() + 6;
    const int captionHeight = QFontMetrics(captionFont).height() + 2;

    // Place every tile first, wrapping rows at the sheet's width, to know the height.
    struct Placed
    {
        QRect rect;
        // Points into the caller's sections, which stay unchanged and alive during the whole call,
        // so no picture is copied.
        const Tile* tile;
    };
    QList<std::pair<QPoint, QString>> titles;
    QList<Placed> placed;
    // The first section starts below the sheet's own headline.
    int y = kMargin + titleHeight;
    for (const Section& section : sections) {
        titles.append({QPoint(kMargin, y), section.title});
        y += titleHeight;
        int x = kMargin;
        int rowHeight = 0;
        for (const Tile& tile : section.tiles) {
            // A tile is as wide as the wider of its picture and caption, so a long caption cannot
            // run into its neighbour.
            const int width =
                std::max(tile.image.width(), QFontMetrics(captionFont).horizontalAdvance(tile.caption));
            // Wraps when the tile would pass 1264: at x = 1000 a width of 300 ends at 1300 and
            // goes to the next row. The test on x keeps a tile that is wider than the sheet from
            // leaving an empty row before it.
            if (x > kMargin && x + width > kSheetWidth - kMargin) {
                x = kMargin;
                y += rowHeight + kGap;
                rowHeight = 0;
            }
            placed.append({QRect(x, y, width, tile.image.height() + captionHeight), &tile});
            x += width + kGap;
            // The tallest tile of a row decides where the next row begins.
            rowHeight = std::max(rowHeight, tile.image.height() + captionHeight);
        }
        y += rowHeight + 2 * kGap;
    }

    // y has now passed the last section, so the sheet can be created at its final height before
    // anything is painted.
    QImage sheet(kSheetWidth, y + kMargin, QImage::Format_RGB32);
    sheet.fill(kSheetColour);
    QPainter painter(&sheet);
    painter.setFont(titleFont);
    painter.setPen(kTitleColour);
    // Drawing text at a point places its baseline there, so the ascent is added to turn a top edge
    // into a baseline. The section titles need the same shift.
    painter.drawText(QPoint(kMargin, kMargin + QFontMetrics(titleFont).ascent()),
                     QStringLiteral("Talvo Viewer skinned controls - pictures: ") + source);
    for (const auto& [at, title] : titles)
        painter.drawText(at + QPoint(0, QFontMetrics(titleFont).ascent()), title);
    painter.setFont(captionFont);
    painter.setPen(kCaptionColour);
    for (const Placed& p : placed) {
        painter.drawImage(p.rect.topLeft(), p.tile->image);
        // The caption starts one pixel below the picture, within the captionHeight reserved when
        // the tile was placed.
        painter.drawText(
            QRect(p.rect.left(), p.rect.top() + p.tile->image.height() + 1, p.rect.width(), captionHeight),
            Qt::AlignLeft | Qt::AlignTop, p.tile->caption);
    }
    return sheet;
}

} // namespace

// Sets up fonts and pictures, draws all sections, composes the sheet and saves it. The setup has
// to come first, because the sections load pictures and fonts as they are built. Returns 1 if the
// sheet cannot be saved, otherwise 0.
int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const QString output = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("skin-gallery.png");

    InstallFontSubstitutions();
    // The artwork first; stand-ins for whatever it lacks.
    QTemporaryDir standIns;
    // The temporary folder is removed when main returns, so its pictures stay available while the
    // sections are drawn.
    fixtures::WriteNumberedPictures(standIns.path());
    // Decides only the wording of the headline and the printed line; the search path below is the
    // same either way.
    const bool artwork = QFile::exists(QStringLiteral(":/skin/2001.png"));
    QDir::setSearchPaths(QStringLiteral("skin"), {QStringLiteral(":/skin"), standIns.path()});
    const QString source =
        artwork ? QStringLiteral("compiled-in artwork") : QStringLiteral("stand-in pictures");

    std::printf("pictures: %s\n", qPrintable(source));
    // QFontInfo reports the face that was really matched, which may differ from the family asked
    // for and explains differences between sheets made on different machines.
    std::printf("\"Arial\" draws with %s, \"%s\" with %s\n",
                qPrintable(QFontInfo(F(15, QFont::Normal)).family()), qPrintable(FallbackLabelFace()),
                qPrintable(QFontInfo(CellHeightFont(FallbackLabelFace(), 12, QFont::Normal)).family()));

    // The sections are built in the order written, and that is also their order on the sheet.
    // Afterwards only captions and images remain, no widgets.
    const QList<Section> sections = {
        Buttons(kLanguageEnglish),
        Buttons(kLanguageKorean),
        ShapesAndDrawModes(),
        Sliders(),
        Labels(),
        Edits(),
        ScrollBars(),
        MessageBoxes(),
        Popups(),
    };
    const QImage sheet = Compose(sections, source);
    // The suffix of the output name selects the image format, so an unknown suffix fails here just
    // like a path that cannot be written.
    if (!sheet.save(output)) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(output));
        return 1;
    }
    std::printf("wrote %s (%d x %d)\n", qPrintable(output), sheet.width(), sheet.height());
    return 0;
}
