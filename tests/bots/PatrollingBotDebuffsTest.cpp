// The bot's debuffs: refresh, conflicts shattering the ice block, stun and
// thaw, damage over time, slows, a push's debuff cleared by the ragdoll,
// spreading by touch (never to the hero, never to itself).
#include <gtest/gtest.h>

#include "engine/nav/NavMeshAgent.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "hero/DebuffInfo.h"
#include "hero/IceCube.h"
#include "tests/bots/BotBrainTestSupport.h"

namespace sky::test {
namespace {

// Puts debuffs on one walking melee bot, steps the simulation and reads back the bot's debuff
// list, state, health, speed and ice. The set-up keeps the hero 40 m away, gives the bot an ice
// visual for Frost and leaves a Frost and a Fire debuff of 4 s ready. A test hands a raw pointer
// to ApplyDebuff or Push and then lets time run; whatever it checks before the next step must have
// happened inside the call itself.
class PatrollingBotDebuffsTest : public BotBrainTest {
protected:
    void SetUp() override {
        BotBrainTest::SetUp();
        MakeHero(Vector3(0, 0, -40));
        frost = Debuff("Frost", MagicSchool::Frost, 4);
        fire = Debuff("Fire", MagicSchool::Fire, 4);
        bot = &Spawn(kMelee, Vector3::zero(), {Vector3(-4, 0, 0), Vector3(4, 0, 0)}, [this](PatrollingBot& b) {
            DebuffVisual ice;
            ice.debuffSchool = MagicSchool::Frost;
            ice.visual = ObjectOrPrefab(AssetDatabase::Load<Prefab>("prefabs/combat/FrostIceBlock.json"));
            ice.isPrefab = true;
            b.debuffVisuals.push_back(ice);
        });
        Step();
    }

    // The caller keeps ownership and the bot gets the raw pointer. Stun, slow and damage fields
    // stay at their defaults, so a test switches on just the effect it is about.
    std::unique_ptr<DebuffInfo> Debuff(const char* name, MagicSchool school, float duration) {
        auto d = std::make_unique<DebuffInfo>();
        d->SetName(name);
        d->debuffSchool = school;
        d->duration = duration;
        return d;
    }

    // Looks below the bot alone, so a cube that has been detached no longer counts, even if it
    // still exists in the scene.
    int IceBlocks() const {
        std::vector<IceCube*> cubes;
        bot->GetComponentsInChildren(cubes, true);
        return static_cast<int>(cubes.size());
    }

    std::unique_ptr<DebuffInfo> frost, fire;
    PatrollingBot* bot = nullptr;
};

TEST_F(PatrollingBotDebuffsTest, FrostTwiceKeepsOneIceBlockAndRestartsItsTimeAndFireShattersIt) {
    bot->ApplyDebuff(frost.get());
    // Half of the 4 s is used up, so the 4 s read after the second call prove a restart; a debuff
    // merely kept would show 2.
    StepSeconds(2.0f);
    bot->ApplyDebuff(frost.get());
    EXPECT_EQ(IceBlocks(), 1);
    EXPECT_NEAR(bot->ActiveDebuffs().entries().front().remaining, 4.0f, 1e-4f);
    ASSERT_TRUE(IHittable::AreConflicting(MagicSchool::Fire, MagicSchool::Frost));
    bot->ApplyDebuff(fire.get());
    EXPECT_EQ(IceBlocks(), 0);  // detached and shattered
    EXPECT_EQ(bot->GetDebuffs().size(), 1u);
    EXPECT_TRUE(bot->IsFiredNow());
}

TEST_F(PatrollingBotDebuffsTest, TheLastStunsEndThawsBansAndHunts) {
    auto stunA = Debuff("StunA", MagicSchool::Electricity, 1);
    auto stunB = Debuff("StunB", MagicSchool::Earth, 2);
    stunA->isStunning = stunB->isStunning = true;
    bot->ApplyDebuff(stunA.get());
    bot->ApplyDebuff(stunB.get());
    EXPECT_TRUE(bot->IsFrozen());
    // StunA ends at 1 s and StunB at 2 s: 1.2 s falls between the two, and the next check, at 2.2
    // s, comes after both.
    StepSeconds(1.2f);
    EXPECT_TRUE(bot->IsStunned());  // the other stun holds
    EXPECT_TRUE(bot->IsFrozen());
    StepSeconds(1.0f);
    EXPECT_FALSE(bot->IsStunned());
    EXPECT_EQ(StateOf(*bot), "LookForPlayer");
    EXPECT_GT(bot->TimerPatrolBanned(), 9.0f);
}

TEST_F(PatrollingBotDebuffsTest, DamageOverTimeTakesItsRateAndShowsMinusOneAsItGathers) {
    auto poison = Debuff("Poison", MagicSchool::Poison, 3);
    poison->damagePerSecond = 2;
    bot->ApplyDebuff(poison.get());
    ui->log.calls.clear();
    StepSeconds(0.1f);
    EXPECT_NEAR(bot->maxHealth - bot->currentHealth, 0.2f, 1e-3f);
    // 0.52 s at 2 per second gathers 1.04, just past one whole point, so one text is due; a text
    // per frame would give many.
    StepSeconds(0.42f);
    EXPECT_EQ(ui->log.Named("ShowCombatText"), (std::vector<std::string>{"ShowCombatText(-1)"}));
    // 3.52 s have passed in total, but the damage stops with the 3 s duration: 3 * 2 = 6, not 7.
    StepSeconds(3.0f);
    EXPECT_NEAR(bot->maxHealth - bot->currentHealth, 6.0f, 0.05f);
    EXPECT_TRUE(bot->GetDebuffs().empty());
}

TEST_F(PatrollingBotDebuffsTest, SlowsDivideTheSpeedEachForItsDuration) {
    const float walk = bot->DefaultMovingSpeed();
    auto slowA = Debuff("SlowA", MagicSchool::Frost, 2);
    auto slowB = Debuff("SlowB", MagicSchool::Water, 2);
    slowA->slowFactor = slowB->slowFactor = 1;
    bot->ApplyDebuff(slowA.get());
    Step();
    EXPECT_FLOAT_EQ(bot->navAgent->speed(), walk / 2);
    bot->ApplyDebuff(slowB.get());
    Step();
    // The slows multiply: a factor of 1 halves the speed and two of them quarter it. Adding the
    // factors up would give walk / 3.
    EXPECT_FLOAT_EQ(bot->navAgent->speed(), walk / 4);
    StepSeconds(2.1f);
    EXPECT_FLOAT_EQ(bot->navAgent->speed(), walk);
}

TEST_F(PatrollingBotDebuffsTest, APushThatKnocksTheBotDownLeavesNoDebuff) {
    bot->Push(5, Vector3(0, 0, -1), 3, 1, 0, fire.get());
    EXPECT_TRUE(bot->IsInRagdoll());
    // No frame has run since the push, so the debuff is already gone when Push returns.
    EXPECT_TRUE(bot->GetDebuffs().empty());
}

TEST_F(PatrollingBotDebuffsTest, FireAndElectricityPassByTouchWithTenDamageButNeverToTheHeroOrItself) {
    auto spark = Debuff("Spark", MagicSchool::Electricity, 4);
    bot->ApplyDebuff(fire.get());
    bot->ApplyDebuff(spark.get());
    PatrollingBot& other = Spawn(kMelee, Vector3(8, 0, 0), {Vector3(8, 0, 4), Vector3(8, 0, -4)},
                                 [](PatrollingBot& b) { b.health = 30; });
    Step();
    // A trigger volume on the burning bot's body that the other walks into.
    SphereCollider& volume = bot->gameObject().AddComponent<SphereCollider>();
    volume.SetCenter(Vector3(0, 1, 0));
    volume.SetRadius(1.5f);
    volume.SetIsTrigger(true);
    bot->gameObject().AddComponent<Rigidbody>().SetIsKinematic(true);
    Step(3);
    EXPECT_TRUE(bot->IsFiredNow());  // its own capsule is inside: nothing passed to itself
    EXPECT_FLOAT_EQ(bot->currentHealth, bot->maxHealth);
    // With its agent on, the other bot would go on walking its route at x = 8 instead of staying
    // 0.8 m away, inside the 1.5 m volume.
    other.navAgent->SetEnabled(false);
    other.transform().SetPosition(bot->transform().position() + Vector3(0.8f, 0, 0));
    Step(3);
    EXPECT_TRUE(other.IsFiredNow());
    Ref<DebuffInfo> passed;
    EXPECT_TRUE(other.HasDebuff(MagicSchool::Electricity, passed));
    // Two debuffs came over, yet the damage is 10 in total.
    EXPECT_FLOAT_EQ(other.maxHealth - other.currentHealth, 10.0f);
    hero->transform().SetPosition(bot->transform().position() + Vector3(0, 0, 0.8f));
    Step(3);
    EXPECT_TRUE(hero->log.Named("ApplyDebuff").empty());
}

}  // namespace
}  // namespace sky::test
