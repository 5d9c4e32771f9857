// The main window's timers: slider redraws, the once-a-second readout and map tick, the delayed
// placements after start-up and the end of a capture or print job's busy time.
#include "app/ccorvanedlg.h"

#include "app/mainlayout.h"
#include "capture/ccapturemapdlg.h"
#include "map/clargemapdlg.h"
#include "map/csmallmapdlg.h"
#include "playback/cqrxvideoview.h"
#include "playback/cvideo2dlg.h"
#include "recordings/readout.h"
#include "skin/cmysliderctrl.h"
#include "skin/cskinstatic.h"
#include "skin/cxskinbutton.h"

using namespace talvo;
using namespace talvo::layout;

namespace {

// Timer 5 sets the start-up delay counter to this: past 2, the map windows follow the window.
constexpr int kStartupDelayDone = 3;

} // namespace

void CCorvaneDlg::OnTimer(int id)
{
    switch (id) {
    case kTimerSliders:
        m_timers.KillTimer(id);
        RedrawSliders();
        break;
    case kTimerReadout:
        UpdatePlaybackReadout();
        break;
    case kTimerSecondVideo:
        m_timers.KillTimer(id);
        PlaceSecondVideo();
        if (m_video2 && hasTwoVideoStreams() && m_videoView->isVisible())
            m_video2->show();
        break;
    case kTimerMap:
        MapTick();
        break;
    case kTimerStartupDelay:
        m_timers.KillTimer(id);
        m_startupDelay = kStartupDelayDone;
        // Without a small map page by now, the large one and the report's map load anyway.
        if (m_largeMap)
            m_largeMap->StartLoading();
        if (m_captureMap)
            m_captureMap->StartLoading();
        break;
    case kTimerPrintStep2:
        m_timers.KillTimer(id);
        PrintStep2();
        break;
    case kTimerPrintStep3:
        m_timers.KillTimer(id);
        PrintStep3();
        break;
    case kTimerSmallMap:
        m_timers.KillTimer(id);
        PlaceSmallMap();
        break;
    case kTimerBusy:
        m_timers.KillTimer(id);
        m_busy = false;
        break;
    default:
        // Timers 7 and 9 step a print job, which arrives with printing.
        m_timers.KillTimer(id);
        break;
    }
}

void CCorvaneDlg::RedrawSliders()
{
    SetSliderValue(m_seekSlider, m_seekBarPosition);
    SetSliderValue(m_volumeSlider, m_settings.volume);
    SetSliderValue(m_brightnessSlider, m_settings.bright);
}

void CCorvaneDlg::ShowNeedle(int index)
{
    if (index == m_needleShown && Needle(index)->isVisible())
        return;
    Needle(index)->show();
    if (index != m_needleShown)
        Needle(m_needleShown)->hide();
    m_needleShown = index;
}

void CCorvaneDlg::UpdatePlaybackReadout()
{
    qint64 position = 0;
    if (CDShowGraph* graph = ActiveGraph(); graph && graph->HasFilterGraph())
        graph->GetCurrentPosition(&position);
    const PlaybackReadout readout = ComputePlaybackReadout(position / 10000, m_tables);
    m_currentSecond = readout.currentSecond;
    // The end comes first: the displays never show a second at or past the duration.
    if (readout.ended) {
        OnNextFile();
        return;
    }
    ShowNeedle(readout.needle);
    m_timeLabel->setText(readout.timeText);
    m_speedLabel->setText(readout.speedText);
    if (!m_seekDragging) {
        m_seekBarPosition = readout.seekBarPosition;
        SetSliderValue(m_seekSlider, m_seekBarPosition);
    }
}

void CCorvaneDlg::MapTick()
{
    const int second = m_currentSecond;
    if (second > m_duration)
        return;
    // A zero in either number is no fix for that second: the maps stay where they are.
    ShowPositionAt(second);
}

void CCorvaneDlg::PlaceSmallMap()
{
    if (!m_smallMap)
        return;
    m_smallMap->setGeometry(CSmallMapDlg::Placement(ownerRect()));
    m_smallMap->setVisible(m_settings.map != 0);
}

void CCorvaneDlg::PlaceSecondVideo()
{
    // Over the video area's corner, as a bar along its bottom, or enlarged beside the window;
    // an enlarged window the user detached stays where it was put.
    if (m_video2)
        m_video2->PlaceBy(frameGeometry().topLeft());
}
