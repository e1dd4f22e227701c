/*
 * Turns the axes JSON into InputAxis entries. Load reads the file and hands it to Parse, which
 * runs ReadAxis on each array item, and ReadAxis passes each value to a small typed reader. The
 * first error stops the whole parse: it is recorded in the LoadContext, false travels back up, and
 * Load copies the text into its error string.
 */
#include "engine/input/InputAxisFile.h"

#include <cmath>

#include "engine/core/JsonReader.h"

namespace sky {
namespace {

// An empty string is valid and means no key, so a table can clear a button explicitly. On failure
// the output keeps its earlier value.
bool ReadKey(const Json& v, KeyCode& out, LoadContext& ctx) {
    if (!v.is_string()) return ctx.Error("expected a key name");
    const auto& name = v.get_ref<const std::string&>();
    if (name.empty()) {
        out = KeyCode::None;
        return true;
    }
    auto key = EnumParse<KeyCode>(name);
    if (!key) return ctx.Error("unknown key \"" + name + "\"");
    out = *key;
    return true;
}

bool ReadRate(const Json& v, float& out, float lo, float hi, LoadContext& ctx) {
    if (!v.is_number()) return ctx.Error("expected a number");
    const double d = v.get<double>();
    // NaN compares false against both bounds, so it needs the isfinite test. The range is checked
    // as a double, before narrowing to float; a "dead" of 1.5 fails against its upper bound of 1.
    if (!std::isfinite(d) || d < lo || d > hi)
        return ctx.Error("value out of range [" + std::to_string(lo) + ", " + std::to_string(hi) + "]");
    out = static_cast<float>(d);
    return true;
}

bool ReadFlag(const Json& v, bool& out, LoadContext& ctx) {
    if (!v.is_boolean()) return ctx.Error("expected true or false");
    out = v.get<bool>();
    return true;
}

template <class E>
bool ReadEnum(const Json& v, E& out, LoadContext& ctx) {
    if (!v.is_string()) return ctx.Error("expected a name");
    auto e = EnumParse<E>(v.get_ref<const std::string&>());
    if (!e) return ctx.Error("unknown value \"" + v.get<std::string>() + "\"");
    out = *e;
    return true;
}

// Walks the keys present in the object, so a setting that is left out keeps the default from
// InputAxis. Only the name has to be there, which is checked before the loop.
bool ReadAxis(const Json& j, InputAxis& a, LoadContext& ctx) {
    if (!j.is_object()) return ctx.Error("expected an axis object");
    if (!j.contains("name")) return ctx.Error("missing \"name\"");
    for (const auto& [key, v] : j.items()) {
        // The scope has to stay alive while the value is read, so that an error is reported under
        // this key.
        auto scope = ctx.Push(key);
        bool ok = true;
        if (key == "name") {
            if (!v.is_string() || v.get_ref<const std::string&>().empty()) return ctx.Error("expected a non-empty name");
            a.name = v.get<std::string>();
        } else if (key == "descriptiveName") {
            if (!v.is_string()) return ctx.Error("expected a string");
            a.descriptiveName = v.get<std::string>();
        } else if (key == "type") {
            ok = ReadEnum(v, a.type, ctx);
        } else if (key == "positiveButton") {
            ok = ReadKey(v, a.positiveButton, ctx);
        } else if (key == "negativeButton") {
            ok = ReadKey(v, a.negativeButton, ctx);
        } else if (key == "altPositiveButton") {
            ok = ReadKey(v, a.altPositiveButton, ctx);
        } else if (key == "altNegativeButton") {
            ok = ReadKey(v, a.altNegativeButton, ctx);
        } else if (key == "axis") {
            ok = ReadEnum(v, a.axis, ctx);
        } else if (key == "gravity") {
            ok = ReadRate(v, a.gravity, 0.0f, 1e6f, ctx);
        } else if (key == "sensitivity") {
            ok = ReadRate(v, a.sensitivity, 0.0f, 1e6f, ctx);
        } else if (key == "dead") {
            ok = ReadRate(v, a.dead, 0.0f, 1.0f, ctx);
        } else if (key == "snap") {
            ok = ReadFlag(v, a.snap, ctx);
        } else if (key == "invert") {
            ok = ReadFlag(v, a.invert, ctx);
        } else {
            return ctx.Error("unknown axis setting");
        }
        if (!ok) return false;
    }
    return true;
}

}  // namespace

bool InputAxisFile::Parse(const Json& json, LoadContext& ctx, std::vector<InputAxis>& out) {
    if (!json.is_object()) return ctx.Error("expected an object with \"axes\"");
    // Unknown keys are looked for before the missing "axes" test, so a misspelling such as "axis"
    // is reported by its own name.
    for (const auto& [key, v] : json.items())
        if (key != "axes") {
            auto scope = ctx.Push(key);
            return ctx.Error("unknown key");
        }
    if (!json.contains("axes")) return ctx.Error("missing \"axes\"");
    auto scope = ctx.Push("axes");
    // Indexing a const JSON object requires the key to exist, so the contains test above must stay
    // ahead of this.
    const Json& arr = json["axes"];
    if (!arr.is_array()) return ctx.Error("expected an array");
    // Entries collect in a local vector that is moved out only after the last one succeeds. If the
    // third of five is bad, the caller's list is still unchanged.
    std::vector<InputAxis> axes;
    axes.reserve(arr.size());
    for (std::size_t i = 0; i < arr.size(); ++i) {
        // Adds the array index to the error path, between "axes" and the setting's key.
        auto item = ctx.Push(i);
        InputAxis a;
        if (!ReadAxis(arr[i], a, ctx)) return false;
        axes.push_back(std::move(a));
    }
    out = std::move(axes);
    return true;
}

bool InputAxisFile::Load(const std::filesystem::path& file, std::vector<InputAxis>& out, std::string& error) {
    LoadContext ctx(file.string());
    Json json;
    // A file that cannot be read fills the error here directly; only parse errors go through the
    // context.
    if (!ReadJsonFile(file, file.string(), json, error)) return false;
    if (!Parse(json, ctx, out)) {
        error = ctx.ErrorText();
        return false;
    }
    return true;
}

}  // namespace sky
