#pragma once
// The C library's number readers, as the viewer's files are read with them: leading blanks, one
// optional sign, then as much of a number as there is. Text that is not a number reads as nothing
// (or 0); the rest of the text after the number is ignored.

#include <QStringView>

#include <optional>

namespace talvo {

// Text to int: digits only, up to the first other character ("12abc" is 12, "abc" is 0);
// out-of-range values saturate.
int TextToInt(QStringView text);

// Text to double, for decimal text only: digits with an optional point and an optional exponent
// ("12.5V" is 12.5, "1e3_" is 1000, "1e" is 1). Only ASCII digits count. Hexadecimal, "inf" and
// "nan" are not numbers here: every caller reads dates, positions or volts, and none of them may
// become infinite or NaN from what a card holds. A value too large for a double reads as an
// infinity of its sign, one too small as 0, as with the C library. Nothing when the text does not
// begin with a number.
std::optional<double> LeadingDecimal(QStringView text);

} // namespace talvo
