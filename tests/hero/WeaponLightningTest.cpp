// Lightning chains: falling link damage in floats with the debuff after
// each hit, the crosshair's target first when it qualifies, a fill cube
// that ends the chain, a shot with no target, the bolts' lives, and bolts
// whose end is destroyed.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "hero/DebuffInfo.h"
#include "tests/hero/WeaponsTestSupport.h"
#include "world/FillCube.h"

namespace sky::test {
namespace {

// Fires a lightning weapon at targets that log what is done to them, and compares those logs with
// the chain and the bolts the controller keeps. The fixture gives the weapon an owner, a bolt
// prefab and a debuff, then steps a frame. Each test chooses who can be struck by filling the list
// of lightning targets; A, B and C standing in the world is not enough. A shot builds the chain
// link by link and shows one bolt for each link.
class WeaponLightningTest : public WeaponsTest {
protected:
    void SetUp() override {
        WeaponsTest::SetUp();
        BootWeapons();
        MakeOwner();
        WeaponInfo& info = MakeInfo("Electricity");
        // 120 rpm gives 60 / 120 = 0.5 s, which is both the reload and the time a bolt stays
        // visible.
        info.rpm = 120;
        weapon = &MakeWeapon(info);
        // Set before the frame at the end of SetUp, in which the pool is filled with bolts.
        weapon->lightningBoltPrefab = Template<LightningBolt>("prefabs/Bolt.json");
        weapon->debuffInfo = Ref<DebuffInfo>(&MakeDebuff("Shock", MagicSchool::Electricity));
        a = &Target<TestHittable>("A", Vector3(0, 1, 6));
        b = &Target<TestHittable>("B", Vector3(2, 1, 9));
        c = &Target<TestHittable>("C", Vector3(-2, 1, 12));
        Step();
    }

    template <class T>
    T& Target(const std::string& name, const Vector3& at) {
        GameObject& go = GameObject::Create(name);
        go.transform().SetPosition(at);
        return go.AddComponent<T>();
    }

    // Leaves out the debuff calls for tests that look only at damage.
    static std::vector<std::string> Damage(const CallLog& log) { return log.Named("GetDamage"); }

    WeaponController* weapon = nullptr;
    TestHittable* a = nullptr;
    TestHittable* b = nullptr;
    TestHittable* c = nullptr;
};

TEST_F(WeaponLightningTest, ThreeLinksDealFallingDamageEachFollowedByTheDebuff) {
    enemies->lightningTargets = {Ref<IHittable>(a), Ref<IHittable>(b), Ref<IHittable>(c)};
    weapon->Shoot();
    EXPECT_EQ(a->log.calls, (std::vector<std::string>{"GetDamage(10, Electricity, false)", "ApplyDebuff(Shock)"}));
    EXPECT_EQ(b->log.calls, (std::vector<std::string>{"GetDamage(6.666667, Electricity, false)", "ApplyDebuff(Shock)"}));
    // The last digit depends on the order of the sum. In floats (1 / 3) x 10 gives 3.3333335,
    // while 10 / 3 would give 3.3333333.
    EXPECT_EQ(c->log.calls, (std::vector<std::string>{"GetDamage(3.3333335, Electricity, false)", "ApplyDebuff(Shock)"}));
    // (jumps left / jumps) x damage in floats: 10, 6.67, 3.33. The first
    // search reaches the weapon's distance, those after a link the spread;
    // none after the last jump.
    EXPECT_EQ(enemies->lightningSearchDistances, (std::vector<float>{30, 10, 10}));
    EXPECT_EQ(weapon->GetLightningChain(),
              (std::vector<Ref<IHittable>>{Ref<IHittable>(a), Ref<IHittable>(b), Ref<IHittable>(c)}));

    const std::vector<Ref<LightningBolt>>& bolts = weapon->GetLightningBolts();
    ASSERT_EQ(bolts.size(), 3u);
    // The bolts run end to end: muzzle to A, A to B, B to C.
    EXPECT_EQ(bolts[0]->StartObject(), &weapon->MuzzleTransform()->gameObject());
    EXPECT_EQ(bolts[0]->EndObject(), &a->gameObject());
    EXPECT_EQ(bolts[1]->StartObject(), &a->gameObject());
    EXPECT_EQ(bolts[2]->EndObject(), &c->gameObject());
    for (const Ref<LightningBolt>& bolt : bolts) {
        EXPECT_TRUE(bolt->manualMode);
        EXPECT_FLOAT_EQ(bolt->duration, 0.5f);  // 60 / rpm
        EXPECT_TRUE(bolt->IsShowing());
    }
    // Longer than the 0.5 s a bolt lasts. Shoot was called once and fire is not held, so no new
    // bolts join the list meanwhile.
    StepSeconds(0.6f);
    EXPECT_FALSE(bolts[0]->IsShowing());
    EXPECT_EQ(weapon->GetLightningBolts().size(), 3u);  // listed until firing stops
}

TEST_F(WeaponLightningTest, AFillCubeEndsTheChain) {
    RecordingHittable<FillCube>& cube = Target<RecordingHittable<FillCube>>("Cube", Vector3(1, 1, 8));
    enemies->lightningTargets = {Ref<IHittable>(a), Ref<IHittable>(&cube), Ref<IHittable>(c)};
    weapon->Shoot();
    // The cube is the second link and takes 2 / 3 of 10 like any other target. C is next in the
    // list but is not reached.
    EXPECT_EQ(Damage(cube.log), std::vector<std::string>{"GetDamage(6.666667, Electricity, false)"});
    EXPECT_TRUE(c->log.calls.empty());
    EXPECT_EQ(weapon->GetLightningBolts().size(), 2u);
    EXPECT_EQ(enemies->lightningSearchDistances.size(), 2u);  // no search after the cube
}

TEST_F(WeaponLightningTest, WithoutATargetOneBoltStrikesAheadAndNothingIsHurt) {
    weapon->Shoot();
    ASSERT_EQ(weapon->GetLightningBolts().size(), 1u);
    const LightningBolt& bolt = *weapon->GetLightningBolts()[0];
    const Vector3 muzzle = weapon->MuzzleTransform()->position();
    // With nobody to follow, the bolt ends at a fixed point, 10 m from the muzzle along the
    // owner's forward direction.
    EXPECT_EQ(bolt.EndObject(), nullptr);
    EXPECT_NEAR((bolt.EndPosition() - (muzzle + owner->transform().forward() * 10)).magnitude(), 0.0f, 1e-4f);
    EXPECT_TRUE(a->log.calls.empty());
    EXPECT_TRUE(weapon->GetLightningChain().empty());
}

TEST_F(WeaponLightningTest, TheCrosshairsTargetLeadsOnlyWhenAliveInReachAndInFrontOfTheCamera) {
    struct Case {
        const char* name;
        std::function<void(TestHittable&)> arrange;
        bool leads;
    };
    // Every refused case changes one thing about D. At z = 31 it is just past the weapon's reach
    // of 30; behind the camera or off to the side it is well within reach, so only its direction
    // can rule it out.
    const Case cases[] = {
        {"qualifies", [](TestHittable&) {}, true},
        {"dead", [](TestHittable& d) { d.dead = true; }, false},
        {"beyond the weapon's reach", [](TestHittable& d) { d.transform().SetPosition(Vector3(0, 1, 31)); }, false},
        {"behind the camera", [](TestHittable& d) { d.transform().SetPosition(Vector3(0, 1, -5)); }, false},
        {"off to the side", [](TestHittable& d) { d.transform().SetPosition(Vector3(8, 1, 3)); }, false},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        TestHittable& d = Target<TestHittable>("D", Vector3(-1, 1, 7));
        k.arrange(d);
        ui->detectedInteractable = Ref<IHittable>(&d);
        // A can always be struck, so the chain is not empty when D is passed over, and its first
        // entry tells who led.
        enemies->lightningTargets = {Ref<IHittable>(a)};
        weapon->RemoveAllLightnings();
        // Waits out the 0.5 s reload, without which the next case's shot would be refused.
        StepSeconds(0.6f);
        weapon->Shoot();
        ASSERT_FALSE(weapon->GetLightningChain().empty());
        EXPECT_EQ(weapon->GetLightningChain().front() == &d, k.leads);
        a->log.Clear();
        Destroy(&d.gameObject());
    }
}

TEST_F(WeaponLightningTest, BoltsGoBackToThePoolWhenFiringStopsAndOutliveTheirEnds) {
    enemies->lightningTargets = {Ref<IHittable>(a), Ref<IHittable>(c)};
    weapon->SetShooting(true, nullptr);
    StepSeconds(1.1f);  // three shots of two links
    // Shots fall at about 0, 0.5 and 1 s, and each makes two links: 3 x 2 = 6 bolts out of the 20
    // in the pool, leaving 14.
    EXPECT_EQ(weapon->GetLightningBolts().size(), 6u);
    EXPECT_EQ(PoolSystem::Instance()->ParkedCount("Bolt"), 14u);

    const Ref<LightningBolt> last = weapon->GetLightningBolts().back();
    // Copied before C is destroyed; afterwards there is no transform to ask.
    const Vector3 seen = c->transform().position();
    Destroy(&c->gameObject());
    Step(3);
    ASSERT_TRUE(last);
    // The bolt keeps the last place it saw its end instead of jumping or vanishing with it.
    EXPECT_NEAR((last->EndPosition() - seen).magnitude(), 0.0f, 1e-4f);

    weapon->SetShooting(false, nullptr);
    EXPECT_TRUE(weapon->GetLightningBolts().empty());
    // The 6 bolts return to the 14 during the SetShooting call, even the one whose end is gone.
    EXPECT_EQ(PoolSystem::Instance()->ParkedCount("Bolt"), 20u);
}

}  // namespace
}  // namespace sky::test
