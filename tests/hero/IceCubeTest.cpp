// The frost ice block and the glass pane: growth, melting by fire, the one
// shatter with sinking fragments, fireball and pane contacts, the hero's cap
// of three blocks, and the block's own telekinesis rule.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/World.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/SphereCollider.h"
#include "engine/physics/SpringJoint.h"
#include "hero/Glass.h"
#include "hero/IceCube.h"
#include "tests/hero/CombatTestSupport.h"

namespace sky::test {
namespace {

// Blocks are built complete but inactive, then switched on. Tests drive them through growth,
// damage or contact and read the result from the block, its fragments and the hero's list.
class IceCubeTest : public CombatTest {
protected:
    void SetUp() override {
        CombatTest::SetUp();
        Boot();
    }

    // A block with a trigger, a kinematic body, a main part and two loose
    // fragments, enabled after `configure`.
    template <class T = IceCube>
    T& MakeBlock(const Vector3& at = Vector3(0, 0, 5),
                 const std::type_identity_t<std::function<void(T&)>>& configure = {}) {
        GameObject& go = GameObject::Create("IceBlock");
        // Everything below, configure included, is in place before the block wakes, because it
        // joins the hero's list on activation.
        go.SetActive(false);
        go.transform().SetPosition(at);
        go.AddComponent<BoxCollider>().SetIsTrigger(true);
        go.AddComponent<Rigidbody>().SetIsKinematic(true);
        T& block = go.AddComponent<T>();
        block.mainPart = Ref<GameObject>(&GameObject::Create("Main", &go.transform()));
        // The fragments are 0.5 m apart and 0.3 m wide, so they do not overlap and push each other
        // away.
        for (int i = 0; i < 2; ++i) {
            GameObject& shard = GameObject::Create("Shard", &go.transform());
            shard.transform().SetLocalPosition(Vector3(i * 0.5f, 0, 0));
            shard.AddComponent<BoxCollider>().SetSize(Vector3(0.3f, 0.3f, 0.3f));
            Rigidbody& body = shard.AddComponent<Rigidbody>();
            // Without gravity, the only downward movement of a fragment is the block's own
            // sinking, which a test measures.
            body.SetUseGravity(false);
            block.parts.emplace_back(&body);
        }
        if (configure) configure(block);
        go.SetActive(true);
        return block;
    }

    // A kinematic ball of the given name and layer, placed at once.
    GameObject& Ball(const std::string& name, int layer, const Vector3& at) {
        // Name and layer are both parameters because the two kinds react to different things: a
        // block to the ball's name, a pane to its layer.
        GameObject& go = GameObject::Create(name);
        go.SetLayer(layer);
        go.transform().SetPosition(at);
        go.AddComponent<SphereCollider>().SetRadius(0.3f);
        go.AddComponent<Rigidbody>().SetIsKinematic(true);
        return go;
    }
};

TEST_F(IceCubeTest, GrowthNeverShrinksRisesWithProgressAndStandsTenSeconds) {
    MakeHero(10.0f);
    IceCube& block = MakeBlock();
    Step();
    // Taken before any growth, since the rise is measured from this position.
    const Vector3 start = block.transform().position();
    block.ProcessAppearanceFromZero(0.2f);
    block.ProcessAppearanceFromZero(0.5f);
    block.ProcessAppearanceFromZero(0.4f);  // ignored
    EXPECT_FLOAT_EQ(block.GetGrowthProgress(), 0.5f);
    EXPECT_EQ(block.transform().localScale(), Vector3::one() * (1.5f + 0.15f * 0.5f));
    // The rise is 0.3 m times the progress, counted from the start: 0.5 gives 0.15 m. The earlier
    // call with 0.2 is not added on top.
    EXPECT_EQ(block.transform().position(), start + Vector3(0, 0.15f, 0));
    block.ProcessAppearanceFromZero(1.4f);  // the rise is not clamped, the swelling is
    // 1.4 times 0.3 m is 0.42 m, while the scale stops at its value for full growth, 1.5 + 0.15 =
    // 1.65.
    EXPECT_EQ(block.transform().position(), start + Vector3(0, 0.42f, 0));
    EXPECT_EQ(block.transform().localScale(), Vector3::one() * 1.65f);
    EXPECT_TRUE(block.GetComponent<Rigidbody>()->isKinematic());

    // The checks at 9.9 s and 10.1 s enclose the ten seconds a grown block stands.
    StepSeconds(9.9f);
    EXPECT_FALSE(block.IsShattered());
    StepSeconds(0.2f);
    EXPECT_TRUE(block.IsShattered());
}

TEST_F(IceCubeTest, OnlyFireMeltsAGrownBlockAndANeverGrownOneCannotMelt) {
    MakeHero(10.0f);
    IceCube& block = MakeBlock();
    Step();
    block.ProcessAppearanceFromZero(1.0f);
    // Frost takes nothing off, so the 0.6 below comes from the fire hit alone.
    block.GetDamage(4, MagicSchool::Frost, true);
    block.GetDamage(4, MagicSchool::Fire, true);
    // Four points of fire take 0.4 off the full progress of 1. The block shrinks with it, to 1.5 +
    // 0.15 * 0.6 = 1.59.
    EXPECT_NEAR(block.GetGrowthProgress(), 0.6f, 1e-6f);
    EXPECT_EQ(block.transform().localScale(), Vector3::one() * 1.59f);
    // Seven points would take 0.7 from the 0.6 that is left, so the block is used up and shatters.
    block.GetDamage(7, MagicSchool::Fire, false);
    EXPECT_TRUE(block.IsShattered());

    IceCube& visual = MakeBlock(Vector3(5, 0, 5));
    Step();
    // Progress is still zero here, and however strong the fire, such a block has nothing to melt.
    // Die still shatters it.
    visual.GetDamage(100, MagicSchool::Fire, true);
    EXPECT_FALSE(visual.IsShattered());
    EXPECT_TRUE(visual.HasMagicResist(MagicSchool::Frost));
    EXPECT_FALSE(visual.HasMagicResist(MagicSchool::Fire));
    visual.Die();
    EXPECT_TRUE(visual.IsShattered());
}

TEST_F(IceCubeTest, ItShattersOnceThenTheFragmentsSinkTwoMetresAndTheBlockGoesAtTenSeconds) {
    TestPlayerController& hero = MakeHero(10.0f);
    IceCube& block = MakeBlock();
    Step();
    ASSERT_EQ(hero.GetIceCubes().size(), 1u);
    // Whichever way a block is ended, only the first call counts; the two after it must change
    // nothing.
    block.Explode();
    block.Explode();
    block.Die();
    // The block leaves the hero's list at once, although its object stays for the fragments.
    EXPECT_TRUE(hero.GetIceCubes().empty());
    EXPECT_FALSE(block.mainPart->activeSelf());
    EXPECT_FALSE(block.GetComponent<BoxCollider>()->enabled());
    for (const Ref<Rigidbody>& part : block.parts) EXPECT_TRUE(part->gameObject().activeSelf());
    // This reference turns empty when the object is destroyed. The plain reference to the block
    // must not be used after that.
    const Ref<GameObject> gone(&block.gameObject());
    const Ref<Rigidbody> shard = block.parts.front();

    StepSeconds(8.0f);
    Step();  // the sinking starts: kinematic from here
    ASSERT_TRUE(shard->isKinematic());
    // Measured once the fragment is kinematic, so movement from before the sinking does not count.
    const float top = shard->transform().position().y;
    StepSeconds(1.9f);
    // 1.9 m in 1.9 s is a speed of 1 m a second, which makes two metres over the last two seconds.
    EXPECT_NEAR(top - shard->transform().position().y, 1.9f, 0.05f);
    ASSERT_TRUE(gone);
    // The time since the shatter goes from about 9.92 s, when the object must still exist, to
    // about 10.04 s, when it must be gone.
    StepSeconds(0.12f);
    EXPECT_FALSE(gone);
}

TEST_F(IceCubeTest, AFireballContactShattersTheBlockAndAPaneBreaksOnlyOutsideItsMask) {
    TestPlayerController& hero = MakeHero(10.0f);
    IceCube& block = MakeBlock(Vector3(0, 0, 5));
    // Contacts on the Ground layer are the ones this pane ignores.
    Glass& pane = MakeBlock<Glass>(Vector3(10, 0, 5), [](Glass& g) { g.ignoreLayerMask = LayerMask::GetMask("Ground"); });
    Step();
    EXPECT_EQ(hero.GetIceCubes().size(), 1u);  // panes are not the hero's blocks

    // Both balls touch their target but must not break it: the first has the wrong name for a
    // block, the second is on the pane's ignored layer.
    Ball("Snowball", 0, Vector3(0, 0, 5));
    Ball("Ground chunk", LayerMask::NameToLayer("Ground"), Vector3(10, 0, 5));
    Step(2);
    EXPECT_FALSE(block.IsShattered());
    EXPECT_FALSE(pane.IsShattered());
    // Damage does not break a pane, not even fire, which would melt a grown block.
    pane.GetDamage(50, MagicSchool::Fire, false);
    EXPECT_FALSE(pane.IsShattered());

    // The same spot and layer as the snowball, so only the name makes the difference. The pebble
    // likewise differs from the ground chunk by its layer.
    Ball("FireBall(Clone)", 0, Vector3(0, 0, 5));
    Ball("Pebble", 0, Vector3(10, 0, 5));
    Step(2);
    EXPECT_TRUE(block.IsShattered());
    EXPECT_TRUE(pane.IsShattered());
}

TEST_F(IceCubeTest, AFourthBlockMakesTheOldestShatterFirst) {
    TestPlayerController& hero = MakeHero(10.0f);
    std::vector<IceCube*> blocks;
    // No step is run in this test: blocks join the list and the oldest shatters while they are
    // being made.
    for (int i = 0; i < 4; ++i) {
        blocks.push_back(&MakeBlock(Vector3(i * 3.0f, 0, 5)));
        if (i == 1) {
            // One destroyed meanwhile does not count.
            DestroyImmediate(&blocks[1]->gameObject());
            // Five blocks are made in all, but with one destroyed only four count. The fourth of
            // those pushes out the first.
            blocks[1] = &MakeBlock(Vector3(20, 0, 5));
        }
    }
    EXPECT_TRUE(blocks[0]->IsShattered());
    for (int i = 1; i < 4; ++i) EXPECT_FALSE(blocks[static_cast<std::size_t>(i)]->IsShattered()) << i;
    const std::vector<Ref<IceCube>> listed = hero.GetIceCubes();
    ASSERT_EQ(listed.size(), 3u);
    // The list runs from oldest to newest, and its front is the next to go.
    EXPECT_EQ(listed.front(), blocks[1]);
    EXPECT_EQ(listed.back(), blocks[3]);
}

// The oldest leaves the list even when its own Die does nothing.
class StubbornIce : public IceCube {
public:
    // Names IceCube as the base, for the registration the test makes before it adds this
    // component.
    static void Describe(TypeBuilder<StubbornIce>& t) { t.Base<IceCube>(); }
    void Die() override {}
};

TEST_F(IceCubeTest, TheCapHoldsWhenTheOldestRefusesToDieAndNoHeroMeansNoRegistration) {
    TypeRegistry::Global().Register<StubbornIce>("Test.StubbornIce");
    // Made before the hero exists, this block joins no list and does not count towards the cap
    // later.
    IceCube& lonely = MakeBlock();  // no hero yet
    Step();
    EXPECT_FALSE(lonely.IsShattered());

    TestPlayerController& hero = MakeHero(10.0f);
    MakeBlock<StubbornIce>(Vector3(3, 0, 5));
    // These bring the total to four. If removal depended on Die, the stubborn block would stay and
    // the list would hold four.
    for (int i = 0; i < 3; ++i) MakeBlock(Vector3(6.0f + i * 3.0f, 0, 5));
    EXPECT_EQ(hero.GetIceCubes().size(), 3u);
}

TEST_F(IceCubeTest, WornDownItStaysDraggableForItsRecoveryTimeEvenWhileHeld) {
    MakeHero(10.0f);
    game->upgradeValues[PlayerUpgrade::TelekinesisMagic] = 100.0f;  // not used by ice
    IceCube& block = MakeBlock(Vector3(0, 0, 5), [](IceCube& b) {
        // A resistance of 5 and a recovery of 1 s keep both the wearing down and the wait short
        // enough to count in frames.
        b.telekinesisResistance = 5;
        b.telekinesisTimeRecover = 1;
    });
    GameObject& dragObject = GameObject::Create("Drag");
    Rigidbody& drag = dragObject.AddComponent<Rigidbody>();
    drag.SetIsKinematic(true);
    Step();
    EXPECT_EQ(block.GetTelekineticWeight(), 10);
    int frames = 0;
    // The cap of 100 frames ends the loop if the resistance never runs out, and the frame count
    // then fails the check.
    while (!block.IsDraggable() && frames < 100) {
        block.UpdateTelekinesisResistance();
        Step();
        ++frames;
    }
    EXPECT_NEAR(frames, 25, 1);  // 5 at 10 a second, 0.02 s a frame
    block.ReduceTelekinesisResistance(100);  // a kick does not wear ice
    block.StartDragging(&drag);
    // Dragging adds a spring to the block and frees its body. The spring is twice as stiff as the
    // 500 of a carried quest item.
    const SpringJoint* joint = block.GetComponent<SpringJoint>();
    ASSERT_NE(joint, nullptr);
    EXPECT_FLOAT_EQ(joint->spring(), 1000.0f);
    EXPECT_FLOAT_EQ(joint->damper(), 50.0f);
    EXPECT_EQ(joint->connectedBody(), &drag);
    EXPECT_FALSE(block.GetComponent<Rigidbody>()->isKinematic());

    // Just over the recovery time of 1 s. Being held does not prolong it, so the block stops being
    // draggable in mid-drag.
    StepSeconds(1.02f);
    EXPECT_FALSE(block.IsDraggable());  // the spell now ends the drag
    // Running out of time does not cut the spring by itself here; the drag has to be ended by a
    // call.
    block.EndDragging();
    Step();
    EXPECT_EQ(block.GetComponent<SpringJoint>(), nullptr);

    // With notDraggable set, starting a drag has no effect and no spring is added.
    IceCube& fixed = MakeBlock(Vector3(5, 0, 5), [](IceCube& b) { b.notDraggable = true; });
    Step();
    fixed.UpdateTelekinesisResistance();
    fixed.StartDragging(&drag);
    EXPECT_EQ(fixed.GetComponent<SpringJoint>(), nullptr);
}

}  // namespace
}  // namespace sky::test
