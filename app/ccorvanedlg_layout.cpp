// The main window's controls and child windows, built once at initialization.
#include "app/ccorvanedlg.h"

#include "app/mainlayout.h"
#include "capture/ccapturemapdlg.h"
#include "core/inifile.h"
#include "i18n/cameratitle.h"
#include "map/clargemapdlg.h"
#include "map/csmallmapdlg.h"
#include "map/maptiles.h"
#include "playback/cfullscreendlg.h"
#include "playback/cgraphdlg.h"
#include "playback/cqrxvideoview.h"
#include "playback/cvideo2dlg.h"
#include "recordings/creclistdlg.h"
#include "skin/ccolortooltip.h"
#include "skin/cmysliderctrl.h"
#include "skin/cskinedit.h"
#include "skin/cskinstatic.h"
#include "skin/cxskinbutton.h"
#include "skin/drawtext.h"
#include "skin/skinfonts.h"
#include "skin/skinimages.h"

using namespace talvo;
using namespace talvo::layout;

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

} // namespace

void CCorvaneDlg::BuildFonts()
{
    InstallFontSubstitutions();
    for (std::size_t i = 0; i < m_fonts.size(); ++i)
        m_fonts[i] = CellHeightFont(QStringLiteral("Arial"), kFonts[i].height, kFonts[i].weight);
}

void CCorvaneDlg::BuildControls()
{
    BuildFonts();

    auto makeTip = [this](QSize size) {
        auto* tip = new CColorToolTip(this);
        tip->Create(size.width(), size.height());
        tip->setTipFont(m_fonts[0]);
        tip->setTextColour(kTipText);
        tip->setBackgroundColour(kTipBackground);
        tip->setDisplayTime(kTipDisplayMs);
        return tip;
    };
    m_seekTip = makeTip(kSeekTipSize);
    m_volumeTip = makeTip(kVolumeTipSize);
    m_brightnessTip = makeTip(kBrightnessTipSize);

    BuildButtons();
    BuildStatics();
    BuildNeedles();
    BuildSliders();
    BuildChildWindows();
}

void CCorvaneDlg::BuildButtons()
{
    for (const ButtonLayout& place : Buttons()) {
        auto* button = new CxSkinButton(QString(), CxSkinButton::PushButton, place.rect, this, place.id);
        button->SetBitmaps(place.normal, place.pressed, place.hover, place.disabled, 0);
        button->setGeometry(place.rect);
        button->setFocusPolicy(Qt::NoFocus);
        if (place.tip)
            button->setToolTip(LabelText(*place.tip, m_languageIndex));
        connect(button, &CxSkinButton::clicked, this, [this, id = place.id] { OnButton(id); });
        m_buttons.insert(place.id, button);
    }
    for (const int id : {IDC_CAPTURE, IDC_PRINT, IDC_FULL_SCREEN, IDC_MEMO})
        m_buttons[id]->setEnabled(false);

    CxSkinButton* title = m_buttons[IDC_TITLE];
    title->setFont(m_fonts[0]);
    title->setNormalTextColour(kTitleText);
    title->setHoverTextColour(kTitleText);
    title->setTextFormat(DT_LEFT | DT_VCENTER);
    // The caption sits this far in from the left: the caption rectangle is inset by the focus
    // margin plus two pixels, and the window never gives its buttons the focus.
    title->setFocusMargin(kTitleTextInset - 2);
    title->setText(CameraTitle(1, mirrored(1), m_languageIndex));

    for (const Caption& caption : kCategoryCaptions) {
        CxSkinButton* button = m_buttons[caption.id];
        button->setFont(m_fonts[0]);
        button->setText(LabelText(caption.label, m_languageIndex));
        button->setNormalTextColour(kCategoryText);
        button->setHoverTextColour(kCategoryHover);
        button->setTextFormat(DT_LEFT | DT_VCENTER);
    }

    // The category buttons show they can be clicked; the window's other buttons keep the arrow.
    for (const int id : {IDC_NORMAL_CHECK, IDC_NORMAL_UNCHECK, IDC_EVENT_CHECK, IDC_EVENT_UNCHECK,
                         IDC_USER_CHECK, IDC_USER_UNCHECK})
        m_buttons[id]->setCursor(Qt::PointingHandCursor);

    CxSkinButton* step = m_buttons[IDC_NORMAL_SPEED];
    step->setFont(m_fonts[1]);
    step->setNormalTextColour(kSpeedStepText);
    step->setHoverTextColour(kSpeedStepHover);
    step->setText(QStringLiteral("1x"));

    m_buttons[IDC_PLAY]->hide();
    m_buttons[IDC_NO_SOUND]->hide();
}

CSkinStatic* CCorvaneDlg::MakeStatic(const QRect& rect, int font, const QColor& text,
                                     const QColor& background, int format)
{
    auto* label = new CSkinStatic(this);
    label->setGeometry(rect);
    label->setSkinFont(m_fonts[static_cast<std::size_t>(font)]);
    label->setTextColour(text);
    label->setBackgroundColour(background);
    label->setTextFormat(format);
    // Pressing a label moves the window, as pressing the background does.
    connect(label, &CSkinStatic::dragRequested, this, &CCorvaneDlg::StartDrag);
    return label;
}

void CCorvaneDlg::BuildStatics()
{
    for (const StaticLayout& place : Statics()) {
        CSkinStatic* label = MakeStatic(place.rect, place.font, place.text, place.background, place.format);
        switch (place.role) {
        case StaticRole::Time:
            m_timeLabel = label;
            label->AddTip(LabelText(Label::TipPlayTime, m_languageIndex));
            break;
        case StaticRole::FileName:
            m_fileLabel = label;
            label->AddTip(LabelText(Label::TipVideoFile, m_languageIndex));
            break;
        case StaticRole::SpeedValue:
            m_speedLabel = label;
            label->setText(QStringLiteral("0 km/h"));
            break;
        case StaticRole::MemoCaption:
            label->setText(LabelText(Label::Memo, m_languageIndex));
            break;
        case StaticRole::DistanceCaption:
            label->setText(LabelText(Label::TotalMileage, m_languageIndex));
            break;
        case StaticRole::DistanceValue:
            m_distanceLabel = label;
            label->setText(QStringLiteral("0 km "));
            break;
        case StaticRole::AverageCaption:
            label->setText(LabelText(Label::AverageMaxSpeed, m_languageIndex));
            break;
        case StaticRole::AverageValue:
            m_averageLabel = label;
            label->setText(QStringLiteral("0 / 0 km/h "));
            break;
        case StaticRole::LegendSpeed:
            label->setText(LabelText(Label::Speed, m_languageIndex));
            break;
        case StaticRole::LegendImpact:
            label->setText(LabelText(Label::Impact, m_languageIndex));
            break;
        }
    }

    m_memoDisplay = new CSkinEdit(this, IDC_MEMO_DISPLAY);
    m_memoDisplay->setGeometry(kMemoDisplayRect);
    m_memoDisplay->setFontHeight(kMemoTextHeight);
    m_memoDisplay->setTextColour(kMemoText);
    m_memoDisplay->SetBackground(kMemoBackground);
    m_memoDisplay->setLightBorderColour(kMemoBackground);
    m_memoDisplay->setDarkBorderColour(kMemoBackground);
    m_memoDisplay->RecreateEdit(CSkinEdit::ES_MULTILINE | CSkinEdit::ES_AUTOVSCROLL | CSkinEdit::ES_READONLY |
                                CSkinEdit::ES_WANTRETURN);
}

void CCorvaneDlg::BuildNeedles()
{
    // The needle positions are made as the speed first reaches them: decoding all 88 pictures
    // and shapes up front would hold up the start by a tenth of a second.
    m_needles.fill(nullptr);
    Needle(0)->show();
}

CxSkinButton* CCorvaneDlg::Needle(int index)
{
    CxSkinButton*& needle = m_needles[static_cast<std::size_t>(index)];
    if (needle)
        return needle;
    needle = new CxSkinButton(QString(), CxSkinButton::PushButton, kNeedleRect, this, 0);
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

void CCorvaneDlg::BuildSliders()
{
    for (const SliderLayout& place : Sliders()) {
        auto* slider = new CMySliderCtrl(this, place.id);
        slider->SetSkin(place.channelBitmap, place.rect.width(), place.rect.height(), kThumbWidth,
                        kThumbHeight);
        slider->move(place.rect.topLeft());
        slider->SetRangeMax(place.rangeMax);
        slider->SetSelection(place.rangeMax);
        if (place.tip)
            slider->setToolTip(LabelText(*place.tip, m_languageIndex));
        slider->installEventFilter(this);
        connect(slider, &CMySliderCtrl::sliderPressed, this, &CCorvaneDlg::OnSliderPressed);
        connect(slider, &CMySliderCtrl::sliderDragged, this, &CCorvaneDlg::OnSliderDragged);
        connect(slider, &CMySliderCtrl::sliderReleased, this, &CCorvaneDlg::OnSliderReleased);
        connect(slider, &CMySliderCtrl::sliderHovered, this, &CCorvaneDlg::OnSliderHovered);
        if (place.id == IDC_SEEK)
            m_seekSlider = slider;
        else if (place.id == IDC_VOLUME)
            m_volumeSlider = slider;
        else
            m_brightnessSlider = slider;
    }
    SetSliderValue(m_seekSlider, 0);
    SetSliderValue(m_volumeSlider, m_settings.volume);
    SetSliderValue(m_brightnessSlider, m_settings.bright);
}

void CCorvaneDlg::BuildChildWindows()
{
    m_recList = new CRecListDlg(this, this);
    m_recList->setGeometry(kRecordingListRect);
    connect(m_recList, &CRecListDlg::trackExportRequested, this, &CCorvaneDlg::OnExportTrack);

    // The window's own surface is made before the map windows exist. Made after, it would count
    // their browser views as its own and draw itself through OpenGL: on a machine without a
    // graphics card every paint of the window would then go through a software renderer.
    winId();
    const MapTileSettings tiles = ReadMapTileSettings(CIniFile(m_paths.settingsFile()));
    m_smallMap = new CSmallMapDlg(this, tiles, this);
    m_largeMap = new CLargeMapDlg(this, tiles, this, false);
    // The report's map loads once the maps the user sees have their pages.
    m_captureMap = new CCaptureMapDlg(m_paths.tempFolder(), tiles, this, false);
    connect(m_captureMap, &CCaptureMapDlg::pageLoaded, this, [this] { DeleteMapFilesWhenLoaded(); });

    m_video2 = new CVideo2Dlg(ownerLook(), this);
    m_video2->SetMirrored(mirrored(2));
    m_video2->setPlayerKeys(this);
    m_video2->hide();
    connect(m_video2, &CVideo2Dlg::mirrorClicked, this, [this] { ToggleMirror(2); });
    connect(m_video2, &CVideo2Dlg::attachRequested, this, [this] { PlaceSecondVideo(); });

    m_graph = new CGraphDlg(this, ownerLook(), this);
    m_graph->setGeometry(kGraphRect);
    m_graph->hide();

    // A window of its own (it covers a whole screen), owned by this one.
    m_fullScreen = new CFullScreenDlg(this, ownerLook(), this);
    m_fullScreen->hide();

    m_videoView = new CQrxVideoView(this);
    m_videoView->setWindowTitle(QStringLiteral("Video window 1"));
    m_videoView->setGeometry(kVideoRect);
    m_videoView->hide();

    m_player.Attach(m_videoView->target(), m_video2->view()->target());
    m_player.SetVolume(m_settings.volume);
}

CMySliderCtrl* CCorvaneDlg::slider(int id) const
{
    switch (id) {
    case IDC_SEEK:
        return m_seekSlider;
    case IDC_VOLUME:
        return m_volumeSlider;
    case IDC_BRIGHTNESS:
        return m_brightnessSlider;
    default:
        return nullptr;
    }
}

void CCorvaneDlg::OnButton(int id)
{
    switch (id) {
    case IDC_CLOSE:
        OnCloseCommand();
        break;
    case IDC_MINIMIZE:
        OnMinimize();
        break;
    case IDC_FOLDER:
        OnFolderCommand();
        break;
    case IDC_TITLE:
        ToggleMirror(1);
        break;
    case IDC_MEMO:
        OnMemo();
        break;
    case IDC_PLAY:
        OnPlay();
        break;
    case IDC_PAUSE:
        OnPause();
        break;
    case IDC_PREV_FILE:
        OnPrevFile();
        break;
    case IDC_NEXT_FILE:
        OnNextFile();
        break;
    case IDC_PREV_MARKER:
        OnPrevMarker();
        break;
    case IDC_NEXT_MARKER:
        OnNextMarker();
        break;
    case IDC_PREV_STEP:
        OnPrevStep();
        break;
    case IDC_NEXT_STEP:
        OnNextStep();
        break;
    case IDC_SLOWER:
        OnSlower();
        break;
    case IDC_FASTER:
        OnFaster();
        break;
    case IDC_NORMAL_SPEED:
        OnNormalSpeed();
        break;
    case IDC_SOUND:
        OnMute();
        break;
    case IDC_NO_SOUND:
        OnSoundOn();
        break;
    case IDC_MAP:
        OnMapCommand();
        break;
    case IDC_CAPTURE:
        OnCapture();
        break;
    case IDC_CONFIG:
        OnSettingsCommand();
        break;
    case IDC_FULL_SCREEN:
        OnFullScreen();
        break;
    case IDC_ABOUT:
        OnAbout();
        break;
    case IDC_NORMAL_CHECK:
    case IDC_NORMAL_UNCHECK:
    case IDC_EVENT_CHECK:
    case IDC_EVENT_UNCHECK:
    case IDC_USER_CHECK:
    case IDC_USER_UNCHECK:
        OnCategory(id);
        break;
    case IDC_SORT_ASCENDING:
    case IDC_SORT_DESCENDING:
        OnDateOrder(id);
        break;
    case IDC_PRINT:
        OnPrint();
        break;
    default:
        break;
    }
}
