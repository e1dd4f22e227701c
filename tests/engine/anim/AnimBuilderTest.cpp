// References handed out by the controller and timeline builders stay valid
// while more items of the same kind are added.
#include <gtest/gtest.h>

#include <string>

#include "AnimTestSupport.h"
#include "engine/anim/PlayableDirector.h"
#include "engine/anim/TimelineAsset.h"

namespace sky {
namespace {

using animtest::AnimWorld;
using animtest::Receiver;

constexpr int kMore = 100;  // enough to outgrow any small initial capacity

// Each held reference is the first of its kind in its container, so after the fillers its address
// is compared with front(). Writing through the references afterwards shows that they still name
// the objects the animator reads.
TEST(AnimBuilderTest, ControllerReferencesSurviveFurtherAdds) {
    AnimWorld w;
    AnimatorController ctrl;
    AnimatorControllerParameter& speed = ctrl.AddParameter("Speed", AnimatorControllerParameterType::Float);
    AnimatorControllerLayer& base = ctrl.AddLayer("Base");
    AnimatorState& idle = base.AddState("Idle");
    // The target is only a name here. The state "Run" is added after the loop, so a transition may
    // be authored before its destination exists.
    AnimatorStateTransition& toRun = idle.AddTransition("Run");
    AnimatorStateTransition& anyToIdle = base.AddAnyStateTransition("Idle");
    for (int i = 0; i < kMore; ++i) {
        ctrl.AddParameter("p" + std::to_string(i), AnimatorControllerParameterType::Int);
        ctrl.AddLayer("layer" + std::to_string(i));
        base.AddState("s" + std::to_string(i));
        // Never taken: Speed stays above -100.
        idle.AddTransition("s" + std::to_string(i)).AddCondition(AnimatorConditionMode::Less, -100.0f, "Speed");
        base.AddAnyStateTransition("s" + std::to_string(i)).AddCondition(AnimatorConditionMode::Less, -100.0f, "Speed");
    }
    base.AddState("Run");
    EXPECT_EQ(&speed, &ctrl.parameters().front());
    EXPECT_EQ(&base, &ctrl.layers().front());
    EXPECT_EQ(&idle, base.FindState("Idle"));
    EXPECT_EQ(&toRun, &idle.transitions.front());
    EXPECT_EQ(&anyToIdle, &base.anyStateTransitions.front());

    // Authoring through the held references reaches the animator.
    speed.defaultFloat = 2.0f;
    // The default of 2 satisfies Speed > 1, so the first step can leave Idle.
    toRun.AddCondition(AnimatorConditionMode::Greater, 1.0f, "Speed");
    idle.tag = "Resting";
    // Braced AnimatorCondition takes mode, parameter, threshold, while AddCondition takes mode,
    // threshold, parameter. With Speed at 2 the test for less than -1 stays false, so this
    // any-state transition does not compete with the one to Run.
    anyToIdle.conditions.push_back(AnimatorCondition{AnimatorConditionMode::Less, "Speed", -1.0f});
    auto& anim = GameObject::Create("bot").AddComponent<Animator>();
    anim.SetRuntimeAnimatorController(&ctrl);
    EXPECT_FLOAT_EQ(anim.GetFloat("Speed"), 2.0f);
    EXPECT_EQ(anim.layerCount(), kMore + 1);
    // Read before any step: binding alone puts layer 0 in its first added state, Idle, with the
    // tag written after the fillers.
    EXPECT_TRUE(anim.GetCurrentAnimatorStateInfo(0).IsTag("Resting"));
    w.world.StepFrames(1);
    EXPECT_TRUE(anim.GetCurrentAnimatorStateInfo(0).IsName("Run"));
}

// Four track kinds are grown in turn, because a timeline hands out each kind through its own
// accessor. Playing the timeline then proves that edits made through the old references are the
// ones the director runs.
TEST(AnimBuilderTest, TimelineTrackReferencesSurviveFurtherAdds) {
    AnimWorld w;
    TimelineAsset timeline;
    ActivationTrack& show = timeline.AddActivationTrack("Show", "banner");
    AnimationTrack& move = timeline.AddAnimationTrack("Move", "banner");
    AnimatorParameterTrack& param = timeline.AddAnimatorParameterTrack("Param", "", "Speed",
                                                                       AnimatorControllerParameterType::Float);
    SignalTrack& cues = timeline.AddSignalTrack("Cues");
    for (int i = 0; i < kMore; ++i) {
        const std::string n = std::to_string(i);
        timeline.AddActivationTrack("a" + n, "missing");
        timeline.AddAnimationTrack("m" + n, "missing");
        timeline.AddAnimatorParameterTrack("p" + n, "missing", "Speed", AnimatorControllerParameterType::Float);
        timeline.AddSignalTrack("s" + n, "missing");
    }
    EXPECT_EQ(&show, &timeline.activationTracks().front());
    EXPECT_EQ(&move, &timeline.animationTracks().front());
    EXPECT_EQ(&param, &timeline.parameterTracks().front());
    EXPECT_EQ(&cues, &timeline.signalTracks().front());

    show.clips.push_back(TimelineClip{0.0f, 1.0f});
    // The value climbs from 0 to 2 over one second, so five 0.1 s frames give 0.5 * 2 = 1 for
    // local x.
    move.curves.push_back(ClipCurve{"", ClipProperty::LocalPositionX, AnimationCurve::Linear(0, 0, 1, 2)});
    SignalEmitter hit;
    // A signal at the very start is the edge case: it must be sent when play begins at time 0, and
    // not again in later frames.
    hit.time = 0.0f;
    hit.method = "Hit";
    cues.signals.push_back(hit);

    LogCapture log;  // the hundreds of tracks aimed at "missing" warn
    auto& holder = GameObject::Create("holder");
    auto& banner = GameObject::Create("banner", &holder.transform());
    // Starting inactive makes the later activeSelf check meaningful, since only the "Show" track
    // turns the banner on.
    banner.SetActive(false);
    auto& rx = holder.AddComponent<Receiver>();
    auto& director = holder.AddComponent<PlayableDirector>();
    director.SetPlayableAsset(&timeline);
    director.Play();
    w.world.StepFrames(5);
    EXPECT_TRUE(banner.activeSelf());
    EXPECT_NEAR(banner.transform().localPosition().x, 1.0f, 1e-4f);
    EXPECT_EQ(rx.Count("Hit"), 1);
}

}  // namespace
}  // namespace sky
