#pragma once
// Animator: plays a controller's state machine on its object. Each step it
// advances every layer's state, takes transitions whose conditions hold,
// calls state behaviours, fires the clips' events (once per pass over their
// time) as named messages to the object's components, writes the clips'
// curves to the transforms under it, and runs the IK pass for layers that
// ask for it. The AnimationSystem steps enabled animators in the Animation
// phase; parameters can be set at any time.
#include <array>
#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimHash.h"
#include "engine/anim/AnimatorControllerParameter.h"
#include "engine/anim/AnimatorState.h"
#include "engine/anim/AnimatorStateInfo.h"
#include "engine/anim/StateMachineBehaviour.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace sky {

class AnimationClip;
class AnimatorController;
class RuntimeAnimatorController;
class Transform;

enum class AvatarIKGoal { LeftFoot, RightFoot, LeftHand, RightHand };

template <>
struct EnumTraits<AvatarIKGoal> {
    static constexpr EnumMember<AvatarIKGoal> members[] = {{AvatarIKGoal::LeftFoot, "LeftFoot"},
                                                           {AvatarIKGoal::RightFoot, "RightFoot"},
                                                           {AvatarIKGoal::LeftHand, "LeftHand"},
                                                           {AvatarIKGoal::RightHand, "RightHand"}};
};

enum class AnimatorUpdateMode { Normal, UnscaledTime };

template <>
struct EnumTraits<AnimatorUpdateMode> {
    static constexpr EnumMember<AnimatorUpdateMode> members[] = {{AnimatorUpdateMode::Normal, "Normal"},
                                                                 {AnimatorUpdateMode::UnscaledTime, "UnscaledTime"}};
};

class Animator : public Behaviour {
public:
    Animator();
    ~Animator() override;

    static constexpr int StringToHash(std::string_view name) { return AnimHash(name); }

    // Controller. Assigning binds at once: parameters get their defaults and
    // each layer stands at its default state (entered on the next step). An
    // authored one ("runtimeAnimatorController": {"asset": ...}) binds on enable.
    RuntimeAnimatorController* runtimeAnimatorController() const { return controller_.Get(); }
    void SetRuntimeAnimatorController(RuntimeAnimatorController* controller);
    // Binds the current controller again (after it was changed).
    void Rebind();
    bool isInitialized() const { return bound_; }

    float speed() const { return speed_; }
    void SetSpeed(float speed) { speed_ = speed; }
    AnimatorUpdateMode updateMode() const { return updateMode_; }
    void SetUpdateMode(AnimatorUpdateMode mode) { updateMode_ = mode; }
    // When false (the default), deactivating the object resets states and
    // parameters for its next activation; disabling the component never does.
    bool keepAnimatorStateOnDisable() const { return keepStateOnDisable_; }
    void SetKeepAnimatorStateOnDisable(bool keep) { keepStateOnDisable_ = keep; }

    // Parameters. Unknown names and wrong kinds log a warning (once per
    // parameter) and change nothing; reads of them give 0 / false.
    float GetFloat(std::string_view name) const;
    float GetFloat(int id) const;
    void SetFloat(std::string_view name, float value);
    void SetFloat(int id, float value);
    int GetInteger(std::string_view name) const;
    int GetInteger(int id) const;
    void SetInteger(std::string_view name, int value);
    void SetInteger(int id, int value);
    bool GetBool(std::string_view name) const;
    bool GetBool(int id) const;
    void SetBool(std::string_view name, bool value);
    void SetBool(int id, bool value);
    // Triggers stay set until a transition that tests them is taken, or reset.
    void SetTrigger(std::string_view name);
    void SetTrigger(int id);
    void ResetTrigger(std::string_view name);
    void ResetTrigger(int id);
    int parameterCount() const { return static_cast<int>(params_.size()); }
    AnimatorControllerParameter GetParameter(int index) const;

    // Layers.
    int layerCount() const { return static_cast<int>(layers_.size()); }
    std::string GetLayerName(int layer) const;
    int GetLayerIndex(std::string_view name) const;
    float GetLayerWeight(int layer) const;
    void SetLayerWeight(int layer, float weight);

    // States. Play switches on the next step; layer -1 takes the first layer
    // with that state; a normalizedTime of -infinity keeps a state that
    // already plays where it is and starts any other at 0.
    static constexpr float kKeepTime = -std::numeric_limits<float>::infinity();
    void Play(std::string_view stateName, int layer = -1, float normalizedTime = kKeepTime);
    void Play(int stateNameHash, int layer = -1, float normalizedTime = kKeepTime);
    // A blend into the state over normalizedDuration of the current state's length.
    void CrossFade(std::string_view stateName, float normalizedDuration, int layer = -1, float normalizedOffset = 0.0f);
    void CrossFadeInFixedTime(std::string_view stateName, float seconds, int layer = -1, float normalizedOffset = 0.0f);
    bool HasState(int layer, int stateNameHash) const;

    // During a transition the current state is its source.
    AnimatorStateInfo GetCurrentAnimatorStateInfo(int layer) const;
    // The destination of the running transition (all zero when there is none).
    AnimatorStateInfo GetNextAnimatorStateInfo(int layer) const;
    bool IsInTransition(int layer) const;

    // The behaviours this animator made for its states.
    template <class T>
    T* GetBehaviour() const {
        for (const auto& b : behaviours_)
            if (auto* p = dynamic_cast<T*>(b.get())) return p;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetBehaviours() const {
        std::vector<T*> out;
        for (const auto& b : behaviours_)
            if (auto* p = dynamic_cast<T*>(b.get())) out.push_back(p);
        return out;
    }

    // IK goals (world space) and weights, set in OnAnimatorIK and kept until
    // changed. With an end bone named for a goal, a two-bone solver bends
    // the bone's parent and grandparent towards the goal position by its
    // weight, and turns the bone towards the goal rotation by its weight.
    void SetIKPosition(AvatarIKGoal goal, const Vector3& position) { Goal(goal).position = position; }
    Vector3 GetIKPosition(AvatarIKGoal goal) const { return Goal(goal).position; }
    void SetIKRotation(AvatarIKGoal goal, const Quaternion& rotation) { Goal(goal).rotation = rotation; }
    Quaternion GetIKRotation(AvatarIKGoal goal) const { return Goal(goal).rotation; }
    void SetIKPositionWeight(AvatarIKGoal goal, float weight);
    float GetIKPositionWeight(AvatarIKGoal goal) const { return Goal(goal).positionWeight; }
    void SetIKRotationWeight(AvatarIKGoal goal, float weight);
    float GetIKRotationWeight(AvatarIKGoal goal) const { return Goal(goal).rotationWeight; }
    void SetLookAtPosition(const Vector3& position) { lookAtPosition_ = position; }
    Vector3 lookAtPosition() const { return lookAtPosition_; }
    void SetLookAtWeight(float weight, float bodyWeight = 0.0f, float headWeight = 1.0f, float eyesWeight = 0.0f,
                         float clampWeight = 0.5f);
    float lookAtWeight() const { return lookAt_[0]; }
    float lookAtBodyWeight() const { return lookAt_[1]; }
    float lookAtHeadWeight() const { return lookAt_[2]; }
    float lookAtEyesWeight() const { return lookAt_[3]; }
    float lookAtClampWeight() const { return lookAt_[4]; }
    // Name of the end bone (object under the animator) a goal moves; empty: none.
    void SetIKBoneName(AvatarIKGoal goal, std::string boneName);
    const std::string& GetIKBoneName(AvatarIKGoal goal) const;

    // First object named `name` among the animator's descendants (itself included).
    Transform* GetBoneTransform(std::string_view name) const;

    // Advances by `deltaTime` seconds of the animator's clock (before its
    // speed); the animation system calls it each frame.
    void Step(float deltaTime);

    static void Describe(TypeBuilder<Animator>& t);

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    struct Param {
        int hash = 0;
        AnimatorControllerParameter def;
        float f = 0.0f;
        int i = 0;
        bool b = false;
    };
    struct Cond {
        int param = -1;  // -1: unknown parameter, never holds
        AnimatorConditionMode mode;
        float threshold;
    };
    struct Trans {
        int dest = -1;
        std::vector<Cond> conds;
        bool hasExitTime;
        float exitTime;
        bool fixed;
        float duration;
        float offset;
        bool canToSelf;
    };
    struct StateRt {
        int shortHash = 0;
        int fullHash = 0;
        int tagHash = 0;
        float length = 1.0f;
        float speed = 1.0f;
        bool loop = false;
        Ref<AnimationClip> clip;
        std::uint32_t clipVersion = 0;  // 0: targets not resolved yet
        std::vector<Ref<Transform>> targets;  // per clip channel
        std::vector<Trans> transitions;
        std::vector<StateMachineBehaviour*> behaviours;
    };
    struct Pending {
        int state = -1;
        float normalizedTime = 0.0f;
        bool crossFade = false;
        bool fixedDuration = false;
        float duration = 0.0f;
    };
    struct Layer {
        std::string name;
        int defaultState = 0;
        std::vector<StateRt> states;
        std::vector<Trans> anyState;
        float weight = 1.0f;
        bool ik = false;
        int current = -1;
        double time = 0.0;  // seconds into the current state, scaled by its speed
        bool entered = false;
        int next = -1;
        double nextTime = 0.0;
        float transElapsed = 0.0f;
        float transDuration = 0.0f;
        Pending pending;
    };
    struct IKGoal {
        Vector3 position;
        Quaternion rotation;
        float positionWeight = 0.0f;
        float rotationWeight = 0.0f;
        Ref<Transform> bone;
    };

    void Bind();
    void Unbind();
    void ResetToDefaults();
    Trans CompileTransition(const AnimatorStateTransition& t, const Layer& layer, const std::string& where);
    int FindParam(int hash) const;
    // The parameter of that hash and kind, or null after a (once only) warning.
    const Param* Lookup(int hash, std::string_view name, AnimatorControllerParameterType type, const char* op) const;
    Param* Lookup(int hash, std::string_view name, AnimatorControllerParameterType type, const char* op);
    // The work of the by-name and by-id parameter accessors; `name` is empty for an id.
    float FloatAt(int hash, std::string_view name) const;
    void SetFloatAt(int hash, std::string_view name, float value);
    int IntegerAt(int hash, std::string_view name) const;
    void SetIntegerAt(int hash, std::string_view name, int value);
    bool BoolAt(int hash, std::string_view name) const;
    void SetBoolAt(int hash, std::string_view name, bool value);
    void SetTriggerAt(int hash, std::string_view name, bool set, const char* op);
    int FindStateIndex(const Layer& layer, int hash) const;
    AnimatorStateInfo InfoOf(const Layer& layer, int state, double time) const;
    bool Holds(const Cond& c) const;
    bool Ready(const Layer& layer, const Trans& t, double prevNorm, double curNorm) const;
    void QueuePlay(int hash, std::string_view name, int layer, const Pending& request);

    // Step parts; each returns false when a callback has torn the animator down.
    bool StepLayer(int index, float dt);
    using StateHook = void (StateMachineBehaviour::*)(Animator&, const AnimatorStateInfo&, int);
    // Calls `hook` on each behaviour of the state, stopping if one tears the animator down.
    bool CallStateHook(int layer, int state, double time, StateHook hook);
    bool Enter(int layer, int state, double time);
    bool Exit(int layer, int state, double time);
    bool Begin(int layer, const Trans& t);
    bool FireEvents(const StateRt& s, double t0, double t1);
    void Sample(StateRt& s, double time, float weight);
    bool RunIK();
    void SolveIK();
    bool StillValid(const Ref<Animator>& self, std::uint32_t generation) const;

    IKGoal& Goal(AvatarIKGoal g) { return goals_[static_cast<std::size_t>(g)]; }
    const IKGoal& Goal(AvatarIKGoal g) const { return goals_[static_cast<std::size_t>(g)]; }

    Ref<RuntimeAnimatorController> controller_;
    Ref<RuntimeAnimatorController> boundController_;
    bool bound_ = false;
    std::uint32_t bindGeneration_ = 0;
    float speed_ = 1.0f;
    AnimatorUpdateMode updateMode_ = AnimatorUpdateMode::Normal;
    bool keepStateOnDisable_ = false;
    bool resetOnEnable_ = false;
    bool registered_ = false;

    std::vector<Param> params_;
    std::vector<Layer> layers_;
    std::vector<std::unique_ptr<StateMachineBehaviour>> behaviours_;

    std::array<IKGoal, 4> goals_;
    Vector3 lookAtPosition_;
    std::array<float, 5> lookAt_ = {0.0f, 0.0f, 1.0f, 0.0f, 0.5f};
    std::vector<Ref<Component>> ikReceivers_;
    std::string leftFootBone_, rightFootBone_, leftHandBone_, rightHandBone_;
    mutable std::vector<int> warned_;

    void SetTriggerMessage(const std::string& name) { SetTrigger(std::string_view(name)); }
    void ResetTriggerMessage(const std::string& name) { ResetTrigger(std::string_view(name)); }
    void PlayMessage(const std::string& state) { Play(std::string_view(state)); }
    std::string& BoneName(AvatarIKGoal goal);
};

}  // namespace sky
