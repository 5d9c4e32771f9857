/*
 * Maps each second of a recording to a pixel by even steps over the bar's width.
 */
#include "recordings/seekbar.h"

namespace talvo {

std::vector<int> BuildSeekBarTable(int durationSeconds, int width)
{
    const int seconds = durationSeconds < 1 ? kSeekBarShortRecordingSeconds : durationSeconds;
    const float step = static_cast<float>(width) / static_cast<float>(seconds);
    std::vector<int> table(seconds + 1);
    for (int i = 0; i < seconds; ++i)
        table[i] = static_cast<int>(static_cast<float>(i) * step);
    // Set directly, so rounding in the step cannot leave the end short.
    table[seconds] = width;
    return table;
}

} // namespace talvo
