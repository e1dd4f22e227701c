#pragma once
// A headless world for the weapons: the combat fakes plus a sound and a
// quest service, the layer table, the weapon fixtures (tests/hero/fixtures:
// a lightning bolt, a projectile with its puff and puddle, an arrow on a
// shared channel, a marker and a small ice block), a hero owner with its
// camera, and makers for weapon records, rigs, targets, walls and ground.
#include <memory>
#include <string>

#include "engine/core/AssetDatabase.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/core/PrefabTemplate.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/PhysicsLayers.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Camera.h"
#include "framework/PoolSystem.h"
#include "hero/DamageArea.h"
#include "hero/DamageTrigger.h"
#include "hero/LightningBolt.h"
#include "hero/Projectile.h"
#include "hero/WeaponController.h"
#include "hero/WeaponInfo.h"
#include "tests/hero/CombatTestSupport.h"
#include "tests/support/FakeQuestsManager.h"
#include "tests/support/FakeSoundManager.h"
#include "tests/support/TestBot.h"
#include "tests/support/TestHittable.h"

namespace sky::test {

class WeaponsTest : public CombatTest {
protected:
    void SetUp() override {
        CombatTest::SetUp();
        PhysicsLayers::Global().LoadFile(std::string(SKYCASTER_SOURCE_DIR) + "/assets/physics/layers.json");
        AssetDatabase::SetRoot(std::string(SKYCASTER_SOURCE_DIR) + "/tests/hero/fixtures");
    }

    // Sound and quest fakes, then the combat fakes and the registry.
    void BootWeapons() {
        sound = &GameObject::Create("Sound").AddComponent<FakeSoundManager>();
        quests = &GameObject::Create("Quests").AddComponent<FakeQuestsManager>();
        Boot();
    }

    template <class T>
    static PrefabTemplate<T> Template(const std::string& path) {
        return PrefabTemplate<T>(AssetDatabase::Load<Prefab>(path));
    }

    // A record made in code, kept alive by the test.
    WeaponInfo& MakeInfo(const std::string& name = "Spell") {
        auto info = std::make_unique<WeaponInfo>();
        info->weaponName = name;
        WeaponInfo& ref = *info;
        weaponInfos.push_back(std::move(info));
        return ref;
    }

    // The hero at the origin facing +Z on layer "Player", its camera at eye
    // height looking the same way.
    TestPlayerController& MakeOwner() {
        GameObject& go = GameObject::Create("Hero");
        go.SetTag("Player");
        go.SetLayer(LayerMask::NameToLayer("Player"));
        go.AddComponent<Rigidbody>().SetIsKinematic(true);
        TestPlayerController& hero = go.AddComponent<TestPlayerController>();
        GameObject& eye = GameObject::Create("Main Camera", &go.transform());
        eye.SetTag("MainCamera");
        eye.transform().SetLocalPosition(Vector3(0, 1.6f, 0));
        camera = &eye.AddComponent<Camera>();
        owner = &hero;
        return hero;
    }

    // A rig under the hero with its controller, owned by the hero; the
    // muzzle sits ahead of the hero at chest height.
    WeaponController& MakeWeapon(WeaponInfo& info) {
        if (!owner) MakeOwner();
        GameObject& rig = GameObject::Create("Rig", &owner->transform());
        GameObject& muzzle = GameObject::Create("Muzzle", &rig.transform());
        muzzle.transform().SetLocalPosition(Vector3(0.3f, 1.3f, 0.6f));
        WeaponController& w = rig.AddComponent<WeaponController>();
        w.weaponInfo = Ref<WeaponInfo>(&info);
        w.muzzleTransform = Ref<Transform>(&muzzle.transform());
        w.aimRaycastMask = LayerMask(~LayerMask::GetMask("Player"));
        w.SetOwner(owner);
        return w;
    }

    // A trigger volume of the rig, switched off until a shot.
    DamageTrigger& AddTrigger(WeaponController& w, float tickMin, float tickMax, float period = 0.5f) {
        GameObject& go = GameObject::Create("Trigger", &w.transform());
        go.SetActive(false);
        go.AddComponent<SphereCollider>().SetIsTrigger(true);
        DamageTrigger& t = go.AddComponent<DamageTrigger>();
        t.tickDamageMin = tickMin;
        t.tickDamageMax = tickMax;
        t.tickPeriod = period;
        w.damageTriggers.emplace_back(&t);
        return t;
    }

    // A bot standing at the point with a capsule-sized box, tagged and
    // layered "Enemy", known to the enemies fake.
    TestBot& MakeBot(const Vector3& at, const std::string& name = "Bot") {
        GameObject& go = GameObject::Create(name);
        go.SetTag("Enemy");
        go.SetLayer(LayerMask::NameToLayer("Enemy"));
        go.transform().SetPosition(at);
        go.AddComponent<Rigidbody>().SetIsKinematic(true);
        go.AddComponent<BoxCollider>().SetSize(Vector3(0.8f, 1.8f, 0.8f));
        TestBot& bot = go.AddComponent<TestBot>();
        if (enemies) enemies->aliveEnemies.emplace_back(&bot);
        return bot;
    }

    // A hittable with a kinematic body and a 0.6 m box, tagged as asked.
    template <class T = TestHittable>
    T& MakeTarget(const std::string& name, const Vector3& at, const std::string& tag = "Enemy") {
        GameObject& go = GameObject::Create(name);
        go.SetTag(tag);
        go.transform().SetPosition(at);
        go.AddComponent<Rigidbody>().SetIsKinematic(true);
        go.AddComponent<BoxCollider>().SetSize(Vector3(0.6f, 0.6f, 0.6f));
        return go.AddComponent<T>();
    }

    // A static box on the layer, centred at the point.
    GameObject& MakeBox(const std::string& name, const std::string& layer, const Vector3& at, const Vector3& size,
                        const Vector3& euler = Vector3::zero()) {
        GameObject& go = GameObject::Create(name);
        go.SetLayer(LayerMask::NameToLayer(layer));
        go.transform().SetPosition(at);
        go.transform().SetEulerAngles(euler);
        go.AddComponent<BoxCollider>().SetSize(size);
        return go;
    }

    GameObject& MakeGround() { return MakeBox("Ground", "Ground", Vector3(0, -0.5f, 0), Vector3(200, 1, 200)); }

    void AimCameraAt(const Vector3& point) const { camera->transform().LookAt(point); }

    FakeSoundManager* sound = nullptr;
    FakeQuestsManager* quests = nullptr;
    TestPlayerController* owner = nullptr;
    Camera* camera = nullptr;
};

}  // namespace sky::test
