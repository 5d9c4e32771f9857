/*
 * Holds the fixed tables from which the main window's buttons, sliders and static texts are made,
 * and hands them out whole or one row at a time. The whole tables go out as spans, whose row order
 * is the order in which the controls are created and so how overlapping ones stack. The lookups
 * search a table by id or role. Nothing is copied or changed: spans, pointers and references lead
 * straight into constant data that lasts as long as the program.
 */
#include "app/mainlayout.h"

#include "skin/drawtext.h"

namespace talvo::layout {
namespace {

constexpr int kLeft = DT_SINGLELINE | DT_VCENTER | DT_LEFT;
constexpr int kRight = DT_SINGLELINE | DT_VCENTER | DT_RIGHT;
// Despite the name this is a plain choice of centring, used by the file name and the two legends.
constexpr int kStaticDefault = DT_SINGLELINE | DT_VCENTER | DT_CENTER;

// The four picture numbers run normal, pressed, hover, disabled, although the disabled one often
// has the lowest number. Rows with the same rectangle are alternatives, of which one is to show at
// a time. The parking buttons end at 932 + 54 = 986 and so share column 985 with the order
// buttons, which come later and lie on top.
const ButtonLayout kButtons[] = {
    {IDC_FOLDER, {565, 6, 52, 25}, 2012, 2013, 2014, 2011, Label::TipSelectFolder},
    {IDC_MAP, {622, 6, 52, 25}, 2016, 2017, 2018, 2015, Label::TipMap},
    {IDC_CAPTURE, {679, 6, 52, 25}, 2022, 2023, 2024, 2021, Label::TipCapture},
    {IDC_PRINT, {736, 6, 52, 25}, 2064, 2065, 2066, 2063, Label::TipPrint},
    {IDC_FULL_SCREEN, {793, 6, 52, 25}, 2268, 2269, 2270, 2267, Label::TipFullScreen},
    {IDC_CONFIG, {850, 6, 52, 25}, 2026, 2027, 2028, 2025, Label::TipConfiguration},
    {IDC_ABOUT, {907, 6, 52, 25}, 2271, 2272, 2273, 2271, std::nullopt},
    {IDC_MINIMIZE, {961, 10, 24, 16}, 2032, 2033, 2034, 2031, Label::TipMinimize},
    {IDC_CLOSE, {986, 10, 24, 16}, 2036, 2037, 2038, 2036, Label::TipTerminate},
    {IDC_TITLE, {298, 17, 228, 22}, 2283, 2283, 2283, 2283, std::nullopt},
    {IDC_NORMAL_CHECK, {820, 40, 54, 23}, 2198, 2199, 2200, 0, Label::TipConstant},
    {IDC_NORMAL_UNCHECK, {820, 40, 54, 23}, 2201, 2202, 2203, 0, Label::TipConstant},
    {IDC_EVENT_CHECK, {876, 40, 54, 23}, 2500, 2501, 2502, 0, Label::TipEvent},
    {IDC_EVENT_UNCHECK, {876, 40, 54, 23}, 2503, 2504, 2505, 0, Label::TipEvent},
    {IDC_USER_CHECK, {932, 40, 54, 23}, 2506, 2507, 2508, 0, Label::TipParking},
    {IDC_USER_UNCHECK, {932, 40, 54, 23}, 2509, 2510, 2511, 0, Label::TipParking},
    {IDC_SORT_ASCENDING, {985, 41, 24, 22}, 2239, 2240, 2241, 2238, Label::TipSortAscending},
    {IDC_SORT_DESCENDING, {985, 41, 24, 22}, 2243, 2244, 2245, 2242, Label::TipSortDescending},
    {IDC_MEMO, {990, 317, 24, 22}, 2192, 2193, 2194, 2191, Label::TipMemo},
    {IDC_SLOWER, {10, 496, 23, 16}, 2247, 2248, 2249, 2246, Label::TipSlower},
    {IDC_NORMAL_SPEED, {34, 496, 30, 16}, 2251, 2252, 2253, 2251, Label::TipNormalSpeed},
    {IDC_FASTER, {65, 496, 23, 16}, 2255, 2256, 2257, 2254, Label::TipFaster},
    {IDC_PREV_FILE, {11, 573, 23, 16}, 2042, 2043, 2044, 2041, Label::TipPreviousFile},
    {IDC_PREV_MARKER, {37, 573, 23, 16}, 2046, 2047, 2048, 2045, Label::TipPreviousBookmark},
    {IDC_PREV_STEP, {63, 573, 23, 16}, 2052, 2053, 2054, 2051, Label::TipBack5},
    {IDC_PLAY, {89, 573, 23, 16}, 2156, 2157, 2158, 2155, Label::TipPlay},
    {IDC_PAUSE, {89, 573, 23, 16}, 2162, 2163, 2164, 2161, Label::TipPause},
    {IDC_NEXT_STEP, {115, 573, 23, 16}, 2166, 2167, 2168, 2165, Label::TipForward5},
    {IDC_NEXT_MARKER, {141, 573, 23, 16}, 2172, 2173, 2174, 2171, Label::TipNextBookmark},
    {IDC_NEXT_FILE, {167, 573, 23, 16}, 2176, 2177, 2178, 2175, Label::TipNextFile},
    {IDC_SOUND, {688, 574, 23, 16}, 2182, 2183, 2184, 0, Label::TipMuteOn},
    {IDC_NO_SOUND, {688, 574, 23, 16}, 2186, 2186, 2186, 2186, Label::TipMuteOff},
};

// The seek bar has a range of 720 on a channel 720 pixels wide, so one unit is one pixel; the
// other two run to 99 on 100 pixels.
const SliderLayout kSliders[] = {
    {IDC_SEEK, {90, 497, 720, 14}, 2004, 720, std::nullopt},
    {IDC_VOLUME, {712, 575, 100, 14}, 2005, 99, Label::TipVolume},
    {IDC_BRIGHTNESS, {580, 575, 100, 14}, 2005, 99, Label::TipBrightness},
};

// The text colour comes before the background. The speed value starts at y 526 while the needles
// reach down to 418 + 112 = 530, so the two overlap by four rows and the label has to be made
// first. The distance and average values likewise cover the last four columns of their captions.
const StaticLayout kStatics[] = {
    {StaticRole::Time, {202, 571, 90, 20}, 2, {153, 153, 153}, {51, 51, 51}, kLeft},
    {StaticRole::FileName, {294, 571, 250, 20}, 2, {153, 153, 153}, {51, 51, 51}, kStaticDefault},
    {StaticRole::SpeedValue, {887, 526, 63, 15}, 2, {255, 204, 0}, {25, 25, 25}, kRight},
    {StaticRole::MemoCaption, {834, 315, 156, 26}, 0, {153, 153, 153}, {47, 47, 47}, kLeft},
    {StaticRole::DistanceCaption, {826, 548, 94, 20}, 0, {153, 153, 153}, {25, 25, 25}, kLeft},
    {StaticRole::DistanceValue, {916, 548, 97, 20}, 1, {255, 255, 255}, {25, 25, 25}, kRight},
    {StaticRole::AverageCaption, {826, 569, 94, 20}, 0, {153, 153, 153}, {25, 25, 25}, kLeft},
    {StaticRole::AverageValue, {916, 569, 97, 20}, 1, {255, 255, 255}, {25, 25, 25}, kRight},
    {StaticRole::LegendSpeed, {8, 524, 51, 18}, 0, {153, 153, 153}, {70, 70, 70}, kStaticDefault},
    {StaticRole::LegendImpact, {8, 544, 51, 18}, 0, {153, 153, 153}, {70, 70, 70}, kStaticDefault},
};

} // namespace

std::span<const ButtonLayout> Buttons()
{
    return kButtons;
}

// Null when no button has the id, as for a slider's id, so the result needs a check before use.
const ButtonLayout* FindButton(int id)
{
    for (const ButtonLayout& place : kButtons) {
        if (place.id == id)
            return &place;
    }
    return nullptr;
}

std::span<const SliderLayout> Sliders()
{
    return kSliders;
}

std::span<const StaticLayout> Statics()
{
    return kStatics;
}

// A reference cannot say "not found", so the first row, the time label's, stands in. Each role has
// a row now; a new role without one would quietly get the time label's layout.
const StaticLayout& FindStatic(StaticRole role)
{
    for (const StaticLayout& place : kStatics) {
        if (place.role == role)
            return place;
    }
    return kStatics[0];
}

} // namespace talvo::layout
