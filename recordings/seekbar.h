#pragma once
// The seek bar's thumb position for every second of the open recording.

#include <vector>

namespace talvo {

// The seek bar is this many pixels wide in every screen class.
constexpr int kSeekBarWidth = 720;
// A recording shorter than one second gets a table for this many seconds, so seeking and
// bookmarks still have somewhere to point.
constexpr int kSeekBarShortRecordingSeconds = 100;

// duration + 1 entries: entry i = trunc(i × (width / duration)), computed in 32-bit floats (that
// decides a few pixels: second 29 of 87 is at 239, not 240), and the last entry = width. A
// duration below 1 builds the table for kSeekBarShortRecordingSeconds.
std::vector<int> BuildSeekBarTable(int durationSeconds, int width = kSeekBarWidth);

} // namespace talvo
