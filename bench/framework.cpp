// Framework costs: pool take + return, injection, channel raise.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "framework/EventSO.h"
#include "framework/IBean.h"
#include "framework/PoolSystem.h"
#include "framework/PooledObject.h"
#include "framework/RegisterFrameworkTypes.h"
#include "framework/SystemsManager.h"

namespace sky {
namespace {

// Measures three framework paths: taking a pooled object and returning it, filling a consumer's
// injected fields from registered beans, and raising a channel to its subscribers. Each benchmark
// registers the types it needs, builds its objects in its own World and then repeats one
// operation. The bean registry is reached through static calls and is not owned by a World, so the
// injection benchmark resets it before and after its run.
class Part : public MonoBehaviour {
public:
    static void Describe(TypeBuilder<Part>& t) { t.Base<MonoBehaviour>(); }
    int enables = 0;

protected:
    void OnEnable() override { ++enables; }
    void Update() override {}
};

// A pooled object of 5 components: transform, pool tag and three parts.
void BM_PoolTakeAndReturn(benchmark::State& state) {
    RegisterFrameworkTypes(TypeRegistry::Global());
    TypeRegistry::Global().Register<Part>("Bench.Part");
    World world;
    world.CreateScene("Level");
    GameObject::Create("Pool").AddComponent<PoolSystem>();
    GameObject& t = GameObject::Create("Bullet");
    auto& prefab = t.AddComponent<PooledObject>();
    t.AddComponent<Part>();
    t.AddComponent<Part>();
    t.AddComponent<Part>();
    t.SetActive(false);
    // The loop returns each object before taking the next, so at most one is out at a time and the
    // four preloaded instances suffice.
    PoolSystem::PreloadInstances(prefab, "Bullet", 4);
    for (auto _ : state) {
        PooledObject* obj = PoolSystem::GetInstance(prefab, "Bullet");
        PoolSystem::ReturnToPool(obj);
        benchmark::DoNotOptimize(obj);
    }
}
BENCHMARK(BM_PoolTakeAndReturn);

// The number makes each instantiation a separate type, so a field of type IService<2> can be told
// apart from one of IService<3>.
template <int N>
class IService : public virtual IBean {};

template <int N>
class Service : public MonoBehaviour, public IService<N> {
public:
    // Base is a member template of a type that depends on N, so the template keyword is needed for
    // this to parse.
    static void Describe(TypeBuilder<Service>& t) { t.template Base<MonoBehaviour>(); }
};

class Consumer : public MonoBehaviour {
public:
    static void Describe(TypeBuilder<Consumer>& t) {
        t.Base<MonoBehaviour>();
        t.Inject("a", &Consumer::a);
        t.Inject("b", &Consumer::b);
        t.Inject("c", &Consumer::c);
        t.Inject("d", &Consumer::d);
        t.Inject("e", &Consumer::e);
        t.Inject("f", &Consumer::f);
    }

private:
    Ref<IService<0>> a;
    Ref<IService<1>> b;
    Ref<IService<2>> c;
    Ref<IService<3>> d;
    Ref<IService<4>> e;
    Ref<IService<5>> f;
};

template <int N>
void AddService(GameObject& go) {
    // The name carries N, as in "Bench.Service3", so the different services don't share one
    // registered name.
    TypeRegistry::Global().Register<Service<N>>("Bench.Service" + std::to_string(N));
    go.AddComponent<Service<N>>();
}

// 30 beans: 24 that fit no field, then the six the consumer asks for.
void BM_InjectSixFieldsFrom30Beans(benchmark::State& state) {
    RegisterFrameworkTypes(TypeRegistry::Global());
    TypeRegistry::Global().Register<Consumer>("Bench.Consumer");
    SystemsManager::ResetRegistry();
    World world;
    world.CreateScene("LoadingScene");
    // These 24 beans all implement IService<9>, while the consumer's fields ask for 0 to 5, so
    // they only lengthen the search.
    for (int i = 0; i < 24; ++i) AddService<9>(GameObject::Create("Other"));
    GameObject& services = GameObject::Create("Services");
    AddService<0>(services);
    AddService<1>(services);
    AddService<2>(services);
    AddService<3>(services);
    AddService<4>(services);
    AddService<5>(services);
    GameObject::Create("Registry").AddComponent<SystemsManager>();
    auto& consumer = GameObject::Create("Consumer").AddComponent<Consumer>();
    // Injects once before timing, so the loop measures repeated injection into a consumer that has
    // already been through it.
    SystemsManager::InjectSystemsTo(consumer);
    for (auto _ : state) {
        SystemsManager::InjectSystemsTo(consumer);
        benchmark::ClobberMemory();
    }
    // Runs while the World still exists, so the registry is cleared before the beans are
    // destroyed.
    SystemsManager::ResetRegistry();
}
BENCHMARK(BM_InjectSixFieldsFrom30Beans);

class Listener : public MonoBehaviour {
public:
    static void Describe(TypeBuilder<Listener>& t) { t.Base<MonoBehaviour>(); }
    void OnEvent() { ++calls; }
    int calls = 0;
};

void BM_RaiseChannelWith100Listeners(benchmark::State& state) {
    RegisterFrameworkTypes(TypeRegistry::Global());
    TypeRegistry::Global().Register<Listener>("Bench.Listener");
    World world;
    EventSO channel;
    for (int i = 0; i < 100; ++i) {
        auto& l = GameObject::Create("L").AddComponent<Listener>();
        channel.Subscribe(&l, &Listener::OnEvent);
    }
    for (auto _ : state) {
        // One iteration is one raise, which reaches 100 listeners, so divide the reported time by
        // 100 for the cost per listener.
        channel.Invoke();
        // Makes the compiler assume memory is read here, so it can't drop the writes to the calls
        // counters.
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_RaiseChannelWith100Listeners);

}  // namespace
}  // namespace sky

BENCHMARK_MAIN();
