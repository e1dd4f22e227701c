/*
 * Checks how animation types are described to the global TypeRegistry and how state behaviours are
 * created from that description. The AnimWorld constructor registers the types, so a world is made
 * before a type is looked up by name. A behaviour authored as a type name plus Json becomes an
 * object when the controller is bound to an Animator, and the tests then fetch it with
 * GetBehaviour. Rejected values show up as captured log text and a null result.
 */
#include <gtest/gtest.h>

#include "AnimTestSupport.h"
#include "engine/anim/PlayableDirector.h"
#include "engine/anim/StateMachineBehaviour.h"
#include "engine/anim/TimelineAsset.h"
#include "engine/log/Log.h"

namespace sky {
namespace {

using animtest::AnimWorld;

using animtest::CountingBehaviour;
using animtest::IJumpListener;
using animtest::JumpBehaviour;

TEST(AnimRegistrationTest, BehaviourWithSeveralBasesReadsTheFieldsOfEveryClassPart) {
    AnimWorld w;
    {
        // The point of the case: the part that declares "height" is not at the object's address.
        JumpBehaviour probe;
        ASSERT_NE(static_cast<void*>(static_cast<CountingBehaviour*>(&probe)), static_cast<void*>(&probe));
    }
    AnimatorController ctrl;
    // One Json object fills both class parts: "height" and "repeats" are described by
    // CountingBehaviour, "label" by JumpBehaviour. Writing the first two at offsets from the whole
    // object's address would hit the wrong memory.
    ctrl.AddLayer("Base").AddState("Jump").AddStateMachineBehaviour(
        "AnimTestJumpBehaviour", Json{{"height", 2.5}, {"repeats", 3}, {"label", "hop"}});
    auto& go = GameObject::Create("bot");
    auto& anim = go.AddComponent<Animator>();
    anim.SetRuntimeAnimatorController(&ctrl);
    auto* jump = anim.GetBehaviour<JumpBehaviour>();
    ASSERT_NE(jump, nullptr);
    EXPECT_FLOAT_EQ(jump->height, 2.5f);
    EXPECT_EQ(jump->repeats, 3);
    EXPECT_EQ(jump->label, "hop");
    // Both class parts are intact: calls through either base reach the object.
    IJumpListener& listener = *jump;
    listener.Landed();
    EXPECT_EQ(jump->landings, 1);
    // The instance exists as soon as the controller is bound, but OnStateEnter has run once only
    // after this step.
    w.world.StepFrames(1);
    EXPECT_EQ(jump->entries, 1);
    // A lookup by base type also finds derived behaviours. The comparison converts jump to its
    // CountingBehaviour part, so the differing addresses do not matter.
    EXPECT_EQ(anim.GetBehaviour<CountingBehaviour>(), jump);
}

// The good entry sits between two bad ones, which shows that a rejected entry does not stop the
// rest of the state's list.
TEST(AnimRegistrationTest, BadBehaviourValuesInCodeLogAndMakeNoBehaviour) {
    AnimWorld w;
    LogCapture log;
    AnimatorController ctrl;
    auto& state = ctrl.AddLayer("Base").AddState("Jump");
    state.AddStateMachineBehaviour("AnimTestJumpBehaviour", Json{{"height", "tall"}});
    state.AddStateMachineBehaviour("AnimTestCountingBehaviour", Json{{"repeats", 2}});
    // A {"ref": id} value names an object by local id. A controller built in code has no such ids,
    // so the field is refused with its path, $.target.
    state.AddStateMachineBehaviour("AnimTestReferringBehaviour", Json{{"target", {{"ref", 1}}}});
    auto& anim = GameObject::Create("bot").AddComponent<Animator>();
    anim.SetRuntimeAnimatorController(&ctrl);
    EXPECT_EQ(anim.GetBehaviour<JumpBehaviour>(), nullptr);
    EXPECT_EQ(anim.GetBehaviour<animtest::ReferringBehaviour>(), nullptr);
    EXPECT_TRUE(log.Contains("$.target: {\"ref\": id} cannot be used here"));
    ASSERT_NE(anim.GetBehaviour<CountingBehaviour>(), nullptr);
    // The value 2 identifies the entry: a JumpBehaviour would also match this type, but with the
    // default of 1.
    EXPECT_EQ(anim.GetBehaviour<CountingBehaviour>()->repeats, 2);
    EXPECT_TRUE(log.Contains("$.height: expected a number"));
}

TEST(AnimRegistrationTest, ComponentsAndAssetsAreRegistered) {
    AnimWorld w;
    const TypeRegistry& r = TypeRegistry::Global();
    for (const char* name : {"Animator", "PlayableDirector", "AnimationClip", "AnimatorController",
                             "AnimatorOverrideController", "TimelineAsset", "StateMachineBehaviour", "AnimationCurve"})
        EXPECT_NE(r.Find(name), nullptr) << name;
    const TypeInfo* animator = r.Find("Animator");
    // Stops the test here on failure, because the following lines dereference the pointer.
    ASSERT_NE(animator, nullptr);
    EXPECT_TRUE(animator->isComponent);
    EXPECT_NE(animator->FindField("speed"), nullptr);
    EXPECT_NE(animator->base, nullptr);
    EXPECT_NE(r.Find("PlayableDirector")->FindMethod("Stop"), nullptr);
    const TypeInfo* dataAsset = r.Find("DataAsset");
    ASSERT_NE(dataAsset, nullptr);
    for (const char* name : {"AnimationClip", "AnimatorController", "AnimatorOverrideController", "TimelineAsset"}) {
        EXPECT_TRUE(r.Find(name)->isAsset) << name;
        // The isAsset flag and the base chain are separate facts, so both are checked for the four
        // asset types.
        EXPECT_TRUE(r.Find(name)->IsA(*dataAsset)) << name;
    }
}

}  // namespace
}  // namespace sky
