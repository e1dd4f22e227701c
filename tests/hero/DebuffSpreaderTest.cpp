// The debuff spreader: one collider a second in report order, the hero
// skipped without using the turn, a wall using it, Fire and Electricity
// copied and the electric copy's single hit.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "hero/DebuffSpreader.h"
#include "tests/hero/CombatTestSupport.h"

namespace sky::test {
namespace {

class DebuffSpreaderTest : public CombatTest {
protected:
    void SetUp() override {
        CombatTest::SetUp();
        Boot();
        burn = &MakeDebuff("Burn", MagicSchool::Fire);
        shock = &MakeDebuff("Shock", MagicSchool::Electricity);
        GameObject& go = GameObject::Create("BurningCrate");
        go.AddComponent<BoxCollider>().SetSize(Vector3(4, 4, 4));
        go.GetComponent<BoxCollider>()->SetIsTrigger(true);
        go.AddComponent<Rigidbody>().SetIsKinematic(true);
        source = &go.AddComponent<TestHittable>();
        source->debuffs = {Ref<DebuffInfo>(&MakeDebuff("Poison", MagicSchool::Poison)), Ref<DebuffInfo>(shock),
                           Ref<DebuffInfo>(burn)};
        go.AddComponent<DebuffSpreader>();
    }

    // A kinematic target inside the volume.
    TestHittable& Target(const std::string& name, const Vector3& at) {
        GameObject& go = GameObject::Create(name);
        go.transform().SetPosition(at);
        go.AddComponent<BoxCollider>().SetSize(Vector3(0.5f, 0.5f, 0.5f));
        go.AddComponent<Rigidbody>().SetIsKinematic(true);
        return go.AddComponent<TestHittable>();
    }

    DebuffInfo* burn = nullptr;
    DebuffInfo* shock = nullptr;
    TestHittable* source = nullptr;
};

TEST_F(DebuffSpreaderTest, TheHeroDoesNotUseTheTurnAndTheElectricCopyHitsOnce) {
    TestPlayerController& hero = MakeHero(0, Vector3(0.5f, 0, 0));
    hero.gameObject().AddComponent<BoxCollider>().SetSize(Vector3(0.5f, 0.5f, 0.5f));
    TestHittable& bot = Target("Bot", Vector3(-1, 0, 0));
    Step(2);
    EXPECT_EQ(bot.log.calls, (std::vector<std::string>{"ApplyDebuff(Burn)", "ApplyDebuff(Shock)",
                                                       "GetDamage(10, Electricity, false)"}));
    EXPECT_TRUE(source->log.calls.empty());
}

TEST_F(DebuffSpreaderTest, OneColliderASecondAndAWallInTheVolumeUsesTheTurn) {
    GameObject& wall = GameObject::Create("Wall");
    wall.AddComponent<BoxCollider>().SetSize(Vector3(0.5f, 0.5f, 0.5f));
    TestHittable& bot = Target("Bot", Vector3(1, 0, 0));
    StepSeconds(2.5f);
    EXPECT_TRUE(bot.log.calls.empty());

    // The wall's last turn runs out within half a second, then once a second.
    wall.SetActive(false);
    StepSeconds(0.6f);
    EXPECT_EQ(bot.log.Count("GetDamage"), 1);
    EXPECT_EQ(bot.log.Count("ApplyDebuff"), 2);
    StepSeconds(0.8f);
    EXPECT_EQ(bot.log.Count("GetDamage"), 1);
    StepSeconds(0.4f);
    EXPECT_EQ(bot.log.Count("GetDamage"), 2);

    source->debuffs = {Ref<DebuffInfo>(burn)};
    bot.log.Clear();
    StepSeconds(1.0f);
    EXPECT_EQ(bot.log.calls, std::vector<std::string>{"ApplyDebuff(Burn)"});
}

}  // namespace
}  // namespace sky::test
