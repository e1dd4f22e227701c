// The bot's animation driver on the bot controller: which operations reset,
// the get-up tag and the attack state, the victory played three times by its
// loop, the left-hand grip, and the attack clip switching the fists.
#include <gtest/gtest.h>

#include <functional>

#include "bots/AnimationLoop.h"
#include "bots/BotAnimatorController.h"
#include "bots/EnemyWeaponsAnimHelper.h"
#include "bots/IKControl.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/Instantiate.h"
#include "engine/physics/Collider.h"
#include "tests/bots/BotsTestSupport.h"

namespace sky::test {
namespace {

// A bare model with an Animator on the bot controller asset and the driver wired to it by hand.
// Tests call the driver, then read the animator's parameters at once or step frames and read the
// state it has reached.
class BotAnimatorControllerTest : public BotsTest {
protected:
    void SetUp() override {
        BotsTest::SetUp();
        GameObject& go = GameObject::Create("Model");
        animator = &go.AddComponent<Animator>();
        animator->SetRuntimeAnimatorController(
            AssetDatabase::Load<AnimatorController>("anim/controllers/Bot.json").Get());
        driver = &go.AddComponent<BotAnimatorController>();
        driver->animator = Ref<Animator>(animator);
    }

    // Everything the reset clears, set.
    void Dirty() {
        // Raises both the "Attack" parameter and the flag behind IsAttackState, so a reset has to
        // clear the two of them.
        driver->AttackAnim(true);
        animator->SetBool("Idle", true);
        animator->SetBool("PanicIdle", true);
        animator->SetBool("PanicRun", true);
        animator->SetTrigger("Hit");
        animator->SetEnabled(false);
    }

    // Probes the current state of layer 0 against a fixed list of names and returns the first
    // match. A state outside the list gives "?", so a new controller state needs its name added
    // here to be seen.
    std::string State() const {
        const AnimatorStateInfo s = animator->GetCurrentAnimatorStateInfo(0);
        for (const char* name : {"Idle", "Walk", "Attack", "Hit", "PanicIdle", "PanicRun", "Fall", "Death", "GetUp",
                                 "Victory"})
            if (s.IsName(name)) return name;
        return "?";
    }

    Animator* animator = nullptr;
    BotAnimatorController* driver = nullptr;
};

// Runs each driver operation on a dirtied animator and reads the parameters back without stepping
// a frame, so no transition can consume a trigger in between.
TEST_F(BotAnimatorControllerTest, OnlyTheResettingOperationsClearTheOtherParameters) {
    using Op = std::function<void(BotAnimatorController&)>;
    struct Case {
        const char* name;
        Op op;
        bool resets;
        const char* raised;  // the parameter the operation itself sets true ("" for none)
    };
    // A resetting operation clears first and raises its own parameter afterwards; in the other
    // order it would wipe out what it had just set.
    const Case cases[] = {
        {"IdleAnim", [](BotAnimatorController& d) { d.IdleAnim(); }, true, "Idle"},
        {"PanicIdleAnim", [](BotAnimatorController& d) { d.PanicIdleAnim(true); }, true, "PanicIdle"},
        {"PanicRunAnim", [](BotAnimatorController& d) { d.PanicRunAnim(true); }, true, "PanicRun"},
        {"DieAnim", [](BotAnimatorController& d) { d.DieAnim(); }, true, "Death"},
        {"PlayFallAnimation", [](BotAnimatorController& d) { d.PlayFallAnimation(); }, true, "Fall"},
        {"PlayGetUpAnimation", [](BotAnimatorController& d) { d.PlayGetUpAnimation(); }, true, "GetUp"},
        {"VictoryAnimation", [](BotAnimatorController& d) { d.VictoryAnimation(); }, true, "Victory"},
        {"ResetAnimator", [](BotAnimatorController& d) { d.ResetAnimator(); }, true, ""},
        {"HitAnim", [](BotAnimatorController& d) { d.HitAnim(); }, false, "Hit"},
        {"SetWalkAnim", [](BotAnimatorController& d) { d.SetWalkAnim(2.5f); }, false, ""},
        {"DisableAnimator", [](BotAnimatorController& d) { d.DisableAnimator(); }, false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Dirty();
        // Dirty leaves these four alone and no frame consumes them, so one raised by an earlier
        // case could otherwise pass for the work of this one.
        for (const char* trigger : {"Death", "Fall", "GetUp", "Victory"}) animator->ResetTrigger(trigger);
        c.op(*driver);
        const std::string raised = c.raised;
        // After a reset only the operation's own parameter may be true; without one all five stay
        // as Dirty set them. PanicIdleAnim leaves PanicIdle true and the other four false, DieAnim
        // leaves all five false, and SetWalkAnim leaves all five true.
        for (const char* p : {"Idle", "Attack", "PanicIdle", "PanicRun", "Hit"})
            EXPECT_EQ(animator->GetBool(p), raised == p || !c.resets) << p;
        EXPECT_EQ(driver->IsAttackState(), !c.resets);
        EXPECT_EQ(animator->enabled(), c.resets);  // Dirty switched it off; only a reset switches it on
        // Covers Death, Fall, GetUp and Victory, which the list above does not include.
        if (!raised.empty()) {
            EXPECT_TRUE(animator->GetBool(c.raised));
        }
    }
    // The last case left the animator switched off; its parameters can still be written and read.
    driver->SetWalkAnim(2.5f);
    EXPECT_FLOAT_EQ(animator->GetFloat("Moving"), 2.5f);
    // Flag and parameter are both still true from the last Dirty, and this one call lowers both.
    driver->AttackAnim(false);
    EXPECT_FALSE(driver->IsAttackState());
    EXPECT_FALSE(animator->GetBool("Attack"));
}

// Both "playing now" queries follow the state the animator is really in, so they need frames to
// change, unlike IsAttackState, which the table test reads without a step.
TEST_F(BotAnimatorControllerTest, GetUpsAreKnownByTheirTagAndTheAttackByItsStateName) {
    driver->IdleAnim();
    Step(2);
    EXPECT_FALSE(driver->IsPlayedGetUpAnimNow());
    EXPECT_FALSE(driver->IsAttackAnimPlayingNow());
    driver->PlayGetUpAnimation();
    StepSeconds(0.2f);  // past the blend
    EXPECT_EQ(State(), "GetUp");
    EXPECT_TRUE(driver->IsPlayedGetUpAnimNow());
    StepSeconds(1.5f);  // back to idle after the clip
    EXPECT_FALSE(driver->IsPlayedGetUpAnimNow());
    driver->AttackAnim(true);
    StepSeconds(0.2f);
    EXPECT_TRUE(driver->IsAttackAnimPlayingNow());
    driver->AttackAnim(false);
    StepSeconds(0.2f);
    EXPECT_FALSE(driver->IsAttackAnimPlayingNow());
}

TEST_F(BotAnimatorControllerTest, TheVictoryLoopReplaysItsStateThreeTimesThenLetsGo) {
    Step(2);
    // The loop counter is a behaviour held by the animator's controller rather than a component of
    // the model, hence GetBehaviour.
    AnimationLoop* loop = animator->GetBehaviour<AnimationLoop>();
    ASSERT_NE(loop, nullptr);
    driver->VictoryAnimation();
    int entries = 0;
    // Read before the trigger has had a frame to act, so the first entry into Victory is counted
    // as well.
    std::string last = State();
    for (int i = 0; i < 200; ++i) {  // 4 s
        Step();
        const std::string now = State();
        // Counts only the change into Victory, not the frames spent there. A replay counts because
        // the state is left and entered again.
        if (now == "Victory" && last != "Victory") ++entries;
        last = now;
    }
    EXPECT_EQ(entries, 3);
    EXPECT_EQ(State(), "Idle");
    // The counter is back at its start, ready for another victory.
    EXPECT_EQ(loop->CurrentLoop(), 0);
    EXPECT_FALSE(animator->GetBool("Victory"));  // the third exit sets nothing
}

// Follows the left-hand goal through three stages: active with a target, active without one, and
// inactive.
TEST_F(BotAnimatorControllerTest, TheGripHoldsTheLeftHandOnlyWhileActiveAndWithATarget) {
    IKControl& ik = animator->gameObject().AddComponent<IKControl>();
    ik.animator = Ref<Animator>(animator);
    GameObject& grip = GameObject::Create("Grip");
    grip.transform().SetPosition(Vector3(0.2f, 1.1f, 0.4f));
    ik.leftHandObj = Ref<Transform>(&grip.transform());
    ik.ikActive = true;
    Step(2);
    EXPECT_FLOAT_EQ(animator->GetIKPositionWeight(AvatarIKGoal::LeftHand), 1.0f);
    EXPECT_FLOAT_EQ(animator->GetIKRotationWeight(AvatarIKGoal::LeftHand), 1.0f);
    EXPECT_EQ(animator->GetIKPosition(AvatarIKGoal::LeftHand), Vector3(0.2f, 1.1f, 0.4f));
    ik.leftHandObj = {};
    // Moved far away so that a control still following the old target would show up in the goal
    // position.
    grip.transform().SetPosition(Vector3(5, 5, 5));
    Step(2);
    EXPECT_EQ(animator->GetIKPosition(AvatarIKGoal::LeftHand), Vector3(0.2f, 1.1f, 0.4f));  // left as it was
    // Switching the control off is what brings both weights to zero.
    ik.ikActive = false;
    Step(2);
    EXPECT_FLOAT_EQ(animator->GetIKPositionWeight(AvatarIKGoal::LeftHand), 0.0f);
    EXPECT_FLOAT_EQ(animator->GetIKRotationWeight(AvatarIKGoal::LeftHand), 0.0f);
}

// Uses the real melee body, because the switching depends on its attack clip and on the helper
// that holds the two fist colliders.
TEST_F(BotAnimatorControllerTest, TheJabSwitchesTheFistsOnAndOffThroughItsClipEvents) {
    GameObject* bot = Instantiate(std::string_view("prefabs/bots/BotBodyMelee.json"));
    ASSERT_NE(bot, nullptr);
    Step();
    const EnemyWeaponsAnimHelper* helper = bot->GetComponentInChildren<EnemyWeaponsAnimHelper>();
    ASSERT_NE(helper, nullptr);
    ASSERT_EQ(helper->Colliders().size(), 2u);
    // True only while both colliders are on in the same frame.
    auto fistsOn = [&] { return helper->Colliders()[0]->enabled() && helper->Colliders()[1]->enabled(); };
    EXPECT_FALSE(fistsOn());  // authored off
    BotAnimatorController* botDriver = bot->GetComponent<BotAnimatorController>();
    botDriver->AttackAnim(true);
    bool wasOn = false;
    // Polls frame by frame, for at most 20 frames, because the fists are on for only part of the
    // clip and a single late look could miss it.
    for (int i = 0; i < 20 && !wasOn; ++i) {
        Step();
        wasOn = fistsOn();
    }
    EXPECT_TRUE(wasOn);
    // AttackAnim is still true here, so it is the clip and not the end of the attack that switched
    // the fists off.
    StepSeconds(0.4f);
    EXPECT_FALSE(fistsOn());
}

}  // namespace
}  // namespace sky::test
