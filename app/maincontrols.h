#pragma once
// The main window's own controls: the skinned buttons by id, the three sliders, the labels of the
// readout, the memo display, the speedometer's needle positions and the sliders' tips. Built once
// on the window; the window wires their signals.

#include "recordings/listlines.h"

#include <QColor>
#include <QFont>
#include <QHash>
#include <QRect>

#include <array>
#include <vector>

class CColorToolTip;
class CMySliderCtrl;
class CSkinEdit;
class CSkinStatic;
class CxSkinButton;
class QWidget;

namespace talvo {

struct PlaybackReadout;

struct MainControls
{
    // Makes every control on `owner` with the window's fonts (F0 .. F4) and language.
    void Build(QWidget* owner, const std::array<QFont, 5>& fonts, int languageIndex);

    // Needle position `index`, made on first use: decoding all 88 pictures and shapes up front
    // would hold up the start by a tenth of a second.
    CxSkinButton* Needle(int index);
    // Shows needle position `index` alone.
    void ShowNeedle(int index);
    CMySliderCtrl* slider(int id) const;
    // The owner sets a slider's value directly: the thumb follows, also outside the range (a
    // volume of 100 draws the thumb at the end, where 99 does).
    static void SetSliderValue(CMySliderCtrl* slider, int value);

    // ---- what the buttons show ----
    // The buttons a UI state enables: the transport while a recording is shown (`active`),
    // capture and print only with the main window's pictures, the list's filters once a folder
    // is open.
    void EnableFor(bool active, bool folderOpen, bool fullScreenShown);
    // One tick of the readout: needle, time and speed, and the seek thumb unless it is held.
    void ShowReadout(const PlaybackReadout& readout, bool moveThumb);
    // Nothing shown: the readout labels, memo and needle back to their empty look.
    void ClearReadout();
    // The play button while paused, the pause button while playing.
    void ShowPlaying(bool playing);
    bool isPauseShown() const;
    // The sound button while the sound is on, the mute button while it is off.
    void ShowSound(bool on);
    // The speed-step caption and the slower, faster and 1x buttons for a step of the ladder.
    void ShowSpeedStep(int step);
    // The category and order buttons: every kind listed, oldest first.
    void ResetFilters();
    // A category button pressed: false when it was the last category shown, which stays.
    bool ToggleCategory(int id);
    // An order button pressed: the other order shows.
    void ToggleDateOrder(int id);
    KindFilters kindFilters() const;
    bool isAscendingShown() const;

    QHash<int, CxSkinButton*> buttons;
    CMySliderCtrl* seekSlider = nullptr;
    CMySliderCtrl* volumeSlider = nullptr;
    CMySliderCtrl* brightnessSlider = nullptr;
    CSkinStatic* timeLabel = nullptr;
    CSkinStatic* fileLabel = nullptr;
    CSkinStatic* speedLabel = nullptr;
    CSkinStatic* distanceLabel = nullptr;
    CSkinStatic* averageLabel = nullptr;
    // Every label: pressing one moves the window, as pressing the background does.
    std::vector<CSkinStatic*> labels;
    CSkinEdit* memoDisplay = nullptr;
    // Where the seek bar's thumb goes when the sliders are next redrawn.
    int seekBarPosition = 0;
    std::array<CxSkinButton*, 88> needles{};
    int needleShown = 0;
    CColorToolTip* seekTip = nullptr;
    CColorToolTip* volumeTip = nullptr;
    CColorToolTip* brightnessTip = nullptr;

private:
    void BuildButtons(int languageIndex);
    void BuildStatics(int languageIndex);
    void BuildSliders(int languageIndex);
    CSkinStatic* MakeStatic(const QRect& rect, int font, const QColor& text, const QColor& background,
                            int format);

    QWidget* m_owner = nullptr;
    std::array<QFont, 5> m_fonts;
};

} // namespace talvo
