#pragma once
// Number texts with the invariant '.' decimal mark, rounded half away from
// zero. With `significant` > 0 the value is first taken to that many
// significant digits (15 for doubles and 7 for floats in the custom "0.#"
// forms); with 0 the exact binary value's digits are rounded.
#include <string>

namespace sky {

class NumberText final {
public:
    NumberText() = delete;
    // Exactly `digits` fractional digits ("F1", "0.00").
    static std::string Fixed(double value, int digits, int significant = 0);
    // At most `maxDigits` fractional digits, trailing zeros and a bare '.'
    // dropped ("0.#", "0.##").
    static std::string UpTo(double value, int maxDigits, int significant = 0);
    // The general form of `significant` digits (7 for a float): plain digits
    // without trailing zeros, or d.ddE+XX when the exponent is -5 or below or
    // not below `significant` (1.9000001f reads "1.9", 1e7f "1E+07").
    static std::string General(double value, int significant);
};

}  // namespace sky
