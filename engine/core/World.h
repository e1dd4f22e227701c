#pragma once
// World: owns the scenes and runs frames in the engine's fixed order:
//   FrameStart (scene activation), Starts, fixed steps [Starts, FixedUpdate,
//   PhysicsStep phase, fixed-step routines], Input phase, Starts, Update,
//   AfterUpdate phase, delayed calls, routines, Animation phase, Starts,
//   LateUpdate, deferred destroys, Render phase, end-of-frame routines,
//   EndOfFrame phase.
#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/FrameProfiler.h"
#include "engine/core/HookList.h"
#include "engine/core/InvokeScheduler.h"
#include "engine/core/RoutineScheduler.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"

namespace sky {

class GameObject;

enum class WorldPhase { FrameStart, PhysicsStep, Input, AfterUpdate, Animation, Render, EndOfFrame, Count };

// Per-world engine service (physics, rendering, scene management...), created
// on first use with `World::System<T>()`; T is constructed with the World.
class WorldSystem {
public:
    virtual ~WorldSystem() = default;
};

class World {
public:
    World();
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    // The world that Time, GameObject::Create and the finds use: the most
    // recently created live world.
    static World* Current();
    static World& CurrentOrDie();

    // Scenes.
    Scene& CreateScene(std::string name, std::string path = {});
    Scene* activeScene() const { return activeScene_; }
    void SetActiveScene(Scene& scene) { activeScene_ = &scene; }
    Scene& persistentScene();
    // The kept-alive scene when it exists (never creates it).
    Scene* persistentSceneIfAny() const { return persistent_; }
    const std::vector<std::unique_ptr<Scene>>& scenes() const { return scenes_; }
    // Where prefab templates live (PrefabTemplateStore): a scene outside the
    // scene list, so no search, scene load or unload sees it; its objects are
    // never active in the hierarchy, so no hook runs in them. Handle 0.
    Scene& templateScene();
    Scene* FindScene(int handle) const;
    Scene* FindSceneByName(std::string_view name) const;
    // Destroys every object of the scene now (OnDisable, OnDestroy) and drops it.
    void UnloadSceneNow(Scene& scene);
    void DontDestroyOnLoad(GameObject& go);
    // Runs Awake/OnEnable for the active objects of freshly built roots, in order.
    void ActivateLoadedObjects(const std::vector<GameObject*>& roots);

    // Frames.
    void SetFrameDelta(float seconds) { frameDelta_ = seconds; }
    float frameDelta() const { return frameDelta_; }
    void Step(float unscaledDelta);
    void Step() { Step(frameDelta_); }
    void StepFrames(int frames);
    void StepSeconds(float seconds);  // unscaled seconds at the frame delta
    TimeState& time() { return time_; }
    const TimeState& time() const { return time_; }

    void RequestQuit() { quitRequested_ = true; }
    bool quitRequested() const { return quitRequested_; }
    // Runs OnApplicationQuit on every live component.
    void Quit();

    // Phases and systems. A callback added while a system is being made is
    // profiled under the system's name.
    int AddPhaseCallback(WorldPhase phase, std::function<void()> fn, int order = 0);
    void RemovePhaseCallback(int id);
    template <class T>
    T& System() {
        auto it = systems_.find(std::type_index(typeid(T)));
        if (it != systems_.end()) return static_cast<T&>(*it->second);
        struct Making {
            const std::type_info*& slot;
            const std::type_info* outer;
            ~Making() { slot = outer; }
        } making{constructingSystem_, constructingSystem_};
        constructingSystem_ = &typeid(T);
        auto sys = std::make_unique<T>(*this);
        T& ref = *sys;
        systems_.emplace(std::type_index(typeid(T)), std::move(sys));
        systemOrder_.push_back(std::type_index(typeid(T)));
        return ref;
    }
    template <class T>
    T* FindSystem() const {
        auto it = systems_.find(std::type_index(typeid(T)));
        return it == systems_.end() ? nullptr : static_cast<T*>(it->second.get());
    }

    // Destruction: deferred to the end of the frame (after LateUpdate).
    void Destroy(Object* obj, float delay = 0);
    void DestroyImmediate(Object* obj);

    // Per-phase, per-class timing of the frames, off unless enabled.
    FrameProfiler& profiler() { return profiler_; }
    const FrameProfiler& profiler() const { return profiler_; }

    RoutineScheduler& routines() { return routines_; }
    InvokeScheduler& invokes() { return invokes_; }

    // Object queries over all loaded scenes, in scene then hierarchy order.
    void ForEachGameObject(const std::function<void(GameObject&)>& fn, bool includeInactive) const;
    template <class T>
    T* FindObjectOfType(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> FindObjectsOfType(bool includeInactive = false) const;

    // Lifecycle entry points used by GameObject and Behaviour.
    void ComponentAdded(Component& c);
    void ComponentEnableChanged(Component& c);
    void ObjectActivated(GameObject& go);
    void ObjectDeactivated(GameObject& go);

private:
    void RunStarts();
    void ProfiledRunStarts();
    void RunPhase(WorldPhase phase);
    void ProcessDestroys();
    void DestroyNow(GameObject& go);
    void DestroyComponentNow(Component& c);
    void DisableTree(GameObject& go, bool stopRoutines);
    void EnableComponent(Component& c);
    void JoinHookLists(Component& c);
    void LeaveHookLists(Component& c);
    void DisableComponent(Component& c);
    void CallDestroyHooks(GameObject& go);
    void Shutdown();

    struct PhaseCallback {
        int id;
        int order;
        std::function<void()> fn;
        std::string label;      // "NavMeshSystem/AfterUpdate"
        int profileEntry = -1;  // made on the first profiled run
    };
    struct TimedDestroy {
        Ref<Object> target;
        double due;
    };

    std::vector<std::unique_ptr<Scene>> scenes_;
    Scene* activeScene_ = nullptr;
    Scene* persistent_ = nullptr;
    std::unique_ptr<Scene> templateScene_;
    int nextSceneHandle_ = 1;
    std::uint64_t nextLoadSequence_ = 1;

    TimeState time_;
    double fixedAccumulator_ = 0;
    float frameDelta_ = 1.0f / 60.0f;
    bool quitRequested_ = false;

    HookList fixedUpdates_;
    HookList updates_;
    HookList lateUpdates_;
    std::vector<Ref<Component>> startQueue_;

    std::vector<PhaseCallback> phases_[static_cast<int>(WorldPhase::Count)];
    int nextPhaseId_ = 1;
    std::vector<int> phaseIds_;
    std::unordered_map<std::type_index, std::unique_ptr<WorldSystem>> systems_;
    std::vector<std::type_index> systemOrder_;

    std::vector<Ref<Object>> pendingDestroys_;
    std::vector<TimedDestroy> timedDestroys_;

    RoutineScheduler routines_;
    InvokeScheduler invokes_;
    FrameProfiler profiler_;
    const std::type_info* constructingSystem_ = nullptr;
    bool shuttingDown_ = false;
};

// Free-standing forms, on the target's world.
void Destroy(Object* obj, float delay = 0);
void DestroyImmediate(Object* obj);
inline void Destroy(Object& obj, float delay = 0) { Destroy(&obj, delay); }

}  // namespace sky
