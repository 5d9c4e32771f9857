// The main window's controls and child windows, built once at initialization, and its buttons.
#include "app/ccorvanedlg.h"

#include "app/mainlayout.h"
#include "app/printjob.h"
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
#include "skin/cmysliderctrl.h"
#include "skin/cskinstatic.h"
#include "skin/cxskinbutton.h"
#include "skin/skinfonts.h"

using namespace talvo;
using namespace talvo::layout;

void CCorvaneDlg::BuildControls()
{
    InstallFontSubstitutions();
    for (std::size_t i = 0; i < m_fonts.size(); ++i)
        m_fonts[i] = CellHeightFont(QStringLiteral("Arial"), kFonts[i].height, kFonts[i].weight);
    m_ui.Build(this, m_fonts, m_languageIndex);

    for (auto it = m_ui.buttons.cbegin(); it != m_ui.buttons.cend(); ++it)
        connect(it.value(), &CxSkinButton::clicked, this, [this, id = it.key()] { OnButton(id); });
    m_ui.buttons[IDC_TITLE]->setText(CameraTitle(1, mirrored(1), m_languageIndex));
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
