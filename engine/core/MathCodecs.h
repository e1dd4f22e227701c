#pragma once
// JSON forms of the math types in serialized fields:
//   Vector2/3/4   [x, y], [x, y, z], [x, y, z, w]
//   Quaternion    [ex, ey, ez] Euler degrees, or [x, y, z, w] (normalised on read)
//   Color         [r, g, b], [r, g, b, a] (channels 0..1), "#RRGGBB" or "#RRGGBBAA"
//   Rect          [x, y, width, height]
//   Bounds        {"center": [x, y, z], "size": [x, y, z]}
// Write produces the array forms ([x, y, z, w] for rotations).
#include "engine/core/FieldCodec.h"
#include "engine/math/Bounds.h"
#include "engine/math/Color.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/math/Vector4.h"

namespace sky {

namespace detail {
// Reads an array of exactly `count` numbers; `shape` names the form in the error.
bool ReadNumbers(const Json& v, float* out, std::size_t count, LoadContext& ctx, const char* shape);
}  // namespace detail

template <>
struct FieldCodec<Vector2> {
    static bool Read(Vector2& out, const Json& v, LoadContext& ctx);
    static Json Write(const Vector2& v, SaveContext&) { return Json::array({v.x, v.y}); }
};

template <>
struct FieldCodec<Vector3> {
    static bool Read(Vector3& out, const Json& v, LoadContext& ctx);
    static Json Write(const Vector3& v, SaveContext&) { return Json::array({v.x, v.y, v.z}); }
};

template <>
struct FieldCodec<Vector4> {
    static bool Read(Vector4& out, const Json& v, LoadContext& ctx);
    static Json Write(const Vector4& v, SaveContext&) { return Json::array({v.x, v.y, v.z, v.w}); }
};

template <>
struct FieldCodec<Quaternion> {
    static bool Read(Quaternion& out, const Json& v, LoadContext& ctx);
    static Json Write(const Quaternion& q, SaveContext&) { return Json::array({q.x, q.y, q.z, q.w}); }
};

template <>
struct FieldCodec<Color> {
    static bool Read(Color& out, const Json& v, LoadContext& ctx);
    static Json Write(const Color& c, SaveContext&) { return Json::array({c.r, c.g, c.b, c.a}); }
};

template <>
struct FieldCodec<Rect> {
    static bool Read(Rect& out, const Json& v, LoadContext& ctx);
    static Json Write(const Rect& r, SaveContext&) { return Json::array({r.x, r.y, r.width, r.height}); }
};

template <>
struct FieldCodec<Bounds> {
    static bool Read(Bounds& out, const Json& v, LoadContext& ctx);
    static Json Write(const Bounds& b, SaveContext& ctx);
};

}  // namespace sky
