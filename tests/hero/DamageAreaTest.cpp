// Damage areas: ticks per target and their timers across pool uses, the
// caster and a dead casting hero spared, resistant targets, and the two
// ways back to the pool.
#include <gtest/gtest.h>

#include <memory>

#include "framework/EventSO.h"
#include "hero/DebuffInfo.h"
#include "tests/hero/WeaponsTestSupport.h"

namespace sky::test {
namespace {

// Each test takes a puddle from the pool, adjusts it and reads the targets' call logs. Step times
// stop clear of a tick's due moment, so a frame more or less does not change the counts.
class DamageAreaTest : public WeaponsTest {
protected:
    void SetUp() override {
        WeaponsTest::SetUp();
        BootWeapons();
        puddle = Template<DamageArea>("prefabs/Puddle.json");  // 2 every 0.5 s, Poison, 4 s
    }

    // Goes through the pool, not Instantiate, so a test can take a returned area again. The
    // modifier, debuff and owner are set on the result before the step that brings the first hit.
    DamageArea& TakeArea(const Vector3& at = Vector3::zero()) {
        DamageArea* area = PoolSystem::GetInstanceAtPosition(puddle, at);
        EXPECT_NE(area, nullptr);
        return *area;
    }

    // Counts damage calls of whatever amount or school since the target was made; debuffs are not
    // counted.
    static int Hits(const TestHittable& t) { return t.log.Count("GetDamage"); }

    PrefabTemplate<DamageArea> puddle;
};

TEST_F(DamageAreaTest, EachTargetIsHitAtOnceThenEveryPeriodOnItsOwnTimer) {
    DamageArea& area = TakeArea();
    // The prefab's 2 damage times 1.5 gives the 3 expected below.
    area.SetDamageModifier(1.5f);
    area.debuffToApply = Ref<DebuffInfo>(&MakeDebuff("Poison", MagicSchool::Poison));
    TestHittable& first = MakeTarget("First", Vector3(0.5f, 0.5f, 0));
    Step(2);  // enter, then the first stay
    EXPECT_EQ(first.log.calls, (std::vector<std::string>{"GetDamage(3, Poison, true)", "ApplyDebuff(Poison)"}));
    StepSeconds(0.2f);
    TestHittable& second = MakeTarget("Second", Vector3(-0.5f, 0.5f, 0));
    Step(2);
    EXPECT_EQ(Hits(first), 1);
    EXPECT_EQ(Hits(second), 1);
    // The first is now 0.2 + 0.34 = 0.54 s and a few frames past its hit, over the 0.5 s period;
    // the second is only 0.34 s past its own.
    StepSeconds(0.34f);  // the first's period is over, the second's is not
    EXPECT_EQ(Hits(first), 2);
    EXPECT_EQ(Hits(second), 1);
    StepSeconds(0.2f);
    EXPECT_EQ(Hits(second), 2);
    // About 1.8 s after its first hit, the first target has been hit at roughly 0, 0.5, 1.0 and
    // 1.5 s: four times, well inside the puddle's 4 s life.
    StepSeconds(1.0f);
    EXPECT_EQ(Hits(first), 4);
}

TEST_F(DamageAreaTest, ATargetsTimerOutlivesTheAreasPoolUse) {
    DamageArea& area = TakeArea();
    area.tickPeriod = 3.0f;
    area.lifetime = 0.5f;
    TestHittable& target = MakeTarget("Target", Vector3(0.5f, 0.5f, 0));
    Step(2);
    ASSERT_EQ(Hits(target), 1);
    StepSeconds(0.6f);
    ASSERT_FALSE(area.gameObject().activeSelf());  // back in the pool after its lifetime
    // Long enough that the second use cannot end before the 3 s period does.
    area.lifetime = 10.0f;
    DamageArea& again = TakeArea();
    // The same instance must come back, or the test would say nothing about timers kept across
    // uses.
    ASSERT_EQ(&again, &area);
    StepSeconds(1.0f);
    EXPECT_EQ(Hits(target), 1);  // still on the old timer
    // 0.6 + 1.0 + 2.0 = 3.6 s since the first hit, past the 3 s period, although the area was
    // parked in between.
    StepSeconds(2.0f);
    EXPECT_EQ(Hits(target), 2);
}

TEST_F(DamageAreaTest, TheCasterIsSparedAndNothingIsHitWhileTheCastingHeroIsDead) {
    TestPlayerController& hero = MakeOwner();
    hero.transform().SetPosition(Vector3(0, 0.5f, 0));
    // Gives the hero a shape inside the area, so that his empty damage log comes from being the
    // owner and not from being out of reach.
    hero.gameObject().AddComponent<BoxCollider>().SetSize(Vector3(0.6f, 1, 0.6f));
    DamageArea& area = TakeArea();
    area.SetOwner(&hero);
    TestHittable& bot = MakeTarget("Bot", Vector3(1, 0.5f, 0));
    Step(2);
    EXPECT_EQ(Hits(bot), 1);
    EXPECT_TRUE(hero.log.Named("GetDamage").empty());

    hero.dead = true;
    // Two periods pass without a hit. The bot's tick is then overdue, which is why a single step
    // after the revival is enough.
    StepSeconds(1.0f);
    EXPECT_EQ(Hits(bot), 1);
    hero.dead = false;
    Step();
    EXPECT_EQ(Hits(bot), 2);

    Destroy(&hero.gameObject());  // gone: still the hero's spell
    Step();
    // The area is still within its 4 s life here, so the lack of hits comes from the missing hero
    // and not from an expired puddle.
    StepSeconds(1.0f);
    EXPECT_EQ(Hits(bot), 2);
}

TEST_F(DamageAreaTest, AResistantTargetTakesNeitherDamageNorDebuff) {
    DamageArea& area = TakeArea();
    area.debuffToApply = Ref<DebuffInfo>(&MakeDebuff("Poison", MagicSchool::Poison));
    // Both targets stand where the first test's targets are hit, so only resistance and death can
    // explain their empty logs.
    TestHittable& immune = MakeTarget("Immune", Vector3(0.5f, 0.5f, 0));
    immune.resists = {MagicSchool::Poison};
    TestHittable& dead = MakeTarget("Dead", Vector3(-0.5f, 0.5f, 0));
    dead.dead = true;
    StepSeconds(1.0f);
    EXPECT_TRUE(immune.log.calls.empty());
    EXPECT_TRUE(dead.log.calls.empty());
}

TEST_F(DamageAreaTest, ALifetimeOfZeroLastsUntilTheSceneLoadingChannelWhichSendsItBackEveryUse) {
    auto channel = std::make_unique<EventSO>();
    DamageArea& area = TakeArea();
    area.lifetime = 0.0f;
    area.sceneLoadingEvent = Ref<EventSO>(channel.get());
    area.gameObject().SetActive(false);  // enabled again with the new lifetime
    area.gameObject().SetActive(true);
    // Far beyond the prefab's 4 s, so a lifetime left at its old value would show.
    StepSeconds(30.0f);
    EXPECT_TRUE(area.gameObject().activeSelf());
    channel->Invoke();
    EXPECT_FALSE(area.gameObject().activeSelf());
    channel->Invoke();  // parked: nothing happens
    // A second return of the parked area would make this 2.
    EXPECT_EQ(PoolSystem::Instance()->ParkedCount("Puddle"), 1u);
    DamageArea& again = TakeArea(Vector3(5, 0, 5));
    ASSERT_EQ(&again, &area);
    Step();
    channel->Invoke();
    EXPECT_FALSE(area.gameObject().activeSelf());
    // Still one after two uses, and with the area parked: reuse adds no second subscription, and
    // parking does not drop the first.
    EXPECT_EQ(channel->SubscriberCount(), 1u);
}

}  // namespace
}  // namespace sky::test
