/*
 * Runs the named axes on top of the per-frame device state. Each Update first advances state_ to
 * the new frame, then works out the smoothed value, raw value and button flags of the axis
 * entries. The getters look a name up in byName_, which can lead to several entries, and combine
 * them: axes take the strongest value, buttons are true if one entry is.
 */
#include "engine/input/InputSystem.h"

#include <cmath>

#include "engine/input/InputAxisFile.h"
#include "engine/log/Log.h"
#include "engine/math/Mathf.h"

namespace sky {
namespace {
std::filesystem::path& DefaultAxesFile() {
    static std::filesystem::path path;
    return path;
}
}  // namespace

void InputSystem::SetDefaultAxesFile(std::filesystem::path file) { DefaultAxesFile() = std::move(file); }
const std::filesystem::path& InputSystem::defaultAxesFile() { return DefaultAxesFile(); }

InputSystem::InputSystem(World& world) : world_(world) {
    // The callback captures this, so the destructor must remove it before the object is gone.
    phaseId_ = world_.AddPhaseCallback(WorldPhase::Input, [this] { Update(); }, -1000);
    if (!DefaultAxesFile().empty()) LoadAxesFile(DefaultAxesFile());
}

InputSystem::~InputSystem() { world_.RemovePhaseCallback(phaseId_); }

bool InputSystem::LoadAxesFile(const std::filesystem::path& file) {
    std::vector<InputAxis> axes;
    std::string error;
    if (!InputAxisFile::Load(file, axes, error)) {
        Log::Error("input axes not loaded: {}", error);
        return false;
    }
    SetAxes(std::move(axes));
    return true;
}

void InputSystem::SetAxes(std::vector<InputAxis> axes) {
    axes_ = std::move(axes);
    // runtime_ runs parallel to axes_, and byName_ stores indexes into both, so the three must be
    // rebuilt together. Smoothing starts again from 0.
    runtime_.assign(axes_.size(), AxisRuntime{});
    byName_.clear();
    reportedMissing_.clear();
    for (int i = 0; i < static_cast<int>(axes_.size()); ++i) byName_[axes_[i].name].push_back(i);
}

bool InputSystem::HasAxis(std::string_view name) const { return byName_.find(name) != byName_.end(); }

void InputSystem::Update() {
    state_.NextFrame();
    const float dt = world_.time().unscaledDeltaTime;
    for (std::size_t i = 0; i < axes_.size(); ++i) UpdateAxis(axes_[i], runtime_[i], dt);
}

void InputSystem::UpdateAxis(const InputAxis& def, AxisRuntime& rt, float dt) const {
    if (def.type == AxisType::MouseMovement) {
        float v = 0;
        switch (def.axis) {
            case MouseAxis::X: v = state_.mouseDelta().x; break;
            case MouseAxis::Y: v = state_.mouseDelta().y; break;
            case MouseAxis::Wheel: v = state_.mouseScrollDelta().y; break;
        }
        // Mouse motion is already an amount per frame, so it is neither smoothed nor multiplied by
        // dt.
        rt.raw = rt.value = v * def.sensitivity;
        return;
    }
    const bool pos = state_.GetKey(def.positiveButton) || state_.GetKey(def.altPositiveButton);
    const bool neg = state_.GetKey(def.negativeButton) || state_.GetKey(def.altNegativeButton);
    const float target = (pos == neg) ? 0.0f : (pos ? 1.0f : -1.0f);
    rt.raw = target;
    if (target != 0.0f) {
        // Snap drops the old direction at once: at 0.6 with target -1 the product is negative, so
        // the value restarts from 0 instead of first sliding back.
        if (def.snap && rt.value * target < 0.0f) rt.value = 0.0f;
        // With sensitivity 3 and dt 0.02 the value moves at most 0.06 per frame and stops at the
        // target.
        rt.value = Mathf::MoveTowards(rt.value, target, def.sensitivity * dt);
    } else {
        rt.value = Mathf::MoveTowards(rt.value, 0.0f, def.gravity * dt);
    }
    // Taken before held is overwritten: pressing the alternative button while the main one is held
    // gives no second down, and up waits until neither is held.
    const bool wasHeld = rt.held;
    rt.held = pos;
    const bool pressed = state_.GetKeyDown(def.positiveButton) || state_.GetKeyDown(def.altPositiveButton);
    const bool released = state_.GetKeyUp(def.positiveButton) || state_.GetKeyUp(def.altPositiveButton);
    // A tap between two frames counts as both down and up.
    rt.down = pressed && !wasHeld;
    rt.up = released && !rt.held;
}

float InputSystem::Shape(const InputAxis& def, float v) const {
    if (std::fabs(v) < def.dead) return 0.0f;
    return def.invert ? -v : v;
}

const std::vector<int>* InputSystem::Find(std::string_view name) const {
    if (auto it = byName_.find(name); it != byName_.end()) return &it->second;
    // insert reports true only for a name not yet in the set, which limits the error to once until
    // SetAxes clears it.
    if (reportedMissing_.insert(std::string(name)).second)
        Log::Error("input axis \"{}\" is not set up in the axes table", name);
    return nullptr;
}

template <class F>
float InputSystem::Strongest(std::string_view name, F read) const {
    const auto* entries = Find(name);
    if (!entries) return 0.0f;
    float best = 0.0f;
    for (int i : *entries) {
        const float v = Shape(axes_[i], read(runtime_[i]));
        // The comparison is strict, so on equal strength the earlier entry wins: 0.5 then -0.5
        // gives 0.5.
        if (std::fabs(v) > std::fabs(best)) best = v;
    }
    return best;
}

template <class F>
bool InputSystem::AnyEntry(std::string_view name, F test) const {
    const auto* entries = Find(name);
    if (!entries) return false;
    for (int i : *entries)
        if (test(runtime_[i])) return true;
    return false;
}

float InputSystem::GetAxis(std::string_view name) const {
    return Strongest(name, [](const AxisRuntime& r) { return r.value; });
}
float InputSystem::GetAxisRaw(std::string_view name) const {
    return Strongest(name, [](const AxisRuntime& r) { return r.raw; });
}
bool InputSystem::GetButton(std::string_view name) const {
    return AnyEntry(name, [](const AxisRuntime& r) { return r.held; });
}
bool InputSystem::GetButtonDown(std::string_view name) const {
    return AnyEntry(name, [](const AxisRuntime& r) { return r.down; });
}
bool InputSystem::GetButtonUp(std::string_view name) const {
    return AnyEntry(name, [](const AxisRuntime& r) { return r.up; });
}

}  // namespace sky
