#pragma once
// Where a world's frames go: wall time per phase callback (named after the
// system that added it, "NavMeshSystem/AfterUpdate"), per component class and
// per-frame hook ("PatrollingBot.Update"), and per engine step of the frame
// (starts, delayed calls, routines, destroys). Off unless enabled: a world
// that does not ask pays one branch per hook list and phase.
#include <array>
#include <chrono>
#include <cstdint>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

namespace sky {

class FrameProfiler {
public:
    enum class Kind { PhaseCallback, Hook, EngineStep };
    enum class Hook { FixedUpdate, Update, LateUpdate };

    struct Entry {
        Kind kind;
        std::string label;
        // Hooks: the component class; otherwise typeid(void).
        std::type_index type = std::type_index(typeid(void));
        double seconds = 0;
        std::int64_t calls = 0;
    };

    using Clock = std::chrono::steady_clock;

    void SetEnabled(bool on) { enabled_ = on; }
    bool enabled() const { return enabled_; }
    // Zeroes the times and the frame count (entries stay, at 0).
    void Reset();
    // Frames stepped while enabled since the last Reset.
    std::int64_t frames() const { return frames_; }
    const std::vector<Entry>& entries() const { return entries_; }

    // Recording, for the world.
    void CountFrame() { ++frames_; }
    int PhaseEntry(const std::string& label);
    void AddPhase(int entry, Clock::duration d);
    void AddHook(const std::type_info& type, Hook hook, Clock::duration d);
    void AddStep(const char* label, Clock::duration d);

    // "sky::PatrollingBot" -> "PatrollingBot": the class name without namespaces.
    static std::string ClassName(const std::type_info& type);

private:
    void Add(std::size_t entry, Clock::duration d);

    bool enabled_ = false;
    std::int64_t frames_ = 0;
    std::vector<Entry> entries_;
    std::unordered_map<std::type_index, std::array<int, 3>> hookEntries_;  // -1: none yet
    std::unordered_map<std::string, std::size_t> stepEntries_;
};

// Times a scope into a profiler when it is enabled.
class ProfiledStep {
public:
    ProfiledStep(FrameProfiler& p, const char* label) : p_(p.enabled() ? &p : nullptr), label_(label) {
        if (p_) start_ = FrameProfiler::Clock::now();
    }
    ~ProfiledStep() {
        if (p_) p_->AddStep(label_, FrameProfiler::Clock::now() - start_);
    }
    ProfiledStep(const ProfiledStep&) = delete;
    ProfiledStep& operator=(const ProfiledStep&) = delete;

private:
    FrameProfiler* p_;
    const char* label_;
    FrameProfiler::Clock::time_point start_{};
};

}  // namespace sky
