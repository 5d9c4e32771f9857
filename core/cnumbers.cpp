/*
 * Reads numbers from the beginning of a text and ignores what follows them. Both readers skip
 * blanks and one sign and then take digits; TextToInt adds them up itself, while LeadingDecimal
 * first copies the part that has the form of a decimal number and converts just that copy.
 */
#include "core/cnumbers.h"

#include <charconv>
#include <climits>
#include <limits>
#include <string>

namespace talvo {
namespace {

bool isCBlank(QChar c)
{
    const char16_t u = c.unicode();
    return u == u' ' || (u >= u'\t' && u <= u'\r');
}

// False at the end of the text, so the digit loops need no bounds check of their own.
bool isDigit(QStringView text, qsizetype i)
{
    return i < text.size() && text[i] >= u'0' && text[i] <= u'9';
}

} // namespace

int TextToInt(QStringView text)
{
    qsizetype i = 0;
    while (i < text.size() && isCBlank(text[i]))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == u'+' || text[i] == u'-')) {
        negative = text[i] == u'-';
        ++i;
    }
    long long value = 0;
    for (; isDigit(text, i); ++i) {
        value = value * 10 + (text[i].unicode() - u'0');
        // Stops before value can overflow. INT_MAX + 1 is let through because "-2147483648" needs
        // it; without the minus sign it is brought down to INT_MAX below.
        if (value > static_cast<long long>(INT_MAX) + 1)
            break;
    }
    if (negative)
        value = -value;
    if (value > INT_MAX)
        return INT_MAX;
    if (value < INT_MIN)
        return INT_MIN;
    return static_cast<int>(value);
}

std::optional<double> LeadingDecimal(QStringView text)
{
    qsizetype i = 0;
    while (i < text.size() && isCBlank(text[i]))
        ++i;
    std::string number;
    if (i < text.size() && (text[i] == u'+' || text[i] == u'-')) {
        // A plus sign is dropped because from_chars does not accept one.
        if (text[i] == u'-')
            number += '-';
        ++i;
    }
    bool digits = false;
    for (; isDigit(text, i); ++i, digits = true)
        number += static_cast<char>(text[i].unicode());
    if (i < text.size() && text[i] == u'.') {
        number += '.';
        for (++i; isDigit(text, i); ++i, digits = true)
            number += static_cast<char>(text[i].unicode());
    }
    // ".5" and "12." both pass; a lone "." or "-" does not.
    if (!digits)
        return std::nullopt;
    // An exponent counts only when digits follow it: "1e" is 1.
    if (i < text.size() && (text[i] == u'e' || text[i] == u'E')) {
        qsizetype j = i + 1;
        std::string exponent = "e";
        if (j < text.size() && (text[j] == u'+' || text[j] == u'-'))
            exponent += static_cast<char>(text[j++].unicode());
        // Until a digit is seen the exponent stays out of number: "1e+" gives 1, "1e+3" gives
        // 1000.
        if (isDigit(text, j)) {
            for (; isDigit(text, j); ++j)
                exponent += static_cast<char>(text[j].unicode());
            number += exponent;
        }
    }
    double value = 0;
    const char* first = number.data();
    const char* last = number.data() + number.size();
    const auto [end, error] = std::from_chars(first, last, value);
    if (error == std::errc::result_out_of_range) {
        const bool tiny = number.find("e-") != std::string::npos;
        const double magnitude = tiny ? 0.0 : std::numeric_limits<double>::infinity();
        return number.front() == '-' ? -magnitude : magnitude;
    }
    if (error != std::errc() || end == first)
        return std::nullopt;
    return value;
}

} // namespace talvo
