/*
 * Builds the authored data of an animation state machine, maps it to and from named fields, and
 * checks it. Data arrives through two routes: calls such as AddLayer, AddState and AddTransition,
 * or fields listed by the Describe functions. States are tied together by name, so records can be
 * added in any order, and a check attached to the layer later confirms that each named state
 * exists. Behaviour entries keep a type name plus JSON fields; loading one builds a throwaway
 * instance to test the values, and Create builds a fresh instance on each call through the same
 * helper.
 */
#include "engine/anim/AnimatorController.h"

#include <algorithm>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/StateMachineBehaviour.h"
#include "engine/core/TypeRegistry.h"
#include "engine/log/Log.h"

namespace sky {

// ---- Authored records -----------------------------------------------------

void AnimatorControllerParameter::Describe(TypeBuilder<AnimatorControllerParameter>& t) {
    // The quoted names are the keys under which values are stored, so changing one breaks the
    // match with data already written under the old key.
    t.Field("name", &AnimatorControllerParameter::name);
    t.Field("type", &AnimatorControllerParameter::type);
    t.Field("defaultFloat", &AnimatorControllerParameter::defaultFloat);
    t.Field("defaultInt", &AnimatorControllerParameter::defaultInt);
    t.Field("defaultBool", &AnimatorControllerParameter::defaultBool);
}

void AnimatorCondition::Describe(TypeBuilder<AnimatorCondition>& t) {
    t.Field("mode", &AnimatorCondition::mode);
    // The parameter is held by name and is not looked up here. When an animator binds, a name it
    // cannot find gives a condition that never holds.
    t.Field("parameter", &AnimatorCondition::parameter);
    t.Field("threshold", &AnimatorCondition::threshold);
}

// Returns the transition itself so that calls can be chained; each call appends one more
// condition.
AnimatorStateTransition& AnimatorStateTransition::AddCondition(AnimatorConditionMode mode, float threshold,
                                                               std::string parameter) {
    // The record's member order is mode, parameter, threshold, which differs from the argument
    // order above; the braces fill members by position.
    conditions.push_back(AnimatorCondition{mode, std::move(parameter), threshold});
    return *this;
}

void AnimatorStateTransition::Describe(TypeBuilder<AnimatorStateTransition>& t) {
    t.Field("destinationState", &AnimatorStateTransition::destinationState);
    t.Field("conditions", &AnimatorStateTransition::conditions);
    t.Field("hasExitTime", &AnimatorStateTransition::hasExitTime);
    t.Field("exitTime", &AnimatorStateTransition::exitTime);
    t.Field("hasFixedDuration", &AnimatorStateTransition::hasFixedDuration);
    t.Field("duration", &AnimatorStateTransition::duration);
    t.Field("offset", &AnimatorStateTransition::offset);
    t.Field("canTransitionToSelf", &AnimatorStateTransition::canTransitionToSelf);
}

// Stores the destination as plain text without looking it up, so a transition may name a state
// that is added later. The returned reference lets the caller set conditions, exit time and
// duration on the stored copy.
AnimatorStateTransition& AnimatorState::AddTransition(std::string destination) {
    AnimatorStateTransition t;
    t.destinationState = std::move(destination);
    transitions.push_back(std::move(t));
    return transitions.back();
}

// Neither the type name nor the fields are examined here. A wrong one shows up only when Create
// runs, as a logged error and a null result, whereas an entry read from JSON is tested while
// loading.
void AnimatorState::AddStateMachineBehaviour(std::string type, Json fields) {
    StateBehaviourEntry entry;
    entry.type = std::move(type);
    entry.fields = std::move(fields);
    behaviours.push_back(std::move(entry));
}

void AnimatorState::Describe(TypeBuilder<AnimatorState>& t) {
    t.Field("name", &AnimatorState::name);
    t.Field("tag", &AnimatorState::tag);
    t.Field("length", &AnimatorState::length);
    t.Field("speed", &AnimatorState::speed);
    t.Field("loop", &AnimatorState::loop);
    t.Field("motion", &AnimatorState::motion);
    t.Field("transitions", &AnimatorState::transitions);
    t.Field("behaviours", &AnimatorState::behaviours);
}

AnimatorState& AnimatorControllerLayer::AddState(std::string stateName, Ref<AnimationClip> motion) {
    AnimatorState s;
    s.name = std::move(stateName);
    s.motion = motion;
    states.push_back(std::move(s));
    return states.back();
}

// Compares names exactly and returns the first match, so with duplicate names the later states
// cannot be reached through this lookup. Null means no match.
AnimatorState* AnimatorControllerLayer::FindState(std::string_view stateName) {
    for (auto& s : states)
        if (s.name == stateName) return &s;
    return nullptr;
}

const AnimatorState* AnimatorControllerLayer::FindState(std::string_view stateName) const {
    for (const auto& s : states)
        if (s.name == stateName) return &s;
    return nullptr;
}

// These transitions belong to the layer rather than to a source state; their destinations go
// through the same name check as the ones held by states.
AnimatorStateTransition& AnimatorControllerLayer::AddAnyStateTransition(std::string destination) {
    AnimatorStateTransition t;
    t.destinationState = std::move(destination);
    anyStateTransitions.push_back(std::move(t));
    return anyStateTransitions.back();
}

namespace {
// Every state a layer names exists in it.
Refusal CheckStateNames(const AnimatorControllerLayer& layer) {
    // Both lambdas serve the three checks below, which run in order and stop at the first bad
    // name, so one pass reports at most one problem.
    auto known = [&layer](const std::string& state) { return layer.FindState(state) != nullptr; };
    auto unknown = [](const std::string& state) { return "no state \"" + state + "\" in this layer"; };
    // An empty default state is accepted as not set. Destinations get no such exception: an empty
    // one is refused unless a state really has an empty name.
    if (!layer.defaultState.empty() && !known(layer.defaultState))
        return Refusal{"defaultState", unknown(layer.defaultState)};
    for (std::size_t si = 0; si < layer.states.size(); ++si)
        for (std::size_t ti = 0; ti < layer.states[si].transitions.size(); ++ti) {
            // The refusal carries the path of the bad field. If the second transition of the first
            // state names a missing state, the path is
            // "states[0].transitions[1].destinationState".
            const std::string& dest = layer.states[si].transitions[ti].destinationState;
            if (!known(dest))
                return Refusal{"states[" + std::to_string(si) + "].transitions[" + std::to_string(ti) +
                                   "].destinationState",
                               unknown(dest)};
        }
    for (std::size_t ti = 0; ti < layer.anyStateTransitions.size(); ++ti) {
        const std::string& dest = layer.anyStateTransitions[ti].destinationState;
        if (!known(dest)) return Refusal{"anyStateTransitions[" + std::to_string(ti) + "].destinationState", unknown(dest)};
    }
    // An empty refusal means the layer passed.
    return Refusal{};
}
}  // namespace

void AnimatorControllerLayer::Describe(TypeBuilder<AnimatorControllerLayer>& t) {
    // CheckStateNames spells these same keys in its paths, so a key renamed here must be renamed
    // there too.
    t.Field("name", &AnimatorControllerLayer::name);
    t.Field("defaultState", &AnimatorControllerLayer::defaultState);
    t.Field("states", &AnimatorControllerLayer::states);
    t.Field("anyStateTransitions", &AnimatorControllerLayer::anyStateTransitions);
    t.Field("defaultWeight", &AnimatorControllerLayer::defaultWeight);
    t.Field("ikPass", &AnimatorControllerLayer::ikPass);
    // The check is attached to the layer as a whole because a name in one field has to be matched
    // against the states in another.
    t.Check(CheckStateNames);
}

// ---- State behaviours -------------------------------------------------------

namespace {

// Finds a registered type that can serve as a state behaviour. On failure it returns null and puts
// the reason in error; on success error is left alone.
const TypeInfo* BehaviourType(std::string_view name, std::string& error) {
    const TypeRegistry& r = TypeRegistry::Global();
    const TypeInfo* info = r.Find(name);
    const TypeInfo* base = r.Find<StateMachineBehaviour>();
    // The order matters: info must be known to be non-null before IsA or create is touched. If the
    // base type itself is not registered, any name that is found is still refused as not a state
    // behaviour.
    if (!info) error = "unknown state behaviour type \"" + std::string(name) + "\"";
    else if (!base || !info->IsA(*base)) error = "\"" + std::string(name) + "\" is not a state behaviour";
    else if (!info->create) error = "state behaviour \"" + std::string(name) + "\" cannot be created";
    else return info;
    return nullptr;
}

// Creates one instance and fills it from the JSON fields. Failure returns null with the reason
// left in ctx, and the half-filled object is destroyed by its owner o.
std::unique_ptr<StateMachineBehaviour> MakeBehaviour(const TypeInfo& info, const Json& fields, LoadContext& ctx) {
    std::unique_ptr<Object> o = info.create();
    auto* b = dynamic_cast<StateMachineBehaviour*>(o.get());
    if (!b) {
        ctx.Error("\"" + info.name + "\" is not a state behaviour");
        return nullptr;
    }
    // The fields are read into this instance, which a load only validates;
    // each animator makes its own later, when the file's ids are long gone.
    auto noLocalRefs = ctx.RefuseLocalRefs("a state behaviour is made anew for each animator and can refer only to "
                                           "assets ({\"asset\": \"path\"})");
    // Field reads go through each class part's own address (selfOf), so
    // behaviours with several base classes read correctly.
    if (!ReadObjectFields(info, *o, fields, ctx) || !CheckObjectFields(info, *o, ctx)) return nullptr;
    // Ownership passes from o to the returned pointer. Both refer to the same object, so without
    // the release it would be deleted twice.
    o.release();
    return std::unique_ptr<StateMachineBehaviour>(b);
}

}  // namespace

// Makes a new instance on each call, owned by the caller. A factory, when set, takes precedence,
// and type and fields are then ignored.
std::unique_ptr<StateMachineBehaviour> StateBehaviourEntry::Create() const {
    if (factory) return factory();
    std::string error;
    const TypeInfo* info = BehaviourType(type, error);
    if (!info) {
        Log::Error("animator: {}", error);
        return nullptr;
    }
    LoadContext ctx("state behaviour " + type);
    auto b = MakeBehaviour(*info, fields, ctx);
    if (!b) Log::Error("animator: {}", ctx.ErrorText());
    return b;
}

// Fills out only after every test has passed, so a failed read leaves the entry as it was.
bool FieldCodec<StateBehaviourEntry>::Read(StateBehaviourEntry& out, const Json& v, LoadContext& ctx) {
    if (!v.is_object()) return ctx.Error("expected an object");
    auto type = v.find("type");
    if (type == v.end() || !type->is_string()) return ctx.Error("a state behaviour needs \"type\"");
    std::string error;
    const TypeInfo* info = BehaviourType(type->get<std::string>(), error);
    if (!info) {
        // Adds the key to the error's path while the message is made, so the report points at
        // "type" rather than at the whole entry.
        auto scope = ctx.Push("type");
        return ctx.Error(error);
    }
    // Splits the type from the rest: {"type": "Foo", "speed": 2} becomes type "Foo" and fields
    // {"speed": 2}. Write joins them again.
    Json fields = Json::object();
    for (auto it = v.begin(); it != v.end(); ++it)
        if (it.key() != "type") fields[it.key()] = it.value();
    // Validate the values now so a bad file fails at load, naming the path.
    if (!MakeBehaviour(*info, fields, ctx)) return false;
    out.type = type->get<std::string>();
    out.fields = std::move(fields);
    // A factory left from earlier use would win in Create and hide the type and fields just read.
    out.factory = nullptr;
    return true;
}

Json FieldCodec<StateBehaviourEntry>::Write(const StateBehaviourEntry& v, SaveContext&) {
    Json o = Json::object();
    o["type"] = v.type;
    for (auto it = v.fields.begin(); it != v.fields.end(); ++it) o[it.key()] = it.value();
    return o;
}

// ---- Controllers -----------------------------------------------------------------

AnimationClip* RuntimeAnimatorController::ClipFor(const AnimatorState& state) const { return state.motion.Get(); }

void RuntimeAnimatorController::Describe(TypeBuilder<RuntimeAnimatorController>& t) { t.Base<DataAsset>(); }

// Appending to a deque does not move its existing elements, which keeps earlier returned
// references valid; a vector could move them. Names are not compared, so a duplicate is simply
// added.
AnimatorControllerParameter& AnimatorController::AddParameter(std::string name, AnimatorControllerParameterType type) {
    AnimatorControllerParameter p;
    p.name = std::move(name);
    p.type = type;
    parameters_.push_back(std::move(p));
    return parameters_.back();
}

AnimatorControllerLayer& AnimatorController::AddLayer(std::string name) {
    AnimatorControllerLayer l;
    l.name = std::move(name);
    layers_.push_back(std::move(l));
    return layers_.back();
}

void AnimatorController::Describe(TypeBuilder<AnimatorController>& t) {
    // Brings in the base description, which in turn brings in that of DataAsset.
    t.Base<RuntimeAnimatorController>();
    t.Field("parameters", &AnimatorController::parameters_);
    t.Field("layers", &AnimatorController::layers_);
}

}  // namespace sky
