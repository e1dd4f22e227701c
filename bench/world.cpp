// World-object costs: the frame steps of idle props (a mix of kinds), one
// prop break with its three nearby queries among 300 colliders, and a type
// query of the level entity registry over 200 entities.
#include <benchmark/benchmark.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "bots/PatrollingBot.h"
#include "app/GameApp.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "world/BarrelDestructibleProps.h"
#include "world/BaseDestructibleProps.h"
#include "world/GasPipeProps.h"
#include "world/HydrantProps.h"
#include "world/LevelEntitiesManager.h"
#include "world/LevelEntityBase.h"
#include "world/MetalBoxProp.h"
#include "world/MoveQuestPoint.h"
#include "world/StreetlightProps.h"

namespace sky {
namespace {

// A prop kind whose frame step the benchmark calls itself.
template <class P>
class Stepped : public P {
public:
    static void Describe(TypeBuilder<Stepped>& t) { t.template Base<P>(); }
    using P::Update;
    // Intact again, for the next break.
    void Rearm() {
        this->activated = false;
        this->botsNearBy.clear();
        this->explodablesNearBy.clear();
        this->vehiclesNearBy.clear();
    }
};

void RegisterTypes() {
    RegisterAllTypes();
    TypeRegistry& r = TypeRegistry::Global();
    r.Register<Stepped<BaseDestructibleProps>>("Bench.SteppedProps");
    r.Register<Stepped<BarrelDestructibleProps>>("Bench.SteppedBarrel");
    r.Register<Stepped<MetalBoxProp>>("Bench.SteppedMetalBox");
    r.Register<Stepped<StreetlightProps>>("Bench.SteppedStreetlight");
    r.Register<Stepped<HydrantProps>>("Bench.SteppedHydrant");
    r.Register<Stepped<GasPipeProps>>("Bench.SteppedGasPipe");
}

Vector3 Grid(int i, float spacing) {
    return Vector3(static_cast<float>(i % 20) * spacing, 0.5f, static_cast<float>(i / 20) * spacing);
}

template <class P>
P& Prop(int i) {
    GameObject& go = GameObject::Create("Prop " + std::to_string(i));
    go.transform().SetPosition(Grid(i, 3.0f));
    go.AddComponent<BoxCollider>();
    P& prop = go.AddComponent<P>();
    prop.maxHealth = 50;
    prop.healthRegen = 1;  // regenerating, but at full health
    return prop;
}

// The frame steps of N idle props: whole, undamaged, no debuffs, the
// barrels' resistance recovered.
void BM_PropsIdleFrame(benchmark::State& state) {
    RegisterTypes();
    World world;
    world.SetFrameDelta(1.0f / 60.0f);
    world.CreateScene("Level");
    const int count = static_cast<int>(state.range(0));
    std::vector<std::function<void()>> steps;
    for (int i = 0; i < count; ++i) {
        switch (i % 6) {
            case 0: steps.push_back([&p = Prop<Stepped<BaseDestructibleProps>>(i)] { p.Update(); }); break;
            case 1: {
                auto& barrel = Prop<Stepped<BarrelDestructibleProps>>(i);
                barrel.telekinesisResistance = 5;
                barrel.telekinesisTimeRecover = 4;
                steps.push_back([&barrel] { barrel.Update(); });
                break;
            }
            case 2: steps.push_back([&p = Prop<Stepped<MetalBoxProp>>(i)] { p.Update(); }); break;
            case 3: steps.push_back([&p = Prop<Stepped<StreetlightProps>>(i)] { p.Update(); }); break;
            case 4: steps.push_back([&p = Prop<Stepped<HydrantProps>>(i)] { p.Update(); }); break;
            default: steps.push_back([&p = Prop<Stepped<GasPipeProps>>(i)] { p.Update(); }); break;
        }
    }
    world.StepFrames(3);  // started, past the regeneration delay
    for (auto _ : state)
        for (const auto& step : steps) step();
    state.counters["props"] = static_cast<double>(count);
}
BENCHMARK(BM_PropsIdleFrame)->Arg(100)->Unit(benchmark::kMicrosecond);

// One break (sound, report, Destruct, three nearby queries into the buffer
// of 64, the hooks) in a yard of 300 colliders: 12 bots within reach of the
// prop among 288 crates.
void BM_BarrelBreak(benchmark::State& state) {
    RegisterTypes();
    World world;
    world.SetFrameDelta(1.0f / 60.0f);
    world.CreateScene("Level");
    for (int i = 0; i < 288; ++i) {
        GameObject& crate = GameObject::Create("Crate");
        crate.transform().SetPosition(Grid(i, 2.0f) + Vector3(-19, 0, -25));
        crate.AddComponent<BoxCollider>();
    }
    for (int i = 0; i < 12; ++i) {
        GameObject& bot = GameObject::Create("Bot");
        bot.SetLayer(9);
        const float a = static_cast<float>(i) * 0.52f;
        bot.transform().SetPosition(Vector3(std::cos(a), 0.5f, std::sin(a)) * (1.0f + static_cast<float>(i % 4)));
        bot.AddComponent<BoxCollider>();
        bot.AddComponent<PatrollingBot>();
    }
    GameObject& go = GameObject::Create("Barrel");
    go.AddComponent<BoxCollider>();
    auto& prop = go.AddComponent<Stepped<BaseDestructibleProps>>();
    prop.enemyCheckRadius = 5;
    prop.enemyLayerMask = (1 << 9) | (1 << 13);  // bots and structure parts, as the barrels search
    world.Step();
    std::size_t found = 0;
    for (auto _ : state) {
        prop.Rearm();
        prop.ActivateProps();
        found = prop.BotsNearBy().size();
    }
    state.counters["colliders"] = 301;
    state.counters["bots_found"] = static_cast<double>(found);
}
BENCHMARK(BM_BarrelBreak)->Unit(benchmark::kMicrosecond);

// The nearest entity carrying a type among N registered entities, half of
// them carrying it.
void BM_EntityTypeQuery(benchmark::State& state) {
    RegisterTypes();
    World world;
    world.SetFrameDelta(1.0f / 60.0f);
    world.CreateScene("Level");
    LevelEntitiesManager& registry = GameObject::Create("Registry").AddComponent<LevelEntitiesManager>();
    const int count = static_cast<int>(state.range(0));
    for (int i = 0; i < count; ++i) {
        GameObject& go = GameObject::Create("Entity " + std::to_string(i));
        go.transform().SetPosition(Grid(i, 4.0f));
        LevelEntityBase& entity = go.AddComponent<LevelEntityBase>();
        if (i % 2) go.AddComponent<MoveQuestPoint>().SetEnabled(false);
        registry.RegisterLevelEntity(&entity);
    }
    Transform& from = GameObject::Create("Camera").transform();
    from.SetPosition(Vector3(30, 2, 30));
    Ref<Transform> answer;
    for (auto _ : state) {
        answer = registry.GetClosestEntityTransformByType<MoveQuestPoint>(&from);
        benchmark::DoNotOptimize(answer);
    }
    state.counters["entities"] = static_cast<double>(count);
}
BENCHMARK(BM_EntityTypeQuery)->Arg(200)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace sky

BENCHMARK_MAIN();
