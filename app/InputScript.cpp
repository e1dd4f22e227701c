#include "app/InputScript.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>

#include "engine/core/JsonReader.h"
#include "engine/input/InputSystem.h"
#include "framework/InputType.h"

namespace sky {
namespace {

const InputAxis* FindAxis(const InputSystem& input, const std::string& name) {
    for (const InputAxis& a : input.axes())
        if (a.name == name) return &a;
    return nullptr;
}

void SetButtons(InputState& state, const InputAxis& axis, float value) {
    for (KeyCode k : {axis.positiveButton, axis.negativeButton, axis.altPositiveButton, axis.altNegativeButton})
        if (k != KeyCode::None) state.ReleaseKey(k);
    const KeyCode press = value > 0 ? axis.positiveButton : value < 0 ? axis.negativeButton : KeyCode::None;
    if (press != KeyCode::None) state.PressKey(press);
}

// Mouse motion that makes the look axis read `value` this frame.
Vector2 MouseDelta(const InputAxis& axis, float value) {
    const float sensitivity = axis.sensitivity != 0 ? axis.sensitivity : 1.0f;
    const float pixels = (axis.invert ? -value : value) / sensitivity;
    return axis.axis == MouseAxis::Y ? Vector2(0, pixels) : Vector2(pixels, 0);
}

}  // namespace

std::optional<InputScript> InputScript::Load(const std::filesystem::path& file, std::string& error) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        error = file.string() + ": cannot open the file";
        return std::nullopt;
    }
    return Parse(std::string(std::istreambuf_iterator<char>(in), {}), file.string(), error);
}

std::optional<InputScript> InputScript::Parse(const std::string& text, const std::string& source,
                                              std::string& error) {
    Json doc;
    if (!ParseJson(text, source, doc, error)) return std::nullopt;
    auto fail = [&](const std::string& at, const std::string& what) {
        error = source + ": " + at + ": " + what;
        return std::nullopt;
    };
    if (!doc.is_object()) return fail("$", "expected an object");
    for (auto it = doc.begin(); it != doc.end(); ++it)
        if (it.key() != "events") return fail("$." + it.key(), "unknown key");
    if (!doc.contains("events") || !doc["events"].is_array()) return fail("$.events", "expected an array");
    InputScript script;
    const Json& events = doc["events"];
    for (std::size_t i = 0; i < events.size(); ++i) {
        const std::string at = "$.events[" + std::to_string(i) + "]";
        const Json& e = events[i];
        if (!e.is_object()) return fail(at, "expected an object");
        for (auto it = e.begin(); it != e.end(); ++it) {
            const std::string& k = it.key();
            if (k != "frame" && k != "channel" && k != "value" && k != "key" && k != "down")
                return fail(at + "." + k, "unknown key");
        }
        Event ev;
        if (!e.contains("frame") || !e["frame"].is_number_integer() || e["frame"].get<std::int64_t>() < 0)
            return fail(at + ".frame", "expected a whole number >= 0");
        ev.frame = e["frame"].get<std::int64_t>();
        const bool channel = e.contains("channel"), key = e.contains("key");
        if (channel == key) return fail(at, "needs either \"channel\" and \"value\" or \"key\" and \"down\"");
        if (channel) {
            if (!e["channel"].is_string() || !EnumParse<InputType>(e["channel"].get<std::string>()))
                return fail(at + ".channel", "expected the name of an input channel");
            ev.channel = e["channel"].get<std::string>();
            if (!e.contains("value") || !e["value"].is_number()) return fail(at + ".value", "expected a number");
            const double v = e["value"].get<double>();
            if (!std::isfinite(v) || v < -1 || v > 1) return fail(at + ".value", "must be from -1 to 1");
            ev.value = static_cast<float>(v);
            if (e.contains("down")) return fail(at + ".down", "a channel event takes a value");
        } else {
            const std::optional<KeyCode> code =
                e["key"].is_string() ? EnumParse<KeyCode>(e["key"].get<std::string>()) : std::nullopt;
            if (!code || *code == KeyCode::None) return fail(at + ".key", "expected the name of a key");
            ev.key = *code;
            if (!e.contains("down") || !e["down"].is_boolean()) return fail(at + ".down", "expected true or false");
            ev.down = e["down"].get<bool>();
            if (e.contains("value")) return fail(at + ".value", "a key event takes \"down\"");
        }
        script.events_.push_back(std::move(ev));
    }
    std::stable_sort(script.events_.begin(), script.events_.end(),
                     [](const Event& a, const Event& b) { return a.frame < b.frame; });
    return script;
}

InputScript InputScript::Random(std::uint32_t seed) {
    InputScript script;
    script.random_.emplace(seed);
    return script;
}

void InputScript::BeforeFrame(std::int64_t frame, InputSystem& input) {
    if (random_) DrawRandomEvents(frame, input);
    while (next_ < events_.size() && events_[next_].frame <= frame) Apply(events_[next_++], input);
    for (const auto& [name, value] : held_) {
        const InputAxis* axis = FindAxis(input, name);
        if (axis && axis->type == AxisType::MouseMovement && value != 0)
            input.state().MoveMouseBy(MouseDelta(*axis, value));
    }
}

void InputScript::Apply(const Event& e, InputSystem& input) {
    if (e.channel.empty()) {
        if (e.down)
            input.state().PressKey(e.key);
        else
            input.state().ReleaseKey(e.key);
        return;
    }
    held_[e.channel] = e.value;
    if (const InputAxis* axis = FindAxis(input, e.channel); axis && axis->type == AxisType::KeyOrMouseButton)
        SetButtons(input.state(), *axis, e.value);
}

// About one change every 20 frames: a look value anywhere in [-1, 1], a move
// of -1, 0 or 1, a button pressed or released.
void InputScript::DrawRandomEvents(std::int64_t frame, InputSystem& input) {
    std::mt19937& rng = *random_;
    // Plain arithmetic on the raw numbers: the same on every standard library.
    auto below = [&rng](std::uint32_t n) { return static_cast<int>(rng() % n); };
    if (below(20) != 0) return;
    std::vector<const InputAxis*> axes;
    for (InputType t : InputEnumUtils::AllInputsTypes) {
        if (t == InputType::None) continue;
        if (const InputAxis* a = FindAxis(input, std::string(EnumName(t)))) axes.push_back(a);
    }
    if (axes.empty()) return;
    const InputAxis& axis = *axes[static_cast<std::size_t>(below(static_cast<std::uint32_t>(axes.size())))];
    Event e;
    e.frame = frame;
    e.channel = axis.name;
    if (axis.type == AxisType::MouseMovement)
        e.value = static_cast<float>(below(2001) - 1000) / 1000.0f;
    else if (axis.negativeButton != KeyCode::None)
        e.value = static_cast<float>(below(3) - 1);
    else
        e.value = static_cast<float>(below(2));
    Apply(e, input);
}

}  // namespace sky
