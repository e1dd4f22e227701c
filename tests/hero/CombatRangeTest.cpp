// The combat range on the real prefabs: it loads alone without an error,
// the hero's activator wakes the props near it, a cube the spell wears down
// follows its drag body, is thrown along the hero's forward on release and
// resists again after its recovery time, debuff visuals swap on a crate,
// the glass pane survives its frame, and a fourth frost block shatters the
// oldest.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Instantiate.h"
#include "engine/core/SceneManager.h"
#include "engine/core/WorldFind.h"
#include "engine/log/Log.h"
#include "engine/physics/SpringJoint.h"
#include "hero/Glass.h"
#include "hero/IceCube.h"
#include "hero/PlayerController.h"
#include "tests/hero/CombatTestSupport.h"

namespace sky::test {
namespace {

class CombatRangeTest : public CombatTest {
protected:
    void SetUp() override {
        CombatTest::SetUp();
        LogCapture log;
        scene = world->System<SceneManager>().LoadScene("Combat_Range", LoadSceneMode::Single);
        for (const LogLine& line : log.Lines())
            if (line.level >= LogLevel::Warning) loadProblems += line.text + "\n";
        ASSERT_NE(scene, nullptr) << loadProblems;
        hero = world->FindObjectOfType<PlayerController>();
        ASSERT_NE(hero, nullptr);
        Step(5);
        hero->Respawn(false);  // as the level start does: alive, so its spells fire
        Step();
    }

    template <class T>
    T* Named(const std::string& name) const {
        GameObject* go = GameObject::Find(name);
        return go ? go->GetComponent<T>() : nullptr;
    }

    Scene* scene = nullptr;
    PlayerController* hero = nullptr;
    std::string loadProblems;
};

TEST_F(CombatRangeTest, TheRangeLoadsAloneAndTheActivatorWakesThePropsNearTheHero) {
    EXPECT_EQ(loadProblems, "");
    for (const char* name : {"LightCrate A", "LightCrate B", "LightCrate C", "Cube", "HeavyCrate", "LightCrate D"}) {
        SimpleTelekineticObject* prop = Named<SimpleTelekineticObject>(name);
        ASSERT_NE(prop, nullptr) << name;
        EXPECT_TRUE(prop->enabled()) << name;
        EXPECT_TRUE(prop->IsInitialized()) << name;
    }
    EXPECT_FALSE(Named<Glass>("GlassPane")->IsShattered());  // its trigger touches the frame and the ground
    const SimpleTelekineticObject* heavy = Named<SimpleTelekineticObject>("HeavyCrate");
    EXPECT_EQ(heavy->entityLevel, 2);  // beyond a level-1 hero
    EXPECT_FLOAT_EQ(heavy->Resistance().currentTelekinesisResistance, 20.0f);
}

TEST_F(CombatRangeTest, EveryDebuffAssetLoadsWithItsIconAndWithoutAWarning) {
    LogCapture log;
    for (const char* name : {"Burn", "Freeze", "Poison", "Shock", "Web"}) {
        const Ref<DebuffInfo> debuff = AssetDatabase::Load<DebuffInfo>(std::string("data/debuffs/") + name + ".json");
        ASSERT_TRUE(debuff) << name;
        EXPECT_NE(debuff->Icon(), nullptr) << name;
    }
    EXPECT_TRUE(log.Lines().empty()) << log.Lines().front().text;
}

TEST_F(CombatRangeTest, AWornCubeFollowsTheDragBodyIsThrownForwardAndResistsAfterItsRecovery) {
    SimpleTelekineticObject& cube = *Named<SimpleTelekineticObject>("Cube");
    ASSERT_FALSE(cube.IsDraggable());
    const Ref<WeaponController> spell = hero->GetWeaponControllerForSpell(MagicSchool::Telekinesis);
    ASSERT_TRUE(spell);
    GameObject& arm = spell->gameObject();
    ASSERT_FALSE(arm.activeSelf());
    arm.SetActive(true);  // equipped; its grab volume stays off until a cast
    Rigidbody& drag = *arm.GetComponentInChildren<Rigidbody>(true);
    ASSERT_EQ(drag.gameObject().name(), "DragBody");
    // The cube alone in the grab volume.
    for (const char* name : {"LightCrate A", "LightCrate B", "LightCrate C"})
        Named<SimpleTelekineticObject>(name)->transform().SetPosition(Vector3(-20, 0.5f, -20));
    cube.transform().SetPosition(Vector3(0.8f, 1.2f, 4));
    Step();

    spell->SetOwner(hero);
    spell->SetShooting(true, nullptr);
    int frames = 0;
    for (; !cube.GetJoint() && frames < 200; ++frames) Step();
    EXPECT_NEAR(frames, 22, 4);  // 4 worn at the rig's greatest tick of 10 a second, then the next tick
    ASSERT_NE(cube.GetJoint(), nullptr);
    EXPECT_EQ(cube.GetJoint()->connectedBody(), &drag);

    const Vector3 start = drag.position();
    for (int i = 1; i <= 50; ++i) {
        drag.MovePosition(start + Vector3(3.0f * static_cast<float>(i) / 50.0f, 0, 0));
        Step();
    }
    StepSeconds(1.0f);
    EXPECT_LT((cube.transform().position() - drag.position()).magnitude(), 0.6f);
    EXPECT_GT(cube.transform().position().x, start.x + 2.4f);

    spell->SetShooting(false, nullptr);  // the release throws what the spell holds
    const Vector3 forward = hero->GetTransform()->forward();
    Step();
    const Vector3 velocity = cube.GetComponent<Rigidbody>()->velocity();
    EXPECT_GT(Vector3::Dot(velocity, forward), 10.0f);
    EXPECT_EQ(cube.GetJoint(), nullptr);
    EXPECT_TRUE(cube.IsDraggable());
    StepSeconds(cube.telekinesisTimeRecover + 0.1f);
    EXPECT_FALSE(cube.IsDraggable());
    EXPECT_FLOAT_EQ(cube.Resistance().currentTelekinesisResistance, 4.0f);
}

TEST_F(CombatRangeTest, FrostOnACrateShowsTheIceVisualAndFireShattersIt) {
    SimpleTelekineticObject& crate = *Named<SimpleTelekineticObject>("LightCrate A");
    Ref<DebuffInfo> freeze = AssetDatabase::Load<DebuffInfo>("data/debuffs/Freeze.json");
    Ref<DebuffInfo> burn = AssetDatabase::Load<DebuffInfo>("data/debuffs/Burn.json");
    ASSERT_TRUE(freeze && burn);
    crate.ApplyDebuff(freeze.Get());
    GameObject* ice = crate.Debuffs().InstanceOf(freeze.Get());
    ASSERT_NE(ice, nullptr);
    EXPECT_EQ(ice->transform().parent(), &crate.transform());
    const Ref<IceCube> iceBlock(ice->GetComponent<IceCube>());
    crate.ApplyDebuff(burn.Get());
    EXPECT_TRUE(iceBlock->IsShattered());
    EXPECT_TRUE(GameObject::Find("LightCrate A")->transform().Find("Flames")->gameObject().activeSelf());
}

TEST_F(CombatRangeTest, AFourthFrostBlockShattersTheOldest) {
    std::vector<IceCube*> blocks;
    for (int i = 0; i < 4; ++i) {
        GameObject* go = Instantiate("prefabs/combat/FrostIceBlock.json", Vector3(-3.0f + 2.0f * i, 0, -4),
                                     Quaternion::identity());
        ASSERT_NE(go, nullptr);
        blocks.push_back(go->GetComponent<IceCube>());
        Step();
        blocks.back()->ProcessAppearanceFromZero(1.0f);
    }
    EXPECT_TRUE(blocks[0]->IsShattered());
    EXPECT_EQ(hero->GetIceCubes().size(), 3u);
    for (std::size_t i = 1; i < 4; ++i) EXPECT_FALSE(blocks[i]->IsShattered()) << i;
}

}  // namespace
}  // namespace sky::test
