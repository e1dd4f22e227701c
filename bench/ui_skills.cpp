// Skills panel, crosshair and pointer costs on the shipped main canvas
// (tests/ui/fixtures/MainCanvasScene.json), the canvas drawing nothing:
//   BM_SkillsPointersFrame  one frame of a level of 300 colliders with the web
//                           on the panel (its hook ray every frame, a hook
//                           point under the crosshair), ten screen-edge
//                           pointers following off-screen targets and the
//                           skill buttons reading the hero's mana and cooldowns.
//   BM_CrosshairCheck       the same level with a crosshair check every frame:
//                           a target under the crosshair that the current
//                           spell's falling projectile cannot reach, so the
//                           reach test casts the whole ten-segment arc.
#include <benchmark/benchmark.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "bench/MainCanvasBench.h"
#include "engine/core/Prefab.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/LayerMask.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "hero/HookPoint.h"
#include "hero/Projectile.h"
#include "hero/WeaponInfo.h"
#include "tests/support/TestHittable.h"
#include "ui/ArrowPointer.h"
#include "ui/GameUIController.h"

namespace sky {
namespace {

constexpr Vector3 kCamera{0, 1.6f, -8};  // the fixture's main camera, looking along +z

class SkillsBench : public bench::MainCanvasBench {
public:
    SkillsBench() : MainCanvasBench(kCamera) {
        hero = static_cast<test::TestPlayerController*>(game->hero.Get());
        for (MagicSchool s : {MagicSchool::Fire, MagicSchool::Frost, MagicSchool::Poison, MagicSchool::SpiderManWeb}) {
            auto w = std::make_unique<WeaponInfo>();
            w->weaponType = s;
            w->coolingTime = 2.0f;
            hero->ownedSpells.insert(s);
            hero->weaponInfos[s] = Ref<WeaponInfo>(w.get());
            hero->rigs.push_back(s);
            weapons.push_back(std::move(w));
        }
        hero->cooldowns[MagicSchool::Frost] = 1.0f;
        hero->muzzleTransform = Ref<Transform>(&hero->transform());
        hub->OnLoadingFinished();  // a level load again: the hub takes the muzzle
        hero->Activate();          // inputs on: the hero can hook
        hub->EquipSkillInSlot(InputType::Ability1, MagicSchool::Fire, true, false);
        hub->EquipSkillInSlot(InputType::Ability2, MagicSchool::Frost, true, false);
        hub->EquipSkillInSlot(InputType::Ability3, MagicSchool::Poison, true, false);
        hub->EquipSkillInSlot(InputType::Ability4, MagicSchool::SpiderManWeb, true, false);

        // The level: 300 boxes on the interactable, wall and hook-point
        // layers, a row of 20 across and 15 deep in front of the camera,
        // left of the crosshair ray, which stays clear for the hook point.
        const char* layers[] = {"Default", "Enemy", "Wall", "HookPoint", "Obstacles"};
        for (int i = 0; i < 300; ++i) {
            GameObject& box = GameObject::Create("Box " + std::to_string(i));
            box.transform().SetPosition(Vector3(-2.0f - 2.0f * (i % 20), 0.5f + (i % 3), 2.0f * (i / 20)));
            box.SetLayer(LayerMask::NameToLayer(layers[i % 5]));
            box.AddComponent<BoxCollider>().SetSize(Vector3(1, 1, 1));
        }
        GameObject& hook = GameObject::Create("Hook point");
        hook.transform().SetPosition(kCamera + Vector3(0, 0, 10));
        hook.SetLayer(LayerMask::NameToLayer("HookPoint"));
        hook.AddComponent<BoxCollider>().SetSize(Vector3(0.5f, 0.5f, 0.5f));
        hook.AddComponent<HookPoint>();

        // Ten pointers following targets off the screen's edges.
        for (int i = 0; i < 10; ++i) {
            GameObject& target = GameObject::Create("Pointer target " + std::to_string(i));
            const float side = i % 2 ? 1.0f : -1.0f;
            target.transform().SetPosition(kCamera + Vector3(side * 60.0f, static_cast<float>(i) - 5.0f, 10.0f));
            hub->TryCreateArrowPointer(&target.transform(), ArrowPointerType::Info);
        }

        hub->GetComponent<Canvas>()->SetEnabled(false);  // no draw lists
        world->FindObjectOfType<EventSystem>()->SetEnabled(false);
        world->Step();
    }

    // The crosshair checked every frame, over a target 2.5 m ahead that the
    // current spell's shot (4 m/s, falling at 40 m/s^2) passes under.
    void CheckEveryFrame() {
        GameObject& target = GameObject::Create("Target");
        target.transform().SetPosition(kCamera + Vector3(0, 0, 2.5f));
        target.SetLayer(LayerMask::NameToLayer("Enemy"));
        target.AddComponent<BoxCollider>().SetSize(Vector3(0.5f, 0.5f, 0.1f));
        targetMarks = &target.AddComponent<test::TestHittable>();
        shot = std::make_unique<Prefab>(
            "bench/FallingShot.json",
            Json::parse(R"({"name": "FallingShot", "components": [{"type": "Projectile", "fields": {"speed": 4, "gravityForce": 1}}]})"));
        hero->weaponInfos.at(MagicSchool::Fire)->projectilePrefab = PrefabTemplate<Projectile>(Ref<Prefab>(shot.get()));
        if (hero->GetCurrentMagic() != MagicSchool::Fire) throw std::runtime_error("the hero's current spell is not fire");
        hub->checkInteractPeriod = 0.0f;
        world->Step();
    }

    test::TestPlayerController* hero = nullptr;
    std::vector<std::unique_ptr<WeaponInfo>> weapons;
    std::unique_ptr<Prefab> shot;
    test::TestHittable* targetMarks = nullptr;
};

void BM_SkillsPointersFrame(benchmark::State& state) {
    SkillsBench bench;
    for (auto _ : state) bench.world->Step();
    state.counters["pointers"] = static_cast<double>(bench.hub->HeldArrowPointers().size());
    state.counters["hooked"] = bench.hub->SelectedHookPoint() ? 1 : 0;
}
BENCHMARK(BM_SkillsPointersFrame)->Unit(benchmark::kMicrosecond);

void BM_CrosshairCheck(benchmark::State& state) {
    SkillsBench bench;
    bench.CheckEveryFrame();
    int checks = 0;
    for (auto _ : state) {
        const float due = bench.hub->nextInteractCheckTime();
        bench.world->Step();
        checks += bench.hub->nextInteractCheckTime() != due;
    }
    state.counters["checked"] = benchmark::Counter(checks, benchmark::Counter::kAvgIterations);
    state.counters["targeted"] = static_cast<double>(bench.targetMarks->log.Count("SetTargeted"));
}
BENCHMARK(BM_CrosshairCheck)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace sky

BENCHMARK_MAIN();
