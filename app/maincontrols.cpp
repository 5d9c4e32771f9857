// The main window's controls, built once at initialization.
#include "app/maincontrols.h"

#include "app/mainlayout.h"
#include "i18n/labels.h"
#include "recordings/readout.h"
#include "skin/ccolortooltip.h"
#include "skin/cmysliderctrl.h"
#include "skin/cskinedit.h"
#include "skin/cskinstatic.h"
#include "skin/cxskinbutton.h"
#include "skin/drawtext.h"

namespace talvo {

using namespace layout;

namespace {

// The three category buttons and the speed-step button carry captions; the others are pictures.
struct Caption
{
    int id;
    Label label;
};
constexpr Caption kCategoryCaptions[] = {
    {IDC_NORMAL_CHECK, Label::FilterConstant}, {IDC_NORMAL_UNCHECK, Label::FilterConstant},
    {IDC_EVENT_CHECK, Label::FilterEvent},     {IDC_EVENT_UNCHECK, Label::FilterEvent},
    {IDC_USER_CHECK, Label::FilterParking},    {IDC_USER_UNCHECK, Label::FilterParking},
};

// The category pairs: each "check" button (shown while its category is listed) with its
// "uncheck" button.
struct CategoryPair
{
    int check;
    int uncheck;
};
// kindFilters() fills slot i of its result from row i here, so the row order decides which kind a
// button filters. There must be at least as many rows as KindFilters has slots.
constexpr CategoryPair kCategories[] = {
    {IDC_NORMAL_CHECK, IDC_NORMAL_UNCHECK},
    {IDC_EVENT_CHECK, IDC_EVENT_UNCHECK},
    {IDC_USER_CHECK, IDC_USER_UNCHECK},
};

} // namespace

// The owner and fonts are stored first because the steps below work from these members. The
// statics come before the first needle: siblings made later lie on top, and the needle belongs
// over the speed label. needleShown starts at 0, so it already names the needle shown here.
void MainControls::Build(QWidget* owner, const std::array<QFont, 5>& fonts, int languageIndex)
{
    m_owner = owner;
    m_fonts = fonts;
    auto makeTip = [this](QSize size) {
        auto* tip = new CColorToolTip(m_owner);
        tip->Create(size.width(), size.height());
        tip->setTipFont(m_fonts[0]);
        tip->setTextColour(kTipText);
        tip->setBackgroundColour(kTipBackground);
        tip->setDisplayTime(kTipDisplayMs);
        return tip;
    };
    seekTip = makeTip(kSeekTipSize);
    volumeTip = makeTip(kVolumeTipSize);
    brightnessTip = makeTip(kBrightnessTipSize);

    BuildButtons(languageIndex);
    BuildStatics(languageIndex);
    needles.fill(nullptr);
    Needle(0)->show();
    BuildSliders(languageIndex);
}

// Makes one button per row of the layout table and files it under its id. Other methods reach them
// with buttons[id], where QHash inserts a null pointer for an unknown id, so an id used that way
// needs its row in the table.
void MainControls::BuildButtons(int languageIndex)
{
    for (const ButtonLayout& place : Buttons()) {
        auto* button = new CxSkinButton(QString(), CxSkinButton::PushButton, place.rect, m_owner, place.id);
        button->SetBitmaps(place.normal, place.pressed, place.hover, place.disabled, 0);
        button->setGeometry(place.rect);
        button->setFocusPolicy(Qt::NoFocus);
        if (place.tip)
            button->setToolTip(LabelText(*place.tip, languageIndex));
        buttons.insert(place.id, button);
    }
    // No recording is shown yet. EnableFor() later switches the first three, but it does not
    // handle the memo button.
    for (const int id : {IDC_CAPTURE, IDC_PRINT, IDC_FULL_SCREEN, IDC_MEMO})
        buttons[id]->setEnabled(false);

    // Normal and hover colours are equal, so the caption does not react to the pointer. With an
    // inset of 6 the focus margin becomes 4, and the two added pixels bring the text to 6.
    CxSkinButton* title = buttons[IDC_TITLE];
    title->setFont(m_fonts[0]);
    title->setNormalTextColour(kTitleText);
    title->setHoverTextColour(kTitleText);
    title->setTextFormat(DT_LEFT | DT_VCENTER);
    // The caption sits this far in from the left: the caption rectangle is inset by the focus
    // margin plus two pixels, and the window never gives its buttons the focus.
    title->setFocusMargin(kTitleTextInset - 2);

    for (const Caption& caption : kCategoryCaptions) {
        CxSkinButton* button = buttons[caption.id];
        button->setFont(m_fonts[0]);
        button->setText(LabelText(caption.label, languageIndex));
        button->setNormalTextColour(kCategoryText);
        button->setHoverTextColour(kCategoryHover);
        button->setTextFormat(DT_LEFT | DT_VCENTER);
    }

    // The category buttons show they can be clicked; the window's other buttons keep the arrow.
    for (const int id : {IDC_NORMAL_CHECK, IDC_NORMAL_UNCHECK, IDC_EVENT_CHECK, IDC_EVENT_UNCHECK,
                         IDC_USER_CHECK, IDC_USER_UNCHECK})
        buttons[id]->setCursor(Qt::PointingHandCursor);

    CxSkinButton* step = buttons[IDC_NORMAL_SPEED];
    step->setFont(m_fonts[1]);
    step->setNormalTextColour(kSpeedStepText);
    step->setHoverTextColour(kSpeedStepHover);
    step->setText(QStringLiteral("1x"));

    // Play and pause share one rectangle, as do the two sound buttons, so one of each has to be
    // hidden. The category and order pairs get their state from ResetFilters().
    buttons[IDC_PLAY]->hide();
    buttons[IDC_NO_SOUND]->hide();
}

// Each label made here also joins the labels list, even a caption that has no member of its own.
// The font number indexes m_fonts and must be 0 to 4.
CSkinStatic* MainControls::MakeStatic(const QRect& rect, int font, const QColor& text,
                                      const QColor& background, int format)
{
    auto* label = new CSkinStatic(m_owner);
    label->setGeometry(rect);
    label->setSkinFont(m_fonts[static_cast<std::size_t>(font)]);
    label->setTextColour(text);
    label->setBackgroundColour(background);
    label->setTextFormat(format);
    labels.push_back(label);
    return label;
}

// Labels whose text changes later are kept in a member by their role; captions get their text here
// once, in the language given. The time and file name labels get only a tip and no text yet.
void MainControls::BuildStatics(int languageIndex)
{
    for (const StaticLayout& place : Statics()) {
        CSkinStatic* label = MakeStatic(place.rect, place.font, place.text, place.background, place.format);
        switch (place.role) {
        case StaticRole::Time:
            timeLabel = label;
            label->AddTip(LabelText(Label::TipPlayTime, languageIndex));
            break;
        case StaticRole::FileName:
            fileLabel = label;
            label->AddTip(LabelText(Label::TipVideoFile, languageIndex));
            break;
        case StaticRole::SpeedValue:
            speedLabel = label;
            label->setText(QStringLiteral("0 km/h"));
            break;
        case StaticRole::MemoCaption:
            label->setText(LabelText(Label::Memo, languageIndex));
            break;
        case StaticRole::DistanceCaption:
            label->setText(LabelText(Label::TotalMileage, languageIndex));
            break;
        case StaticRole::DistanceValue:
            distanceLabel = label;
            label->setText(QStringLiteral("0 km "));
            break;
        case StaticRole::AverageCaption:
            label->setText(LabelText(Label::AverageMaxSpeed, languageIndex));
            break;
        case StaticRole::AverageValue:
            averageLabel = label;
            label->setText(QStringLiteral("0 / 0 km/h "));
            break;
        case StaticRole::LegendSpeed:
            label->setText(LabelText(Label::Speed, languageIndex));
            break;
        case StaticRole::LegendImpact:
            label->setText(LabelText(Label::Impact, languageIndex));
            break;
        }
    }

    memoDisplay = new CSkinEdit(m_owner, IDC_MEMO_DISPLAY);
    memoDisplay->setGeometry(kMemoDisplayRect);
    memoDisplay->setFontHeight(kMemoTextHeight);
    memoDisplay->setTextColour(kMemoText);
    memoDisplay->SetBackground(kMemoBackground);
    memoDisplay->setLightBorderColour(kMemoBackground);
    memoDisplay->setDarkBorderColour(kMemoBackground);
    memoDisplay->RecreateEdit(CSkinEdit::ES_MULTILINE | CSkinEdit::ES_AUTOVSCROLL | CSkinEdit::ES_READONLY |
                              CSkinEdit::ES_WANTRETURN);
}

// The slot is filled through a reference, so a second call with the same index returns the same
// button. The index must be 0 to 87. A new needle comes back hidden, and the caller shows it.
CxSkinButton* MainControls::Needle(int index)
{
    CxSkinButton*& needle = needles[static_cast<std::size_t>(index)];
    if (needle)
        return needle;
    needle = new CxSkinButton(QString(), CxSkinButton::PushButton, kNeedleRect, m_owner, 0);
    // Pictures and masks alternate: index 5 gives picture 2310 and mask 2311, and the last index,
    // 87, gives 2474 and 2475.
    const int picture = kNeedleFirstBitmap + 2 * index;
    needle->SetBitmaps(picture, picture, picture, picture, picture + 1);
    needle->setFocusPolicy(Qt::NoFocus);
    needle->setEnabled(false);
    needle->hide();
    // Drawn over the background only: clicks go to the window underneath.
    needle->setAttribute(Qt::WA_TransparentForMouseEvents);
    // Made late, a needle still lies where the first ones do: only the speed label, made
    // before any of them, shares pixels with it, and lies under it either way.
    return needle;
}

void MainControls::BuildSliders(int languageIndex)
{
    for (const SliderLayout& place : Sliders()) {
        auto* slider = new CMySliderCtrl(m_owner, place.id);
        slider->SetSkin(place.channelBitmap, place.rect.width(), place.rect.height(), kThumbWidth,
                        kThumbHeight);
        slider->move(place.rect.topLeft());
        slider->SetRangeMax(place.rangeMax);
        slider->SetSelection(place.rangeMax);
        if (place.tip)
            slider->setToolTip(LabelText(*place.tip, languageIndex));
        // Whatever is neither seek nor volume is taken for brightness, so a fourth row in the
        // table would need its own branch here, or it would replace brightnessSlider.
        if (place.id == IDC_SEEK)
            seekSlider = slider;
        else if (place.id == IDC_VOLUME)
            volumeSlider = slider;
        else
            brightnessSlider = slider;
    }
}

// Null for an id that is no slider, and for the three sliders until Build() has run.
CMySliderCtrl* MainControls::slider(int id) const
{
    switch (id) {
    case IDC_SEEK:
        return seekSlider;
    case IDC_VOLUME:
        return volumeSlider;
    case IDC_BRIGHTNESS:
        return brightnessSlider;
    default:
        return nullptr;
    }
}

// The new needle is shown before the old one is hidden, so the dial is not left empty in between.
// Going from 0 to 12 makes needle 12 if needed, shows it, hides 0 and stores 12. The second test
// keeps a current needle that was not visible from being hidden right after it is shown.
void MainControls::ShowNeedle(int index)
{
    if (index == needleShown && Needle(index)->isVisible())
        return;
    Needle(index)->show();
    if (index != needleShown)
        Needle(needleShown)->hide();
    needleShown = index;
}

void MainControls::SetSliderValue(CMySliderCtrl* slider, int value)
{
    slider->setPosition(value);
    slider->update();
}

// Slower and faster follow the active flag alone, whatever the speed step. At 1/8x or 8x,
// ShowSpeedStep() has to run afterwards to disable the one that leads off the ladder. The play,
// marker and memo buttons are left as they are.
void MainControls::EnableFor(bool active, bool folderOpen, bool fullScreenShown)
{
    buttons[IDC_CAPTURE]->setEnabled(active && !fullScreenShown);
    buttons[IDC_PRINT]->setEnabled(active && !fullScreenShown);
    buttons[IDC_FULL_SCREEN]->setEnabled(active);
    for (const int id : {IDC_NORMAL_CHECK, IDC_NORMAL_UNCHECK, IDC_EVENT_CHECK, IDC_EVENT_UNCHECK,
                         IDC_USER_CHECK, IDC_USER_UNCHECK, IDC_SORT_ASCENDING, IDC_SORT_DESCENDING})
        buttons[id]->setEnabled(folderOpen);
    for (const int id :
         {IDC_SLOWER, IDC_FASTER, IDC_PREV_FILE, IDC_PREV_STEP, IDC_PAUSE, IDC_NEXT_STEP, IDC_NEXT_FILE})
        buttons[id]->setEnabled(active);
}

void MainControls::ShowReadout(const PlaybackReadout& readout, bool moveThumb)
{
    ShowNeedle(readout.needle);
    timeLabel->setText(readout.timeText);
    speedLabel->setText(readout.speedText);
    if (moveThumb) {
        seekBarPosition = readout.seekBarPosition;
        SetSliderValue(seekSlider, seekBarPosition);
    }
}

// Only the stored seek position goes to 0; the slider itself is not moved here. ShowPlaying(true)
// brings back the pause button, so isPauseShown() answers true afterwards although nothing is
// shown.
void MainControls::ClearReadout()
{
    seekBarPosition = 0;
    buttons[IDC_MEMO]->setEnabled(false);
    memoDisplay->SetEditText(QString());
    timeLabel->setText(QString());
    fileLabel->setText(QString());
    speedLabel->setText(SpeedReadoutText(0));
    distanceLabel->setText(DistanceSummaryText(0));
    averageLabel->setText(SpeedSummaryText(0, 0));
    ShowPlaying(true);
    ShowNeedle(0);
}

void MainControls::ShowPlaying(bool playing)
{
    buttons[IDC_PAUSE]->setVisible(playing);
    buttons[IDC_PLAY]->setVisible(!playing);
}

// value() gives null without adding an entry, so this answers false before Build(). isHidden()
// looks at the button's own state, while isVisible() would also be false whenever the main window
// is not shown.
bool MainControls::isPauseShown() const
{
    return buttons.value(IDC_PAUSE) && !buttons[IDC_PAUSE]->isHidden();
}

void MainControls::ShowSound(bool on)
{
    buttons[IDC_SOUND]->setVisible(on);
    buttons[IDC_NO_SOUND]->setVisible(!on);
}

// The step indexes the ladder and must be 0 to 6. Step 3 disables the 1x button and enables both
// others; step 6 shows 8x and disables faster. The active state plays no part, so this can enable
// buttons that EnableFor() had disabled.
void MainControls::ShowSpeedStep(int step)
{
    constexpr int kLastStep = int(std::size(kSpeedLadder)) - 1;
    buttons[IDC_NORMAL_SPEED]->setText(QString::fromLatin1(kSpeedLadder[step].caption));
    buttons[IDC_NORMAL_SPEED]->setEnabled(step != kNormalSpeedStep);
    buttons[IDC_SLOWER]->setEnabled(step > 0);
    buttons[IDC_FASTER]->setEnabled(step < kLastStep);
}

void MainControls::ResetFilters()
{
    for (const CategoryPair& pair : kCategories) {
        buttons[pair.check]->show();
        buttons[pair.uncheck]->hide();
    }
    buttons[IDC_SORT_ASCENDING]->show();
    buttons[IDC_SORT_DESCENDING]->hide();
}

// Say constant and event are listed and parking is not. Pressing IDC_EVENT_CHECK counts one other
// category and swaps the event pair; pressing IDC_NORMAL_CHECK then counts none and changes
// nothing. An "uncheck" button skips the count, since it only adds a category. An id from no pair
// also returns false.
bool MainControls::ToggleCategory(int id)
{
    for (const CategoryPair& pair : kCategories) {
        if (id == pair.check) {
            // The last category shown stays: a list of nothing would only puzzle.
            int othersShown = 0;
            // The pressed button is still showing at this point, so its own pair has to be left
            // out of the count.
            for (const CategoryPair& other : kCategories)
                othersShown += other.check != id && !buttons[other.check]->isHidden() ? 1 : 0;
            if (othersShown == 0)
                return false;
        } else if (id != pair.uncheck) {
            continue;
        }
        buttons[pair.check]->setVisible(id == pair.uncheck);
        buttons[pair.uncheck]->setVisible(id == pair.check);
        return true;
    }
    return false;
}

// The button shown stands for the order in force, so pressing descending brings up ascending. Any
// id other than IDC_SORT_DESCENDING is treated as the ascending button.
void MainControls::ToggleDateOrder(int id)
{
    const bool ascendingNow = id == IDC_SORT_DESCENDING;
    buttons[IDC_SORT_ASCENDING]->setVisible(ascendingNow);
    buttons[IDC_SORT_DESCENDING]->setVisible(!ascendingNow);
}

// The buttons themselves hold the filter state: a kind is on while its "check" button is not
// hidden. A button that does not exist yet reads as off.
KindFilters MainControls::kindFilters() const
{
    KindFilters filters{};
    for (std::size_t i = 0; i < filters.size(); ++i) {
        const CxSkinButton* check = buttons.value(kCategories[i].check);
        filters[i] = check && !check->isHidden();
    }
    return filters;
}

bool MainControls::isAscendingShown() const
{
    const CxSkinButton* ascending = buttons.value(IDC_SORT_ASCENDING);
    return ascending && !ascending->isHidden();
}

} // namespace talvo
