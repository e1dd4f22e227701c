/*
 * Enters the animation module's reflected types in the registry in three groups: plain records,
 * data assets and components. Among the clip records the inner ones come first: a ClipCurve holds
 * an AnimationCurve, which holds Keyframes. The registry passed in is the only state touched.
 */
#include "engine/anim/AnimTypes.h"

#include "engine/anim/AnimationClip.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/anim/AnimatorOverrideController.h"
#include "engine/anim/PlayableDirector.h"
#include "engine/anim/StateMachineBehaviour.h"
#include "engine/anim/TimelineAsset.h"
#include "engine/core/TypeRegistry.h"

namespace sky {

void RegisterAnimTypes(TypeRegistry& r) {
    // Authored records.
    r.Register<Keyframe>("Keyframe");
    r.Register<AnimationCurve>("AnimationCurve");
    // ClipProperty, the enum inside this record, has no entry of its own because its member names
    // come from EnumTraits. ClipChannel has none either: it is computed from the curves and is not
    // among the clip's described fields.
    r.Register<ClipCurve>("ClipCurve");
    r.Register<AnimationEvent>("AnimationEvent");
    r.Register<AnimatorControllerParameter>("AnimatorControllerParameter");
    r.Register<AnimatorCondition>("AnimatorCondition");
    r.Register<AnimatorStateTransition>("AnimatorStateTransition");
    r.Register<AnimatorState>("AnimatorState");
    r.Register<AnimatorControllerLayer>("AnimatorControllerLayer");
    r.Register<AnimationClipOverride>("AnimationClipOverride");
    r.Register<TimelineClip>("TimelineClip");
    r.Register<ActivationTrack>("ActivationTrack");
    r.Register<AnimationTrackClip>("AnimationTrackClip");
    r.Register<AnimationTrack>("AnimationTrack");
    r.Register<AnimatorParameterTrack>("AnimatorParameterTrack");
    r.Register<SignalEmitter>("SignalEmitter");
    r.Register<SignalTrack>("SignalTrack");
    r.Register<PlayableBinding>("PlayableBinding");
    // Assets.
    r.Register<AnimationClip>("AnimationClip");
    // Each string here equals its class name, and an asset file picks its class by such a name in
    // its "type" member.
    r.Register<RuntimeAnimatorController>("RuntimeAnimatorController");
    r.Register<AnimatorController>("AnimatorController");
    r.Register<AnimatorOverrideController>("AnimatorOverrideController");
    r.Register<TimelineAsset>("TimelineAsset");
    r.Register<StateMachineBehaviour>("StateMachineBehaviour");
    // Components.
    r.Register<Animator>("Animator");
    r.Register<PlayableDirector>("PlayableDirector");
}

}  // namespace sky
