/*
 * Plays input without a player: timed events from a JSON file, or random changes drawn from a
 * seed. Load and Parse build a sorted event list, Random just a generator; both are played by
 * BeforeFrame, which expects a rising frame number. It first moves the fingers of earlier taps,
 * then applies what is due through Apply, which turns an event into key presses, a touch or a held
 * channel value, and last feeds held look values as mouse motion. Channels are looked up by name
 * in the input system's axes, so one without an axis has no effect.
 */
#include "app/InputScript.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>

#include "engine/core/GameObject.h"
#include "engine/core/JsonReader.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/input/InputSystem.h"
#include "engine/log/Log.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"
#include "framework/InputType.h"

namespace sky {
namespace {

const InputAxis* FindAxis(const InputSystem& input, const std::string& name) {
    for (const InputAxis& a : input.axes())
        if (a.name == name) return &a;
    return nullptr;
}

void SetButtons(InputState& state, const InputAxis& axis, float value) {
    // The axis's buttons all go up first, so a change from 1 to -1 cannot leave both directions
    // pressed. A value of 0 therefore just releases; the size does not matter, so 0.3 presses like
    // 1.
    for (KeyCode k : {axis.positiveButton, axis.negativeButton, axis.altPositiveButton, axis.altNegativeButton})
        if (k != KeyCode::None) state.ReleaseKey(k);
    const KeyCode press = value > 0 ? axis.positiveButton : value < 0 ? axis.negativeButton : KeyCode::None;
    if (press != KeyCode::None) state.PressKey(press);
}

// Mouse motion that makes the look axis read `value` this frame.
Vector2 MouseDelta(const InputAxis& axis, float value) {
    // Undoes the axis's scaling: a value of 0.5 at sensitivity 0.1 needs 5 pixels, or -5 when
    // inverted. A sensitivity of 0 counts as 1 to avoid dividing by zero.
    const float sensitivity = axis.sensitivity != 0 ? axis.sensitivity : 1.0f;
    const float pixels = (axis.invert ? -value : value) / sensitivity;
    return axis.axis == MouseAxis::Y ? Vector2(0, pixels) : Vector2(pixels, 0);
}

// Whether the object's hierarchy path ends with `path` ("a/b/c" matches an
// object c whose parent is b under a).
bool PathEndsWith(const GameObject& go, std::string_view path) {
    // Compares from the last name upwards: for "Panel/Ok" the object must be Ok and its parent
    // Panel. Ancestors above that are not looked at; a path longer than the hierarchy runs into a
    // null parent and fails.
    const GameObject* at = &go;
    while (true) {
        const std::size_t slash = path.rfind('/');
        const std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
        if (!at || at->name() != name) return false;
        if (slash == std::string_view::npos) return true;
        path = path.substr(0, slash);
        at = at->parent();
    }
}

// The screen point (pixels from the bottom-left) at the centre of the
// active UI object at `path` in the current world.
std::optional<Vector2> TapPoint(const std::string& path) {
    World* world = World::Current();
    if (!world) return std::nullopt;
    const RectTransform* target = nullptr;
    world->ForEachGameObject(
        [&](GameObject& go) {
            if (target || !PathEndsWith(go, path)) return;
            target = AsRectTransform(go.transform());
        },
        false);
    if (!target) return std::nullopt;
    Vector3 c[4];
    target->GetWorldCorners(c);
    // Corners 0 and 2 lie opposite each other, so their mean is the centre: (100, 50) and (300,
    // 150) give (200, 100).
    const Vector3 centre = (c[0] + c[2]) * 0.5f;
    const Canvas* canvas = target->GetComponentInParent<Canvas>();
    // Corners on a canvas that is not in screen space are world positions and need the event
    // camera; otherwise the corner coordinates are taken as pixels.
    if (canvas && !canvas->isScreenSpace()) return RectTransformUtility::WorldToScreenPoint(canvas->eventCamera(), centre);
    return Vector2(centre.x, centre.y);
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

// Takes a text whole or not at all: the first fault ends parsing with a message naming the source
// and the spot, such as $.events[2].hold, and no script comes back. Unknown keys are faults too,
// so a misspelt one does not pass unnoticed.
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
            if (k != "frame" && k != "channel" && k != "value" && k != "key" && k != "down" && k != "tap" &&
                k != "hold" && k != "drag")
                return fail(at + "." + k, "unknown key");
        }
        Event ev;
        if (!e.contains("frame") || !e["frame"].is_number_integer() || e["frame"].get<std::int64_t>() < 0)
            return fail(at + ".frame", "expected a whole number >= 0");
        ev.frame = e["frame"].get<std::int64_t>();
        const bool channel = e.contains("channel"), key = e.contains("key"), tap = e.contains("tap");
        // Adding the three flags counts the kinds named: 0 means none and 2 or 3 a mix, and both
        // are refused. The branches below can then rely on exactly one.
        if (int(channel) + int(key) + int(tap) != 1)
            return fail(at, "needs one of \"channel\" and \"value\", \"key\" and \"down\", or \"tap\"");
        if (!tap) {
            for (const char* k : {"hold", "drag"})
                if (e.contains(k)) return fail(at + "." + k, "only a tap takes \"" + std::string(k) + "\"");
        }
        if (tap) {
            if (!e["tap"].is_string() || e["tap"].get<std::string>().empty())
                return fail(at + ".tap", "expected the path of a UI object");
            ev.tap = e["tap"].get<std::string>();
            for (const char* k : {"value", "down"})
                if (e.contains(k)) return fail(at + "." + k, "a tap takes \"hold\" and \"drag\"");
            if (e.contains("hold")) {
                if (!e["hold"].is_number_integer() || e["hold"].get<std::int64_t>() < 1)
                    return fail(at + ".hold", "expected a whole number of frames >= 1");
                ev.hold = e["hold"].get<std::int64_t>();
            }
            if (e.contains("drag")) {
                const Json& d = e["drag"];
                if (!d.is_array() || d.size() != 2 || !d[0].is_number() || !d[1].is_number() ||
                    !std::isfinite(d[0].get<double>()) || !std::isfinite(d[1].get<double>()))
                    return fail(at + ".drag", "expected [x, y] in pixels");
                ev.drag = Vector2(d[0].get<float>(), d[1].get<float>());
            }
        } else if (channel) {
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
    // Stable, so events of the same frame keep their order in the file: a key listed down and then
    // up on frame 5 is applied in that order.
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
    // Moved before new events are applied, so a finger set down this frame stays at its start
    // until the next.
    MoveFingers(frame, input);
    if (random_) DrawRandomEvents(frame, input);
    while (next_ < events_.size() && events_[next_].frame <= frame) Apply(events_[next_++], input);
    // Mouse motion is a per-frame delta, so a held look value is fed again on each call until an
    // event changes it.
    for (const auto& [name, value] : held_) {
        const InputAxis* axis = FindAxis(input, name);
        if (axis && axis->type == AxisType::MouseMovement && value != 0)
            input.state().MoveMouseBy(MouseDelta(*axis, value));
    }
}

void InputScript::Apply(const Event& e, InputSystem& input) {
    if (!e.tap.empty()) {
        Tap(e, input);
        return;
    }
    if (e.channel.empty()) {
        if (e.down)
            input.state().PressKey(e.key);
        else
            input.state().ReleaseKey(e.key);
        return;
    }
    // Remembered for each channel, the latest value replacing the earlier one. Button axes act at
    // once below; look axes act through the loop in BeforeFrame.
    held_[e.channel] = e.value;
    if (const InputAxis* axis = FindAxis(input, e.channel); axis && axis->type == AxisType::KeyOrMouseButton)
        SetButtons(input.state(), *axis, e.value);
}

void InputScript::Tap(const Event& e, InputSystem& input) {
    const std::optional<Vector2> at = TapPoint(e.tap);
    if (!at) {
        Log::Warning("input script: frame {}: no active UI object \"{}\" to tap", e.frame, e.tap);
        return;
    }
    Finger f;
    f.id = input.state().BeginTouch(*at);
    f.start = *at;
    f.drag = e.drag;
    // Timed from the event's frame: frame 10 with hold 5 is down on frames 10 to 14 and lifted on
    // frame 15.
    f.down = e.frame;
    f.up = e.frame + e.hold;
    fingers_.push_back(f);
}

// Fingers of earlier taps: along their drag, and off the screen when their hold is over.
void InputScript::MoveFingers(std::int64_t frame, InputSystem& input) {
    for (auto it = fingers_.begin(); it != fingers_.end();) {
        // The whole drag is done by the last frame the finger is down.
        const std::int64_t moving = std::max<std::int64_t>(1, it->up - it->down - 1);
        // With down 10 and up 15, moving is 4: frame 12 is halfway and frame 14 at the full drag.
        // The cap at 1 holds it there on the lifting frame.
        const float t = std::min(1.0f, static_cast<float>(frame - it->down) / static_cast<float>(moving));
        if (it->drag != Vector2()) input.state().MoveTouch(it->id, it->start + it->drag * t);
        if (frame >= it->up) {
            input.state().EndTouch(it->id);
            it = fingers_.erase(it);
        } else {
            ++it;
        }
    }
}

// About one change every 20 frames: a look value anywhere in [-1, 1], a move
// of -1, 0 or 1, a button pressed or released.
void InputScript::DrawRandomEvents(std::int64_t frame, InputSystem& input) {
    std::mt19937& rng = *random_;
    // Plain arithmetic on the raw numbers: the same on every standard library.
    auto below = [&rng](std::uint32_t n) { return static_cast<int>(rng() % n); };
    // One draw is spent here each frame, change or not; adding or removing a draw shifts the whole
    // later sequence for a given seed.
    if (below(20) != 0) return;
    // The candidates keep the order of AllInputsTypes, so a drawn index means the same channel in
    // each run with the same axes.
    std::vector<const InputAxis*> axes;
    for (InputType t : InputEnumUtils::AllInputsTypes) {
        if (t == InputType::None) continue;
        if (const InputAxis* a = FindAxis(input, std::string(EnumName(t)))) axes.push_back(a);
    }
    // With no axis there is nothing to pick, and below(0) would divide by zero.
    if (axes.empty()) return;
    const InputAxis& axis = *axes[static_cast<std::size_t>(below(static_cast<std::uint32_t>(axes.size())))];
    Event e;
    e.frame = frame;
    e.channel = axis.name;
    // A look draw of 1500 gives (1500 - 1000) / 1000 = 0.5. An axis with a negative button can get
    // -1, 0 or 1; one without it just 0 or 1.
    if (axis.type == AxisType::MouseMovement)
        e.value = static_cast<float>(below(2001) - 1000) / 1000.0f;
    else if (axis.negativeButton != KeyCode::None)
        e.value = static_cast<float>(below(3) - 1);
    else
        e.value = static_cast<float>(below(2));
    Apply(e, input);
}

}  // namespace sky
