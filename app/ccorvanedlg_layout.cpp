// The main window's controls and child windows, built once at initialization, and its buttons.
#include "app/ccorvanedlg.h"

#include "app/mainlayout.h"
#include "app/printjob.h"
#include "core/inifile.h"
#include "i18n/cameratitle.h"
#include "map/maptiles.h"
#include "playback/cgraphdlg.h"
#include "recordings/creclistdlg.h"
#include "skin/cmysliderctrl.h"
#include "skin/cskinstatic.h"
#include "skin/cxskinbutton.h"

using namespace talvo;
using namespace talvo::layout;

void CCorvaneDlg::BuildControls()
{
    m_ui.Build(this, m_look.fonts, languageIndex());

    for (auto it = m_ui.buttons.cbegin(); it != m_ui.buttons.cend(); ++it)
        connect(it.value(), &CxSkinButton::clicked, this, [this, id = it.key()] { OnButton(id); });
    m_ui.buttons[IDC_TITLE]->setText(CameraTitle(1, mirrored(1), languageIndex()));
    for (CSkinStatic* label : m_ui.labels)
        connect(label, &CSkinStatic::dragRequested, this, &CCorvaneDlg::StartDrag);
    for (CMySliderCtrl* slider : {m_ui.seekSlider, m_ui.volumeSlider, m_ui.brightnessSlider}) {
        slider->installEventFilter(this);
        connect(slider, &CMySliderCtrl::sliderPressed, this, [this](int id) { m_sliders.Pressed(id); });
        connect(slider, &CMySliderCtrl::sliderDragged, this, [this](int id) { m_sliders.Dragged(id); });
        connect(slider, &CMySliderCtrl::sliderReleased, this, [this](int id) { m_sliders.Released(id); });
        connect(slider, &CMySliderCtrl::sliderHovered, this, [this](int id) { m_sliders.Hovered(id); });
    }
    MainControls::SetSliderValue(m_ui.seekSlider, 0);
    MainControls::SetSliderValue(m_ui.volumeSlider, m_settings.volume);
    MainControls::SetSliderValue(m_ui.brightnessSlider, m_settings.bright);
    BuildChildWindows();
}

void CCorvaneDlg::BuildChildWindows()
{
    m_recList = new CRecListDlg(this, this);
    m_recList->setGeometry(kRecordingListRect);
    connect(m_recList, &CRecListDlg::trackExportRequested, this, &CCorvaneDlg::OnExportTrack);
    connect(m_recList, &CRecListDlg::videoExportRequested, this, &CCorvaneDlg::OnExportVideo);

    // The window's own surface is made before the map windows exist. Made after, it would count
    // their browser views as its own and draw itself through OpenGL: on a machine without a
    // graphics card every paint of the window would then go through a software renderer.
    winId();
    m_maps.Create(ReadMapTileSettings(CIniFile(m_paths.settingsFile())));
    m_maps.setOwnerMoved([this] { m_videos.PlaceSecond(); });

    m_graph = new CGraphDlg(this, ownerLook(), this);
    m_graph->setGeometry(kGraphRect);
    m_graph->hide();

    m_videos.Create(ownerLook(), m_session, mirrored(2));
    m_session.setSoundLevel(m_settings.volume);
    m_print = std::make_unique<PrintJob>(*this);
}

void CCorvaneDlg::OnButton(int id)
{
    using Command = void (CCorvaneDlg::*)();
    struct Binding
    {
        int id;
        Command command;
    };
    // The sound button shows while the sound is on: pressing it mutes; the mute button the other
    // way round. The title is camera 1's mirror switch.
    static constexpr Binding kBindings[] = {
        {IDC_CLOSE, &CCorvaneDlg::OnCloseCommand},
        {IDC_MINIMIZE, &CCorvaneDlg::OnMinimize},
        {IDC_FOLDER, &CCorvaneDlg::OnFolderCommand},
        {IDC_MEMO, &CCorvaneDlg::OnMemo},
        {IDC_PLAY, &CCorvaneDlg::OnPlay},
        {IDC_PAUSE, &CCorvaneDlg::OnPause},
        {IDC_PREV_FILE, &CCorvaneDlg::OnPrevFile},
        {IDC_NEXT_FILE, &CCorvaneDlg::OnNextFile},
        {IDC_PREV_MARKER, &CCorvaneDlg::OnPrevMarker},
        {IDC_NEXT_MARKER, &CCorvaneDlg::OnNextMarker},
        {IDC_PREV_STEP, &CCorvaneDlg::OnPrevStep},
        {IDC_NEXT_STEP, &CCorvaneDlg::OnNextStep},
        {IDC_SLOWER, &CCorvaneDlg::OnSlower},
        {IDC_FASTER, &CCorvaneDlg::OnFaster},
        {IDC_NORMAL_SPEED, &CCorvaneDlg::OnNormalSpeed},
        {IDC_SOUND, &CCorvaneDlg::OnMute},
        {IDC_NO_SOUND, &CCorvaneDlg::OnSoundOn},
        {IDC_MAP, &CCorvaneDlg::OnMapCommand},
        {IDC_CAPTURE, &CCorvaneDlg::OnCapture},
        {IDC_CONFIG, &CCorvaneDlg::OnSettingsCommand},
        {IDC_FULL_SCREEN, &CCorvaneDlg::OnFullScreen},
        {IDC_ABOUT, &CCorvaneDlg::OnAbout},
        {IDC_PRINT, &CCorvaneDlg::OnPrint},
    };
    for (const Binding& binding : kBindings) {
        if (binding.id == id) {
            (this->*binding.command)();
            return;
        }
    }
    if (id == IDC_TITLE)
        ToggleMirror(1);
    else if (id == IDC_SORT_ASCENDING || id == IDC_SORT_DESCENDING)
        OnDateOrder(id);
    for (const int category : {IDC_NORMAL_CHECK, IDC_NORMAL_UNCHECK, IDC_EVENT_CHECK, IDC_EVENT_UNCHECK,
                               IDC_USER_CHECK, IDC_USER_UNCHECK}) {
        if (id == category)
            OnCategory(id);
    }
}
