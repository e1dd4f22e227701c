/*
 * Reads math values from JSON fields and writes bounds back. The array forms pass through
 * ReadNumbers, which checks the length and reads each component with the float codec. Each reader
 * fills local variables and assigns its output only at the end, so a failed read leaves the field
 * unchanged. Errors go to the LoadContext, with the index or key pushed on its path.
 */
#include "engine/core/MathCodecs.h"

#include <cmath>

namespace sky {

// The length must match exactly; extra numbers are refused too. On failure, out may hold the
// components read before the bad one, so callers pass a temporary array.
bool detail::ReadNumbers(const Json& v, float* out, std::size_t count, LoadContext& ctx, const char* shape) {
    if (!v.is_array() || v.size() != count) return ctx.Error(std::string("expected ") + shape);
    for (std::size_t i = 0; i < count; ++i) {
        // Puts the index in the error path, such as "[2]" for a bad third component.
        auto scope = ctx.Push(i);
        if (!FieldCodec<float>::Read(out[i], v[i], ctx)) return false;
    }
    return true;
}

bool FieldCodec<Vector2>::Read(Vector2& out, const Json& v, LoadContext& ctx) {
    float f[2];
    if (!detail::ReadNumbers(v, f, 2, ctx, "[x, y]")) return false;
    out = Vector2(f[0], f[1]);
    return true;
}

bool FieldCodec<Vector3>::Read(Vector3& out, const Json& v, LoadContext& ctx) {
    float f[3];
    if (!detail::ReadNumbers(v, f, 3, ctx, "[x, y, z]")) return false;
    out = Vector3(f[0], f[1], f[2]);
    return true;
}

bool FieldCodec<Vector4>::Read(Vector4& out, const Json& v, LoadContext& ctx) {
    float f[4];
    if (!detail::ReadNumbers(v, f, 4, ctx, "[x, y, z, w]")) return false;
    out = Vector4(f[0], f[1], f[2], f[3]);
    return true;
}

bool FieldCodec<Quaternion>::Read(Quaternion& out, const Json& v, LoadContext& ctx) {
    float f[4];
    const char* shape = "Euler degrees [x, y, z] or a quaternion [x, y, z, w]";
    // The length picks the form: three numbers are Euler degrees, and anything else goes to the
    // four-number read, whose error names both forms.
    if (v.is_array() && v.size() == 3) {
        if (!detail::ReadNumbers(v, f, 3, ctx, shape)) return false;
        out = Quaternion::Euler(f[0], f[1], f[2]);
        return true;
    }
    if (!detail::ReadNumbers(v, f, 4, ctx, shape)) return false;
    // In double: the squares of large float components would overflow.
    double sum = 0;
    // A component of 1e20 has the square 1e40, beyond the float maximum of about 3.4e38 but well
    // within a double.
    for (float c : f) sum += static_cast<double>(c) * c;
    const double len = std::sqrt(sum);
    // Too short a length gives no usable direction to divide by. Written as a negation so that a
    // NaN length fails as well.
    if (!(len > 1e-6)) return ctx.Error("a rotation quaternion cannot be zero");
    // Scales to unit length: [0, 0, 0, 2] becomes [0, 0, 0, 1].
    out = Quaternion(static_cast<float>(f[0] / len), static_cast<float>(f[1] / len), static_cast<float>(f[2] / len),
                     static_cast<float>(f[3] / len));
    return true;
}

namespace {
// Returns 0 to 15 for a digit in either case, or -1 for any other character.
int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}
}  // namespace

bool FieldCodec<Color>::Read(Color& out, const Json& v, LoadContext& ctx) {
    const char* shape = "a colour [r, g, b], [r, g, b, a], \"#RRGGBB\" or \"#RRGGBBAA\"";
    if (v.is_string()) {
        const std::string s = v.get<std::string>();
        if ((s.size() != 7 && s.size() != 9) || s[0] != '#') return ctx.Error(std::string("expected ") + shape);
        // Alpha starts at 1, so a colour given without it is opaque.
        float ch[4] = {0, 0, 0, 1};
        // Walks the digit pairs after '#': a size of 7 gives three turns and 9 gives four. The
        // size check above guarantees that each pair is complete.
        for (std::size_t i = 0; 1 + 2 * i < s.size(); ++i) {
            const int hi = HexDigit(s[1 + 2 * i]), lo = HexDigit(s[2 + 2 * i]);
            if (hi < 0 || lo < 0) return ctx.Error("bad hexadecimal digit in colour \"" + s + "\"");
            // "80" is 8 * 16 + 0 = 128, which gives about 0.502; "FF" gives exactly 1.
            ch[i] = static_cast<float>(hi * 16 + lo) / 255.0f;
        }
        out = Color(ch[0], ch[1], ch[2], ch[3]);
        return true;
    }
    // Array channels are taken as they are, with no scaling by 255 and no clamping to 0..1.
    float f[4] = {0, 0, 0, 1};
    if (v.is_array() && v.size() == 3) {
        if (!detail::ReadNumbers(v, f, 3, ctx, shape)) return false;
    } else if (!detail::ReadNumbers(v, f, 4, ctx, shape)) {
        return false;
    }
    out = Color(f[0], f[1], f[2], f[3]);
    return true;
}

bool FieldCodec<Rect>::Read(Rect& out, const Json& v, LoadContext& ctx) {
    float f[4];
    if (!detail::ReadNumbers(v, f, 4, ctx, "[x, y, width, height]")) return false;
    out = Rect(f[0], f[1], f[2], f[3]);
    return true;
}

bool FieldCodec<Bounds>::Read(Bounds& out, const Json& v, LoadContext& ctx) {
    if (!v.is_object()) return ctx.Error("expected {\"center\": [x, y, z], \"size\": [x, y, z]}");
    // Keys may come in any order, and a missing one is no error: its vector stays as
    // default-constructed.
    Vector3 center, size;
    for (const auto& [key, value] : v.items()) {
        auto scope = ctx.Push(key);
        if (key == "center") {
            if (!FieldCodec<Vector3>::Read(center, value, ctx)) return false;
        } else if (key == "size") {
            if (!FieldCodec<Vector3>::Read(size, value, ctx)) return false;
        } else {
            // Refusing unknown keys makes a misspelt "size" an error instead of a silently default
            // value.
            return ctx.Error("unknown key \"" + key + "\" (expected center and size)");
        }
    }
    out = Bounds(center, size);
    return true;
}

Json FieldCodec<Bounds>::Write(const Bounds& b, SaveContext& ctx) {
    Json o = Json::object();
    o["center"] = FieldCodec<Vector3>::Write(b.center, ctx);
    // Writes the full size, the same quantity that Read passes to the Bounds constructor.
    o["size"] = FieldCodec<Vector3>::Write(b.size(), ctx);
    return o;
}

}  // namespace sky
