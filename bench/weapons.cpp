// Weapon costs on the shipped prefabs: one shot of a pooled fireball, a
// damage area ticking N targets standing in it, a three-link lightning
// chain through the real enemies manager, and a frame with 50 fireballs in
// flight, 20 burning areas with their targets and a telekinesis grab
// holding 5 bodies.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "bench/BenchWorld.h"
#include "bots/EnemiesManager.h"
#include "engine/core/AssetDatabase.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/core/PrefabTemplate.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Camera.h"
#include "framework/PoolSystem.h"
#include "framework/SystemsManager.h"
#include "hero/DamageArea.h"
#include "hero/DamageTrigger.h"
#include "hero/ITelekinetic.h"
#include "hero/PlayerController.h"
#include "hero/Projectile.h"
#include "hero/WeaponController.h"
#include "hero/WeaponInfo.h"
#include "tests/support/FakeGameController.h"

namespace sky {
namespace {

namespace fs = std::filesystem;

// A target that takes every hit and keeps nothing but a sum.
class BenchTarget : public MonoBehaviour, public virtual ITelekinetic {
public:
    static void Describe(TypeBuilder<BenchTarget>& t) { t.Base<MonoBehaviour>(); }
    // Raised in GetDamage and nowhere else, so the difference between two readings is the number
    // of hits taken in between.
    int hits = 0;
    std::vector<Ref<DebuffInfo>> GetDebuffs() const override { return {}; }
    bool HasMagicResist(MagicSchool) override { return false; }
    void ApplyDebuff(DebuffInfo*) override {}
    void RemoveDebuff(DebuffInfo*, bool) override {}
    // The out list is emptied even though the answer is no, so a caller that reuses one vector
    // finds no entries from the target it asked before.
    bool HasConflictingDebuffs(MagicSchool, std::vector<Ref<DebuffInfo>>& out) const override {
        out.clear();
        return false;
    }
    void ClearAllDebuffs() override {}
    bool HasDebuff(MagicSchool, Ref<DebuffInfo>& out) const override {
        out = Ref<DebuffInfo>();
        return false;
    }
    // Amount, school and flag are ignored. With IsDead fixed at false, a target takes its
    // thousandth hit exactly as its first, so the load stays level however many iterations run.
    void GetDamage(float, MagicSchool, bool) override { ++hits; }
    void Heal(float) override {}
    bool IsDead() const override { return false; }
    bool IsInStealth() const override { return false; }
    void Die() override {}
    Transform* GetTransform() const override { return &transform(); }
    void SetTargeted(bool) override {}
    Transform* GetHitPivot() const override { return &transform(); }
    int GetEntityLevel() const override { return 1; }
    void ScalePower(float) override {}
    void ForcedMoveTo(const Vector3&) override {}
    void StopForcedMovement() override {}
    void Pull(float, const Vector3&, bool) override {}
    void EndPulling() override {}
    void Push(float, const Vector3&, float, float, float, DebuffInfo*) override {}
    void PushFromPlayer(float, float) override {}
    void StartDragging(Rigidbody*) override {}
    void EndDragging() override {}
    void DisableDragging() override {}
    bool IsDraggable() const override { return true; }
    int GetTelekineticWeight() const override { return 1; }
    void ReduceTelekinesisResistance(float) override {}
};

// A controller whose reload the benchmark can cut short.
class BenchWeapon : public WeaponController {
public:
    static void Describe(TypeBuilder<BenchWeapon>& t) { t.Base<WeaponController>(); }
    // The shooting loops call this before each shot. They do not step the world between shots, so
    // no game time passes in which a reload could run down by itself.
    void Ready() { reloadingDelay = 0.0f; }
};

// The services, a hero with a camera, the pool and a ground, in a world of
// its own.
struct WeaponsBench : bench::BenchWorld {
    // The order matters: both bench types are registered before any component of them is added,
    // and the fake game holds the hero before Services and the first step run. The hero is
    // respawned only after that step, and one more step follows, so a benchmark starts with a hero
    // already alive.
    WeaponsBench() : BenchWorld(0.02f) {
        TypeRegistry& r = TypeRegistry::Global();
        r.Register<BenchTarget>("Bench.BenchTarget");
        r.Register<BenchWeapon>("Bench.BenchWeapon");
        PoolAndGround(400);
        game = &GameObject::Create("Game").AddComponent<test::FakeGameController>();
        enemies = &GameObject::Create("Enemies").AddComponent<EnemiesManager>();
        GameObject& heroGo = HeroObject();
        heroGo.transform().SetPosition({0, 1, 0});
        heroGo.AddComponent<Rigidbody>().SetIsKinematic(true);
        hero = &heroGo.AddComponent<PlayerController>();
        // The hero stands at height 1 and the camera hangs 0.7 above it, so the view starts at
        // height 1.7 and moves with the hero.
        GameObject& eye = GameObject::Create("Main Camera", &heroGo.transform());
        eye.SetTag("MainCamera");
        eye.transform().SetLocalPosition({0, 0.7f, 0});
        eye.AddComponent<Camera>();
        game->hero = Ref<PlayerController>(hero);
        Services();
        world->Step();
        hero->Respawn(false);  // as a level start does: alive, so its rigs fire
        world->Step();
    }

    // Builds a firing rig under the hero from a named record; "Fire" loads data/weapons/Fire.json.
    // The rig is switched off while the component is added and its record, muzzle and mask are
    // filled in, so it first becomes active with all three set. The owner is set after that, and
    // before the caller can shoot.
    BenchWeapon& Weapon(const std::string& record) {
        GameObject& rig = GameObject::Create("Rig", &hero->transform());
        GameObject& muzzle = GameObject::Create("Muzzle", &rig.transform());
        muzzle.transform().SetLocalPosition({0.3f, 0.3f, 0.6f});
        rig.SetActive(false);
        BenchWeapon& w = rig.AddComponent<BenchWeapon>();
        w.weaponInfo = AssetDatabase::Load<WeaponInfo>("data/weapons/" + record + ".json");
        w.muzzleTransform = Ref<Transform>(&muzzle.transform());
        // The complement of the Player mask: aiming considers every layer except Player.
        w.aimRaycastMask = LayerMask(~LayerMask::GetMask("Player"));
        rig.SetActive(true);
        w.SetOwner(hero);
        return w;
    }

    // Makes a cube-shaped enemy with edge length size. The body is kinematic, so neither gravity
    // nor contacts move it and the layout a benchmark sets up holds for the whole run. The world
    // owns the object; the reference is only borrowed.
    BenchTarget& Target(const Vector3& at, float size = 0.6f) {
        GameObject& go = GameObject::Create("Target");
        go.SetTag("Enemy");
        go.transform().SetPosition(at);
        go.AddComponent<Rigidbody>().SetIsKinematic(true);
        go.AddComponent<BoxCollider>().SetSize({size, size, size});
        return go.AddComponent<BenchTarget>();
    }

    test::FakeGameController* game = nullptr;
    EnemiesManager* enemies = nullptr;
    PlayerController* hero = nullptr;
};

// Mean wall time of one step, in microseconds. It runs outside the benchmark's own timing loop, so
// its frames do not count as iterations. The number of frames must be above zero, as it is the
// divisor.
double MicrosPerFrame(World& world, int frames) {
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < frames; ++i) world.Step();
    const std::chrono::duration<double, std::micro> d = std::chrono::steady_clock::now() - start;
    return d.count() / frames;
}

void BM_ShootPooledProjectile(benchmark::State& state) {
    WeaponsBench b;
    BenchWeapon& fire = b.Weapon("Fire");
    b.world->Step();
    // Warm the pool with one parked fireball.
    fire.Shoot();
    // Parking this shot gives the first timed iteration an instance to reuse, which keeps the cost
    // of creating one out of the measurement.
    PoolSystem::ReturnToPool(fire.GetLastProjectile());
    for (auto _ : state) {
        fire.Ready();
        fire.Shoot();
        Projectile* p = fire.GetLastProjectile();
        benchmark::DoNotOptimize(p);
        // Returning the fireball is part of the measured time. It also keeps the loop going on
        // reuse: without it each shot would leave one more fireball out of the pool, and later
        // shots would need new ones.
        PoolSystem::ReturnToPool(p);
    }
    state.counters["parked"] = static_cast<double>(PoolSystem::Instance()->ParkedCount("FireBall"));
}
BENCHMARK(BM_ShootPooledProjectile)->Unit(benchmark::kMicrosecond);

// One frame with N targets standing in a burning area that hits each of them
// every frame, less the same frame with the area parked, over N.
void BM_DamageAreaTicks(benchmark::State& state) {
    // The library may call this function several times while it settles on an iteration count, so
    // each call builds its own world and carries no targets or hits over.
    WeaponsBench b;
    const int count = static_cast<int>(state.range(0));
    const auto burning = PrefabTemplate<DamageArea>(AssetDatabase::Load<Prefab>("prefabs/weapons/BurningArea.json"));
    DamageArea* area = PoolSystem::GetInstanceAtPosition(burning, Vector3(20, 0, 20));
    area->tickPeriod = 0.001f;  // every stay is a hit
    area->lifetime = 0;
    std::vector<BenchTarget*> targets;
    // Ten targets to a row, 0.2 apart in x, with rows 0.4 apart in z. Target 13 lands at x 19.6, z
    // 19.4, and fifty targets fill five rows. Boxes of 0.15 leave a gap of 0.05 between neighbours
    // in a row.
    for (int i = 0; i < count; ++i)
        targets.push_back(&b.Target(Vector3(19 + 0.2f * static_cast<float>(i % 10), 0.3f,
                                            19 + 0.4f * static_cast<float>(i / 10)), 0.15f));
    b.world->Step();
    // The baseline is the same world with the same targets and only the area switched off. The
    // step after each switch keeps the cost of the change itself out of the frames measured next.
    area->gameObject().SetActive(false);
    b.world->Step();
    const double without = MicrosPerFrame(*b.world, 200);
    area->gameObject().SetActive(true);
    b.world->Step();
    // The area has already ticked in earlier frames, so the count so far is taken here and
    // subtracted later.
    const int before = targets.front()->hits;
    for (auto _ : state) b.world->Step();
    // Worked out before the second MicrosPerFrame call, whose 200 frames would add hits that
    // belong to no iteration. Only the first target is sampled, which requires at least one
    // target.
    const double hitsPerFrame =
        static_cast<double>(targets.front()->hits - before) / static_cast<double>(state.iterations());
    const double with = MicrosPerFrame(*b.world, 200);
    state.counters["targets"] = count;
    state.counters["hits_per_frame"] = hitsPerFrame;
    // With 30 us a frame with the area, 10 us without it and 10 targets, this gives 2 us per
    // target. Both terms are separate timings, so noise can push a small result below zero.
    state.counters["per_target_us"] = (with - without) / count;
}
BENCHMARK(BM_DamageAreaTicks)->Arg(10)->Arg(50)->Unit(benchmark::kMicrosecond);

// One lightning shot of three links among 20 registered hittables, and its
// bolts back in the pool.
void BM_LightningChain(benchmark::State& state) {
    WeaponsBench b;
    BenchWeapon& lightning = b.Weapon("Electricity");
    lightning.lightningBoltPrefab =
        PrefabTemplate<LightningBolt>(AssetDatabase::Load<Prefab>("prefabs/weapons/LightningBolt.json"));
    // Four rows of five, x from -2 to 2 and z from 4 to 7; target 7 stands at x 0, z 5. Height 1.3
    // is the muzzle's own: the hero at 1 plus the muzzle's offset of 0.3.
    for (int i = 0; i < 20; ++i) {
        const float x = static_cast<float>(i % 5) - 2.0f;
        const float z = 4.0f + static_cast<float>(i / 5);
        b.enemies->RegisterHittable(&b.Target(Vector3(x, 1.3f, z)));
    }
    b.world->Step();
    std::size_t links = 0;
    for (auto _ : state) {
        lightning.Ready();
        lightning.Shoot();
        // The length is read before the bolts are removed, and the counter reports that of the
        // last iteration.
        links = lightning.GetLightningChain().size();
        lightning.RemoveAllLightnings();
    }
    state.counters["links"] = static_cast<double>(links);
}
BENCHMARK(BM_LightningChain)->Unit(benchmark::kMicrosecond);

// 50 fireballs in flight, 20 burning areas with two targets each, a
// telekinesis grab holding 5 bodies.
void BM_WeaponsFrame(benchmark::State& state) {
    WeaponsBench b;
    BenchWeapon& fire = b.Weapon("Fire");
    b.world->Step();
    // Unlike in the single-shot benchmark, no fireball goes back to the pool, so fifty separate
    // ones stay out. They are spread from x -60 to 57.6 at height 30, well above the targets, and
    // face along +z.
    for (int i = 0; i < 50; ++i) {
        fire.Ready();
        fire.Shoot();
        Projectile* p = fire.GetLastProjectile();
        p->transform().SetPosition(Vector3(-60 + 2.4f * static_cast<float>(i), 30, -60));
        p->transform().SetEulerAngles(Vector3(0, 0, 0));
        // A lifetime far longer than the run keeps the fireballs from expiring, so the load does
        // not shrink between iterations.
        p->lifetime = 1e9f;
        p->Launch(nullptr, 1);
        // Written after Launch, so this slow speed is the value that stands once the fireball is
        // on its way.
        p->speed = 0.5f;
    }
    const auto burning = PrefabTemplate<DamageArea>(AssetDatabase::Load<Prefab>("prefabs/weapons/BurningArea.json"));
    // The areas stand 5 apart from x -50 to 45, each with a target half a unit to either side,
    // which makes forty targets.
    for (int i = 0; i < 20; ++i) {
        const Vector3 at(-50 + 5.0f * static_cast<float>(i), 0, 40);
        DamageArea* area = PoolSystem::GetInstanceAtPosition(burning, at);
        area->lifetime = 0;
        // Switching the area off and on again makes it become active with the new lifetime already
        // in place.
        area->gameObject().SetActive(false);
        area->gameObject().SetActive(true);
        b.Target(at + Vector3(-0.5f, 0.3f, 0));
        b.Target(at + Vector3(0.5f, 0.3f, 0));
    }
    BenchWeapon& grab = b.Weapon("Telekinesis");
    GameObject& volume = GameObject::Create("Grab", &grab.transform());
    // The volume stays inactive while its collider, drag body and trigger settings are put
    // together, and is handed to the weapon in that state.
    volume.SetActive(false);
    volume.transform().SetLocalPosition({0, 0, 4});
    volume.AddComponent<SphereCollider>().SetIsTrigger(true);
    volume.GetComponent<SphereCollider>()->SetRadius(3);
    GameObject& drag = GameObject::Create("DragBody", &volume.transform());
    drag.AddComponent<Rigidbody>().SetIsKinematic(true);
    DamageTrigger& trigger = volume.AddComponent<DamageTrigger>();
    trigger.magicSchool = MagicSchool::Telekinesis;
    trigger.tickDamageMin = 6;
    trigger.tickDamageMax = 10;
    trigger.tickPeriod = 0.1f;
    grab.damageTriggers.emplace_back(&trigger);
    // The grab sphere has radius 3 and its centre 4 ahead of the hero, at height 1. These five
    // stand at x -1 to 1, height 1.5, z 4; the outermost are about 1.1 from the centre, well
    // inside.
    for (int i = 0; i < 5; ++i) b.Target(Vector3(-1 + 0.5f * static_cast<float>(i), 1.5f, 4));
    grab.SetShooting(true, nullptr);
    // Ten untimed frames let the grab take hold, so the timed loop measures the steady state and
    // not the pick-up.
    for (int i = 0; i < 10; ++i) b.world->Step();
    for (auto _ : state) b.world->Step();
    // Read from the trigger after the loop, so it shows whether the five bodies were really held.
    // The in_flight figure below is a constant and has to follow the launch loop if that changes.
    state.counters["held"] = static_cast<double>(trigger.GetHeldBodies().size());
    state.counters["in_flight"] = 50;
}
BENCHMARK(BM_WeaponsFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace sky

// Expands to main, so it has to stand at global scope, outside the namespaces.
BENCHMARK_MAIN();
