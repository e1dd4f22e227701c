// Costs of the thrown weapons, the web and the scenery fader: a fader tick
// with 50 fadeable pieces around the hero, a world frame with five tied
// bodies being pulled and a held one on the hand rope, and a fan of nine
// bolts from a warm pool.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "bench/BenchWorld.h"
#include "engine/core/AssetDatabase.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/core/PrefabTemplate.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/core/WorldFind.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "framework/PoolSystem.h"
#include "framework/SystemsManager.h"
#include "hero/AutoHidingObject.h"
#include "hero/CameraController.h"
#include "hero/HidingObjectsManager.h"
#include "hero/MultiplyProjectileSpawn.h"
#include "hero/PlayerController.h"
#include "hero/PlayerProjectile.h"
#include "hero/SuperheroSpiderBulletSpawn.h"
#include "tests/support/FakeGameController.h"
#include "tests/support/TestHittable.h"
#include "tests/support/TestBot.h"
#include "tests/support/TestPlayerController.h"

namespace sky {
namespace {

namespace fs = std::filesystem;

// A world with the pool, a ground, a hero standing still at the origin
// facing +Z with its eye camera, and the registry.
struct ThrownBench : bench::BenchWorld {
    // The order counts: game->hero is set before Services() and the first Step, so code that runs
    // in either already finds a hero there. The kinematic body keeps forces and gravity from
    // moving him, which the fixed aim points and piece positions below rely on.
    ThrownBench() : BenchWorld(0.02f) {
        TypeRegistry& r = TypeRegistry::Global();
        r.Register<test::TestTelekineticBody>("Bench.TelekineticBody");
        r.Register<test::TestPlayerController>("Bench.StillHero");
        PoolAndGround(400);
        game = &GameObject::Create("Game").AddComponent<test::FakeGameController>();
        GameObject& heroGo = HeroObject();
        heroGo.AddComponent<Rigidbody>().SetIsKinematic(true);
        hero = &heroGo.AddComponent<test::TestPlayerController>();  // stands still
        GameObject& eye = GameObject::Create("Main Camera", &heroGo.transform());
        eye.SetTag("MainCamera");
        // The eye hangs on the hero at a height of 1.6, the same height as the bodies and aim
        // points of the web benchmark, so its throws are level.
        eye.transform().SetLocalPosition({0, 1.6f, 0});
        camera = &eye.AddComponent<Camera>();
        game->hero = Ref<PlayerController>(hero);
        Services();
        world->Step();
    }

    // Builds a spawner under the hero and runs one frame before handing it back. The object is
    // inactive while pointSpawn is set and configure fills in the rest, so the component is first
    // switched on with its references in place. Configure also gets the GameObject, for children
    // of its own such as a second hand point. The reference belongs to the scene, not to the
    // caller.
    template <class T, class F>
    T& Spawner(F&& configure) {
        GameObject& go = GameObject::Create("Spawner", &hero->transform());
        go.SetActive(false);
        GameObject& p1 = GameObject::Create("Point", &go.transform());
        p1.transform().SetLocalPosition({0.3f, 1.3f, 0.6f});
        T& s = go.AddComponent<T>();
        s.pointSpawn = Ref<Transform>(&p1.transform());
        configure(s, go);
        go.SetActive(true);
        world->Step();
        return s;
    }

    // Plain pointers to components that live in the world; they own nothing and are filled by the
    // constructor. Spawner parents to hero, and the web benchmark aims by turning camera.
    test::FakeGameController* game = nullptr;
    PlayerController* hero = nullptr;
    Camera* camera = nullptr;
};

void BM_FaderTickFiftyPieces(benchmark::State& state) {
    ThrownBench b;
    GameObject& rigObject = GameObject::Create("Rig");
    rigObject.transform().SetPosition({0, 3, -6});
    rigObject.transform().LookAt({0, 1, 0});
    rigObject.AddComponent<Camera>();
    CameraController& rig = rigObject.AddComponent<CameraController>();
    HidingObjectsManager& fader = rigObject.AddComponent<HidingObjectsManager>();
    fader.cameraController = Ref<CameraController>(&rig);
    // 50 pieces within 3 m, half of them hiding the hero (in front), half behind him.
    for (int i = 0; i < 50; ++i) {
        GameObject& go = GameObject::Create("Piece");
        go.SetActive(false);
        // x runs from -2.0 to 1.92 while z alternates: odd pieces stand at -1.5, on the camera's
        // side, and even ones at 1.5. Neighbours on one side are 0.16 apart and 0.05 wide, so they
        // don't touch. The farthest, at (-2, 1, 1.5), is about 2.7 from the origin, inside the 3
        // m.
        const float x = -2.0f + 0.08f * static_cast<float>(i);
        go.transform().SetPosition({x, 1, i % 2 ? -1.5f : 1.5f});
        go.AddComponent<BoxCollider>().SetSize({0.05f, 2, 0.05f});
        go.AddComponent<MeshFilter>();
        go.AddComponent<MeshRenderer>().SetSharedMaterials({Material::Create("Lit"), Material::Create("Unlit")});
        go.AddComponent<AutoHidingObject>();
        go.SetActive(true);
    }
    b.world->Step();
    // This tick meets the pieces for the first time, so it stays out of the timing. The world is
    // not stepped in the loop, so the timed ticks see an unchanged scene.
    fader.Tick();
    for (auto _ : state) fader.Tick();
    // Read once after the loop, these show how much work the ticks had. Low numbers would mean
    // that the layout above no longer puts the pieces near the hero or in front of him, and the
    // time would say little.
    state.counters["near"] = static_cast<double>(fader.NearObjects().size());
    state.counters["faded"] = static_cast<double>(fader.HiddenObjects().size());
}
BENCHMARK(BM_FaderTickFiftyPieces)->Unit(benchmark::kMicrosecond);

void BM_WebFrameFiveTiesAndTheHandRope(benchmark::State& state) {
    ThrownBench b;
    GameObject& wall = GameObject::Create("Wall");
    // One metre thick and centred at 10.5, the wall has its near face at x = 10, the x that tieAll
    // aims at for the second end of a tie.
    wall.transform().SetPosition({10.5f, 1.6f, 0});
    wall.AddComponent<BoxCollider>().SetSize({1, 10, 40});
    std::vector<test::TestTelekineticBody*> bodies;
    for (int i = 0; i < 6; ++i) {
        GameObject& go = GameObject::Create("Body");
        go.transform().SetPosition({-5.0f + 2.0f * static_cast<float>(i), 1.6f, 6.0f});
        go.AddComponent<BoxCollider>().SetSize({0.5f, 0.5f, 0.5f});
        bodies.push_back(&go.AddComponent<test::TestTelekineticBody>());
    }
    SuperheroSpiderBulletSpawn& web = b.Spawner<SuperheroSpiderBulletSpawn>([&](SuperheroSpiderBulletSpawn& s, GameObject& go) {
        GameObject& p2 = GameObject::Create("Hand", &go.transform());
        p2.transform().SetLocalPosition({-0.3f, 1.3f, 0.6f});
        s.pointSpawn2 = Ref<Transform>(&p2.transform());
        GameObject& rope = GameObject::Create("HandRope", &go.transform());
        s.webLineRendererParams = Ref<LineRenderer>(&rope.AddComponent<LineRenderer>());
        s.webVisual = PrefabTemplate<WebCageVisual>(AssetDatabase::Load<Prefab>("prefabs/weapons/WebCage.json"));
        s.requiredBullet = BulletSuperheroType::SpidersWeb;
    });
    // A tie takes two throws: the first catches a body, the second fixes it to the wall, at z from
    // 1.0 to 3.0 in steps of 0.5. The sixth body gets no wall throw, so it stays on the hand rope.
    // The sequence counts on an empty hand at the start, or the throws would pair up wrongly.
    // Clearing the call logs keeps them from carrying over between rounds.
    auto tieAll = [&] {
        for (int i = 0; i < 5; ++i) {
            b.camera->transform().LookAt(bodies[static_cast<std::size_t>(i)]->transform().position());
            web.SpawnBullet();
            b.camera->transform().LookAt({10, 1.6f, 1.0f + 0.5f * static_cast<float>(i)});
            web.SpawnBullet();
        }
        b.camera->transform().LookAt(bodies[5]->transform().position());
        web.SpawnBullet();
        for (auto* body : bodies) body->log.calls.clear();
    };
    tieAll();
    if (web.TiedBodies().size() != 5 || !web.HeldBody()) state.SkipWithError("the five ties and the hold did not take");

    int frames = 0;
    // A whole frame of a world that holds little else; the ties and the hold
    // are made again before they run out.
    for (auto _ : state) {
        b.world->Step();
        // After 200 timed frames the clock stops, and 260 more steps let the old ties and the hold
        // lapse, so that tieAll starts with free bodies. Changing either number means checking it
        // against how long a tie and a hold last.
        if (++frames == 200) {
            state.PauseTiming();
            for (int i = 0; i < 260; ++i) b.world->Step();
            tieAll();
            if (web.TiedBodies().size() != 5) state.SkipWithError("the ties did not take again");
            frames = 0;
            state.ResumeTiming();
        }
    }
    state.counters["tied"] = static_cast<double>(web.TiedBodies().size());
}
BENCHMARK(BM_WebFrameFiveTiesAndTheHandRope)->Unit(benchmark::kMicrosecond);

void BM_FanOfNineBolts(benchmark::State& state) {
    ThrownBench b;
    GameObject& wall = GameObject::Create("Wall");
    wall.transform().SetPosition({0, 1.6f, 20});
    wall.AddComponent<BoxCollider>().SetSize({30, 10, 1});
    MultiplyProjectileSpawn& fan = b.Spawner<MultiplyProjectileSpawn>([](MultiplyProjectileSpawn& s, GameObject&) {
        s.playerProjectile = PrefabTemplate<PlayerProjectile>(AssetDatabase::Load<Prefab>("prefabs/weapons/HeroBolt.json"));
        s.targetLayers = LayerMask(LayerMask::GetMask("Default"));
    });
    auto park = [&] {
        // Ends the flight of the bolts found in the world so that the next fan can take them from
        // the pool again. Without it the bolts would pile up by nine an iteration, 9000 after a
        // thousand, and the loop would time the making of new ones.
        for (PlayerProjectile* bolt : b.world->FindObjectsOfType<PlayerProjectile>(false)) bolt->DeinitArrow();
    };
    fan.SpawnBullet();  // warm the pool with nine bolts
    park();
    for (auto _ : state) {
        // Only the spawn is timed. No Step follows it, so flight and hits on the wall are not part
        // of the figure.
        fan.SpawnBullet();
        state.PauseTiming();
        park();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_FanOfNineBolts)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace sky

BENCHMARK_MAIN();
