// The hero on the real prefab over the services scene: respawned by the
// start of the combat range, it walks 5 m on the movement keys, flies on a
// held jump and lands, hooks to the roof, casts Fire on the first ability
// key through the hub's skills panel (the fireball hits a target), blinks
// down on the key of the slot the new spell took, kicks a glass pane, delivers the parcel and dies
// with no ad: the death is handed over 2 s later. Then a reload: the new
// hero alone hears the keys.
#include <gtest/gtest.h>

#include <functional>
#include <map>

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/core/WorldFind.h"
#include "engine/input/InputSystem.h"
#include "engine/physics/BoxCollider.h"
#include "flow/GameController.h"
#include "flow/TutorialPhaseName.h"
#include "framework/IInputManager.h"
#include "hero/Glass.h"
#include "hero/HoldableObject.h"
#include "hero/HoldableObjectController.h"
#include "hero/HookPoint.h"
#include "hero/PlayerController.h"
#include "sdk/ads/Reachability.h"
#include "ui/GameUIController.h"
#include "tests/app/LevelScenarioTest.h"
#include "tests/support/TestHittable.h"

namespace sky {
namespace {

class HeroScenarioTest : public test::LevelScenarioTest {
protected:
    void SetUp() override {
        LevelScenarioTest::SetUp();
        TypeRegistry::Global().Register<test::TestHittable>("Test.TestHittable");
    }

    void Press(KeyCode key) { world->System<InputSystem>().state().PressKey(key); }
    void Release(KeyCode key) { world->System<InputSystem>().state().ReleaseKey(key); }
    void Tap(KeyCode key) {
        Press(key);
        StepSeconds(0.1f);
        Release(key);
        StepSeconds(0.1f);
    }

    PlayerController* LoadCombatRange() { return LoadLevel("Combat_Range"); }

    // The hero stands at `feet`, looking along yaw and pitch (degrees, down positive).
    static void Stand(PlayerController& hero, const Vector3& feet, float yaw, float pitch = 0.0f) {
        hero.TeleportTo(feet + Vector3(0, 1, 0));
        hero.GetTransform()->SetLocalRotation(Quaternion::Euler(pitch, yaw, 0));
    }
    static Vector3 Feet(const PlayerController& hero) { return hero.GetTransform()->position() - Vector3(0, 1, 0); }
};

TEST_F(HeroScenarioTest, TheHeroWalksFliesHooksCastsBlinksKicksDeliversAndDies) {
    PlayerController* found = LoadCombatRange();
    ASSERT_NE(found, nullptr);
    PlayerController& hero = *found;
    EXPECT_TRUE(hero.AreInputsActive()) << "respawned by the level start";
    EXPECT_EQ(hero.GetCurrentHealth(), hero.GetMaxHP());
    EXPECT_TRUE(hero.HasSpell(MagicSchool::Fire));
    EXPECT_EQ(hero.GetCurrentMagic(), MagicSchool::Fire);

    // Walk 5 m along -x on the forward key.
    Stand(hero, Vector3(0, 0, 0), -90);
    StepSeconds(0.5f);
    Press(KeyCode::W);
    ASSERT_TRUE(StepUntil([&] { return Feet(hero).x < -5.0f; }, 5.0f));
    Release(KeyCode::W);
    StepSeconds(1.0f);
    EXPECT_EQ(hero.GetPlayerState(), PlayerState::Idle);
    EXPECT_NEAR(Feet(hero).y, 0.0f, 0.2f);

    // A held jump flies up; released, the hero falls and lands.
    Press(KeyCode::Space);
    StepSeconds(1.0f);
    EXPECT_EQ(hero.GetPlayerState(), PlayerState::Flying);
    EXPECT_GT(Feet(hero).y, 5.0f);
    Release(KeyCode::Space);
    ASSERT_TRUE(StepUntil([&] { return hero.GetPlayerState() != PlayerState::Flying; }, 10.0f));
    StepSeconds(0.2f);
    EXPECT_NEAR(Feet(hero).y, 0.0f, 0.2f) << "on the ground again";

    // Hooked to the roof: the web school, the point the hub would detect, and a launch.
    hero.GiveNewArm(MagicSchool::SpiderManWeb);
    hero.EquipArm(MagicSchool::SpiderManWeb);
    GameObject* hookObject = GameObject::Find("Roof Hook Front");
    ASSERT_NE(hookObject, nullptr);
    HookPoint& hook = *hookObject->GetComponent<HookPoint>();
    ASSERT_TRUE(hero.CanHookToPoint());
    hero.SetHookPoint(&hook);
    hero.OnSuperheroBulletLaunched();
    EXPECT_EQ(hero.GetPlayerState(), PlayerState::Hooking);
    ASSERT_TRUE(StepUntil([&] { return hero.GetPlayerState() != PlayerState::Hooking; }, 10.0f));
    StepSeconds(1.0f);
    EXPECT_NEAR(Feet(hero).y, 5.0f, 0.3f) << "standing on the roof";

    // Fire on the first ability key, at a target on the roof.
    GameObject& targetObject = GameObject::Create("Target");
    targetObject.SetTag("Enemy");
    targetObject.SetLayer(9);
    targetObject.transform().SetPosition(hero.GetTransform()->position() + Vector3(0, 0.5f, 6));
    targetObject.AddComponent<BoxCollider>().SetSize(Vector3(2, 2, 2));
    test::TestHittable& target = targetObject.AddComponent<test::TestHittable>();
    GameUIController* hub = world->FindObjectOfType<GameUIController>();
    ASSERT_NE(hub, nullptr);
    EXPECT_EQ(hub->GetSpellInSlot(InputType::Ability1), MagicSchool::Fire);
    hero.GetTransform()->SetLocalRotation(Quaternion::Euler(0, 0, 0));
    StepSeconds(0.2f);
    const float manaBefore = hero.GetCurrentMana();
    Press(KeyCode::Alpha1);
    StepSeconds(0.1f);
    EXPECT_EQ(hero.GetCurrentMagic(), MagicSchool::Fire);
    EXPECT_EQ(game->GetCurrentMagic(), MagicSchool::Fire);
    EXPECT_LT(hero.GetCurrentMana(), manaBefore - 10.0f) << "the cast cost is paid";
    EXPECT_GT(hero.GetSkillCooldown(MagicSchool::Fire), 0.0f);
    EXPECT_TRUE(hero.IsCastingSpell());
    ASSERT_TRUE(StepUntil([&] { return target.damageTaken > 0; }, 3.0f)) << "the fireball hits the target";
    Release(KeyCode::Alpha1);
    StepSeconds(0.6f);
    EXPECT_FALSE(hero.IsCastingSpell()) << "the cast stops half a second after the release";

    // Blink down to the ground in front of the building.
    hero.GiveNewArm(MagicSchool::Blink);
    InputType blinkSlot = InputType::None;
    ASSERT_TRUE(hub->IsSpellOnPanel(MagicSchool::Blink, blinkSlot)) << "a new spell takes a free slot";
    const auto blinkKey = static_cast<KeyCode>(EnumValue(KeyCode::Alpha1) + EnumValue(blinkSlot) - EnumValue(InputType::Ability1));
    hero.GetTransform()->SetLocalRotation(Quaternion::Euler(20, 180, 0));
    StepSeconds(0.2f);
    Press(blinkKey);
    StepSeconds(0.2f);
    EXPECT_EQ(hero.GetCurrentMagic(), MagicSchool::Blink);
    Release(blinkKey);
    StepSeconds(1.0f);  // the blink happens when the cast stops, half a second after the release
    EXPECT_NEAR(Feet(hero).y, 0.0f, 0.3f) << "down on the ground";
    EXPECT_LT(hero.GetTransform()->position().z, 8.0f);

    // A kick breaks the glass pane.
    Glass* pane = GameObject::Find("GlassPane")->GetComponent<Glass>();
    ASSERT_NE(pane, nullptr);
    Stand(hero, Vector3(6, 0, 6.5f), 0);
    StepSeconds(0.2f);
    ASSERT_FALSE(pane->IsShattered());
    Tap(KeyCode::F);
    EXPECT_TRUE(pane->IsShattered());

    // The parcel is picked up and delivered at the mailbox.
    HoldableObject* parcel = GameObject::Find("Lost Parcel")->GetComponent<HoldableObject>();
    ASSERT_NE(parcel, nullptr);
    Stand(hero, Vector3(16, 0, -0.5f), 0);
    StepSeconds(0.2f);
    HoldableObjectController* slot = hero.holdableObjectController.Get();
    ASSERT_NE(slot, nullptr);
    EXPECT_TRUE(slot->IsBusy());
    Stand(hero, Vector3(16, 0, -4.5f), 0);
    StepSeconds(0.2f);
    EXPECT_FALSE(slot->IsBusy());
    EXPECT_FALSE(parcel->AllowedToUse());
    EXPECT_EQ(parcel->transform().parent()->gameObject().name(), "Slot");

    // No rewarded ad: the lose path at once, the death handed over 2 s later.
    GameObject* lose = GameObject::Find("LoseScreen");
    EXPECT_EQ(lose, nullptr) << "not shown yet";
    hero.GetDamage(1000, MagicSchool::None, false);
    EXPECT_TRUE(hero.IsDead());
    EXPECT_FALSE(hero.AreInputsActive());
    StepSeconds(1.9f);
    EXPECT_EQ(GameObject::Find("LoseScreen"), nullptr);
    StepSeconds(0.2f);
    EXPECT_NE(GameObject::Find("LoseScreen"), nullptr) << "the lose screen follows the death";
}

TEST_F(HeroScenarioTest, AfterAReloadOnlyTheNewHeroHearsTheKeys) {
    PlayerController* first = LoadCombatRange();
    ASSERT_NE(first, nullptr);
    const Ref<PlayerController> old(first);
    game->RestartLevel(true);
    ASSERT_TRUE(StepUntil([&] { return !game->IsLevelLoadingStarted() && game->GetPlayerController() != old; }));
    ASSERT_FALSE(old) << "the old hero is gone";
    PlayerController& hero = *game->GetPlayerController();
    ASSERT_EQ(world->FindObjectsOfType<PlayerController>().size(), 1u);
    Stand(hero, Vector3(0, 0, 0), -90);
    StepSeconds(0.5f);
    Tap(KeyCode::F);
    Tap(KeyCode::E);
    Press(KeyCode::W);
    StepSeconds(1.0f);
    Release(KeyCode::W);
    EXPECT_LT(hero.GetTransform()->position().x, -3.0f) << "the new hero moved";
    Press(KeyCode::Space);
    StepSeconds(0.5f);
    EXPECT_EQ(hero.GetPlayerState(), PlayerState::Flying);
    Release(KeyCode::Space);
}

}  // namespace
}  // namespace sky
