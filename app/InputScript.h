#pragma once
// A timed script of input for headless runs: at given frames, a value on an
// input channel (held until the next value on it), a key pressed or
// released, or a tap on a UI object. Channel values go in through the
// devices that the input axes bind to the channel's name (a key for a button
// axis, mouse motion every frame for a look axis), so the whole input path
// runs as in play. A tap is a finger put on the centre of the active UI
// object whose hierarchy path ends with the given path, held for "hold"
// frames (1 unless given) and lifted; with "drag" the finger moves that many
// pixels, evenly over the hold (all of it by the last frame it is down), so
// it works the joystick and the look pad.
//
//   {"events": [
//     {"frame": 0,   "channel": "VerticalMove", "value": 1},
//     {"frame": 90,  "channel": "Horizontal", "value": -0.5},
//     {"frame": 120, "channel": "VerticalMove", "value": 0},
//     {"frame": 130, "key": "Escape", "down": true},
//     {"frame": 200, "tap": "ScreenButtons/InventoryButton"},
//     {"frame": 300, "tap": "Joystick", "hold": 60, "drag": [0, 80]}
//   ]}
//
// A random script (soak runs) draws the same kind of events from its own
// generator, never from the game's.
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "engine/input/KeyCode.h"
#include "engine/math/Vector2.h"

namespace sky {

class InputSystem;

class InputScript {
public:
    struct Event {
        std::int64_t frame = 0;
        std::string channel;  // a channel event
        float value = 0.0f;
        KeyCode key = KeyCode::None;  // a key event
        bool down = false;
        std::string tap;  // a tap: the UI object's path (or its end)
        std::int64_t hold = 1;
        Vector2 drag;
    };

    // Null with the error (file and JSON path) on a bad file.
    static std::optional<InputScript> Load(const std::filesystem::path& file, std::string& error);
    static std::optional<InputScript> Parse(const std::string& text, const std::string& source, std::string& error);
    static InputScript Random(std::uint32_t seed);

    // Applies the events of `frame` (and, for a random script, draws them)
    // to the devices, before the frame is stepped. Frames must come in order.
    void BeforeFrame(std::int64_t frame, InputSystem& input);

    const std::vector<Event>& events() const { return events_; }

private:
    void Apply(const Event& e, InputSystem& input);
    void DrawRandomEvents(std::int64_t frame, InputSystem& input);
    void Tap(const Event& e, InputSystem& input);
    void MoveFingers(std::int64_t frame, InputSystem& input);

    struct Finger {
        int id = 0;
        Vector2 start;
        Vector2 drag;
        std::int64_t down = 0;  // the frame it touched
        std::int64_t up = 0;    // the frame it lifts
    };

    std::vector<Event> events_;  // by frame, then file order
    std::size_t next_ = 0;
    std::map<std::string, float> held_;  // channel values now held, by name
    std::vector<Finger> fingers_;         // taps in progress
    std::optional<std::mt19937> random_;
};

}  // namespace sky
