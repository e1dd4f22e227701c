/*
 * A set of independent helpers for numbers, geometry, texts, object lookup, quitting and bit
 * conversion, with no state of their own. A few build on each other: DistancePointLine measures to
 * the point that ProjectPointLine finds, and IsIPv4 and RecursiveFind rest on file-local
 * functions. Malformed text makes HexStringToByteArray throw, while IsIPv4 answers false.
 */
#include "framework/DrovikUtils.h"

#include <bit>
#include <cctype>
#include <cmath>
#include <limits>
#include <stdexcept>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/math/Mathf.h"
#include "framework/NumberText.h"
#include "sdk/platform/DesktopPlatform.h"
#include "sdk/platform/NativeBridge.h"
#include "sdk/platform/NativeObject.h"

namespace sky {

// ---- Containers -------------------------------------------------------------

bool DrovikUtils::InFrontOfPlayer(const Transform& hittable, const Transform& playerTransform) {
    const Vector3 f = playerTransform.forward().normalized();
    const Vector3 d = hittable.position() - playerTransform.position();
    const float len = d.magnitude();
    // An object practically at the player's position has no direction; the zero vector makes the
    // dot product 0 and the answer false.
    const Vector3 n = len > 0.00001f ? d / len : Vector3::zero();
    // The dot product of unit vectors is the cosine of their angle, so 0.6 accepts objects within
    // about 53 degrees of forward, height included.
    return Vector3::Dot(f, n) > 0.6f;
}

// ---- Numbers ----------------------------------------------------------------

int DrovikUtils::Range(SeededRandom& arg, int from, int to) { return arg.Next(from, to); }

float DrovikUtils::Range(SeededRandom& arg, float from, float to) {
    // Interpolated in double and rounded once at the end; that rounding can land on `to` itself
    // even for a draw below 1.
    const double r = static_cast<double>(from) + (static_cast<double>(to) - from) * arg.NextDouble();
    return static_cast<float>(r);
}

bool DrovikUtils::IsFinite(float f) {
    const std::uint32_t bits = std::bit_cast<std::uint32_t>(f);
    // The mask picks the eight exponent bits; all of them set means infinity or NaN. 1.0f is
    // 0x3F800000 and passes.
    return (bits & 0x7F800000u) != 0x7F800000u;
}

bool DrovikUtils::IsApproximatelyEqual(float value0, float value1) {
    // A millionth of the larger magnitude: about 0.001 for values near 1000. The Epsilon term is a
    // floor for values near 0, where the relative part vanishes and the strict comparison below
    // would reject even 0 against 0.
    const float tolerance =
        std::fmax(1e-6f * std::fmax(std::fabs(value0), std::fabs(value1)), Mathf::Epsilon * 8.0f);
    return std::fabs(value1 - value0) < tolerance;
}

// ---- Geometry ---------------------------------------------------------------

float DrovikUtils::HorizontalDistance(const Vector3& v1, const Vector3& v2) {
    // Height is ignored: (0, 5, 0) and (3, 9, 4) are 5 apart.
    const float dx = v1.x - v2.x;
    const float dz = v1.z - v2.z;
    return std::sqrt(dx * dx + dz * dz);
}

Vector3 DrovikUtils::ProjectPointLine(const Vector3& point, const Vector3& lineStart, const Vector3& lineEnd) {
    Vector3 v = lineEnd - lineStart;
    const float m = v.magnitude();
    // Skipping the division for a segment of almost no length avoids dividing by zero; the result
    // then stays at lineStart.
    if (m > Mathf::Epsilon) v /= m;
    // Clamping keeps the result on the segment: from (0, 0, 0) to (10, 0, 0), the point (12, 3, 0)
    // gives 10 instead of 12.
    const float d = Mathf::Clamp(Vector3::Dot(point - lineStart, v), 0.0f, m);
    return lineStart + v * d;
}

float DrovikUtils::DistancePointLine(const Vector3& point, const Vector3& lineStart, const Vector3& lineEnd) {
    return (ProjectPointLine(point, lineStart, lineEnd) - point).magnitude();
}

Quaternion DrovikUtils::LookRotation(const Vector3& direction) { return LookRotation(direction, Vector3::up()); }

Quaternion DrovikUtils::LookRotation(const Vector3& direction, const Vector3& upwards) {
    // Too short to define a heading; the limit is squared to match sqrMagnitude.
    if (direction.sqrMagnitude() < 0.00001f * 0.00001f) return Quaternion::identity();
    return Quaternion::LookRotation(direction, upwards);
}

bool DrovikUtils::IsIntersect(const Sphere& sphere0, const Sphere& sphere1) {
    // Strictly less, so spheres that merely touch do not intersect.
    return Vector3::Distance(sphere0.Center(), sphere1.Center()) < sphere0.Radius() + sphere1.Radius();
}

Vector3 DrovikUtils::RandomPointOnCircleEdge(float radius) {
    Vector2 p = sky::Random::insideUnitCircle();
    const float len = p.magnitude();
    // Pushes a random point of the disc out to the unit circle; one almost at the centre becomes
    // the zero vector.
    p = len > 0.00001f ? Vector2(p.x / len, p.y / len) : Vector2(0.0f, 0.0f);
    return Vector3(p.x * radius, 0.0f, p.y * radius);
}

std::vector<Vector3> DrovikUtils::GenerateBezierLine(const std::vector<Vector3>& points, int smoothPointsCount,
                                                     float deflection) {
    std::vector<Vector3> out;
    const int n = static_cast<int>(points.size());
    // Each piece needs three consecutive points, so n points give n - 2 pieces: 5 points with 10
    // samples each return 30 positions.
    if (n <= 2 || smoothPointsCount < 1) return out;
    auto lerp = [](const Vector3& p, const Vector3& q, float t) { return p + (q - p) * t; };
    out.reserve(static_cast<std::size_t>(n - 2) * static_cast<std::size_t>(smoothPointsCount));
    for (int k = 0; k <= n - 3; ++k) {
        const Vector3& pk = points[static_cast<std::size_t>(k)];
        const Vector3& pk1 = points[static_cast<std::size_t>(k + 1)];
        const Vector3& pk2 = points[static_cast<std::size_t>(k + 2)];
        Vector3 a, b, c;
        if (n == 3) {
            a = pk;
            b = pk1;
            c = pk2;
        } else if (k == 0) {
            a = pk;
            b = pk1;
            // The piece ends part of the way along the edge from pk1 to pk2. The next piece starts
            // at the same spot, computed from the same two points, so both formulas must stay
            // matched or the line breaks. With deflection 0.5 they meet at the edge's middle.
            c = pk1 + (pk2 - pk1) * deflection;
        } else if (k == n - 3) {
            a = pk + (pk1 - pk) * deflection;
            b = pk1;
            c = pk2;
        } else {
            a = pk + (pk1 - pk) * deflection;
            b = pk1;
            c = pk1 + (pk2 - pk1) * deflection;
        }
        for (int i = 0; i < smoothPointsCount; ++i) {
            // One point only: t = 0 (the segment's start).
            const float t = smoothPointsCount > 1 ? static_cast<float>(i) / static_cast<float>(smoothPointsCount - 1)
                                                  : 0.0f;
            // Nested interpolation yields the quadratic curve through a and c, pulled towards b.
            // With several samples t includes both 0 and 1, so the joint of two pieces appears
            // twice.
            out.push_back(lerp(lerp(a, b, t), lerp(b, c, t), t));
        }
    }
    return out;
}

// ---- Texts ------------------------------------------------------------------

std::string DrovikUtils::FormatNumber(int num) {
    const double v = num;
    // Limits are tested from the largest down, so the first hit picks the unit: 1500000 is
    // formatted as 1.5 with M, 250000 as 250 with K. Numbers below 10000, negative ones included,
    // keep their plain digits.
    if (num >= 100000000) return NumberText::UpTo(v / 1000000.0, 1, 15) + "M";
    if (num >= 1000000) return NumberText::UpTo(v / 1000000.0, 2, 15) + "M";
    if (num >= 100000) return NumberText::UpTo(v / 1000.0, 1, 15) + "K";
    if (num >= 10000) return NumberText::UpTo(v / 1000.0, 2, 15) + "K";
    return std::to_string(num);
}

std::string DrovikUtils::GetTail(std::string_view value, int length) {
    // Must come before the cast below, which would turn a negative length into a huge one and
    // return the whole text.
    if (length <= 0) return {};
    if (static_cast<std::size_t>(length) >= value.size()) return std::string(value);
    // Counts bytes: "abcdef" with length 2 gives "ef", but a multi-byte character can be cut.
    return std::string(value.substr(value.size() - static_cast<std::size_t>(length)));
}

std::vector<std::uint8_t> DrovikUtils::HexStringToByteArray(std::string_view hex) {
    std::string digits;
    digits.reserve(hex.size());
    for (char ch : hex)
        if (ch != ' ') digits.push_back(ch);
    // Spaces are already gone, so "0A FF" counts as four digits and gives the bytes 10 and 255.
    // Other whitespace is kept and rejected as a non-digit.
    if (digits.size() % 2 != 0)
        throw std::invalid_argument("hex text has an odd number of digits: \"" + std::string(hex) + "\"");
    auto value = [&](char ch) -> int {
        if (ch >= '0' && ch <= '9') return ch - '0';
        if (ch >= 'a' && ch <= 'f') return ch - 'a' + 10;
        if (ch >= 'A' && ch <= 'F') return ch - 'A' + 10;
        throw std::invalid_argument(std::string("not a hex digit: '") + ch + "'");
    };
    std::vector<std::uint8_t> out;
    out.reserve(digits.size() / 2);
    for (std::size_t i = 0; i < digits.size(); i += 2)
        out.push_back(static_cast<std::uint8_t>(value(digits[i]) * 16 + value(digits[i + 1])));
    return out;
}

namespace {
// One part of a dotted IPv4 address: decimal, 0x-prefixed hexadecimal or
// 0-prefixed octal, at most 255.
bool ParseAddressPart(std::string_view part, unsigned& out) {
    if (part.empty()) return false;
    unsigned base = 10;
    // A bare "0x" is too short for this branch and fails in the octal one at the x; a lone "0"
    // stays decimal.
    if (part.size() > 2 && part[0] == '0' && (part[1] == 'x' || part[1] == 'X')) {
        base = 16;
        part.remove_prefix(2);
    } else if (part.size() > 1 && part[0] == '0') {
        base = 8;
        part.remove_prefix(1);
    }
    unsigned v = 0;
    for (char ch : part) {
        unsigned d;
        if (ch >= '0' && ch <= '9') d = static_cast<unsigned>(ch - '0');
        else if (base == 16 && ch >= 'a' && ch <= 'f') d = static_cast<unsigned>(ch - 'a' + 10);
        else if (base == 16 && ch >= 'A' && ch <= 'F') d = static_cast<unsigned>(ch - 'A' + 10);
        else return false;
        // Catches 8 and 9 in octal parts: "010" is 8, "08" fails.
        if (d >= base) return false;
        v = v * base + d;
        // Checked after each digit, so v cannot overflow however long the part is.
        if (v > 255) return false;
    }
    out = v;
    return true;
}
}  // namespace

bool DrovikUtils::IsIPv4(std::string_view s, std::string& address) {
    // Cleared first, so a failed parse leaves it empty; s must therefore not view this string's
    // own text.
    address.clear();
    std::string text;
    text.reserve(s.size());
    // Line feeds are dropped wherever they stand; other blanks stay and make their part fail.
    for (char ch : s)
        if (ch != '\n') text.push_back(ch);
    bool blank = true;
    int dots = 0;
    for (char ch : text) {
        if (!std::isspace(static_cast<unsigned char>(ch))) blank = false;
        if (ch == '.') ++dots;
    }
    // Exactly three dots guarantee that the three find calls below succeed.
    if (blank || dots != 3) return false;
    unsigned parts[4] = {};
    std::size_t start = 0;
    for (int i = 0; i < 4; ++i) {
        const std::size_t end = i < 3 ? text.find('.', start) : text.size();
        if (!ParseAddressPart(std::string_view(text).substr(start, end - start), parts[i])) return false;
        start = end + 1;
    }
    // Rebuilt from the numbers, so a part written as 0x1F comes out as 31.
    address = std::to_string(parts[0]) + "." + std::to_string(parts[1]) + "." + std::to_string(parts[2]) + "." +
              std::to_string(parts[3]);
    return true;
}

// ---- Objects and platform -----------------------------------------------------

namespace {
// Each child is tested before its descendants, and its whole subtree before the next sibling; with
// duplicate names the first in that order wins. The starting transform itself is not tested.
Transform* FindDepthFirst(const Transform& t, std::string_view name) {
    for (int i = 0; i < t.childCount(); ++i) {
        Transform* child = t.GetChild(i);
        if (child->gameObject().name() == name) return child;
        if (Transform* found = FindDepthFirst(*child, name)) return found;
    }
    return nullptr;
}
}  // namespace

Transform* DrovikUtils::RecursiveFind(const Transform& transform, std::string_view name) {
    return FindDepthFirst(transform, name);
}

void DrovikUtils::ApplicationQuit() {
    NativeBridge& bridge = NativeBridge::Instance();
    const int sdk = bridge.GetStatic<int>(platform::kBuildVersionClass, platform::kSdkIntField);
    // Below SDK level 26 the world is asked to quit; from 26 on the task is only moved to the
    // background.
    if (sdk < 26) {
        if (World* w = World::Current()) w->RequestQuit();
        return;
    }
    auto activity =
        bridge.GetStatic<std::shared_ptr<NativeObject>>(platform::kPlayerClass, platform::kCurrentActivityField);
    if (!activity) throw NativeBridgeError("the current activity is missing");
    // For Android's moveTaskToBack, true permits the move even if the activity is not the root of
    // its task.
    const NativeValue args[] = {true};
    activity->Call(platform::kMoveTaskToBack, args);
}

// ---- Bit conversions ------------------------------------------------------------

float DrovikUtils::BitwiseConvert::ToFloat(std::uint32_t value) { return std::bit_cast<float>(value); }
// Keeps the bits, not the value: 1.0f becomes 0x3F800000.
std::uint32_t DrovikUtils::BitwiseConvert::ToUint(float value) { return std::bit_cast<std::uint32_t>(value); }
// -1 becomes 0xFFFFFFFF, and ToInt turns it back.
std::uint32_t DrovikUtils::BitwiseConvert::ToUint(std::int32_t value) { return std::bit_cast<std::uint32_t>(value); }
std::int32_t DrovikUtils::BitwiseConvert::ToInt(std::uint32_t value) { return std::bit_cast<std::int32_t>(value); }

}  // namespace sky
