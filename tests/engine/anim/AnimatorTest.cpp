/*
 * Drives Animator through controllers built in code: parameters and transitions, events, state
 * behaviours, poses, clock and IK. The usual order is to fill an AnimatorController, bind it to an
 * Animator on a new object, step the world and read back state info, transforms or callback
 * counts. Unless a test changes it, a frame is 0.1 s, which is what the expected times are worked
 * out from. Controllers and clips are locals that the tests own, while the world owns the objects
 * and components. During a blend the current state is the source, so tests look at the next state
 * or wait for the blend to end.
 */
#include <gtest/gtest.h>

#include <functional>

#include "AnimTestSupport.h"
#include "engine/anim/AnimatorOverrideController.h"
#include "engine/anim/StateMachineBehaviour.h"
#include "engine/core/Transform.h"
#include "engine/log/Log.h"

namespace sky {
namespace {

using animtest::AnimWorld;
using animtest::LineClip;
using animtest::Receiver;
using PT = AnimatorControllerParameterType;
using Mode = AnimatorConditionMode;

// ---- Transitions on each parameter kind ---------------------------------------

struct KindCase {
    // Used unchanged as the test name suffix, so letters and digits only.
    const char* name;
    PT type;
    Mode mode;
    float threshold;
    // May be null. It is set where a zero or false default would already meet the condition, as
    // with Less and IfNot; the transition would then fire in the first two steps, before hold is
    // called.
    std::function<void(AnimatorControllerParameter&)> defaults;
    std::function<void(Animator&)> hold;  // leaves the condition false
    std::function<void(Animator&)> fire;  // makes it true
};

class TransitionOnKind : public ::testing::TestWithParam<KindCase> {};

// The default value and the held value each get two steps in which nothing may happen; then one
// step must be enough to switch. State B is current right after that step because the transition
// has no duration set.
TEST_P(TransitionOnKind, TakenOnlyWhenTheConditionHolds) {
    const KindCase& k = GetParam();
    AnimWorld w;
    AnimatorController ctrl;
    auto& p = ctrl.AddParameter("p", k.type);
    // Done before binding, since binding is what gives the animator its starting parameter values.
    if (k.defaults) k.defaults(p);
    auto& layer = ctrl.AddLayer("Base");
    layer.AddState("A").AddTransition("B").AddCondition(k.mode, k.threshold, "p");
    layer.AddState("B");
    auto& anim = GameObject::Create("bot").AddComponent<Animator>();
    anim.SetRuntimeAnimatorController(&ctrl);

    w.world.StepFrames(2);
    k.hold(anim);
    w.world.StepFrames(2);
    EXPECT_TRUE(anim.GetCurrentAnimatorStateInfo(0).IsName("A")) << k.name;
    k.fire(anim);
    w.world.StepFrames(1);
    EXPECT_TRUE(anim.GetCurrentAnimatorStateInfo(0).IsName("B")) << k.name;
}

// The hold values sit on the boundary to show that comparisons are strict: Greater 0.5 stays false
// at 0.5 and fires at 0.51, and integer Less 2 stays false at 2 and fires at 1. The trigger row
// fires by hash while its reset goes by name, so both must reach the same parameter.
INSTANTIATE_TEST_SUITE_P(
    Kinds, TransitionOnKind,
    ::testing::Values(
        KindCase{"FloatGreater", PT::Float, Mode::Greater, 0.5f, nullptr,
                 [](Animator& a) { a.SetFloat("p", 0.5f); }, [](Animator& a) { a.SetFloat("p", 0.51f); }},
        KindCase{"FloatLess", PT::Float, Mode::Less, 0.5f, [](auto& p) { p.defaultFloat = 1.0f; },
                 [](Animator& a) { a.SetFloat("p", 0.5f); }, [](Animator& a) { a.SetFloat("p", 0.49f); }},
        KindCase{"IntEquals", PT::Int, Mode::Equals, 3, nullptr, [](Animator& a) { a.SetInteger("p", 2); },
                 [](Animator& a) { a.SetInteger("p", 3); }},
        KindCase{"IntNotEqual", PT::Int, Mode::NotEqual, 0, nullptr, [](Animator& a) { a.SetInteger("p", 0); },
                 [](Animator& a) { a.SetInteger("p", -1); }},
        KindCase{"IntGreater", PT::Int, Mode::Greater, 2, nullptr, [](Animator& a) { a.SetInteger("p", 2); },
                 [](Animator& a) { a.SetInteger("p", 3); }},
        KindCase{"IntLess", PT::Int, Mode::Less, 2, [](auto& p) { p.defaultInt = 5; },
                 [](Animator& a) { a.SetInteger("p", 2); }, [](Animator& a) { a.SetInteger("p", 1); }},
        KindCase{"BoolIf", PT::Bool, Mode::If, 0, nullptr, [](Animator& a) { a.SetBool("p", false); },
                 [](Animator& a) { a.SetBool("p", true); }},
        KindCase{"BoolIfNot", PT::Bool, Mode::IfNot, 0, [](auto& p) { p.defaultBool = true; },
                 [](Animator& a) { a.SetBool("p", true); }, [](Animator& a) { a.SetBool("p", false); }},
        KindCase{"Trigger", PT::Trigger, Mode::If, 0, nullptr, [](Animator& a) { a.ResetTrigger("p"); },
                 [](Animator& a) { a.SetTrigger(Animator::StringToHash("p")); }}),
    [](const ::testing::TestParamInfo<KindCase>& info) { return std::string(info.param.name); });

// ---- Triggers -----------------------------------------------------------------------

// A (1 s, not looping) -> B once A has played through and "Go" is set;
// B -> A on "Back".
struct TriggerGraph : AnimWorld {
    // As a member of the derived struct it is destroyed before the world in the base, so the
    // animator outlives its controller for a moment at teardown.
    AnimatorController ctrl;
    // Not owned; the component belongs to the world.
    Animator* anim = nullptr;
    TriggerGraph() {
        ctrl.AddParameter("Go", PT::Trigger);
        ctrl.AddParameter("Back", PT::Trigger);
        ctrl.AddParameter("Other", PT::Trigger);
        auto& layer = ctrl.AddLayer("Base");
        auto& a = layer.AddState("A");
        a.length = 1.0f;
        // AddCondition returns the transition itself, so the exit time can be set on it through
        // the same reference.
        auto& go = a.AddTransition("B").AddCondition(Mode::If, 0, "Go");
        go.hasExitTime = true;
        // Exit time is a fraction of the state's length. With a length of 1 s it equals seconds.
        go.exitTime = 1.0f;
        auto& b = layer.AddState("B");
        // The assignment at the end of the chain sets the transition's blend time, again through
        // the returned reference.
        b.AddTransition("A").AddCondition(Mode::If, 0, "Back").duration = 0.5f;
        anim = &GameObject::Create("bot").AddComponent<Animator>();
        anim->SetRuntimeAnimatorController(&ctrl);
    }
    bool In(const char* state) const { return anim->GetCurrentAnimatorStateInfo(0).IsName(state); }
};

TEST(AnimatorTriggerTest, LatchedUntilATransitionConsumesIt) {
    TriggerGraph g;
    g.anim->SetTrigger("Go");
    g.anim->SetTrigger("Other");
    g.world.StepFrames(5);  // 0.5 s: exit time not reached, the trigger waits
    EXPECT_TRUE(g.In("A"));
    EXPECT_TRUE(g.anim->GetBool("Go"));
    g.world.StepFrames(6);  // past 1 s
    EXPECT_TRUE(g.In("B"));
    EXPECT_FALSE(g.anim->GetBool("Go"));   // consumed by the transition it fired
    EXPECT_TRUE(g.anim->GetBool("Other"));  // untouched: no transition tested it

    // Set during the B -> A blend: kept until A can use it once its exit time comes.
    g.anim->SetTrigger("Back");
    // This step consumes "Back" and starts the blend; the five steps that follow cover its 0.5 s.
    g.world.StepFrames(1);
    ASSERT_TRUE(g.anim->IsInTransition(0));
    g.anim->SetTrigger("Go");
    g.world.StepFrames(5);  // blend over, A starts
    EXPECT_TRUE(g.In("A"));
    EXPECT_TRUE(g.anim->GetBool("Go"));
    // 1.1 s is more than A's full length, so its exit time is passed wherever the blend left A's
    // clock, and the "Go" set during the blend fires then.
    g.world.StepFrames(11);
    EXPECT_TRUE(g.In("B"));
}

TEST(AnimatorTriggerTest, ResetTriggerCancels) {
    TriggerGraph g;
    g.anim->SetTrigger("Go");
    g.world.StepFrames(5);
    g.anim->ResetTrigger("Go");
    // 2.5 s in total, well past the exit time of 1 s: without the reset the waiting trigger would
    // have moved the graph to B.
    g.world.StepFrames(20);
    EXPECT_TRUE(g.In("A"));
}

// ---- Transition state reports and exit times -------------------------------------------------

TEST(AnimatorStateInfoTest, SourceReportedDuringTransitionWithItsTag) {
    AnimWorld w;
    AnimatorController ctrl;
    ctrl.AddParameter("Up", PT::Bool);
    auto& layer = ctrl.AddLayer("Base");
    auto& lying = layer.AddState("Lying");
    lying.tag = "Down";
    lying.loop = true;
    auto& t = lying.AddTransition("GetUp").AddCondition(Mode::If, 0, "Up");
    t.duration = 0.5f;
    layer.AddState("GetUp").tag = "StandUpTag";
    auto& anim = GameObject::Create("bot").AddComponent<Animator>();
    anim.SetRuntimeAnimatorController(&ctrl);
    EXPECT_TRUE(anim.GetCurrentAnimatorStateInfo(0).IsName("Lying"));  // before the first step too

    w.world.StepFrames(1);
    anim.SetBool("Up", true);
    // The first step tests the condition and starts the blend at zero; the second advances it by
    // one frame.
    w.world.StepFrames(2);  // 0.1 s into the 0.5 s blend
    ASSERT_TRUE(anim.IsInTransition(0));
    const AnimatorStateInfo cur = anim.GetCurrentAnimatorStateInfo(0);
    EXPECT_TRUE(cur.IsName("Lying"));
    // A state answers to its short name and to the name prefixed with its layer.
    EXPECT_TRUE(cur.IsName("Base.Lying"));
    EXPECT_TRUE(cur.IsTag("Down"));
    EXPECT_FALSE(cur.IsTag("StandUpTag"));
    const AnimatorStateInfo next = anim.GetNextAnimatorStateInfo(0);
    EXPECT_TRUE(next.IsName("GetUp"));
    EXPECT_TRUE(next.IsTag("StandUpTag"));
    // The incoming state's clock already runs during the blend. GetUp has neither clip nor length
    // set and plays as 1 s long, so 0.1 s reads as 0.1.
    EXPECT_NEAR(next.normalizedTime, 0.1f, 1e-4f);

    // With the 0.1 s already blended, four more frames complete the 0.5 s, and the target becomes
    // the current state.
    w.world.StepFrames(4);
    EXPECT_FALSE(anim.IsInTransition(0));
    EXPECT_TRUE(anim.GetCurrentAnimatorStateInfo(0).IsTag("StandUpTag"));
    // Once the blend is over there is no next state, so the query returns info that does not match
    // the old target.
    EXPECT_FALSE(anim.GetNextAnimatorStateInfo(0).IsName("GetUp"));
}

TEST(AnimatorStateInfoTest, LoopingExitTimeIsTestedOncePerLoop) {
    AnimWorld w;
    AnimatorController ctrl;
    ctrl.AddParameter("Ready", PT::Bool);
    auto& layer = ctrl.AddLayer("Base");
    auto& idle = layer.AddState("Idle");
    idle.loop = true;
    idle.length = 1.0f;
    auto& t = idle.AddTransition("Next").AddCondition(Mode::If, 0, "Ready");
    t.hasExitTime = true;
    t.exitTime = 0.5f;
    layer.AddState("Next");
    auto& anim = GameObject::Create("bot").AddComponent<Animator>();
    anim.SetRuntimeAnimatorController(&ctrl);

    w.world.StepFrames(7);  // 0.7: past this loop's 0.5 while the bool was false
    anim.SetBool("Ready", true);
    w.world.StepFrames(7);  // 1.4: not yet at the next loop's 0.5
    EXPECT_TRUE(anim.GetCurrentAnimatorStateInfo(0).IsName("Idle"));
    // Normalized time is not wrapped for a looping state: 1.4 means one full loop plus 40% of the
    // second.
    EXPECT_NEAR(anim.GetCurrentAnimatorStateInfo(0).normalizedTime, 1.4f, 1e-4f);
    // The fifteenth step reaches 1.5, the 0.5 mark of the second loop, and now the bool is true.
    w.world.StepFrames(1);
    EXPECT_TRUE(anim.GetCurrentAnimatorStateInfo(0).IsName("Next"));
}

TEST(AnimatorStateInfoTest, AnyStateTransitionAndSelfRule) {
    AnimWorld w;
    AnimatorController ctrl;
    ctrl.AddParameter("Death", PT::Trigger);
    auto& layer = ctrl.AddLayer("Base");
    layer.AddState("Idle");
    layer.AddState("Run");
    layer.AddState("Dead").length = 2.0f;
    // The flag stops the transition from restarting Dead while Dead is already current.
    layer.AddAnyStateTransition("Dead").AddCondition(Mode::If, 0, "Death").canTransitionToSelf = false;
    auto& anim = GameObject::Create("bot").AddComponent<Animator>();
    anim.SetRuntimeAnimatorController(&ctrl);
    // Leaves the default state so that the any-state transition is tried from a state other than
    // the first.
    anim.Play("Run");
    w.world.StepFrames(2);
    anim.SetTrigger("Death");
    w.world.StepFrames(1);
    EXPECT_TRUE(anim.GetCurrentAnimatorStateInfo(0).IsName("Dead"));
    w.world.StepFrames(4);
    anim.SetTrigger("Death");  // already dead: no restart, and the trigger stays latched
    w.world.StepFrames(1);
    // The step that entered Dead left it at 0; the 4 + 1 steps since then make 0.5 s, and a
    // restart would have put it back near 0.
    EXPECT_NEAR(anim.GetCurrentAnimatorStateInfo(0).normalizedTime, 0.25f, 1e-4f);  // 0.5 s of 2 s
    EXPECT_TRUE(anim.GetBool("Death"));
}

TEST(AnimatorStateInfoTest, PlayByNameHashAndTime) {
    AnimWorld w;
    AnimatorController ctrl;
    auto& layer = ctrl.AddLayer("Base");
    layer.AddState("Idle");
    layer.AddState("ScaleAnim").length = 2.0f;
    auto& anim = GameObject::Create("label").AddComponent<Animator>();
    anim.SetRuntimeAnimatorController(&ctrl);
    w.world.StepFrames(3);
    // The hash can be computed at compile time, so game code may keep it as a constant and pass it
    // instead of the name.
    static constexpr int kScale = Animator::StringToHash("ScaleAnim");
    // The start time is normalized: 0.5 is halfway through the 2 s state, and the next 0.1 s step
    // adds 0.05. The state is found on layer 0 although the layer argument is -1.
    anim.Play(kScale, -1, 0.5f);
    EXPECT_TRUE(anim.GetCurrentAnimatorStateInfo(0).IsName("Idle"));  // switches on the next step
    w.world.StepFrames(1);
    EXPECT_TRUE(anim.GetCurrentAnimatorStateInfo(0).IsName("ScaleAnim"));
    EXPECT_NEAR(anim.GetCurrentAnimatorStateInfo(0).normalizedTime, 0.55f, 1e-4f);
    // Without a time argument, playing the current state again changes nothing, so 0.55 moves on
    // to 0.6. An explicit time of 0 restarts it.
    anim.Play("ScaleAnim");  // already playing: keeps its time
    w.world.StepFrames(1);
    EXPECT_NEAR(anim.GetCurrentAnimatorStateInfo(0).normalizedTime, 0.6f, 1e-4f);
    anim.Play("ScaleAnim", 0, 0.0f);  // restart
    w.world.StepFrames(1);
    EXPECT_NEAR(anim.GetCurrentAnimatorStateInfo(0).normalizedTime, 0.05f, 1e-4f);

    LogCapture log;
    // Unknown names are logged and otherwise ignored. The parameter warning is given once per
    // name, so that a call made every frame does not flood the log.
    anim.Play("Missing");
    anim.SetFloat("Nope", 1.0f);
    anim.SetFloat("Nope", 2.0f);
    EXPECT_EQ(log.Count(LogLevel::Warning), 2u);  // one for the state, one (only) for the parameter
}

// ---- Events ---------------------------------------------------------------------------------

TEST(AnimatorEventTest, FiresOncePerLoopAndOnceWithoutLoop) {
    // The event at 0.25 falls at 0.25, 1.25, 2.25 and 3.25 within 3.5 s, giving four calls when
    // looping and one otherwise. The frame length must not change that count.
    for (bool looping : {true, false}) {
        for (float frame : {0.1f, 3.5f}) {  // many small steps, or one long step over several loops
            AnimWorld w;
            w.world.SetFrameDelta(frame);
            // Raised so that the 3.5 s frame is not cut short by the limit on a single frame's
            // time.
            w.world.time().maximumDeltaTime = 10.0f;
            auto clip = LineClip("swing", 1.0f, "", ClipProperty::LocalPositionX, 0, 1, looping);
            AnimationEvent e;
            e.time = 0.25f;
            e.functionName = "Step";
            e.argument = AnimationEventArg::Int;
            e.intParameter = 7;
            clip->AddEvent(e);
            AnimatorController ctrl;
            auto& state = ctrl.AddLayer("Base").AddState("Swing", clip.get());
            // Looping is set on the state as well as on the clip, so the two agree in both runs.
            state.loop = looping;
            auto& go = GameObject::Create("bot");
            auto& rx = go.AddComponent<Receiver>();
            go.AddComponent<Animator>().SetRuntimeAnimatorController(&ctrl);
            w.world.StepSeconds(3.5f);
            EXPECT_EQ(rx.Count("Step"), looping ? 4 : 1) << "loop " << looping << " frame " << frame;
            // Guards front(), which is undefined on an empty vector.
            ASSERT_FALSE(rx.ints.empty());
            EXPECT_EQ(rx.ints.front(), 7);
        }
    }
}

// A callback may switch off the component that is calling it. The events at 0 and 0.05 both fall
// in the first 0.1 s step, so the animator has to check again after the first call before it sends
// the second.
TEST(AnimatorEventTest, ReceiverMayDisableTheAnimator) {
    AnimWorld w;
    auto clip = LineClip("hit", 1.0f, "", ClipProperty::LocalPositionX, 0, 1, true);
    AnimationEvent e;
    e.time = 0.0f;
    e.functionName = "Hit";
    clip->AddEvent(e);
    e.time = 0.05f;
    clip->AddEvent(e);
    AnimatorController ctrl;
    ctrl.AddLayer("Base").AddState("S", clip.get()).loop = true;
    auto& go = GameObject::Create("bot");
    auto& rx = go.AddComponent<Receiver>();
    auto& anim = go.AddComponent<Animator>();
    anim.SetRuntimeAnimatorController(&ctrl);
    rx.onHit = [&] { anim.SetEnabled(false); };
    w.world.StepFrames(3);
    EXPECT_EQ(rx.Count("Hit"), 1);  // the second event of the same step is not sent
    // The time of the step that was under way still counts, but the two later frames add nothing.
    EXPECT_NEAR(anim.GetCurrentAnimatorStateInfo(0).normalizedTime, 0.1f, 1e-4f);
}

// ---- State behaviours -------------------------------------------------------------------------

class CountingBehaviour : public StateMachineBehaviour {
public:
    // A local class, separate from animtest::CountingBehaviour, which is not brought in here. It
    // has no Describe and is not registered, as it is only added by C++ type.
    int enters = 0, exits = 0, updates = 0;
    std::string lastState;
    void OnStateEnter(Animator&, const AnimatorStateInfo& info, int) override {
        ++enters;
        lastState = info.IsName("A") ? "A" : "B";
    }
    void OnStateUpdate(Animator&, const AnimatorStateInfo&, int) override { ++updates; }
    void OnStateExit(Animator&, const AnimatorStateInfo&, int) override { ++exits; }
};

// Replays its state loopsCount times by firing a trigger when the state is left.
class LoopBehaviour : public StateMachineBehaviour {
public:
    int loopsCount = 0;
    std::string transitionName;
    // Runtime progress, left out of Describe so that it cannot be authored. It lives per instance,
    // and therefore per animator.
    int currentLoop = 0;
    void OnStateEnter(Animator&, const AnimatorStateInfo&, int) override { ++currentLoop; }
    void OnStateExit(Animator& a, const AnimatorStateInfo&, int) override {
        // With loopsCount 3, the exits after entries 1 and 2 set the trigger; the exit after entry
        // 3 finds 3 < 3 false and resets the counter, so the whole cycle can run again. The
        // trigger stays latched until the next state tests it.
        if (currentLoop < loopsCount) a.SetTrigger(transitionName);
        else currentLoop = 0;
    }
    // These strings are the keys accepted in authored Json, so they must match what controllers
    // use.
    static void Describe(TypeBuilder<LoopBehaviour>& t) {
        t.Base<StateMachineBehaviour>();
        t.Field("loopsCount", &LoopBehaviour::loopsCount);
        t.Field("transitionName", &LoopBehaviour::transitionName);
    }
};

TEST(StateBehaviourTest, CountsAndOneInstancePerAnimatorPerState) {
    AnimWorld w;
    AnimatorController ctrl;
    ctrl.AddParameter("Flip", PT::Trigger);
    auto& layer = ctrl.AddLayer("Base");
    auto& a = layer.AddState("A");
    // Adding by C++ type needs no registration, unlike adding by name with Json.
    a.AddStateMachineBehaviour<CountingBehaviour>();
    a.AddTransition("B").AddCondition(Mode::If, 0, "Flip");
    auto& b = layer.AddState("B");
    b.AddStateMachineBehaviour<CountingBehaviour>();
    b.AddTransition("A").AddCondition(Mode::If, 0, "Flip").duration = 0.25f;

    auto& first = GameObject::Create("one").AddComponent<Animator>();
    auto& second = GameObject::Create("two").AddComponent<Animator>();
    first.SetRuntimeAnimatorController(&ctrl);
    second.SetRuntimeAnimatorController(&ctrl);
    // The result follows the order in which the states were added, which is why index 0 is later
    // read as A's instance and index 1 as B's.
    auto mine = first.GetBehaviours<CountingBehaviour>();
    ASSERT_EQ(mine.size(), 2u);
    // The controller is shared, but its behaviours are instantiated for each animator, so counters
    // do not mix.
    EXPECT_NE(mine[0], second.GetBehaviour<CountingBehaviour>());

    w.world.StepFrames(3);               // A: entered, 3 updates
    first.SetTrigger("Flip");
    w.world.StepFrames(2);               // A -> B at once: A exits; B enters
    first.SetTrigger("Flip");
    // The blend starts in the first of these steps and, at 0.1 s a frame, passes 0.25 s in the
    // fourth. B is updated in the first three and exits in the fourth; A is entered at the start
    // and updated in all five.
    w.world.StepFrames(5);               // B -> A blended over 0.25 s
    CountingBehaviour* inA = mine[0];
    CountingBehaviour* inB = mine[1];
    EXPECT_EQ(inA->enters, 2);
    // A was left once, by the first flip. It is current again at the end, so its second visit has
    // no exit yet.
    EXPECT_EQ(inA->exits, 1);
    EXPECT_EQ(inB->enters, 1);
    EXPECT_EQ(inB->exits, 1);
    // A: 3 steps, none in the step it left, then 5 more (the 3 blend steps included).
    EXPECT_EQ(inA->updates, 3 + 5);
    // B: the step it was entered and the next, then the 3 steps of the blend out of it.
    EXPECT_EQ(inB->updates, 2 + 3);
    // The trigger was set on the first animator only. Parameters belong to the animator, so the
    // second one stays in its first A.
    EXPECT_EQ(second.GetBehaviour<CountingBehaviour>()->enters, 1);
}

TEST(StateBehaviourTest, AuthoredBehaviourReplaysItsState) {
    AnimWorld w;
    // Must come before the controller is bound, because the authored entry is looked up by this
    // name.
    TypeRegistry::Global().Register<LoopBehaviour>("TestLoopBehaviour");
    AnimatorController ctrl;
    ctrl.AddParameter("Again", PT::Trigger);
    auto& layer = ctrl.AddLayer("Base");
    auto& attack = layer.AddState("Attack");
    // Two frames long, which lets several replays fit easily in the loop below.
    attack.length = 0.2f;
    attack.AddStateMachineBehaviour("TestLoopBehaviour", Json{{"loopsCount", 3}, {"transitionName", "Again"}});
    auto& done = attack.AddTransition("Rest");
    // No condition is added, so playing far enough is all it takes to leave Attack.
    done.hasExitTime = true;
    auto& rest = layer.AddState("Rest");
    // Closes the loop: the trigger set while leaving Attack waits in the parameter and is consumed
    // here.
    rest.AddTransition("Attack").AddCondition(Mode::If, 0, "Again");
    auto& anim = GameObject::Create("bot").AddComponent<Animator>();
    anim.SetRuntimeAnimatorController(&ctrl);
    int attacks = 0;
    bool wasAttack = false;
    // Three seconds is much longer than three short attacks need, so a fourth replay would be
    // caught.
    for (int i = 0; i < 30; ++i) {
        w.world.StepFrames(1);
        const bool now = anim.GetCurrentAnimatorStateInfo(0).IsName("Attack");
        // Counts changes into Attack between frames, not frames spent in it.
        if (now && !wasAttack) ++attacks;
        wasAttack = now;
    }
    EXPECT_EQ(attacks, 3);
    // Zero shows that the last exit took the reset branch, ready for another round.
    EXPECT_EQ(anim.GetBehaviour<LoopBehaviour>()->currentLoop, 0);

    LogCapture log;
    AnimatorController broken;
    // "loops" is not a described field. The entry is refused and the key is named in the log, so a
    // typo does not pass as a behaviour with default values.
    broken.AddLayer("Base").AddState("S").AddStateMachineBehaviour("TestLoopBehaviour", Json{{"loops", 3}});
    auto& other = GameObject::Create("other").AddComponent<Animator>();
    other.SetRuntimeAnimatorController(&broken);
    EXPECT_EQ(other.GetBehaviour<LoopBehaviour>(), nullptr);
    EXPECT_TRUE(log.Contains("loops"));
}

// ---- Poses ------------------------------------------------------------------------------------------

TEST(AnimatorPoseTest, ClipsMoveTurnScaleAndSwitchChildren) {
    AnimWorld w;
    auto& root = GameObject::Create("bot");
    auto& arm = GameObject::Create("arm", &root.transform());
    auto& fx = GameObject::Create("fx", &arm.transform());
    AnimationClip clip;
    clip.SetName("wave");
    // Paths are relative to the object that holds the Animator: "arm" is a child, "arm/fx" a
    // grandchild. An empty path, used in other tests, means the object itself.
    clip.SetCurve("arm", ClipProperty::LocalPositionX, AnimationCurve::Linear(0, 0, 1, 2));
    clip.SetCurve("arm", ClipProperty::LocalEulerY, AnimationCurve::Linear(0, 0, 1, 90));
    clip.SetCurve("arm", ClipProperty::LocalScaleZ, AnimationCurve::Linear(0, 1, 1, 3));
    // The infinite out tangent holds 1 until the key at 0.5, so the object switches off at that
    // key; an ordinary tangent would let the value slide down between the keys.
    clip.SetCurve("arm/fx", ClipProperty::Active, AnimationCurve({Keyframe(0, 1, 0, INFINITY), Keyframe(0.5f, 0)}));
    AnimatorController ctrl;
    ctrl.AddLayer("Base").AddState("Wave", &clip);
    root.AddComponent<Animator>().SetRuntimeAnimatorController(&ctrl);

    w.world.StepFrames(3);
    EXPECT_NEAR(arm.transform().localPosition().x, 0.6f, 1e-4f);
    EXPECT_TRUE(fx.activeSelf());
    // Now at 0.6 s: x is 0.6 * 2 = 1.2, the turn is 0.6 * 90 = 54 degrees, z scale is 1 + 0.6 * 2
    // = 2.2, and the active curve has passed its drop at 0.5.
    w.world.StepFrames(3);
    EXPECT_NEAR(arm.transform().localPosition().x, 1.2f, 1e-4f);
    EXPECT_NEAR(arm.transform().localEulerAngles().y, 54.0f, 1e-2f);
    EXPECT_NEAR(arm.transform().localScale().z, 2.2f, 1e-4f);
    EXPECT_NEAR(arm.transform().localScale().x, 1.0f, 1e-6f);  // not keyed: untouched
    EXPECT_FALSE(fx.activeSelf());
    w.world.StepFrames(10);
    EXPECT_NEAR(arm.transform().localPosition().x, 2.0f, 1e-4f);  // held at the end
}

TEST(AnimatorPoseTest, HeldKeysLeaveTheBoneUntouchedWhileMovingOnesMoveItsChildren) {
    // A pose that samples what a bone already holds is no change: no new
    // version for the bone or its children, while a keyed motion still
    // reaches the child's world pose.
    AnimWorld w;
    auto& root = GameObject::Create("bot");
    auto& hips = GameObject::Create("hips", &root.transform());
    auto& leg = GameObject::Create("leg", &hips.transform());
    auto& foot = GameObject::Create("foot", &leg.transform());
    // The foot needs an offset from the leg: at the leg's own origin, turning the leg would not
    // move it.
    foot.transform().SetLocalPosition({0, -1, 0});
    AnimationClip clip;
    clip.SetName("walk");
    clip.SetCurve("hips", ClipProperty::LocalPositionY, AnimationCurve::Constant(0, 1, 0.9f));
    clip.SetCurve("hips", ClipProperty::LocalEulerX, AnimationCurve::Constant(0, 1, 10));
    clip.SetCurve("hips", ClipProperty::LocalScaleX, AnimationCurve::Constant(0, 1, 1));
    clip.SetCurve("hips/leg", ClipProperty::LocalEulerX, AnimationCurve::Linear(0, 0, 1, 90));
    AnimatorController ctrl;
    ctrl.AddLayer("Base").AddState("Walk", &clip);
    root.AddComponent<Animator>().SetRuntimeAnimatorController(&ctrl);
    // The first pose really changes the hips, so their version is read only after the constant
    // values have been written.
    w.world.StepFrames(2);
    const auto hipsVersion = hips.transform().version();
    const auto footVersion = foot.transform().version();
    const Vector3 footBefore = foot.transform().position();
    // Takes the leg from 18 to 90 degrees, where the clip ends and holds. On a radius of 1 the
    // foot moves about 1.18, far above the 0.1 asked for below.
    w.world.StepFrames(10);
    // Exact equality is the point: writing the same rotation again after an Euler conversion must
    // not count as a change.
    EXPECT_EQ(hips.transform().version(), hipsVersion);
    EXPECT_GT(foot.transform().version(), footVersion);
    EXPECT_NEAR(hips.transform().localPosition().y, 0.9f, 1e-6f);
    EXPECT_NEAR(hips.transform().localEulerAngles().x, 10.0f, 1e-3f);
    EXPECT_GT((foot.transform().position() - footBefore).magnitude(), 0.1f);
}

TEST(AnimatorPoseTest, CrossFadeBlendsAndOverrideSwapsClips) {
    AnimWorld w;
    // The clips are flat at 0, 10 and 20, so the object's height directly tells which clip is
    // playing and with what weight.
    auto idle = LineClip("idle", 1.0f, "", ClipProperty::LocalPositionY, 0, 0, true);
    auto jump = LineClip("jump", 1.0f, "", ClipProperty::LocalPositionY, 10, 10, true);
    auto bigJump = LineClip("bigJump", 1.0f, "", ClipProperty::LocalPositionY, 20, 20, true);
    AnimatorController ctrl;
    auto& layer = ctrl.AddLayer("Base");
    layer.AddState("Idle", idle.get()).loop = true;
    layer.AddState("Jump", jump.get()).loop = true;
    auto& go = GameObject::Create("bot");
    auto& anim = go.AddComponent<Animator>();
    anim.SetRuntimeAnimatorController(&ctrl);
    w.world.StepFrames(1);
    anim.CrossFadeInFixedTime("Jump", 1.0f);
    w.world.StepFrames(4);  // the blend starts and advances in the first step: 0.4 s of 1 s
    // A blend weight of 0.4 between 0 and 10 gives 4.
    EXPECT_NEAR(go.transform().localPosition().y, 4.0f, 1e-3f);
    // Brings the total to 1.1 s, just past the 1 s fade.
    w.world.StepFrames(7);
    EXPECT_FALSE(anim.IsInTransition(0));
    EXPECT_NEAR(go.transform().localPosition().y, 10.0f, 1e-4f);

    AnimatorOverrideController over(&ctrl);
    // Overrides are keyed by the original clip's name, "jump", not by the state's name, "Jump".
    over.SetOverride("jump", bigJump.get());
    EXPECT_EQ(over.GetOverride("jump"), bigJump.get());
    // The override controller keeps the states of the one it wraps, so "Jump" can still be played
    // by name; only the clip behind it differs.
    anim.SetRuntimeAnimatorController(&over);
    anim.Play("Jump");
    w.world.StepFrames(1);
    EXPECT_NEAR(go.transform().localPosition().y, 20.0f, 1e-4f);
    // A clip without an override falls back to the wrapped controller's own.
    EXPECT_EQ(over.ClipFor(*ctrl.layer(0).FindState("Idle")), idle.get());
}

// ---- Clock, enable and activation -------------------------------------------------------------------

TEST(AnimatorClockTest, SpeedDisableUnscaledAndReactivation) {
    AnimWorld w;
    AnimatorController ctrl;
    ctrl.AddParameter("Run", PT::Bool);
    auto& layer = ctrl.AddLayer("Base");
    auto& idle = layer.AddState("Idle");
    idle.loop = true;
    idle.length = 10.0f;
    idle.AddTransition("Run").AddCondition(Mode::If, 0, "Run");
    layer.AddState("Run").length = 10.0f;
    auto& go = GameObject::Create("bot");
    auto& anim = go.AddComponent<Animator>();
    anim.SetRuntimeAnimatorController(&ctrl);
    // Turns normalized time back into seconds, since both states are 10 s long.
    auto norm = [&] { return anim.GetCurrentAnimatorStateInfo(0).normalizedTime * 10.0f; };

    anim.SetSpeed(2.0f);
    // Five frames of 0.1 s at double speed make 1 s of animation.
    w.world.StepFrames(5);
    EXPECT_NEAR(norm(), 1.0f, 1e-4f);
    anim.SetEnabled(false);
    w.world.StepFrames(5);
    EXPECT_NEAR(norm(), 1.0f, 1e-4f);  // disabled: frozen, state kept
    anim.SetEnabled(true);
    anim.SetSpeed(1.0f);
    // The time scale is static, not part of this animator, so it is set back to 1 below before the
    // test goes on.
    Time::SetTimeScale(0.0f);
    w.world.StepFrames(5);
    EXPECT_NEAR(norm(), 1.0f, 1e-4f);  // paused game clock
    anim.SetUpdateMode(AnimatorUpdateMode::UnscaledTime);
    // Unscaled time ignores the zero scale: 0.5 s is added to the 1 s already played.
    w.world.StepFrames(5);
    EXPECT_NEAR(norm(), 1.5f, 1e-4f);
    Time::SetTimeScale(1.0f);

    anim.SetBool("Run", true);
    w.world.StepFrames(1);
    ASSERT_TRUE(anim.GetCurrentAnimatorStateInfo(0).IsName("Run"));
    // Deactivating the object differs from disabling the component as above, which kept the state.
    // The reset is visible at once, without a step in between.
    go.SetActive(false);
    go.SetActive(true);  // deactivation resets states and parameters
    EXPECT_TRUE(anim.GetCurrentAnimatorStateInfo(0).IsName("Idle"));
    EXPECT_FALSE(anim.GetBool("Run"));

    // With this set, the same off and on leaves both the state and the bool as they were.
    anim.SetKeepAnimatorStateOnDisable(true);
    anim.SetBool("Run", true);
    w.world.StepFrames(1);
    go.SetActive(false);
    go.SetActive(true);
    EXPECT_TRUE(anim.GetCurrentAnimatorStateInfo(0).IsName("Run"));
    EXPECT_TRUE(anim.GetBool("Run"));
}

TEST(AnimatorClockTest, DestroyedControllerUnbinds) {
    AnimWorld w;
    // Held by pointer so that it can be destroyed while the animator is still bound to it.
    auto ctrl = std::make_unique<AnimatorController>();
    ctrl->AddParameter("x", PT::Float);
    ctrl->AddLayer("Base").AddState("S");
    auto& anim = GameObject::Create("bot").AddComponent<Animator>();
    anim.SetRuntimeAnimatorController(ctrl.get());
    w.world.StepFrames(1);
    ctrl.reset();
    // Stepping after the controller is gone must not touch it; the animator reports itself as
    // unbound, with no layers.
    w.world.StepFrames(1);
    EXPECT_FALSE(anim.isInitialized());
    EXPECT_EQ(anim.layerCount(), 0);
}

// ---- IK ------------------------------------------------------------------------------------------------

class HandIK : public MonoBehaviour {
public:
    // Both pointers are borrowed and used without a null check, so they must be set before the
    // first step that runs an IK pass.
    Animator* animator = nullptr;
    Transform* grip = nullptr;
    std::vector<int> layers;

protected:
    // The goal is given inside the callback and read from the grip in each pass, so the hand would
    // follow a moving grip. A weight of 1 means the goal fully replaces the animated pose.
    void OnAnimatorIK(int layer) override {
        layers.push_back(layer);
        animator->SetIKPositionWeight(AvatarIKGoal::LeftHand, 1.0f);
        animator->SetIKRotationWeight(AvatarIKGoal::LeftHand, 1.0f);
        animator->SetIKPosition(AvatarIKGoal::LeftHand, grip->position());
        animator->SetIKRotation(AvatarIKGoal::LeftHand, grip->rotation());
    }
};

TEST(AnimatorIKTest, PassRunsForIKLayersAndTheHandReachesTheGoal) {
    AnimWorld w;
    AnimatorController ctrl;
    ctrl.AddLayer("Base").AddState("Idle");
    auto& upper = ctrl.AddLayer("Upper");
    // Only layer 1 asks for the pass. Over two steps the callback therefore sees {1, 1}, and layer
    // 0 does not appear.
    upper.ikPass = true;
    upper.AddState("Hold");
    auto& bot = GameObject::Create("bot");
    // Shoulder at the origin, elbow 1 m along +x, hand 1 m further.
    auto& shoulder = GameObject::Create("shoulder", &bot.transform());
    auto& elbow = GameObject::Create("elbow", &shoulder.transform());
    elbow.transform().SetLocalPosition({1, 0, 0});
    auto& hand = GameObject::Create("hand", &elbow.transform());
    hand.transform().SetLocalPosition({1, 0, 0});
    auto& grip = GameObject::Create("grip");
    // The distance from the shoulder is sqrt(1 + 1 + 0.25) = 1.5, inside the 2 m reach of the arm
    // but short of full stretch, so the elbow has to bend.
    grip.transform().SetPosition({1.0f, 1.0f, 0.5f});
    grip.transform().SetRotation(Quaternion::Euler(0, 90, 0));

    auto& anim = bot.AddComponent<Animator>();
    auto& ik = bot.AddComponent<HandIK>();
    // Wired up before the controller is bound and the world is stepped, so the callback never sees
    // null.
    ik.animator = &anim;
    ik.grip = &grip.transform();
    // Ties the goal to an object by name. Only the hand is named; the arm above it is not given
    // separately.
    anim.SetIKBoneName(AvatarIKGoal::LeftHand, "hand");
    anim.SetRuntimeAnimatorController(&ctrl);
    w.world.StepFrames(2);

    EXPECT_EQ(ik.layers, (std::vector<int>{1, 1}));
    EXPECT_EQ(anim.GetIKPosition(AvatarIKGoal::LeftHand), grip.transform().position());
    EXPECT_FLOAT_EQ(anim.GetIKPositionWeight(AvatarIKGoal::LeftHand), 1.0f);
    EXPECT_LT(Vector3::Distance(hand.transform().position(), grip.transform().position()), 1e-3f);
    // The solver must turn the bones, not stretch them: the upper arm keeps its length of 1.
    EXPECT_NEAR(Vector3::Distance(shoulder.transform().position(), elbow.transform().position()), 1.0f, 1e-4f);
    EXPECT_LT(Quaternion::Angle(hand.transform().rotation(), grip.transform().rotation()), 0.1f);
    EXPECT_EQ(anim.GetBoneTransform("elbow"), &elbow.transform());
}

}  // namespace
}  // namespace sky
