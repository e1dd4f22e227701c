#pragma once
// The authored parts of an animator state machine: conditions, transitions,
// state behaviour descriptions and states.
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/AnimRecordCodec.h"
#include "engine/core/EnumTable.h"
#include "engine/core/Ref.h"

namespace sky {

class AnimationClip;
class StateMachineBehaviour;

// If/IfNot test a bool (If also a trigger); Greater/Less a float or int;
// Equals/NotEqual an int.
enum class AnimatorConditionMode { If, IfNot, Greater, Less, Equals, NotEqual };

template <>
struct EnumTraits<AnimatorConditionMode> {
    static constexpr EnumMember<AnimatorConditionMode> members[] = {
        {AnimatorConditionMode::If, "If"},           {AnimatorConditionMode::IfNot, "IfNot"},
        {AnimatorConditionMode::Greater, "Greater"}, {AnimatorConditionMode::Less, "Less"},
        {AnimatorConditionMode::Equals, "Equals"},   {AnimatorConditionMode::NotEqual, "NotEqual"}};
};

struct AnimatorCondition {
    AnimatorConditionMode mode = AnimatorConditionMode::If;
    std::string parameter;
    float threshold = 0.0f;

    static void Describe(TypeBuilder<AnimatorCondition>& t);
};

template <>
struct FieldCodec<AnimatorCondition> : detail::RecordCodec<AnimatorCondition> {};

// A transition is taken when every condition holds and, with an exit time,
// once the source state's normalized time reaches exitTime (a looping source
// with exitTime below 1 tests it once per loop, at that fraction). Triggers
// named in its conditions are consumed when it is taken. The blend lasts
// `duration` seconds (or that fraction of the source's length when
// hasFixedDuration is false); the destination starts at `offset` (normalized).
// Transitions are not interrupted.
struct AnimatorStateTransition {
    std::string destinationState;
    std::vector<AnimatorCondition> conditions;
    bool hasExitTime = false;
    float exitTime = 1.0f;
    bool hasFixedDuration = true;
    float duration = 0.0f;
    float offset = 0.0f;
    // Any-state transitions only: may restart the state that already plays.
    bool canTransitionToSelf = true;

    AnimatorStateTransition& AddCondition(AnimatorConditionMode mode, float threshold, std::string parameter);
    static void Describe(TypeBuilder<AnimatorStateTransition>& t);
};

template <>
struct FieldCodec<AnimatorStateTransition> : detail::RecordCodec<AnimatorStateTransition> {};

// A behaviour to attach to a state: a registered StateMachineBehaviour class
// with field values (authored as {"type": "AnimationLoop", "loopsCount": 3}),
// or a factory for behaviours made in code.
struct StateBehaviourEntry {
    std::string type;
    Json fields = Json::object();
    std::function<std::unique_ptr<StateMachineBehaviour>()> factory;

    // A new instance; null (with a logged error) when the type or a field is bad.
    std::unique_ptr<StateMachineBehaviour> Create() const;
};

template <>
struct FieldCodec<StateBehaviourEntry> {
    static bool Read(StateBehaviourEntry& out, const Json& v, LoadContext& ctx);
    static Json Write(const StateBehaviourEntry& v, SaveContext& ctx);
};

// A state plays its clip (`motion`); without one it lasts `length` seconds
// (1 s when that is not set). `loop` decides whether its time wraps (and its
// clip's events repeat). Names are unique within a layer.
struct AnimatorState {
    std::string name;
    std::string tag;
    Ref<AnimationClip> motion;
    float length = 0.0f;
    float speed = 1.0f;
    bool loop = false;
    std::deque<AnimatorStateTransition> transitions;
    std::vector<StateBehaviourEntry> behaviours;

    static constexpr const char* kKeyField = "name";
    const std::string& RecordKey() const { return name; }

    AnimatorStateTransition& AddTransition(std::string destination);
    // A behaviour of class T per animator; `setup` runs on each new instance.
    template <class T>
    void AddStateMachineBehaviour(std::function<void(T&)> setup = {}) {
        StateBehaviourEntry entry;
        entry.factory = [setup] {
            auto b = std::make_unique<T>();
            if (setup) setup(*b);
            return std::unique_ptr<StateMachineBehaviour>(std::move(b));
        };
        behaviours.push_back(std::move(entry));
    }
    // A behaviour by registered class name and field values.
    void AddStateMachineBehaviour(std::string type, Json fields = Json::object());

    static void Describe(TypeBuilder<AnimatorState>& t);
};

template <>
struct FieldCodec<AnimatorState> : detail::RecordCodec<AnimatorState> {};

}  // namespace sky
