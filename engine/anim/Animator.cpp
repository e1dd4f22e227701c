/*
 * Compiles a controller asset into index-based runtime layers and plays them as state machines
 * that pose transforms. Bind builds the parameters, layers and state behaviours; parameter setters
 * and Play or CrossFade requests only record values, which the next Step consumes layer by layer
 * before running IK. Events, state behaviours and IK hooks call out to user code, which may
 * rebind, disable or destroy this animator in the middle of a step. The stepping methods therefore
 * return false once StillValid fails, and their callers must return at once without touching
 * layers_ again.
 */
#include "engine/anim/Animator.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/AnimationSystem.h"
#include "engine/anim/AnimatorController.h"
#include "engine/anim/ClipSampler.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/log/Log.h"
#include "engine/math/Mathf.h"

namespace sky {

using PT = AnimatorControllerParameterType;

Animator::Animator() = default;
Animator::~Animator() = default;

void Animator::Describe(TypeBuilder<Animator>& t) {
    t.Base<Behaviour>();
    t.Field("runtimeAnimatorController", &Animator::controller_);
    t.Field("speed", &Animator::speed_);
    t.Field("updateMode", &Animator::updateMode_);
    t.Field("keepAnimatorStateOnDisable", &Animator::keepStateOnDisable_);
    t.Field("leftFootBone", &Animator::leftFootBone_);
    t.Field("rightFootBone", &Animator::rightFootBone_);
    t.Field("leftHandBone", &Animator::leftHandBone_);
    t.Field("rightHandBone", &Animator::rightHandBone_);
    t.Method("SetTrigger", &Animator::SetTriggerMessage);
    t.Method("ResetTrigger", &Animator::ResetTriggerMessage);
    t.Method("Play", &Animator::PlayMessage);
}

// ---- Lifecycle ------------------------------------------------------------------

void Animator::OnEnable() {
    if (resetOnEnable_) {
        resetOnEnable_ = false;
        ResetToDefaults();
    }
    // Enabling again with the same controller keeps the compiled layers, so parameters and state
    // times carry over unless the reset above ran.
    if (controller_ && (!bound_ || !(boundController_ == controller_))) Bind();
    world().System<AnimationSystem>().Add(*this);
    registered_ = true;
}

void Animator::OnDisable() {
    // Still enabled here means the object is being deactivated (or destroyed).
    if (enabled() && !keepStateOnDisable_) resetOnEnable_ = true;
    // registered_ limits removal to an animator that was added, and the system is looked up with a
    // null test because it may not be there any more.
    if (registered_) {
        if (auto* s = world().FindSystem<AnimationSystem>()) s->Remove(*this);
        registered_ = false;
    }
}

// State behaviours are dropped here without an OnStateExit call.
void Animator::OnDestroy() { Unbind(); }

// ---- Binding ----------------------------------------------------------------------

void Animator::SetRuntimeAnimatorController(RuntimeAnimatorController* controller) {
    // Binds at once, even for the controller already in use, so parameters, layer weights and
    // playing states start over; null leaves the animator unbound.
    controller_.Reset(controller);
    Bind();
}

void Animator::Rebind() { Bind(); }

// Drops everything compiled from the controller. The layers hold raw pointers into behaviours_, so
// the two must be cleared together. Raising the generation tells a step still on the call stack
// that its layer and state indexes are void.
void Animator::Unbind() {
    params_.clear();
    layers_.clear();
    behaviours_.clear();
    warned_.clear();
    bound_ = false;
    boundController_ = Ref<RuntimeAnimatorController>();
    ++bindGeneration_;
}

// Resolves names to indexes once, so stepping compares no strings. The layer must already hold all
// its states and params_ must be filled. A negative dest tells the caller to drop the transition.
Animator::Trans Animator::CompileTransition(const AnimatorStateTransition& t, const Layer& layer,
                                            const std::string& where) {
    Trans out;
    out.dest = FindStateIndex(layer, AnimHash(t.destinationState));
    if (out.dest < 0)
        Log::Error("animator: {}: transition to unknown state \"{}\" is ignored", where, t.destinationState);
    out.hasExitTime = t.hasExitTime;
    out.exitTime = t.exitTime;
    out.fixed = t.hasFixedDuration;
    out.duration = t.duration;
    out.offset = t.offset;
    out.canToSelf = t.canTransitionToSelf;
    for (const auto& c : t.conditions) {
        Cond k{FindParam(AnimHash(c.parameter)), c.mode, c.threshold};
        // A condition that cannot be resolved is kept with param -1, which Holds reads as false.
        // Dropping it instead would loosen the transition and let it fire on the remaining
        // conditions alone.
        if (k.param < 0) {
            Log::Error("animator: {}: condition on unknown parameter \"{}\" never holds", where, c.parameter);
        } else {
            // Float parameters take only Greater and Less, while Int also takes Equals and
            // NotEqual. A Trigger can be tested with If but not with IfNot.
            const PT type = params_[static_cast<std::size_t>(k.param)].def.type;
            bool fits = false;
            switch (c.mode) {
                case AnimatorConditionMode::If: fits = type == PT::Bool || type == PT::Trigger; break;
                case AnimatorConditionMode::IfNot: fits = type == PT::Bool; break;
                case AnimatorConditionMode::Greater:
                case AnimatorConditionMode::Less: fits = type == PT::Float || type == PT::Int; break;
                case AnimatorConditionMode::Equals:
                case AnimatorConditionMode::NotEqual: fits = type == PT::Int; break;
            }
            if (!fits) {
                Log::Error("animator: {}: condition {} does not fit parameter \"{}\" ({}); it never holds", where,
                           EnumName(c.mode), c.parameter, EnumName(type));
                k.param = -1;
            }
        }
        out.conds.push_back(k);
    }
    return out;
}

// Order matters: parameters come before layers because conditions refer to them, and all states of
// a layer come before its transitions because a destination may be listed later than its source.
// Every early return leaves bound_ false, which makes Step do nothing.
void Animator::Bind() {
    Unbind();
    RuntimeAnimatorController* rc = controller_.Get();
    if (!rc) return;
    const AnimatorController* sm = rc->stateMachine();
    if (!sm) {
        Log::Warning("animator on \"{}\": controller \"{}\" has no state machine", gameObject().name(), rc->name());
        return;
    }
    for (const auto& p : sm->parameters()) {
        const int hash = AnimHash(p.name);
        // Parameters are identified by hash alone, and the first definition wins.
        if (FindParam(hash) >= 0) {
            Log::Error("animator: controller \"{}\": parameter \"{}\" is defined twice", rc->name(), p.name);
            continue;
        }
        params_.push_back(Param{hash, p, p.defaultFloat, p.defaultInt, p.type == PT::Bool && p.defaultBool});
    }
    for (std::size_t li = 0; li < sm->layers().size(); ++li) {
        const AnimatorControllerLayer& src = sm->layers()[li];
        Layer L;
        L.name = src.name;
        // The first layer ignores its authored weight and counts fully.
        L.weight = li == 0 ? 1.0f : src.defaultWeight;
        L.ik = src.ikPass;
        for (const AnimatorState& s : src.states) {
            StateRt st;
            st.shortHash = AnimHash(s.name);
            st.fullHash = AnimHash(src.name + "." + s.name);
            st.tagHash = s.tag.empty() ? 0 : AnimHash(s.tag);
            st.clip.Reset(rc->ClipFor(s));
            const float clipLength = st.clip ? st.clip->length() : 0.0f;
            // The length falls back from the clip to the authored state length and then to 1
            // second, so it is above zero and can be divided by. A state with no clip and length 0
            // gets 1.
            st.length = clipLength > 0.0f ? clipLength : (s.length > 0.0f ? s.length : 1.0f);
            st.speed = s.speed;
            st.loop = s.loop;
            for (const auto& entry : s.behaviours)
                if (auto b = entry.Create()) {
                    // The state keeps a plain pointer for calling, while behaviours_ takes
                    // ownership and keeps the object alive until Unbind.
                    st.behaviours.push_back(b.get());
                    behaviours_.push_back(std::move(b));
                }
            L.states.push_back(std::move(st));
        }
        for (std::size_t si = 0; si < src.states.size(); ++si) {
            const std::string where = "controller \"" + rc->name() + "\" state \"" + src.states[si].name + "\"";
            for (const auto& t : src.states[si].transitions) {
                Trans c = CompileTransition(t, L, where);
                // Only transitions with a known destination are stored, so dest can be used as an
                // index later without a check.
                if (c.dest >= 0) L.states[si].transitions.push_back(std::move(c));
            }
        }
        for (const auto& t : src.anyStateTransitions) {
            Trans c = CompileTransition(t, L, "controller \"" + rc->name() + "\" any state");
            if (c.dest >= 0) L.anyState.push_back(std::move(c));
        }
        if (L.states.empty()) {
            // StepLayer skips a layer whose current state is -1.
            L.defaultState = -1;
        } else if (src.defaultState.empty()) {
            L.defaultState = 0;
        } else {
            L.defaultState = FindStateIndex(L, AnimHash(src.defaultState));
            if (L.defaultState < 0) {
                Log::Error("animator: controller \"{}\": unknown default state \"{}\"; the first state is used",
                           rc->name(), src.defaultState);
                L.defaultState = 0;
            }
        }
        L.current = L.defaultState;
        layers_.push_back(std::move(L));
    }
    // Remembering which controller was compiled lets OnEnable and Step notice that the field now
    // refers to another one.
    boundController_ = controller_;
    bound_ = true;
}

// Returns to the start without recompiling. Layer weights and the state behaviour objects stay as
// they are, no exit hooks run, and clearing entered makes the next step call the enter hooks of
// the default state.
void Animator::ResetToDefaults() {
    for (Param& p : params_) {
        p.f = p.def.defaultFloat;
        p.i = p.def.defaultInt;
        p.b = p.def.type == PT::Bool && p.def.defaultBool;
    }
    for (std::size_t li = 0; li < layers_.size(); ++li) {
        Layer& L = layers_[li];
        L.current = L.defaultState;
        L.time = 0.0;
        L.entered = false;
        L.next = -1;
        // A Play or CrossFade that was queued but not yet consumed is forgotten.
        L.pending = Pending{};
    }
}

// ---- Parameters ---------------------------------------------------------------------

int Animator::FindParam(int hash) const {
    for (std::size_t i = 0; i < params_.size(); ++i)
        if (params_[i].hash == hash) return static_cast<int>(i);
    return -1;
}

// Finds a parameter of exactly the given type, or returns null, which getters turn into 0 or false
// and setters ignore. Each hash is warned about once per binding, so a bad call made every frame
// does not flood the log; Unbind clears that list.
const Animator::Param* Animator::Lookup(int hash, std::string_view name, PT type, const char* op) const {
    const int idx = FindParam(hash);
    if (idx >= 0 && params_[static_cast<std::size_t>(idx)].def.type == type) return &params_[static_cast<std::size_t>(idx)];
    if (std::find(warned_.begin(), warned_.end(), hash) == warned_.end()) {
        warned_.push_back(hash);
        const std::string label = name.empty() ? "#" + std::to_string(hash) : "\"" + std::string(name) + "\"";
        const std::string owner = isAttached() ? gameObject().name() : std::string("?");
        if (idx < 0) Log::Warning("animator on \"{}\": {}: no parameter {}", owner, op, label);
        else Log::Warning("animator on \"{}\": {}: parameter {} is a {}", owner, op, label,
                          EnumName(params_[static_cast<std::size_t>(idx)].def.type));
    }
    return nullptr;
}

Animator::Param* Animator::Lookup(int hash, std::string_view name, PT type, const char* op) {
    // The const overload does the work; casting const away is legal because this animator is not
    // const here.
    return const_cast<Param*>(std::as_const(*this).Lookup(hash, name, type, op));
}

float Animator::FloatAt(int hash, std::string_view name) const {
    const Param* p = Lookup(hash, name, PT::Float, "GetFloat");
    return p ? p->f : 0.0f;
}
void Animator::SetFloatAt(int hash, std::string_view name, float value) {
    if (Param* p = Lookup(hash, name, PT::Float, "SetFloat")) p->f = value;
}
int Animator::IntegerAt(int hash, std::string_view name) const {
    const Param* p = Lookup(hash, name, PT::Int, "GetInteger");
    return p ? p->i : 0;
}
void Animator::SetIntegerAt(int hash, std::string_view name, int value) {
    if (Param* p = Lookup(hash, name, PT::Int, "SetInteger")) p->i = value;
}
bool Animator::BoolAt(int hash, std::string_view name) const {
    const int idx = FindParam(hash);
    // A trigger reads as a bool too: whether it is still set.
    if (idx >= 0 && params_[static_cast<std::size_t>(idx)].def.type == PT::Trigger) return params_[static_cast<std::size_t>(idx)].b;
    const Param* p = Lookup(hash, name, PT::Bool, "GetBool");
    return p && p->b;
}
void Animator::SetBoolAt(int hash, std::string_view name, bool value) {
    if (Param* p = Lookup(hash, name, PT::Bool, "SetBool")) p->b = value;
}
// A trigger stays set across steps until Begin starts a transition that tests it, or until it is
// reset.
void Animator::SetTriggerAt(int hash, std::string_view name, bool set, const char* op) {
    if (Param* p = Lookup(hash, name, PT::Trigger, op)) p->b = set;
}

float Animator::GetFloat(std::string_view name) const { return FloatAt(AnimHash(name), name); }
// Calls by id pass an empty name, so a warning shows the number after a hash sign instead.
float Animator::GetFloat(int id) const { return FloatAt(id, {}); }
void Animator::SetFloat(std::string_view name, float value) { SetFloatAt(AnimHash(name), name, value); }
void Animator::SetFloat(int id, float value) { SetFloatAt(id, {}, value); }
int Animator::GetInteger(std::string_view name) const { return IntegerAt(AnimHash(name), name); }
int Animator::GetInteger(int id) const { return IntegerAt(id, {}); }
void Animator::SetInteger(std::string_view name, int value) { SetIntegerAt(AnimHash(name), name, value); }
void Animator::SetInteger(int id, int value) { SetIntegerAt(id, {}, value); }
bool Animator::GetBool(std::string_view name) const { return BoolAt(AnimHash(name), name); }
bool Animator::GetBool(int id) const { return BoolAt(id, {}); }
void Animator::SetBool(std::string_view name, bool value) { SetBoolAt(AnimHash(name), name, value); }
void Animator::SetBool(int id, bool value) { SetBoolAt(id, {}, value); }
void Animator::SetTrigger(std::string_view name) { SetTriggerAt(AnimHash(name), name, true, "SetTrigger"); }
void Animator::SetTrigger(int id) { SetTriggerAt(id, {}, true, "SetTrigger"); }
void Animator::ResetTrigger(std::string_view name) { SetTriggerAt(AnimHash(name), name, false, "ResetTrigger"); }
void Animator::ResetTrigger(int id) { SetTriggerAt(id, {}, false, "ResetTrigger"); }

AnimatorControllerParameter Animator::GetParameter(int index) const {
    if (index < 0 || index >= parameterCount()) return {};
    return params_[static_cast<std::size_t>(index)].def;
}

// ---- Layers and states ------------------------------------------------------------------

std::string Animator::GetLayerName(int layer) const {
    if (layer < 0 || layer >= layerCount()) return {};
    return layers_[static_cast<std::size_t>(layer)].name;
}

int Animator::GetLayerIndex(std::string_view name) const {
    for (std::size_t i = 0; i < layers_.size(); ++i)
        if (layers_[i].name == name) return static_cast<int>(i);
    return -1;
}

float Animator::GetLayerWeight(int layer) const {
    if (layer < 0 || layer >= layerCount()) return 0.0f;
    return layers_[static_cast<std::size_t>(layer)].weight;
}

void Animator::SetLayerWeight(int layer, float weight) {
    if (layer <= 0 || layer >= layerCount()) return;  // the first layer always weighs 1
    layers_[static_cast<std::size_t>(layer)].weight = Mathf::Clamp01(weight);
}

// Accepts the hash of the bare state name or of "Layer.State", so "Run" and "Base.Run" both find
// Run in a layer named Base. The first match in state order wins.
int Animator::FindStateIndex(const Layer& layer, int hash) const {
    for (std::size_t i = 0; i < layer.states.size(); ++i)
        if (layer.states[i].shortHash == hash || layer.states[i].fullHash == hash) return static_cast<int>(i);
    return -1;
}

bool Animator::HasState(int layer, int stateNameHash) const {
    if (layer < 0 || layer >= layerCount()) return false;
    return FindStateIndex(layers_[static_cast<std::size_t>(layer)], stateNameHash) >= 0;
}

// Only stores the request; StepLayer carries it out, so the current state does not change until
// the next step. A negative layer searches all layers and the first one that has the state takes
// it. A second request before that step replaces the first one on the same layer.
void Animator::QueuePlay(int hash, std::string_view name, int layer, const Pending& request) {
    for (std::size_t li = 0; li < layers_.size(); ++li) {
        if (layer >= 0 && static_cast<int>(li) != layer) continue;
        const int s = FindStateIndex(layers_[li], hash);
        if (s < 0) continue;
        layers_[li].pending = request;
        layers_[li].pending.state = s;
        return;
    }
    const std::string label = name.empty() ? "#" + std::to_string(hash) : "\"" + std::string(name) + "\"";
    Log::Warning("animator on \"{}\": no state {} in layer {}", isAttached() ? gameObject().name() : "?", label, layer);
}

void Animator::Play(std::string_view stateName, int layer, float normalizedTime) {
    // The leading 0 is a placeholder state index that QueuePlay overwrites.
    QueuePlay(AnimHash(stateName), stateName, layer, Pending{0, normalizedTime, false, false, 0.0f});
}

void Animator::Play(int stateNameHash, int layer, float normalizedTime) {
    QueuePlay(stateNameHash, {}, layer, Pending{0, normalizedTime, false, false, 0.0f});
}

void Animator::CrossFade(std::string_view stateName, float normalizedDuration, int layer, float normalizedOffset) {
    // The duration is a fraction of the current state's length, resolved in Begin: 0.25 from a 2
    // second state fades for 0.5 seconds.
    QueuePlay(AnimHash(stateName), stateName, layer, Pending{0, normalizedOffset, true, false, normalizedDuration});
}

void Animator::CrossFadeInFixedTime(std::string_view stateName, float seconds, int layer, float normalizedOffset) {
    QueuePlay(AnimHash(stateName), stateName, layer, Pending{0, normalizedOffset, true, true, seconds});
}

AnimatorStateInfo Animator::InfoOf(const Layer& layer, int state, double time) const {
    AnimatorStateInfo info;
    if (state < 0 || state >= static_cast<int>(layer.states.size())) return info;
    const StateRt& s = layer.states[static_cast<std::size_t>(state)];
    info.shortNameHash = s.shortHash;
    info.fullPathHash = s.fullHash;
    info.tagHash = s.tagHash;
    info.length = s.length;
    info.speed = s.speed;
    info.loop = s.loop;
    // Not wrapped for looping states: 3 seconds into a 2 second loop reads 1.5, meaning one full
    // loop and half of the next.
    info.normalizedTime = static_cast<float>(time / s.length);
    return info;
}

AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo(int layer) const {
    if (layer < 0 || layer >= layerCount()) return {};
    const Layer& L = layers_[static_cast<std::size_t>(layer)];
    return InfoOf(L, L.current, L.time);
}

AnimatorStateInfo Animator::GetNextAnimatorStateInfo(int layer) const {
    if (layer < 0 || layer >= layerCount()) return {};
    const Layer& L = layers_[static_cast<std::size_t>(layer)];
    return L.next >= 0 ? InfoOf(L, L.next, L.nextTime) : AnimatorStateInfo{};
}

bool Animator::IsInTransition(int layer) const {
    if (layer < 0 || layer >= layerCount()) return false;
    return layers_[static_cast<std::size_t>(layer)].next >= 0;
}

// ---- Stepping -------------------------------------------------------------------------------

bool Animator::StillValid(const Ref<Animator>& self, std::uint32_t generation) const {
    // self comes first so that no member is read once the animator is gone. A changed generation
    // means that user code rebound it, even if it is still active.
    return self && bindGeneration_ == generation && !isDestroyPending() && isActiveAndEnabled();
}

// Int parameters are compared as floats for Greater and Less. Equality rounds the threshold to the
// nearest integer, so 2.6 matches 3.
bool Animator::Holds(const Cond& c) const {
    if (c.param < 0) return false;
    const Param& p = params_[static_cast<std::size_t>(c.param)];
    const bool isInt = p.def.type == PT::Int;
    switch (c.mode) {
        case AnimatorConditionMode::If: return p.b;
        case AnimatorConditionMode::IfNot: return !p.b;
        case AnimatorConditionMode::Greater: return isInt ? static_cast<float>(p.i) > c.threshold : p.f > c.threshold;
        case AnimatorConditionMode::Less: return isInt ? static_cast<float>(p.i) < c.threshold : p.f < c.threshold;
        case AnimatorConditionMode::Equals: return p.i == static_cast<int>(std::lround(c.threshold));
        case AnimatorConditionMode::NotEqual: return p.i != static_cast<int>(std::lround(c.threshold));
    }
    return false;
}

// Tells whether a transition may start on this step. Times are in state lengths, and the pair
// prevNorm and curNorm spans the time just advanced. Without an exit time or conditions the answer
// is true at once.
bool Animator::Ready(const Layer& L, const Trans& t, double prevNorm, double curNorm) const {
    if (t.hasExitTime) {
        const bool loop = L.states[static_cast<std::size_t>(L.current)].loop;
        if (loop && t.exitTime < 1.0f) {
            // Once per loop, on the step that crosses the fraction.
            double threshold = std::floor(curNorm) + t.exitTime;
            // Picks the latest crossing at or before curNorm. With exitTime 0.75, a step from 1.7
            // to 2.1 first gives 2.75, which is too late, so 1.75 is used and lies inside the
            // step. A step from 1.9 to 2.1 also gives 1.75, which was already passed, so it is
            // refused.
            if (threshold > curNorm) threshold -= 1.0;
            // The test against zero rejects the loop before the first one: at curNorm 0.3 the
            // threshold falls to -0.25.
            if (!(threshold >= 0.0 && prevNorm < threshold && threshold <= curNorm)) return false;
        } else if (curNorm < t.exitTime) {
            // For a state that does not loop, or an exit time of 1 or more, reaching the time is
            // enough, and it stays satisfied on later steps while the conditions are awaited.
            return false;
        }
    }
    for (const Cond& c : t.conds)
        if (!Holds(c)) return false;
    return true;
}

// Calls one hook on each behaviour of a state. The layer is fetched again on each pass and
// validity is checked after each call, because a hook that rebinds destroys the layers and
// behaviours being walked. False means that the caller must stop.
bool Animator::CallStateHook(int layer, int state, double time, StateHook hook) {
    Ref<Animator> self(this);
    const auto gen = bindGeneration_;
    const std::size_t count = layers_[static_cast<std::size_t>(layer)].states[static_cast<std::size_t>(state)].behaviours.size();
    for (std::size_t i = 0; i < count; ++i) {
        const Layer& L = layers_[static_cast<std::size_t>(layer)];
        StateMachineBehaviour* b = L.states[static_cast<std::size_t>(state)].behaviours[i];
        (b->*hook)(*this, InfoOf(L, state, time), layer);
        if (!StillValid(self, gen)) return false;
    }
    return true;
}

bool Animator::Enter(int layer, int state, double time) {
    return CallStateHook(layer, state, time, &StateMachineBehaviour::OnStateEnter);
}

bool Animator::Exit(int layer, int state, double time) {
    return CallStateHook(layer, state, time, &StateMachineBehaviour::OnStateExit);
}

// Starts a transition from the current state. The time offset is a fraction of the destination's
// length, so 0.5 into a 3 second state starts at 1.5 seconds.
bool Animator::Begin(int layer, const Trans& t) {
    Layer& L = layers_[static_cast<std::size_t>(layer)];
    // Triggers are used up as the transition starts, and only those named in its conditions; Bool
    // parameters tested the same way keep their value.
    for (const Cond& c : t.conds)
        if (c.param >= 0 && params_[static_cast<std::size_t>(c.param)].def.type == PT::Trigger)
            params_[static_cast<std::size_t>(c.param)].b = false;
    const StateRt& src = L.states[static_cast<std::size_t>(L.current)];
    const float duration = t.fixed ? t.duration : t.duration * src.length;
    const double start = static_cast<double>(t.offset) * L.states[static_cast<std::size_t>(t.dest)].length;
    // With no duration the states are swapped before the hooks run, so a hook that asks for the
    // current state already sees the new one, while the exit hooks still get the old state's index
    // and time.
    if (duration <= 0.0f) {
        const int from = L.current;
        const double fromTime = L.time;
        L.current = t.dest;
        L.time = start;
        L.next = -1;
        if (!Exit(layer, from, fromTime)) return false;
        const Layer& now = layers_[static_cast<std::size_t>(layer)];
        return Enter(layer, now.current, now.time);
    }
    // During a timed transition, current stays the source and next is the destination. The
    // destination is entered now, but the source is exited only when StepLayer finishes the blend.
    L.next = t.dest;
    L.nextTime = start;
    L.transElapsed = 0.0f;
    L.transDuration = duration;
    return Enter(layer, t.dest, start);
}

// Sends the clip events in the half-open range from t0 up to but not including t1, so an event on
// the border of two steps fires once, in the later one. A paused or backward step fires nothing.
bool Animator::FireEvents(const StateRt& s, double t0, double t1) {
    const AnimationClip* clip = s.clip.Get();
    if (!clip || !(t1 > t0) || clip->events().empty()) return true;
    Ref<Animator> self(this);
    const auto gen = bindGeneration_;
    Ref<AnimationClip> clipRef = s.clip;
    const double len = s.length;
    auto fire = [&](std::size_t i) {
        // Works on a copy because the receiver may change or release the clip. If the clip or this
        // binding is gone afterwards, the walk ends and so does the whole step.
        const AnimationEvent e = clipRef->events()[i];
        gameObject().SendMessage(e.functionName, e.Argument());
        return StillValid(self, gen) && clipRef;
    };
    if (s.loop && len > 0.0) {
        const double k0 = std::floor(t0 / len);
        // Visits each loop the step touches, at most 1000 past the first, to bound the work of a
        // huge step. With length 2 and a step from 3.8 to 4.3, loops 1 and 2 are tried, and an
        // event at 0.1 fires at 4.1.
        const double k1 = std::min(std::floor(t1 / len), k0 + 1000.0);
        for (double k = k0; k <= k1; k += 1.0)
            for (std::size_t i = 0; i < clipRef->events().size(); ++i) {
                const double at = k * len + clipRef->events()[i].time;
                if (at >= t0 && at < t1 && !fire(i)) return false;
            }
    } else {
        // State time runs on past the end of the clip, so an event placed exactly at the end fires
        // once the state moves beyond it.
        for (std::size_t i = 0; i < clipRef->events().size(); ++i) {
            const double at = clipRef->events()[i].time;
            if (at >= t0 && at < t1 && !fire(i)) return false;
        }
    }
    return true;
}

// Poses the transforms for one state. A weight of zero or less leaves them untouched.
void Animator::Sample(StateRt& s, double time, float weight) {
    const AnimationClip* clip = s.clip.Get();
    if (!clip || weight <= 0.0f) return;
    // Channel targets are looked up by path only when the clip's version differs from the cached
    // one. targets stays parallel to the clip's channels, so a path that finds nothing keeps an
    // empty entry, which is skipped below.
    if (s.clipVersion != clip->version()) {
        s.targets.clear();
        for (const ClipChannel& ch : clip->channels()) s.targets.emplace_back(transform().Find(ch.path));
        s.clipVersion = clip->version();
        if (clip->length() > 0.0f) s.length = clip->length();
    }
    double t = time;
    if (s.loop) {
        // fmod keeps the sign of the time, so backward play needs the correction: with length 2,
        // 5.5 becomes 1.5, and -0.5 also becomes 1.5.
        t = std::fmod(time, static_cast<double>(s.length));
        if (t < 0.0) t += s.length;
    } else {
        // A state that does not loop holds its first or last pose outside its range.
        t = std::clamp(time, 0.0, static_cast<double>(s.length));
    }
    const auto& channels = clip->channels();
    const auto& curves = clip->curves();
    for (std::size_t i = 0; i < channels.size() && i < s.targets.size(); ++i)
        if (Transform* target = s.targets[i].Get())
            detail::ApplyClipChannel(*target, channels[i], curves, static_cast<float>(t), weight);
}

// Runs one layer in a fixed order: queued request, first entry, time and events, transitions,
// update hooks, pose. References into layers_ are taken afresh after user code has run. False ends
// the whole step, not just this layer.
bool Animator::StepLayer(int index, float dt) {
    const auto li = static_cast<std::size_t>(index);
    // An empty layer is no failure, so the layers after it still run.
    if (layers_[li].current < 0) return true;
    Ref<Animator> self(this);
    const auto gen = bindGeneration_;

    // A Play or CrossFade asked for since the last step.
    if (layers_[li].pending.state >= 0) {
        Layer& L = layers_[li];
        const Pending p = L.pending;
        // Cleared before any hook runs, so a Play called from a hook is kept for the next step
        // rather than wiped.
        L.pending = Pending{};
        // Negative infinity stands for no requested start time. The state then starts at 0, and a
        // plain Play of the state already current, with no transition running, changes nothing.
        const bool keep = std::isinf(p.normalizedTime) && p.normalizedTime < 0.0f;
        const float startNorm = keep ? 0.0f : p.normalizedTime;
        // Before the first entry the request simply replaces the default state, which gets neither
        // enter nor exit hooks; even a CrossFade starts at once.
        if (!L.entered) {
            L.current = p.state;
            L.time = startNorm * L.states[static_cast<std::size_t>(p.state)].length;
        } else if (p.crossFade) {
            // A running transition is cut short: its destination is exited and the new fade starts
            // from the source state, which is still current.
            if (L.next >= 0) {
                const int next = L.next;
                L.next = -1;
                if (!Exit(index, next, L.nextTime)) return false;
            }
            // A one-off transition without conditions, so Begin clears no triggers.
            Trans t{p.state, {}, false, 0.0f, p.fixedDuration, p.duration, startNorm, true};
            if (!Begin(index, t)) return false;
        } else if (!(keep && p.state == L.current && L.next < 0)) {
            if (L.next >= 0) {
                const int next = L.next;
                L.next = -1;
                if (!Exit(index, next, L.nextTime)) return false;
            }
            Layer& M = layers_[li];
            // The old state and time are saved and the swap is made before the exit hooks, in the
            // same order as an instant transition in Begin.
            const int from = M.current;
            const double fromTime = M.time;
            M.current = p.state;
            M.time = startNorm * M.states[static_cast<std::size_t>(p.state)].length;
            if (!Exit(index, from, fromTime)) return false;
            const Layer& N = layers_[li];
            if (!Enter(index, N.current, N.time)) return false;
        }
    }
    if (!layers_[li].entered) {
        // Set before the hooks, so a hook that disables the animator does not cause a second entry
        // if its state is kept.
        layers_[li].entered = true;
        if (!Enter(index, layers_[li].current, layers_[li].time)) return false;
    }

    // Advance the current state (and the destination of a running transition).
    Layer& L = layers_[li];
    const StateRt& cur = L.states[static_cast<std::size_t>(L.current)];
    // The times before advancing bound the event range and the exit time test below.
    const double prevTime = L.time;
    L.time += static_cast<double>(dt) * cur.speed;
    const double prevNext = L.nextTime;
    if (L.next >= 0) {
        L.nextTime += static_cast<double>(dt) * L.states[static_cast<std::size_t>(L.next)].speed;
        // The blend moves forward even when dt is negative, so a transition also finishes during
        // backward play.
        L.transElapsed += std::fabs(dt);
    }

    if (!FireEvents(cur, prevTime, L.time)) return false;
    // While blending, both states send their events, the source first.
    if (layers_[li].next >= 0) {
        const Layer& E = layers_[li];
        if (!FireEvents(E.states[static_cast<std::size_t>(E.next)], prevNext, E.nextTime)) return false;
    }

    // Finish the running transition, or look for one to take.
    {
        Layer& T = layers_[li];
        if (T.next >= 0) {
            // The destination becomes current with the time it has already played. Its enter hooks
            // ran when the transition began, so only the source's exit hooks remain. The next
            // transition is looked for on a later step.
            if (T.transElapsed >= T.transDuration) {
                const int from = T.current;
                const double fromTime = T.time;
                T.current = T.next;
                T.time = T.nextTime;
                T.next = -1;
                if (!Exit(index, from, fromTime)) return false;
            }
        } else {
            const StateRt& s = T.states[static_cast<std::size_t>(T.current)];
            const double prevNorm = prevTime / s.length;
            const double curNorm = T.time / s.length;
            const Trans* chosen = nullptr;
            // Any-state transitions are tried before the state's own, and the first ready one in
            // list order wins. No search happens during a running transition, so only Play or
            // CrossFade can interrupt one.
            for (const Trans& t : T.anyState) {
                if (!t.canToSelf && t.dest == T.current) continue;
                if (Ready(T, t, prevNorm, curNorm)) { chosen = &t; break; }
            }
            if (!chosen)
                for (const Trans& t : s.transitions)
                    if (Ready(T, t, prevNorm, curNorm)) { chosen = &t; break; }
            if (chosen) {
                // Begin runs hooks that may rebind and free the list chosen points into, so it is
                // given a copy.
                const Trans copy = *chosen;
                if (!Begin(index, copy)) return false;
            }
        }
    }

    // State behaviours of what plays now.
    for (int pass = 0; pass < 2; ++pass) {
        // The current state is updated first, then the destination, including one entered by a
        // transition that began in this same step.
        const Layer& U = layers_[li];
        const int state = pass == 0 ? U.current : U.next;
        if (state < 0) continue;
        const std::size_t count = U.states[static_cast<std::size_t>(state)].behaviours.size();
        for (std::size_t i = 0; i < count; ++i) {
            const Layer& V = layers_[li];
            const double time = pass == 0 ? V.time : V.nextTime;
            V.states[static_cast<std::size_t>(state)].behaviours[i]->OnStateUpdate(*this, InfoOf(V, state, time), index);
            if (!StillValid(self, gen)) return false;
        }
    }

    // Pose.
    Layer& P = layers_[li];
    const float weight = index == 0 ? 1.0f : P.weight;
    Sample(P.states[static_cast<std::size_t>(P.current)], P.time, weight);
    if (P.next >= 0) {
        // The source is sampled at the layer's weight, then the destination at that weight times
        // the progress. On a layer of weight 0.5, 0.2 seconds into a 0.5 second transition, the
        // destination gets 0.5 times 0.4, or 0.2.
        const float blend = P.transDuration > 0.0f ? Mathf::Clamp01(P.transElapsed / P.transDuration) : 1.0f;
        Sample(P.states[static_cast<std::size_t>(P.next)], P.nextTime, weight * blend);
    }
    return StillValid(self, gen);
}

// Advances all layers in order and then runs IK, so IK corrects the finished pose. Does nothing
// while unbound or inactive.
void Animator::Step(float deltaTime) {
    if (!bound_ || !isActiveAndEnabled()) return;
    if (!boundController_ || !(boundController_ == controller_)) {
        // The controller asset is gone (or was swapped without binding).
        if (controller_) Bind();
        else Unbind();
        if (!bound_) return;
    }
    // A speed of 0 freezes state times, but conditions, update hooks, sampling and IK still run.
    const float dt = deltaTime * speed_;
    for (int i = 0; i < layerCount(); ++i)
        if (!StepLayer(i, dt)) return;
    RunIK();
}

// ---- IK ------------------------------------------------------------------------------------------

void Animator::SetIKPositionWeight(AvatarIKGoal goal, float weight) { Goal(goal).positionWeight = Mathf::Clamp01(weight); }
void Animator::SetIKRotationWeight(AvatarIKGoal goal, float weight) { Goal(goal).rotationWeight = Mathf::Clamp01(weight); }

void Animator::SetLookAtWeight(float weight, float bodyWeight, float headWeight, float eyesWeight, float clampWeight) {
    lookAt_ = {Mathf::Clamp01(weight), Mathf::Clamp01(bodyWeight), Mathf::Clamp01(headWeight), Mathf::Clamp01(eyesWeight),
               Mathf::Clamp01(clampWeight)};
}

const std::string& Animator::GetIKBoneName(AvatarIKGoal goal) const {
    switch (goal) {
        case AvatarIKGoal::LeftFoot: return leftFootBone_;
        case AvatarIKGoal::RightFoot: return rightFootBone_;
        case AvatarIKGoal::LeftHand: return leftHandBone_;
        case AvatarIKGoal::RightHand: break;
    }
    // RightHand breaks out to here, so every path returns a reference to a member.
    return rightHandBone_;
}

std::string& Animator::BoneName(AvatarIKGoal goal) {
    return const_cast<std::string&>(std::as_const(*this).GetIKBoneName(goal));
}

void Animator::SetIKBoneName(AvatarIKGoal goal, std::string boneName) {
    BoneName(goal) = std::move(boneName);
    // Forgets the cached transform, otherwise SolveIK would go on using the bone of the old name.
    Goal(goal).bone = Ref<Transform>();
}

// Searches depth first from this object itself, without recursion. Children are pushed in reverse
// so the first child is visited first, and among equal names the first in hierarchy order is
// returned; null when there is none.
Transform* Animator::GetBoneTransform(std::string_view name) const {
    std::vector<const GameObject*> stack{&gameObject()};
    while (!stack.empty()) {
        const GameObject* g = stack.back();
        stack.pop_back();
        if (g->name() == name) return &g->transform();
        for (auto it = g->children().rbegin(); it != g->children().rend(); ++it) stack.push_back(it->get());
    }
    return nullptr;
}

// For each layer with its IK pass on, lets the components of this object set goals, then solves
// them.
bool Animator::RunIK() {
    Ref<Animator> self(this);
    const auto gen = bindGeneration_;
    for (int li = 0; li < layerCount(); ++li) {
        if (!layers_[static_cast<std::size_t>(li)].ik) continue;
        // Receivers are copied into references first, so a hook may add or remove components
        // without breaking the loop. One destroyed or disabled meanwhile is skipped.
        ikReceivers_.clear();
        for (const auto& c : gameObject().components()) ikReceivers_.emplace_back(c.get());
        for (std::size_t i = 0; i < ikReceivers_.size(); ++i) {
            Component* c = ikReceivers_[i].Get();
            if (!c || !c->isActiveAndEnabled()) continue;
            HookAccess::AnimatorIK(*c, li);
            if (!StillValid(self, gen)) return false;
        }
        // Solved after all receivers have run, so the last goal written by any of them counts.
        SolveIK();
    }
    return true;
}

namespace {

// Bends mid so the chain root-mid-end spans the distance to `target`, then
// swings root so end lies on the line towards it.
void SolveTwoBone(Transform& root, Transform& mid, Transform& end, const Vector3& target) {
    const Vector3 r = root.position();
    const Vector3 m = mid.position();
    const Vector3 e = end.position();
    const float a = (m - r).magnitude();
    const float b = (e - m).magnitude();
    // A bone of almost no length has no direction to bend, and would bring the divisor below close
    // to zero.
    if (a < 1e-5f || b < 1e-5f) return;
    // Keeps the distance just inside what the two bones can span: lengths 3 and 2 allow about 1 to
    // 5. A target out of reach leaves the chain almost straight and pointing at it.
    const float d = Mathf::Clamp((target - r).magnitude(), std::fabs(a - b) + 1e-4f, a + b - 1e-4f);
    Vector3 axis = Vector3::Cross(m - r, e - m);
    // A straight chain gives no bend axis, so one is made from the upper bone and world up, or
    // world right when that bone is itself vertical.
    if (axis.sqrMagnitude() < 1e-10f) axis = Vector3::Cross(m - r, Vector3::up());
    if (axis.sqrMagnitude() < 1e-10f) axis = Vector3::Cross(m - r, Vector3::right());
    axis = axis.normalized();
    const float current = Vector3::Angle(r - m, e - m);
    // Law of cosines for the angle at mid: lengths 3 and 4 with distance 5 give a cosine of 0, so
    // 90 degrees. From a straight chain at 180 the change is -90.
    const float wanted = std::acos(Mathf::Clamp((a * a + b * b - d * d) / (2.0f * a * b), -1.0f, 1.0f)) * Mathf::Rad2Deg;
    const float delta = wanted - current;
    // Both turning directions are tried, and the one that brings the end closer to the wanted
    // distance is kept.
    const Quaternion qa = Quaternion::AngleAxis(delta, axis);
    const Quaternion qb = Quaternion::AngleAxis(-delta, axis);
    const float ea = std::fabs((m + qa * (e - m) - r).magnitude() - d);
    const float eb = std::fabs((m + qb * (e - m) - r).magnitude() - d);
    mid.SetRotation((ea <= eb ? qa : qb) * mid.rotation());
    // The end position must be read again, as turning mid has moved it.
    const Vector3 bent = end.position();
    root.SetRotation(Quaternion::FromToRotation(bent - r, target - r) * root.rotation());
}

}  // namespace

void Animator::SolveIK() {
    for (std::size_t g = 0; g < goals_.size(); ++g) {
        IKGoal& goal = goals_[g];
        // Goals without weight are skipped before any bone search.
        if (goal.positionWeight <= 0.0f && goal.rotationWeight <= 0.0f) continue;
        const std::string& name = GetIKBoneName(static_cast<AvatarIKGoal>(g));
        if (name.empty()) continue;
        Transform* end = goal.bone.Get();
        // The bone is searched by name only while the cached reference is empty; a failed search
        // is repeated on the next solve.
        if (!end) {
            end = GetBoneTransform(name);
            goal.bone.Reset(end);
            if (!end) continue;
        }
        Transform* mid = end->parent();
        Transform* root = mid ? mid->parent() : nullptr;
        // The two parents of the bone form the chain, and both must lie under this animator so
        // that nothing outside its hierarchy is turned. Otherwise only the position part is
        // skipped.
        if (goal.positionWeight > 0.0f && mid && root && mid->IsChildOf(transform()) && root->IsChildOf(transform())) {
            // A partial weight moves the target, not the result: at 0.5 the chain reaches for the
            // point halfway between the animated position and the goal.
            const Vector3 target = Vector3::Lerp(end->position(), goal.position, goal.positionWeight);
            SolveTwoBone(*root, *mid, *end, target);
        }
        // Rotation comes after position, because solving the chain also turns the end bone along
        // with its parents.
        if (goal.rotationWeight > 0.0f)
            end->SetRotation(Quaternion::Slerp(end->rotation(), goal.rotation, goal.rotationWeight));
    }
}

}  // namespace sky
