#pragma once
// The main window's own controls: the skinned buttons by id, the three sliders, the labels of the
// readout, the memo display, the speedometer's needle positions and the sliders' tips. Built once
// on the window; the window wires their signals.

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
