/*
 * Table-driven checks pin how TextToInt and LeadingDecimal read a number from the start of a text
 * and what they give when there is none. Each test walks a local array of cases, and the text
 * helper turns the failing input into printable form. TextToInt answers 0 when it finds no number,
 * while LeadingDecimal answers an empty optional, so its callers can tell a missing number from a
 * real zero.
 */
#include "core/cnumbers.h"

#include <QString>

#include <gtest/gtest.h>

#include <cmath>
#include <optional>

using namespace talvo;

namespace {

std::string text(const char16_t* t)
{
    return QString::fromUtf16(t).toStdString();
}

TEST(TextToInt, BehavesLikeTheCLibrary)
{
    struct Case
    {
        const char16_t* text;
        int value;
    };
    // Reading stops at the first character that does not fit, so "1 2" gives 1. Values beyond int
    // clamp to its ends; the lowest one is written as a subtraction because 2147483648 is no int
    // literal.
    const Case cases[] = {
        {u"50", 50},
        {u"  7", 7},
        {u"-3", -3},
        {u"+4", 4},
        {u"abc", 0},
        {u"12abc", 12},
        {u"", 0},
        {u"-", 0},
        {u"1 2", 1},
        {u"0x10", 0},
        {u"99999999999", 2147483647},
        {u"-99999999999", -2147483647 - 1},
        {u"\t\n 8", 8},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TextToInt(QStringView(c.text)), c.value) << text(c.text);
}

// One reader serves the file names' dates, the telemetry fields and the camera's volt values.
TEST(LeadingDecimal, BehavesLikeTheCLibraryForDecimalText)
{
    struct Case
    {
        const char16_t* text;
        std::optional<double> value;
    };
    // An exponent counts only when digits follow it: "1e3_" gives 1000, but "1e+" falls back to 1.
    const Case cases[] = {
        {u"130512142233", 130512142233.0},
        {u"  12ab", 12},
        {u"+7", 7},
        {u"-3x", -3},
        {u"1.5", 1.5},
        {u"12.5V", 12.5},
        {u"-0.5", -0.5},
        {u"+3.", 3.0},
        {u".5", 0.5},
        {u"1.2.3", 1.2},
        {u"1e3_", 1000},
        {u"1e", 1},
        {u"1e+", 1},
        {u"2E-1", 0.2},
        {u"abc", std::nullopt},
        {u"V", std::nullopt},
        {u"", std::nullopt},
        {u"-", std::nullopt},
        {u".", std::nullopt},
        {u"+-5", std::nullopt}, // one sign only
        {u"--5", std::nullopt},
        {u"\uff11\uff12", std::nullopt}, // full-width digits are not digits here
        {u"0x1A", 0},                    // no hexadecimal: the 0 before the x
        {u"inf", std::nullopt},          // neither infinities nor NaN come from a card's text
        {u"-infinity", std::nullopt},
        {u"nan", std::nullopt},
        {u"NAN(1)", std::nullopt},
        {u"1e-99999", 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(LeadingDecimal(c.text), c.value) << text(c.text);

    // Overflow gives a signed infinity, although the word "inf" is refused.
    const std::optional<double> huge = LeadingDecimal(u"9e99999");
    // Must stop the test here, since the next line dereferences the optional.
    ASSERT_TRUE(huge.has_value());
    EXPECT_TRUE(std::isinf(*huge) && *huge > 0);
    const std::optional<double> hugeNegative = LeadingDecimal(u"-9e99999");
    ASSERT_TRUE(hugeNegative.has_value());
    EXPECT_TRUE(std::isinf(*hugeNegative) && *hugeNegative < 0);
}

} // namespace
