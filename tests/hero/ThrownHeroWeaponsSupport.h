#pragma once
// A headless world for the thrown weapons and the web: the combat fakes, the
// shipped layers and weapon prefabs, a hero at the origin facing +Z with
// its main camera at eye height (the crosshair at the screen centre), a
// spawner rig on the hero, and makers of targets, walls and volumes.
#include <string>
#include <vector>

#include "engine/core/AssetDatabase.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/core/PrefabTemplate.h"
#include "engine/core/Transform.h"
#include "engine/core/WorldFind.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/PhysicsLayers.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "framework/PoolSystem.h"
#include "hero/SuperheroBulletSpawn.h"
#include "tests/hero/CombatTestSupport.h"

namespace sky::test {

class ThrownWeaponsTest : public CombatTest {
protected:
    void SetUp() override {
        CombatTest::SetUp();
        PhysicsLayers::Global().LoadFile(std::string(SKYCASTER_SOURCE_DIR) + "/assets/physics/layers.json");
    }

    template <class T>
    static PrefabTemplate<T> Template(const std::string& path) {
        return PrefabTemplate<T>(AssetDatabase::Load<Prefab>(path));
    }

    // The fakes, the hero and its camera; the camera is the hero's child.
    TestPlayerController& BootHero() {
        Boot();
        TestPlayerController& h = MakeHero(0.0f);
        h.gameObject().SetLayer(LayerMask::NameToLayer("Player"));
        h.gameObject().AddComponent<BoxCollider>().SetSize(Vector3(0.8f, 2.0f, 0.8f));
        GameObject& eye = GameObject::Create("Main Camera", &h.transform());
        eye.SetTag("MainCamera");
        eye.transform().SetLocalPosition(Vector3(0, 1.6f, 0));
        camera = &eye.AddComponent<Camera>();
        hero = &h;
        game->hero = Ref<PlayerController>(&h);
        return h;
    }

    // A spawner of class T on an object under the hero, with its spawn
    // points, set up by `configure` before it wakes; it starts in the next frame.
    template <class T, class F>
    T& MakeSpawner(F&& configure) {
        GameObject& go = GameObject::Create("Spawner", &hero->transform());
        go.SetActive(false);
        GameObject& p1 = GameObject::Create("Point", &go.transform());
        p1.transform().SetLocalPosition(Vector3(0.3f, 1.3f, 0.6f));
        GameObject& p2 = GameObject::Create("Point2", &go.transform());
        p2.transform().SetLocalPosition(Vector3(-0.3f, 1.3f, 0.6f));
        T& s = go.AddComponent<T>();
        s.pointSpawn = Ref<Transform>(&p1.transform());
        if constexpr (requires { s.pointSpawn2; }) s.pointSpawn2 = Ref<Transform>(&p2.transform());
        configure(s);
        go.SetActive(true);
        Step();
        return s;
    }

    static BulletsSuperheroTypes Row(BulletSuperheroType type, const std::string& prefab) {
        BulletsSuperheroTypes row;
        row.type = type;
        row.bulletPrefab = Template<SuperheroBulletObject>(prefab);
        return row;
    }

    // A hittable standing at the point with a box of that size.
    template <class T = TestHittable>
    T& MakeTarget(const std::string& name, const Vector3& at, const Vector3& size = Vector3(1, 1, 1),
                  const std::string& tag = "Untagged") {
        GameObject& go = GameObject::Create(name);
        go.SetTag(tag);
        go.transform().SetPosition(at);
        go.AddComponent<BoxCollider>().SetSize(size);
        return go.AddComponent<T>();
    }

    GameObject& MakeWall(const std::string& name, const Vector3& at, const Vector3& size, bool trigger = false) {
        GameObject& go = GameObject::Create(name);
        go.transform().SetPosition(at);
        BoxCollider& box = go.AddComponent<BoxCollider>();
        box.SetSize(size);
        box.SetIsTrigger(trigger);
        return go;
    }

    // The live, active objects with a component T, oldest first.
    template <class T>
    std::vector<T*> Active() const {
        return world->FindObjectsOfType<T>(false);
    }

    int HeroTold() const { return hero->log.Count("OnSuperheroBulletLaunched"); }

    TestPlayerController* hero = nullptr;
    Camera* camera = nullptr;
};

}  // namespace sky::test
