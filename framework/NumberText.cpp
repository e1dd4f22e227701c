/*
 * Formats doubles as decimal text, rounding on the digit string so that halves go away from zero.
 * PlainDecimal supplies the digits of the magnitude, Fixed cuts and rounds them and restores the
 * sign, UpTo trims the zeros Fixed leaves, and General chooses between UpTo and an exponent form.
 * A positive `significant` rounds the value to that many digits before the cut, so a number can be
 * rounded twice.
 */
#include "framework/NumberText.h"

#include <cmath>
#include <cstdlib>

#include <fmt/format.h>

namespace sky {
namespace {

// |value| as plain decimal digits "int.frac": the exact value (to far more
// digits than any rounding here needs), or rounded to `significant` digits.
std::string PlainDecimal(double value, int significant) {
    if (significant <= 0) return fmt::format("{:.60f}", value);
    if (value == 0.0) return "0.0";
    // For 1234.5 and 7 digits this is "1.234500e+03": the digits 1234500 with exponent 3 put the
    // point after the fourth digit, giving "1234.500".
    const std::string e = fmt::format("{:.{}e}", value, significant - 1);
    const std::size_t ePos = e.find('e');
    std::string digits;
    for (std::size_t i = 0; i < ePos; ++i)
        if (e[i] != '.') digits.push_back(e[i]);
    const int exponent = std::atoi(e.c_str() + ePos + 1);
    if (exponent >= 0) {
        const std::size_t intLen = static_cast<std::size_t>(exponent) + 1;
        // Pads until at least one fractional digit is left: 1200000000 at 3 digits has only "120"
        // and becomes "1200000000.0".
        if (digits.size() < intLen + 1) digits.append(intLen + 1 - digits.size(), '0');
        return digits.substr(0, intLen) + "." + digits.substr(intLen);
    }
    // An exponent of -3 needs two zeros after the point, so 0.00123 at 3 digits gives "0.00123".
    return "0." + std::string(static_cast<std::size_t>(-exponent - 1), '0') + digits;
}

}  // namespace

std::string NumberText::Fixed(double value, int digits, int significant) {
    if (digits < 0) digits = 0;
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
    const std::string s = PlainDecimal(std::fabs(value), significant);
    const std::size_t dot = s.find('.');
    const std::string intPart = s.substr(0, dot);
    std::string frac = dot == std::string::npos ? std::string() : s.substr(dot + 1);
    // One digit beyond those kept must exist, because it alone decides the rounding below.
    if (frac.size() < static_cast<std::size_t>(digits) + 1) frac.append(static_cast<std::size_t>(digits) + 1 - frac.size(), '0');
    const bool up = frac[static_cast<std::size_t>(digits)] >= '5';
    // The point is left out so that a carry can run across it. For 9.96 with one digit, "99"
    // rounds up to "00", gains a leading 1 and is split again as "10.0".
    std::string kept = intPart + frac.substr(0, static_cast<std::size_t>(digits));
    if (up) {
        int i = static_cast<int>(kept.size()) - 1;
        for (; i >= 0; --i) {
            char& ch = kept[static_cast<std::size_t>(i)];
            if (ch == '9') {
                ch = '0';
            } else {
                ++ch;
                break;
            }
        }
        if (i < 0) kept.insert(kept.begin(), '1');
    }
    const std::size_t intLen = kept.size() - static_cast<std::size_t>(digits);
    std::string out = kept.substr(0, intLen);
    if (digits > 0) out += "." + kept.substr(intLen);
    // A value that rounds to zero loses its sign: -0.04 with one digit gives "0.0", not "-0.0".
    const bool zero = out.find_first_not_of("0.") == std::string::npos;
    if (value < 0 && !zero) out.insert(out.begin(), '-');
    return out;
}

std::string NumberText::UpTo(double value, int maxDigits, int significant) {
    std::string s = Fixed(value, maxDigits, significant);
    // Text without a point must leave here, or the trimming below would turn "100" into "1".
    if (s.find('.') == std::string::npos) return s;
    while (s.back() == '0') s.pop_back();
    if (s.back() == '.') s.pop_back();
    return s;
}

std::string NumberText::General(double value, int significant) {
    if (significant <= 0) significant = 1;
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
    if (value == 0.0) return "0";
    // The exponent after rounding to `significant` digits (9.9999999 is 10).
    const std::string e = fmt::format("{:.{}e}", value, significant - 1);
    const std::size_t ePos = e.find('e');
    const int exponent = std::atoi(e.c_str() + ePos + 1);
    // The exponent sets how many decimals remain: 1234.5 at 7 digits has exponent 3, so UpTo gets
    // 3 decimals and returns "1234.5". At exponent -5 or below, or once the integer part needs
    // more than `significant` digits, the exponent form is used.
    if (exponent > -5 && exponent < significant) return UpTo(value, significant - 1 - exponent, significant);
    std::string mantissa = e.substr(0, ePos);
    if (mantissa.find('.') != std::string::npos) {
        while (mantissa.back() == '0') mantissa.pop_back();
        if (mantissa.back() == '.') mantissa.pop_back();
    }
    // The exponent has a sign and at least two digits: 0.00001234 at 7 digits gives "1.234E-05".
    return fmt::format("{}E{}{:02}", mantissa, exponent < 0 ? '-' : '+', std::abs(exponent));
}

}  // namespace sky
