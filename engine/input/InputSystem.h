#pragma once
// Per-world input service: device state, the named axes and their per-frame
// smoothing. Runs first in WorldPhase::Input (order -1000), so every Update of
// a frame sees the same state; the frame's FixedUpdates run before it and see
// the previous frame's. Axis smoothing uses the unscaled frame time, so input
// keeps working while the game is paused.
//
// The window forwards every SDL event with HandleSdlEvent (or the static
// Input::FeedSdlEvent); tests drive state() directly, without SDL.
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/core/World.h"
#include "engine/input/InputAxis.h"
#include "engine/input/InputState.h"

union SDL_Event;

namespace sky {

class InputSystem : public WorldSystem {
public:
    explicit InputSystem(World& world);
    ~InputSystem() override;
    InputSystem(const InputSystem&) = delete;
    InputSystem& operator=(const InputSystem&) = delete;

    // Axes file that every InputSystem created afterwards loads (the app sets
    // it once at start-up). Empty: start with no axes.
    static void SetDefaultAxesFile(std::filesystem::path file);
    static const std::filesystem::path& defaultAxesFile();

    // Replaces the axes table. On failure logs the error (file and JSON path),
    // keeps the current table and returns false.
    bool LoadAxesFile(const std::filesystem::path& file);
    void SetAxes(std::vector<InputAxis> axes);
    const std::vector<InputAxis>& axes() const { return axes_; }
    bool HasAxis(std::string_view name) const;

    InputState& state() { return state_; }
    const InputState& state() const { return state_; }

    void HandleSdlEvent(const SDL_Event& event);

    // Named axes and buttons. An unknown name reads 0 / false and logs an
    // error once per name.
    float GetAxis(std::string_view name) const;
    float GetAxisRaw(std::string_view name) const;
    bool GetButton(std::string_view name) const;
    bool GetButtonDown(std::string_view name) const;
    bool GetButtonUp(std::string_view name) const;

private:
    struct AxisRuntime {
        float value = 0;      // smoothed, before dead zone and inversion
        float raw = 0;
        bool held = false;
        bool down = false;
        bool up = false;
    };
    struct NameHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>()(s); }
    };
    using NameIndex = std::unordered_map<std::string, std::vector<int>, NameHash, std::equal_to<>>;

    void Update();
    void UpdateAxis(const InputAxis& def, AxisRuntime& rt, float dt) const;
    float Shape(const InputAxis& def, float v) const;
    const std::vector<int>* Find(std::string_view name) const;
    template <class F>
    float Strongest(std::string_view name, F read) const;
    template <class F>
    bool AnyEntry(std::string_view name, F test) const;
    Vector2 SdlToScreen(std::uint32_t windowId, float x, float y) const;
    int FingerFor(std::int64_t sdlFinger, bool create, Vector2 position);

    World& world_;
    int phaseId_ = 0;
    InputState state_;
    std::vector<InputAxis> axes_;
    std::vector<AxisRuntime> runtime_;
    NameIndex byName_;
    mutable std::unordered_set<std::string, NameHash, std::equal_to<>> reportedMissing_;
    std::unordered_map<std::int64_t, int> sdlFingers_;
};

}  // namespace sky
