/*
 * Computes distances and curve points and shortens numbers and times for display. The only state
 * is one random generator, which list picks and shuffles share.
 */
#include "framework/MathHelper.h"

#include <algorithm>
#include <cmath>

#include "framework/DrovikUtils.h"
#include "framework/NumberText.h"

namespace sky {

SeededRandom& MathHelper::Rng() {
    // Built on the first call and kept afterwards. Its users advance one sequence, so an extra
    // draw in one place shifts the results of later ones.
    static SeededRandom rng;
    return rng;
}

float MathHelper::Distance(const Transform& from, const Transform& to) {
    return Vector3::Distance(from.position(), to.position());
}

float MathHelper::Distance(const Vector3& from, const Vector3& to) { return Vector3::Distance(from, to); }

Vector3 MathHelper::CubeBezier3(const Vector3& p0, const Vector3& p1, const Vector3& p2, const Vector3& p3,
                                float t) {
    const float u = 1.0f - t;
    // The four weights sum to 1: t = 0 gives p0, t = 1 gives p3, and t = 0.5 weighs the points
    // 0.125, 0.375, 0.375 and 0.125.
    return p0 * (u * u * u) + p1 * (3.0f * u * u * t) + p2 * (3.0f * u * t * t) + p3 * (t * t * t);
}

std::string MathHelper::ToShortenedTimeString(float _value) {
    // The whole numbers below must fit an int: NaN reads as 0 s, and times
    // beyond the largest float under 2^31 seconds (about 68 years), infinities
    // included, read as that limit.
    constexpr float kLimit = 2147483520.0f;
    if (std::isnan(_value)) _value = 0.0f;
    _value = std::clamp(_value, -kLimit, kLimit);
    const int hours = static_cast<int>(std::floor(_value / 3600.0f));
    const int minutes = static_cast<int>(std::ceil(_value / 60.0f));
    const int seconds = static_cast<int>(std::floor(_value));
    // The limits are strict: 60 gives "60s", 61 gives "2m", 3600 gives "60m" and 3601 gives "1h".
    // Negative times fail both tests and print as seconds.
    if (minutes > 60) return std::to_string(hours) + "h";
    if (seconds > 60) return std::to_string(minutes) + "m";
    return std::to_string(seconds) + "s";
}

std::string MathHelper::ToShortenedNumber(int number) {
    // Negative numbers match neither range and print in full, so -5000 stays "-5000".
    if (number >= 1000 && number <= 999999)
        return NumberText::Fixed(static_cast<float>(number) / 1000.0f, 1) + "k";
    if (number >= 1000000) return NumberText::Fixed(static_cast<float>(number) / 1000000.0f, 1) + "M";
    return std::to_string(number);
}

std::string MathHelper::ToRoundedString(float _value, int _digits) {
    const float f = std::floor(_value);
    if (DrovikUtils::IsApproximatelyEqual(f, _value)) return NumberText::Fixed(f, 0);
    // Rounding to seven significant digits first hides float noise: 1.005f is stored slightly
    // below 1.005, yet gives "1.01" with two digits.
    return NumberText::Fixed(_value, _digits, 7);
}

}  // namespace sky
