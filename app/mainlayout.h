#pragma once
// The main window's layout: every skinned control with its place, pictures and tooltip, the fonts
// and the colours. The same in every screen class, so one table serves them all. Positions are
// client coordinates of the 1024 x 600 window.

#include "i18n/labels.h"

#include <QColor>
#include <QRect>

#include <optional>
#include <span>

namespace talvo::layout {

// Control ids of the main window.
enum ControlId : int
{
    IDC_CLOSE = 1000,
    IDC_MINIMIZE = 1001,
    IDC_FOLDER = 1003,
    IDC_MAP = 1004,
    IDC_CAPTURE = 1005,
    IDC_CONFIG = 1006,
    IDC_NORMAL_CHECK = 1007,
    IDC_EVENT_CHECK = 1008,
    IDC_USER_CHECK = 1009,
    IDC_PRINT = 1010,
    IDC_NORMAL_UNCHECK = 1011,
    IDC_FULL_SCREEN = 1012,
    IDC_EVENT_UNCHECK = 1013,
    IDC_ABOUT = 1014,
    IDC_USER_UNCHECK = 1015,
    IDC_TITLE = 1016, // camera 1's title and mirror toggle
    IDC_MEMO = 1021,
    IDC_PREV_FILE = 1023,
    IDC_PREV_MARKER = 1024,
    IDC_PREV_STEP = 1025,
    IDC_PAUSE = 1026,
    IDC_NEXT_STEP = 1027,
    IDC_NEXT_MARKER = 1028,
    IDC_NEXT_FILE = 1029,
    IDC_SOUND = 1030, // shown while the sound is on: pressing it mutes
    IDC_SORT_DESCENDING = 1031,
    IDC_NO_SOUND = 1032, // shown while muted: pressing it turns the sound on
    IDC_SORT_ASCENDING = 1033,
    IDC_SEEK = 1034,
    IDC_VOLUME = 1035,
    IDC_BRIGHTNESS = 1037,
    IDC_PLAY = 1042,
    IDC_SLOWER = 1043,
    IDC_FASTER = 1044,
    IDC_NORMAL_SPEED = 1045,
    IDC_MEMO_DISPLAY = 26000,
};

inline constexpr QRect kWindowRect(0, 0, 1024, 600);
inline constexpr QPoint kLogoPosition(46, 12);
inline constexpr int kBackgroundBitmap = 2001;
inline constexpr int kLogoImage = 213;
inline constexpr int kIconImage = 205;

// Pictures of a skinned button; 0 where none is given (the normal one then serves).
struct ButtonLayout
{
    int id;
    QRect rect;
    int normal, pressed, hover, disabled;
    std::optional<Label> tip;
};

// In creation order (which is also the order the tooltips are added in).
std::span<const ButtonLayout> Buttons();
const ButtonLayout* FindButton(int id);

struct SliderLayout
{
    int id;
    QRect rect;
    int channelBitmap;
    int rangeMax;
    std::optional<Label> tip;
};
inline constexpr int kThumbWidth = 8;
inline constexpr int kThumbHeight = 14;
std::span<const SliderLayout> Sliders();

// The skinned static texts, by role.
enum class StaticRole
{
    Time,
    FileName,
    SpeedValue,
    MemoCaption,
    DistanceCaption,
    DistanceValue,
    AverageCaption,
    AverageValue,
    LegendSpeed,
    LegendImpact,
};
struct StaticLayout
{
    StaticRole role;
    QRect rect;
    int font; // F0..F4
    QColor text;
    QColor background;
    int format; // caption format flags of skin/drawtext.h
};
std::span<const StaticLayout> Statics();
const StaticLayout& FindStatic(StaticRole role);

// F0 .. F4: face "Arial", cell heights in pixels and weights.
struct FontLayout
{
    int height;
    int weight;
};
inline constexpr FontLayout kFonts[] = {{15, 400}, {15, 700}, {17, 700}, {13, 700}, {12, 400}};

inline constexpr QRect kMemoDisplayRect(824, 343, 188, 47);
inline constexpr QColor kMemoText(128, 128, 128);
inline constexpr QColor kMemoBackground(25, 25, 25);
inline constexpr int kMemoTextHeight = 14;

// The speedometer: one disabled button per needle position, all at the same place.
inline constexpr QRect kNeedleRect(851, 418, 135, 112);
inline constexpr int kNeedleFirstBitmap = 2300; // position k: picture 2300 + 2k, mask 2301 + 2k

// Child windows and popups, at their places relative to the main window.
inline constexpr QRect kRecordingListRect(819, 73, 198, 234);
inline constexpr QRect kGraphRect(90, 521, 720, 43);
inline constexpr QRect kVideoRect(10, 42, 800, 450);

// Seek bar: its left edge in the window and its width (the thumb table's width).
inline constexpr int kSeekBarLeft = 90;

// The three colour tooltips: seek time, volume and brightness.
inline constexpr QSize kSeekTipSize(46, 20);
inline constexpr QSize kVolumeTipSize(20, 20);
inline constexpr QSize kBrightnessTipSize(30, 20);
inline constexpr QColor kTipText(255, 255, 255);
inline constexpr QColor kTipBackground(51, 51, 51);
inline constexpr int kTipDisplayMs = 500;

// The speed ladder: the rate handed to the players and the caption of the normal-speed button, by
// step; each step plays at the rate its caption says. Step 3 is normal speed.
struct SpeedStep
{
    float rate;
    const char* caption;
};
inline constexpr SpeedStep kSpeedLadder[] = {
    {0.125f, "1/8x"}, {0.25f, "1/4x"}, {0.5f, "1/2x"}, {1.0f, "1x"}, {2.0f, "2x"}, {4.0f, "4x"}, {8.0f, "8x"},
};
inline constexpr int kNormalSpeedStep = 3;

// Timer periods.
inline constexpr int kSliderRedrawMs = 100;
inline constexpr int kTickMs = 1000;

// Captions and their colours.
inline constexpr QColor kCategoryText(153, 153, 153);
inline constexpr QColor kCategoryHover(255, 255, 255);
inline constexpr QColor kSpeedStepText(153, 153, 153);
inline constexpr QColor kSpeedStepHover(224, 134, 0);
inline constexpr QColor kTitleText(204, 204, 204);
inline constexpr int kTitleTextInset = 6;

} // namespace talvo::layout
