#pragma once
// The services registry. It lives in "LoadingScene": when its component is
// created it collects every IBean component of the loaded scenes (inactive
// ones too, in scene order), keeps their objects alive across scene loads,
// and serves the objects that asked for injection before it started. From
// then on InjectSystemsTo fills an object's marked fields at once.
//
// Marked fields and post-inject methods come from the classes' type tables
// (TypeBuilder::Inject / PostInject), walked from the object's own class up
// the base chain. Only private and protected fields belong in a table's
// Inject list. A field gets the first registered live bean that is an
// instance of its declared type, or becomes empty. Post-inject methods run
// once per object for the whole run, most-derived class first.
//
// A bean whose object was destroyed is dropped from the registry; the
// handles that held it read as empty, so the next fitting bean is found when
// a later bean registers or the holder asks again. All registry state is
// process-wide and main-thread only.
#include <vector>

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeBuilder.h"
#include "framework/IBean.h"

namespace sky {

class World;

class SystemsManager : public MonoBehaviour {
public:
    static void Describe(TypeBuilder<SystemsManager>& t);

    // Before start: queues the object (an object keeps its first place).
    // After start: fills its marked fields and post-injects it. A null
    // object is ignored.
    static void InjectSystemsTo(Object* instance);
    static void InjectSystemsTo(Object& instance) { InjectSystemsTo(&instance); }

    // Adds a bean created after start and refreshes the marked fields of
    // every registered bean; a bean already registered changes nothing.
    static void Register(IBean* systemInstance);
    static void Register(IBean& systemInstance) { Register(&systemInstance); }

    static bool IsInitialized();
    // The registered live beans in registration order.
    static std::vector<Ref<Object>> Beans();
    // The objects that asked before start, in the order they asked (live ones).
    static std::vector<Ref<Object>> Waiting();
    static bool IsPostInjected(const Object& instance);

    // Forgets every bean, request and guard; the next registry component runs
    // a fresh start-up pass. For tests and tools.
    static void ResetRegistry();

protected:
    // The start-up pass, then this object is kept alive across scene loads.
    void Awake() override;

private:
    static void Initialize(World& world);
    static void Inject(Object& instance);
    static void PostInject(Object& bean);
    static void KeepAlive(Object& instance);
    static void PurgeDeadBeans();
};

}  // namespace sky
