#include "framework/SystemsManager.h"

#include <cstdint>
#include <unordered_map>
#include <unordered_set>

#include "engine/core/GameObject.h"
#include "engine/core/TypeInfo.h"
#include "engine/core/World.h"

namespace sky {
namespace {

struct FitCacheEntry {
    std::uint64_t version = 0;
    int index = -1;  // -1: no bean fits
};

struct RegistryState {
    std::vector<Ref<Object>> beans;
    std::unordered_set<InstanceId> beanIds;
    std::vector<Ref<Object>> waiting;
    std::unordered_set<InstanceId> waitingIds;
    bool initialized = false;
    // Keyed by instance ids, which are never reused.
    std::unordered_set<InstanceId> postInjected;
    // Grows whenever `beans` changes; first-fit answers per field are cached
    // against it (they depend only on the field's type and the bean list).
    std::uint64_t beansVersion = 1;
    std::unordered_map<const InjectFieldInfo*, FitCacheEntry> fitCache;
};

RegistryState& State() {
    static RegistryState s;
    return s;
}

bool AddBean(RegistryState& s, Object& bean) {
    if (!s.beanIds.insert(bean.GetInstanceID()).second) return false;
    s.beans.emplace_back(&bean);
    ++s.beansVersion;
    return true;
}

}  // namespace

void SystemsManager::Describe(TypeBuilder<SystemsManager>& t) { t.Base<MonoBehaviour>(); }

bool SystemsManager::IsInitialized() { return State().initialized; }

std::vector<Ref<Object>> SystemsManager::Beans() {
    PurgeDeadBeans();
    return State().beans;
}

std::vector<Ref<Object>> SystemsManager::Waiting() {
    std::vector<Ref<Object>> out;
    for (const auto& r : State().waiting)
        if (r) out.push_back(r);
    return out;
}

bool SystemsManager::IsPostInjected(const Object& instance) {
    return State().postInjected.contains(instance.GetInstanceID());
}

void SystemsManager::ResetRegistry() { State() = RegistryState(); }

void SystemsManager::Awake() {
    Initialize(world());
    KeepAlive(*this);
}

void SystemsManager::PurgeDeadBeans() {
    RegistryState& s = State();
    const auto removed = std::erase_if(s.beans, [](const Ref<Object>& r) { return !r; });
    if (removed > 0) ++s.beansVersion;
}

void SystemsManager::KeepAlive(Object& instance) {
    if (auto* c = dynamic_cast<Component*>(&instance); c && c->isAttached())
        c->gameObject().world().DontDestroyOnLoad(c->gameObject());
}

void SystemsManager::Initialize(World& world) {
    RegistryState& s = State();
    // 1-2. Collect the beans of every loaded scene, inactive objects included.
    s.beans.clear();
    s.beanIds.clear();
    ++s.beansVersion;
    world.ForEachGameObject([&](GameObject& go) {
        for (const auto& c : go.components())
            if (dynamic_cast<IBean*>(c.get()) && !c->isDestroyPending()) AddBean(s, *c);
    }, true);

    // 3. Queue each bean (an early requester keeps its place) and keep it alive.
    const std::vector<Ref<Object>> collected = s.beans;
    for (const auto& r : collected)
        if (Object* bean = r.Get()) {
            InjectSystemsTo(*bean);
            KeepAlive(*bean);
        }

    // 4. Started: requests are served at once from here on.
    s.initialized = true;

    // 5. Serve the queue in order. A post-inject method runs while the objects
    // later in the queue are registered but not injected yet.
    for (std::size_t i = 0; i < s.waiting.size(); ++i) {
        const Ref<Object> r = s.waiting[i];
        if (Object* o = r.Get()) {
            InjectSystemsTo(*o);
            if (r) KeepAlive(*o);
        }
    }

    // 6. Post-inject every bean, then every queued object, each once (a
    // no-op after step 5 unless a queued object was skipped).
    std::unordered_set<InstanceId> seen;
    std::vector<Ref<Object>> all = s.beans;
    all.insert(all.end(), s.waiting.begin(), s.waiting.end());
    for (const auto& r : all)
        if (Object* o = r.Get(); o && seen.insert(o->GetInstanceID()).second) PostInject(*o);
}

void SystemsManager::InjectSystemsTo(Object* instance) {
    if (!instance) return;
    RegistryState& s = State();
    if (!s.initialized) {
        if (s.waitingIds.insert(instance->GetInstanceID()).second) s.waiting.emplace_back(instance);
        return;
    }
    Ref<Object> guard(instance);
    Inject(*instance);
    if (guard) PostInject(*instance);
}

void SystemsManager::Inject(Object& instance) {
    RegistryState& s = State();
    PurgeDeadBeans();
    for (const TypeInfo* t = instance.GetType(); t; t = t->base) {
        for (const InjectFieldInfo& f : t->injects) {
            FitCacheEntry& cached = s.fitCache[&f];
            bool assigned = false;
            if (cached.version == s.beansVersion) {
                if (cached.index >= 0)
                    if (Object* bean = s.beans[static_cast<std::size_t>(cached.index)].Get())
                        assigned = f.tryAssign(instance, *bean);
            } else {
                cached.version = s.beansVersion;
                cached.index = -1;
                for (std::size_t i = 0; i < s.beans.size() && !assigned; ++i)
                    if (Object* bean = s.beans[i].Get(); bean && f.tryAssign(instance, *bean)) {
                        cached.index = static_cast<int>(i);
                        assigned = true;
                    }
            }
            if (!assigned) f.clear(instance);
        }
    }
}

void SystemsManager::PostInject(Object& bean) {
    RegistryState& s = State();
    if (!s.postInjected.insert(bean.GetInstanceID()).second) return;
    Ref<Object> guard(&bean);
    for (const TypeInfo* t = bean.GetType(); t; t = t->base)
        for (const MethodInfo& m : t->postInjects) {
            if (!guard) return;
            m.call(bean, {});
        }
}

void SystemsManager::Register(IBean* systemInstance) {
    if (!systemInstance) return;
    Object* bean = dynamic_cast<Object*>(systemInstance);
    if (!bean) return;
    RegistryState& s = State();
    PurgeDeadBeans();
    if (!AddBean(s, *bean)) return;
    // Refresh every bean's marked fields; only the new bean is post-injected
    // (the others were before). Index loop: a post-inject method may register.
    for (std::size_t i = 0; i < s.beans.size(); ++i) {
        const Ref<Object> r = s.beans[i];
        if (Object* o = r.Get()) InjectSystemsTo(*o);
    }
}

}  // namespace sky

