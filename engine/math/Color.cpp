/*
 * Out-of-line part of the colour type: clamped blending, channel access by index and a fixed
 * three-decimal text form.
 */
#include "engine/math/Color.h"

#include <cstdio>
#include <stdexcept>

#include "engine/math/Mathf.h"

namespace sky {

Color Color::Lerp(const Color& from, const Color& to, float t) {
    t = Mathf::Clamp01(t);
    return {from.r + (to.r - from.r) * t, from.g + (to.g - from.g) * t, from.b + (to.b - from.b) * t,
            from.a + (to.a - from.a) * t};
}

float& Color::operator[](int i) {
    switch (i) {
        case 0: return r;
        case 1: return g;
        case 2: return b;
        case 3: return a;
        default: throw std::out_of_range("Color index must be 0..3");
    }
}

// Reuses the switch and range check of the non-const overload. The const_cast writes nothing,
// since the channel is returned by value.
float Color::operator[](int i) const { return const_cast<Color&>(*this)[i]; }

std::string Color::ToString() const {
    char buf[128];
    std::snprintf(buf, sizeof buf, "RGBA(%.3f, %.3f, %.3f, %.3f)", static_cast<double>(r), static_cast<double>(g),
                  static_cast<double>(b), static_cast<double>(a));
    return buf;
}

} // namespace sky
