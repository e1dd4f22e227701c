// The hero's rigs on the real prefabs in "Combat_Range", with the real
// enemies manager: the hero owns, equips and casts each school through
// StartMagicCasting and StopMagicCasting at test targets. Fire hits, burns
// and leaves a burning area; frost grows a block that shatters 10 s later;
// poison ticks a target standing in it; lightning chains across three; the
// brute punch lifts a crate to the hands and lets it go; and every rig fires
// without a logged problem. (The telekinesis grab and throw on the real
// rig: CombatRangeTest.)
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "bots/EnemiesManager.h"
#include "engine/core/SceneManager.h"
#include "engine/core/WorldFind.h"
#include "engine/log/Log.h"
#include "hero/HulkAlternativeWeapon.h"
#include "hero/IceCube.h"
#include "tests/hero/WeaponsTestSupport.h"

namespace sky::test {
namespace {

class CombatRangeWeaponsTest : public WeaponsTest {
protected:
    void SetUp() override {
        WeaponsTest::SetUp();
        AssetDatabase::SetRoot(std::string(SKYCASTER_SOURCE_DIR) + "/assets");
        sound = &GameObject::Create("Sound").AddComponent<FakeSoundManager>();
        quests = &GameObject::Create("Quests").AddComponent<FakeQuestsManager>();
        game = &GameObject::Create("Game").AddComponent<FakeGameController>();
        ui = &GameObject::Create("UI").AddComponent<FakeGameUIController>();
        manager = &GameObject::Create("Enemies").AddComponent<EnemiesManager>();
        GameObject::Create("SystemsManager").AddComponent<SystemsManager>();
        LogCapture log;
        ASSERT_NE(world->System<SceneManager>().LoadSceneAsync("Combat_Range", LoadSceneMode::Additive), nullptr);
        Step(2);
        hero = world->FindObjectOfType<PlayerController>();
        ASSERT_NE(hero, nullptr);
        game->hero = Ref<PlayerController>(hero);
        eye = Camera::main();
        ASSERT_NE(eye, nullptr);
        Step(3);
        hero->Respawn(false);  // as the level start does: alive, with full mana
        Step();
        for (const LogLine& line : log.Lines())
            if (line.level >= LogLevel::Warning) problems += line.text + "\n";
    }

    // The hero owns and equips the school and holds the button.
    WeaponController& StartCasting(MagicSchool school) {
        hero->GiveNewArm(school);
        hero->EquipArm(school);
        hero->StartMagicCasting();
        const Ref<WeaponController> rig = hero->GetWeaponControllerForSpell(school);
        EXPECT_TRUE(rig && (rig->IsShooting() || school == MagicSchool::Stealth)) << EnumName(school);
        return *rig;
    }
    void StopCasting() { hero->StopMagicCasting(); }

    // The hero at `at` turned by `yaw` degrees, the camera level with it.
    void PlaceHero(const Vector3& at, float yaw) {
        hero->transform().SetPositionAndRotation(at, Quaternion::Euler(0, yaw, 0));
        eye->transform().SetLocalRotation(Quaternion::identity());
        Step();
    }

    FakeGameController* game = nullptr;
    FakeGameUIController* ui = nullptr;
    EnemiesManager* manager = nullptr;
    PlayerController* hero = nullptr;
    Camera* eye = nullptr;
    std::string problems;
};

TEST_F(CombatRangeWeaponsTest, FireHitsBurnsAndLeavesABurningAreaOnTheGround) {
    EXPECT_EQ(problems, "");
    TestHittable& dummy = MakeTarget("Dummy", Vector3(-6, 1, -2));
    dummy.log.Clear();
    eye->transform().LookAt(dummy.transform().position());
    StartCasting(MagicSchool::Fire);
    Step();
    StopCasting();
    StepSeconds(0.6f);
    ASSERT_EQ(dummy.log.Count("GetDamage"), 1);
    const std::string hit = dummy.log.Named("GetDamage").front();
    EXPECT_NE(hit.find(", Fire, true)"), std::string::npos) << hit;
    EXPECT_EQ(dummy.log.Named("ApplyDebuff"), std::vector<std::string>{"ApplyDebuff(Burn)"});

    // At the ground: a burning area that burns whoever stands in it.
    TestHittable& walker = MakeTarget("Walker", Vector3(-4, 0.4f, -4));
    eye->transform().LookAt(Vector3(-4, 0, -4.5f));
    StepSeconds(0.7f);
    hero->StartMagicCasting();
    Step();
    StopCasting();
    StepSeconds(1.0f);
    DamageArea* area = world->FindObjectOfType<DamageArea>();
    ASSERT_NE(area, nullptr);
    EXPECT_EQ(area->gameObject().name(), "BurningArea");
    EXPECT_EQ(area->magicSchool, MagicSchool::Fire);
    EXPECT_GE(walker.log.Count("GetDamage"), 1);
    EXPECT_EQ(walker.log.Named("ApplyDebuff").front(), "ApplyDebuff(Burn)");
}

TEST_F(CombatRangeWeaponsTest, FrostGrowsABlockThatShattersTenSecondsLater) {
    eye->transform().LookAt(Vector3(-4, 0, -4));
    WeaponController& frost = StartCasting(MagicSchool::Frost);
    Step();
    IceCube* block = frost.GetCurrentIceCube();
    ASSERT_NE(block, nullptr);
    StepSeconds(1.9f);  // the reload is 2 s: it grows all the way
    StopCasting();
    EXPECT_GT(block->GetGrowthProgress(), 0.9f);
    const Ref<IceCube> kept(block);
    StepSeconds(9.8f);
    ASSERT_TRUE(kept);
    EXPECT_FALSE(kept->IsShattered());
    StepSeconds(0.4f);
    EXPECT_TRUE(kept->IsShattered());
}

TEST_F(CombatRangeWeaponsTest, PoisonTicksATargetStandingInIt) {
    TestHittable& target = MakeTarget("Target", Vector3(-6, 0.4f, -5));
    eye->transform().LookAt(Vector3(-6, 0, -4.2f));
    StartCasting(MagicSchool::Poison);
    Step();
    StopCasting();
    StepSeconds(2.0f);
    const std::vector<std::string> ticks = target.log.Named("GetDamage");
    ASSERT_GE(ticks.size(), 3u);  // every 0.5 s
    for (const std::string& tick : ticks) EXPECT_NE(tick.find(", Poison, true)"), std::string::npos) << tick;
    EXPECT_EQ(target.log.Named("ApplyDebuff").front(), "ApplyDebuff(Poison)");
}

TEST_F(CombatRangeWeaponsTest, LightningChainsAcrossThreeTargetsWithFallingDamage) {
    PlaceHero(Vector3(0, 1, -1), 180);  // facing the open end of the range
    const Vector3 muzzle = hero->GetMuzzle()->position();
    const Vector3 ahead = hero->transform().forward();
    const Vector3 side = hero->transform().right();
    TestHittable& a = MakeTarget("A", muzzle + ahead * 5);
    TestHittable& b = MakeTarget("B", muzzle + ahead * 6 + side * 1.5f);
    TestHittable& c = MakeTarget("C", muzzle + ahead * 7 - side * 2.5f);
    for (TestHittable* t : {&a, &b, &c}) manager->RegisterHittable(t);
    Step();
    WeaponController& lightning = StartCasting(MagicSchool::Electricity);
    Step();
    StopCasting();
    EXPECT_EQ(a.log.calls, (std::vector<std::string>{"GetDamage(10, Electricity, false)", "ApplyDebuff(Shock)"}));
    EXPECT_EQ(b.log.calls, (std::vector<std::string>{"GetDamage(6.666667, Electricity, false)", "ApplyDebuff(Shock)"}));
    EXPECT_EQ(c.log.calls, (std::vector<std::string>{"GetDamage(3.3333335, Electricity, false)", "ApplyDebuff(Shock)"}));
    EXPECT_TRUE(lightning.GetLightningBolts().empty());  // back in the pool with the release
}

TEST_F(CombatRangeWeaponsTest, TheBrutePunchLiftsACrateToTheHandsAndLetsItGo) {
    SimpleTelekineticObject& crate = *GameObject::Find("LightCrate A")->GetComponent<SimpleTelekineticObject>();
    eye->transform().LookAt(crate.transform().position());
    ASSERT_TRUE(crate.IsDraggable());
    WeaponController& rig = StartCasting(MagicSchool::PunchHulk);
    auto* punch = rig.GetComponent<HulkAlternativeWeapon>();
    ASSERT_NE(punch, nullptr);
    EXPECT_EQ(punch->GetTransformToThrow(), &crate.transform());
    StepSeconds(0.3f);
    const Vector3 hands = punch->pivotPointHands->position();
    EXPECT_LT((crate.transform().position() - hands).magnitude(), 0.3f);
    EXPECT_FALSE(rig.damageTriggers[0]->gameObject().activeSelf());  // the alternative fire replaces the punch
    StopCasting();
    EXPECT_EQ(punch->GetTransformToThrow(), nullptr);
    StepSeconds(1.0f);
    EXPECT_LT(crate.transform().position().y, hands.y - 0.5f);  // let go, it falls
}

TEST_F(CombatRangeWeaponsTest, EveryRigFiresWithoutALoggedProblem) {
    PlaceHero(Vector3(0, 1, -1), 180);
    eye->transform().LookAt(Vector3(0, 0, -6));
    LogCapture log;
    for (const ArmInHand& arm : hero->armsInHand) {
        SCOPED_TRACE(EnumName(arm.armType));
        StartCasting(arm.armType);
        StepSeconds(0.5f);
        StopCasting();
        Step();
    }
    StepSeconds(3.0f);
    std::string lines;
    for (const LogLine& line : log.Lines())
        if (line.level >= LogLevel::Warning) lines += line.text + "\n";
    EXPECT_EQ(lines, "");
}

}  // namespace
}  // namespace sky::test
