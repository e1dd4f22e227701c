/*
 * Builds small combat scenes in code for the hero tests. The fixture registers the engine, game
 * and fake types, and leaves the rest to each test: Boot first, since injection reaches only what
 * is made after the registry, then the Make methods for a hero, rigs, debuffs and crates. A hero
 * takes its rig from MakeRig. The fixture's raw pointers do not own the objects they point at,
 * while weapon infos and debuffs are owned by its vectors and lent out. A test that loads a real
 * scene can skip Boot, and those pointers then stay null.
 */
#pragma once
// A headless world for the combat contract: recording fakes of the game
// controller, the hub and the enemies manager with the registry, a hero
// whose Telekinesis rig wears resistance at a chosen rate, debuff assets and
// props made in code, the real assets folder for prefab tests, and a stepped
// clock of one physics step per frame.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "bots/RegisterBotsTypes.h"
#include "engine/anim/AnimTypes.h"
#include "engine/audio/AudioTypes.h"
#include "engine/core/AssetDatabase.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/nav/NavTypes.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/RenderTypes.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/ui/UiTypes.h"
#include "flow/RegisterFlowTypes.h"
#include "framework/RegisterFrameworkIoTypes.h"
#include "framework/SystemsManager.h"
#include "tests/support/GameWorldTest.h"
#include "hero/DamageTrigger.h"
#include "hero/DebuffInfo.h"
#include "hero/RegisterHeroTypes.h"
#include "hero/SimpleTelekineticObject.h"
#include "hero/WeaponController.h"
#include "hero/WeaponInfo.h"
#include "services/RegisterServicesTypes.h"
#include "tests/support/FakeEnemiesManager.h"
#include "tests/support/FakeGameController.h"
#include "tests/support/FakeGameUIController.h"
#include "tests/support/TestHittable.h"
#include "tests/support/TestPlayerController.h"
#include "ui/RegisterGameUiTypes.h"
#include "world/RegisterWorldTypes.h"

namespace sky::test {

// Scenes and prefabs are loaded by type name, so each module a real prefab may draw on is
// registered here, not only the hero's. Engine modules come first, then the game's, then the
// fakes.
inline void RegisterCombatTestTypes() {
    TypeRegistry& r = TypeRegistry::Global();
    RegisterCoreTypes(r);
    RegisterPhysicsTypes(r);
    RegisterNavTypes(r);
    RegisterRenderTypes(r);
    RegisterAudioTypes(r);
    RegisterAnimTypes(r);
    RegisterUiTypes(r);
    RegisterFrameworkIoTypes(r);
    RegisterServicesTypes(r);
    RegisterFlowTypes(r);
    RegisterHeroTypes(r);
    RegisterBotsTypes(r);
    RegisterWorldTypes(r);
    RegisterGameUiTypes(r);
    // The "Test." prefix keeps the fakes' names apart from the types the game modules register.
    r.Register<FakeGameController>("Test.FakeGameController");
    r.Register<FakeGameUIController>("Test.FakeGameUIController");
    r.Register<FakeEnemiesManager>("Test.FakeEnemiesManager");
    r.Register<TestPlayerController>("Test.TestPlayerController");
    r.Register<TestHittable>("Test.TestHittable");
}

// SetUp is left to the base class and does not call Boot, so a derived fixture can choose between
// these fakes and managers of its own.
class CombatTest : public GameWorldTest {
protected:
    void RegisterTypes() override { RegisterCombatTestTypes(); }

    // The fakes, then the registry, so everything made later is injected at once.
    void Boot() {
        game = &GameObject::Create("Game").AddComponent<FakeGameController>();
        ui = &GameObject::Create("UI").AddComponent<FakeGameUIController>();
        enemies = &GameObject::Create("Enemies").AddComponent<FakeEnemiesManager>();
        GameObject::Create("SystemsManager").AddComponent<SystemsManager>();
    }

    // A hero with a kinematic body and a Telekinesis rig whose trigger's
    // greatest tick damage is `wearPerSecond`.
    TestPlayerController& MakeHero(float wearPerSecond, const Vector3& at = Vector3::zero()) {
        GameObject& go = GameObject::Create("Hero");
        go.SetTag("Player");
        go.transform().SetPosition(at);
        // Kinematic, so neither gravity nor contacts move the hero and he stays where the test
        // puts him.
        go.AddComponent<Rigidbody>().SetIsKinematic(true);
        TestPlayerController& hero = go.AddComponent<TestPlayerController>();
        hero.armsInHand.push_back(MakeRig(go.transform(), MagicSchool::Telekinesis, wearPerSecond));
        // Holds the body of the hero made last; a second MakeHero replaces it.
        heroBody = go.GetComponent<Rigidbody>();
        return hero;
    }

    // Makes a rig under the parent with one trigger as its child, so Telekinesis gives
    // "TelekinesisArm" with "Trigger" below it. The returned entry is not yet the hero's: the
    // caller adds it to armsInHand, as MakeHero does.
    ArmInHand MakeRig(Transform& parent, MagicSchool school, float tickDamageMax) {
        auto info = std::make_unique<WeaponInfo>();
        info->weaponType = school;
        GameObject& rig = GameObject::Create(std::string(EnumName(school)) + "Arm", &parent);
        WeaponController& controller = rig.AddComponent<WeaponController>();
        controller.weaponInfo = Ref<WeaponInfo>(info.get());
        GameObject& triggerObject = GameObject::Create("Trigger", &rig.transform());
        DamageTrigger& trigger = triggerObject.AddComponent<DamageTrigger>();
        trigger.tickDamageMax = tickDamageMax;
        controller.damageTriggers.emplace_back(&trigger);
        // The controller already refers to this info. Moving the unique_ptr hands over ownership
        // without moving the object, so that reference still points at it.
        weaponInfos.push_back(std::move(info));
        ArmInHand arm;
        arm.armType = school;
        arm.armInstance = Ref<GameObject>(&rig);
        return arm;
    }

    // The fixture keeps the debuff, so the returned reference can be lent to areas and crates for
    // the length of the test. It stays good when more debuffs are added, because the vector moves
    // the pointers and not the debuffs.
    DebuffInfo& MakeDebuff(const std::string& name, MagicSchool school, float duration = 5.0f) {
        auto d = std::make_unique<DebuffInfo>();
        d->SetName(name);
        d->debuffSchool = school;
        d->duration = duration;
        DebuffInfo& ref = *d;
        debuffAssets.push_back(std::move(d));
        return ref;
    }

    // A 1 m crate with a body, configured before it wakes.
    SimpleTelekineticObject& MakeCrate(const std::function<void(SimpleTelekineticObject&)>& configure = {},
                                       const Vector3& at = Vector3(0, 0.5f, 3)) {
        GameObject& go = GameObject::Create("Crate");
        // Components added to an active object would wake with their default fields. The crate
        // stays inactive until its collider, body and the test's own settings are in place.
        go.SetActive(false);
        go.transform().SetPosition(at);
        go.AddComponent<BoxCollider>();
        // No floor is made here; with gravity on, the crate would fall away from its starting
        // place while the test steps.
        go.AddComponent<Rigidbody>().SetUseGravity(false);
        SimpleTelekineticObject& crate = go.AddComponent<SimpleTelekineticObject>();
        // The default is an empty function, which would throw if called.
        if (configure) configure(crate);
        go.SetActive(true);
        return crate;
    }

    FakeGameController* game = nullptr;
    FakeGameUIController* ui = nullptr;
    FakeEnemiesManager* enemies = nullptr;
    Rigidbody* heroBody = nullptr;
    // Pointers rather than values, so that growing the vector leaves the addresses held by the
    // rigs unchanged.
    std::vector<std::unique_ptr<WeaponInfo>> weaponInfos;
    std::vector<std::unique_ptr<DebuffInfo>> debuffAssets;

};

}  // namespace sky::test
