/*
 * Runs a world: its scenes, the life cycle of components, deferred destruction and the frame. Step
 * advances the clock, then runs starts, fixed steps, updates, delayed calls, routines, late
 * updates, destroys and rendering phases in a fixed order. Components pass from Awake to OnEnable
 * to the start queue, and enter the per-frame lists after Start. Hooks may create, disable or
 * destroy objects at nearly any point, so most loops walk a snapshot of Refs and check each one
 * again before use.
 */
#include "engine/core/World.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/log/Log.h"

namespace sky {
namespace {
World* g_current = nullptr;
// Live worlds in creation order: when the current one goes, the newest
// survivor becomes current, whatever order worlds are destroyed in.
std::vector<World*> g_live;
bool IsLive(const World* w) { return std::find(g_live.begin(), g_live.end(), w) != g_live.end(); }

// Indexed by the numeric value of the phase, so the names must keep the order of WorldPhase.
const char* PhaseName(WorldPhase phase) {
    static const char* const names[] = {"FrameStart", "PhysicsStep", "Input", "AfterUpdate",
                                        "Animation",  "Render",      "EndOfFrame"};
    return names[static_cast<int>(phase)];
}

// Runs a hook list, timing each call by the component's class when profiling.
template <class F>
void RunHooks(HookList& list, FrameProfiler& profiler, FrameProfiler::Hook hook, F&& call) {
    if (!profiler.enabled()) {
        list.Run(call);
        return;
    }
    list.Run([&](Component* c) {
        // Taken before the call because the hook may destroy its component. The type_info itself
        // lives as long as the program.
        const std::type_info& type = typeid(*c);
        const auto start = FrameProfiler::Clock::now();
        call(c);
        profiler.AddHook(type, hook, FrameProfiler::Clock::now() - start);
    });
}

// Collects the subtree in pre-order (parent before children, sibling order).
void CollectTree(GameObject& go, std::vector<Ref<GameObject>>& out) {
    out.emplace_back(&go);
    for (auto& ch : go.children()) CollectTree(*ch, out);
}
}  // namespace

World::World() : routines_(time_) {
    g_live.push_back(this);
    g_current = this;
}

World::~World() {
    // Runs before the world leaves g_live, so if it is the current world, hooks called during
    // shutdown still find it through Current().
    Shutdown();
    std::erase(g_live, this);
    if (g_current == this) g_current = g_live.empty() ? nullptr : g_live.back();
}

World* World::Current() { return g_current; }

World& World::CurrentOrDie() {
    if (!g_current) {
        Log::Error("no world exists");
        std::abort();
    }
    return *g_current;
}

void World::Shutdown() {
    shuttingDown_ = true;
    // Scenes go first (their components may still talk to systems), newest first.
    while (!scenes_.empty()) UnloadSceneNow(*scenes_.back());
    if (templateScene_) {
        UnloadSceneNow(*templateScene_);
        templateScene_.reset();
    }
    routines_.StopEverything();
    // Systems in reverse creation order.
    for (auto it = systemOrder_.rbegin(); it != systemOrder_.rend(); ++it) systems_.erase(*it);
    systemOrder_.clear();
}

// ---- Scenes ---------------------------------------------------------------

Scene& World::CreateScene(std::string name, std::string path) {
    auto s = std::make_unique<Scene>(*this, nextSceneHandle_++, std::move(name), std::move(path));
    s->loadSequence_ = nextLoadSequence_++;
    Scene& ref = *s;
    scenes_.push_back(std::move(s));
    // The first ordinary scene becomes active, and later ones do not displace it. The persistent
    // scene never holds on to the role once an ordinary one exists.
    if (!activeScene_ || activeScene_ == persistent_) activeScene_ = &ref;
    return ref;
}

Scene& World::persistentScene() {
    if (!persistent_) {
        // CreateScene may make the new scene active, so the previous choice is put back, even when
        // it was null.
        Scene* prevActive = activeScene_;
        persistent_ = &CreateScene("DontDestroyOnLoad");
        activeScene_ = prevActive;
    }
    return *persistent_;
}

Scene& World::templateScene() {
    if (!templateScene_) {
        // Kept outside scenes_, so FindScene, FindSceneByName and ForEachGameObject do not see the
        // templates.
        templateScene_ = std::make_unique<Scene>(*this, 0, "Templates", "");
        templateScene_->holdsTemplates_ = true;
    }
    return *templateScene_;
}

Scene* World::FindScene(int handle) const {
    for (auto& s : scenes_)
        if (s->handle() == handle) return s.get();
    return nullptr;
}

Scene* World::FindSceneByName(std::string_view name) const {
    for (auto& s : scenes_)
        if (s->name() == name && s->isLoaded()) return s.get();
    return nullptr;
}

void World::UnloadSceneNow(Scene& scene) {
    // Cleared before any hook runs, so lookups by name no longer return a scene that is being
    // emptied.
    scene.loaded_ = false;
    // Destroy roots in order; each destroy runs the hooks of its subtree.
    while (!scene.roots_.empty()) DestroyNow(*scene.roots_.front());
    // Searched only after the roots are gone, since their hooks may add scenes and invalidate an
    // earlier iterator. The template scene is not in the list, and its caller frees it.
    auto it = std::find_if(scenes_.begin(), scenes_.end(), [&](const auto& p) { return p.get() == &scene; });
    if (activeScene_ == &scene) activeScene_ = nullptr;
    if (persistent_ == &scene) persistent_ = nullptr;
    if (it != scenes_.end()) scenes_.erase(it);
    // Falls back to the oldest remaining scene other than the persistent one. With none left, the
    // active scene stays null until CreateScene sets it.
    if (!activeScene_) {
        for (auto& s : scenes_)
            if (s.get() != persistent_) { activeScene_ = s.get(); break; }
    }
}

void World::DontDestroyOnLoad(GameObject& go) {
    // The whole tree moves, because only a root can belong to a scene directly. Passing a child
    // therefore takes its ancestors and siblings along.
    GameObject* root = &go.transform().root().gameObject();
    Scene& p = persistentScene();
    if (root->scene_ == &p) return;
    root->SetParentInternal(nullptr, &p, -1);
}

void World::ActivateLoadedObjects(const std::vector<GameObject*>& roots) {
    // Active flags are settled for all roots before the first hook runs, so an Awake in one root
    // sees the right state in the others. The Refs then guard against hooks that destroy a later
    // root.
    for (GameObject* g : roots) g->UpdateActiveInHierarchy(g->parentActiveInHierarchy());
    std::vector<Ref<GameObject>> refs;
    for (GameObject* g : roots) refs.emplace_back(g);
    for (auto& r : refs)
        if (GameObject* g = r.Get(); g && g->activeInHierarchy_) ObjectActivated(*g);
}

// ---- Lifecycle ------------------------------------------------------------

// A component is in the per-frame lists only while it is enabled and has
// started, so no per-frame hook can run before its Start.
void World::JoinHookLists(Component& c) {
    if (c.inHookLists_) return;
    c.inHookLists_ = true;
    if (c.hooks_ & hook::FixedUpdate) fixedUpdates_.Add(&c);
    if (c.hooks_ & hook::Update) updates_.Add(&c);
    if (c.hooks_ & hook::LateUpdate) lateUpdates_.Add(&c);
}

void World::LeaveHookLists(Component& c) {
    if (!c.inHookLists_) return;
    c.inHookLists_ = false;
    if (c.hooks_ & hook::FixedUpdate) fixedUpdates_.Remove(&c);
    if (c.hooks_ & hook::Update) updates_.Remove(&c);
    if (c.hooks_ & hook::LateUpdate) lateUpdates_.Remove(&c);
}

void World::EnableComponent(Component& c) {
    c.enabledCalled_ = true;
    // A component that has started rejoins the lists at once. One that has not is queued a single
    // time, however often it is toggled before RunStarts reaches it.
    if (c.started_) {
        JoinHookLists(c);
    } else if (!c.startQueued_) {
        c.startQueued_ = true;
        startQueue_.emplace_back(&c);
    }
    c.OnEnable();
}

void World::DisableComponent(Component& c) {
    c.enabledCalled_ = false;
    // Leaves the lists before OnDisable, while started_ stays set, so enabling it again does not
    // call Start twice.
    LeaveHookLists(c);
    c.OnDisable();
}

void World::ComponentAdded(Component& c) {
    GameObject& go = c.gameObject();
    // On an inactive object even Awake waits. ObjectActivated calls it when the object becomes
    // active.
    if (!go.activeInHierarchy_) return;
    Ref<Component> ref(&c);
    // Set before the call so that activity changes made inside Awake cannot run it a second time.
    c.awoken_ = true;
    c.Awake();
    // Awake may have destroyed, disabled or already enabled the component, so each condition is
    // read afresh. The Ref comes first because the other tests touch memory that might be gone.
    if (ref && c.enabledSelf() && go.activeInHierarchy_ && !c.enabledCalled_ && !c.destroyPending_) EnableComponent(c);
}

void World::ComponentEnableChanged(Component& c) {
    if (!c.gameObject().activeInHierarchy_ || c.destroyPending_) return;
    if (c.enabledSelf()) {
        if (!c.awoken_) {
            c.awoken_ = true;
            c.Awake();
        }
        // Awake can switch the component off again or trigger the enabling itself, hence the
        // second look at both flags.
        if (!c.enabledCalled_ && c.enabledSelf()) EnableComponent(c);
    } else if (c.enabledCalled_) {
        DisableComponent(c);
    }
}

void World::ObjectActivated(GameObject& root) {
    std::vector<Ref<GameObject>> objects;
    CollectTree(root, objects);
    for (auto& ro : objects) {
        GameObject* go = ro.Get();
        if (!go || !go->activeInHierarchy_ || go->destroyPending_) continue;
        std::vector<Ref<Component>> comps;
        // Components added by a hook are not in this snapshot. ComponentAdded wakes those itself
        // when their object is active.
        for (auto& c : go->components_) comps.emplace_back(c.get());
        for (auto& rc : comps) {
            Component* c = rc.Get();
            if (!c || c->destroyPending_ || !go->activeInHierarchy_) continue;
            if (!c->awoken_) {
                c->awoken_ = true;
                c->Awake();
            }
            if (rc && c->enabledSelf() && !c->enabledCalled_ && go->activeInHierarchy_) EnableComponent(*c);
        }
    }
}

void World::ObjectDeactivated(GameObject& root) { DisableTree(root, true); }

void World::DisableTree(GameObject& root, bool stopRoutines) {
    std::vector<Ref<GameObject>> objects;
    CollectTree(root, objects);
    for (auto& ro : objects) {
        GameObject* go = ro.Get();
        if (!go) continue;
        // Indexed with the size read each round, because OnDisable may add components and
        // reallocate the vector.
        for (std::size_t i = 0; i < go->components_.size(); ++i) {
            Component* c = go->components_[i].get();
            if (stopRoutines)
                if (auto* mb = dynamic_cast<MonoBehaviour*>(c)) routines_.StopAll(*mb);
            if (c->enabledCalled_) DisableComponent(*c);
        }
    }
}

void World::RunStarts() {
    while (!startQueue_.empty()) {
        // Start may enqueue more components, so the queue is swapped out first and the outer loop
        // repeats until it stays empty. Anything created in a Start is thus started in the same
        // pass.
        std::vector<Ref<Component>> batch;
        batch.swap(startQueue_);
        for (auto& r : batch) {
            Component* c = r.Get();
            if (!c) continue;
            c->startQueued_ = false;
            // A component disabled while waiting is dropped here. Its startQueued_ flag is already
            // clear, so enabling it later queues it again.
            if (c->started_ || !c->isActiveAndEnabled()) continue;
            c->started_ = true;
            c->Start();
            // Start may have disabled or destroyed it.
            if (r && c->enabledCalled_) JoinHookLists(*c);
        }
    }
}

// ---- Destruction ------------------------------------------------------------

void World::Destroy(Object* obj, float delay) {
    if (!obj) return;
    if (delay > 0) {
        // Measured on scaled time: a delay of 2 requested at time 10 falls due at 12, and not at
        // all while timeScale is 0. The target is not marked pending meanwhile, so an earlier
        // Destroy still works.
        timedDestroys_.push_back({Ref<Object>(obj), time_.time + delay});
        return;
    }
    if (auto* go = dynamic_cast<GameObject*>(obj)) {
        if (go->destroyPending_) return;
        // Marks the object at once but leaves it alive until ProcessDestroys. The flag makes
        // repeated requests queue it once and hides it from ForEachGameObject.
        go->destroyPending_ = true;
    } else if (auto* c = dynamic_cast<Component*>(obj)) {
        // A Transform cannot be destroyed apart from its GameObject, so the request is ignored.
        if (c->destroyPending_ || dynamic_cast<Transform*>(c)) return;
        c->destroyPending_ = true;
    }
    pendingDestroys_.emplace_back(obj);
}

void World::DestroyImmediate(Object* obj) {
    if (!obj) return;
    if (auto* go = dynamic_cast<GameObject*>(obj)) DestroyNow(*go);
    else if (auto* c = dynamic_cast<Component*>(obj)) DestroyComponentNow(*c);
}

void World::ProcessDestroys() {
    if (!timedDestroys_.empty()) {
        std::vector<TimedDestroy> due;
        std::erase_if(timedDestroys_, [&](const TimedDestroy& d) {
            if (!d.target) return true;
            if (d.due <= time_.time + kTimeTolerance) { due.push_back(d); return true; }
            return false;
        });
        // Due targets go through the normal path, which queues them for the loop below in the same
        // call. Destroy is kept out of the erase_if above because it belongs after the list has
        // settled.
        for (auto& d : due)
            if (Object* o = d.target.Get()) Destroy(o, 0);
    }
    // OnDestroy hooks may request further destroys. The loop runs until none are left, so chains
    // finish within one frame.
    while (!pendingDestroys_.empty()) {
        std::vector<Ref<Object>> batch;
        batch.swap(pendingDestroys_);
        for (auto& r : batch) {
            Object* o = r.Get();
            if (!o) continue;
            if (auto* go = dynamic_cast<GameObject*>(o)) DestroyNow(*go);
            else if (auto* c = dynamic_cast<Component*>(o)) DestroyComponentNow(*c);
        }
    }
}

void World::CallDestroyHooks(GameObject& root) {
    std::vector<Ref<GameObject>> objects;
    CollectTree(root, objects);
    for (auto& ro : objects) {
        GameObject* go = ro.Get();
        if (!go) continue;
        for (std::size_t i = 0; i < go->components_.size(); ++i) {
            Component* c = go->components_[i].get();
            if (c->awoken_) {
                // Only components that had Awake get OnDestroy, and clearing the flag first
                // ensures they get it once.
                c->awoken_ = false;
                c->OnDestroy();
            }
        }
    }
}

void World::DestroyNow(GameObject& go) {
    if (go.destroying_) return;
    go.destroying_ = true;
    Ref<GameObject> self(&go);
    {
        std::vector<Ref<GameObject>> objects;
        CollectTree(go, objects);
        // Marks the whole subtree, so a hook that destroys a descendant or this object again
        // returns early instead of freeing it in the middle of the walk.
        for (auto& r : objects)
            if (GameObject* g = r.Get()) g->destroying_ = g->destroyPending_ = true;
    }
    DisableTree(go, true);
    CallDestroyHooks(go);
    // A hook may have destroyed an ancestor, which takes this object with it.
    if (!self) return;
    // Delayed calls and routines die with their components.
    std::vector<Ref<GameObject>> objects;
    // Collected again because the hooks may have added children or components, whose routines must
    // be stopped as well.
    CollectTree(go, objects);
    for (auto& r : objects)
        if (GameObject* g = r.Get())
            for (auto& c : g->components_)
                if (auto* mb = dynamic_cast<MonoBehaviour*>(c.get())) {
                    routines_.StopAll(*mb);
                    invokes_.Cancel(*mb, nullptr, {});
                }
    auto& owner = go.parent_ ? go.parent_->children_ : go.scene_->roots_;
    auto it = std::find_if(owner.begin(), owner.end(), [&](const auto& p) { return p.get() == &go; });
    if (it != owner.end()) {
        // Ownership moves to a local and the slot is erased before the destructor runs, so the
        // list holds no half-destroyed entry. The subtree dies with it at the end of this block.
        std::unique_ptr<GameObject> doomed = std::move(*it);
        owner.erase(it);
    }
}

void World::DestroyComponentNow(Component& c) {
    if (dynamic_cast<Transform*>(&c)) return;
    Ref<Component> ref(&c);
    c.destroyPending_ = true;
    if (c.enabledCalled_) DisableComponent(c);
    if (auto* mb = dynamic_cast<MonoBehaviour*>(&c)) {
        routines_.StopAll(*mb);
        invokes_.Cancel(*mb, nullptr, {});
    }
    // OnDisable may already have destroyed the component, so the Ref is tested before its flags,
    // and once more after OnDestroy.
    if (ref && c.awoken_) {
        c.awoken_ = false;
        c.OnDestroy();
    }
    if (!ref) return;
    GameObject& go = c.gameObject();
    auto it = std::find_if(go.components_.begin(), go.components_.end(), [&](const auto& p) { return p.get() == &c; });
    if (it != go.components_.end()) {
        // Must happen while the component still exists, as the call takes it by reference.
        go.CountReceivers(c, -1);
        std::unique_ptr<Component> doomed = std::move(*it);
        go.components_.erase(it);
    }
}

void Destroy(Object* obj, float delay) {
    if (!obj) return;
    // The world comes from the object rather than from Current(), so the request reaches the right
    // one when several worlds live.
    if (auto* go = dynamic_cast<GameObject*>(obj)) go->world().Destroy(obj, delay);
    else if (auto* c = dynamic_cast<Component*>(obj)) c->world().Destroy(obj, delay);
}

void DestroyImmediate(Object* obj) {
    if (!obj) return;
    if (auto* go = dynamic_cast<GameObject*>(obj)) go->world().DestroyImmediate(obj);
    else if (auto* c = dynamic_cast<Component*>(obj)) c->world().DestroyImmediate(obj);
}

// ---- Frames -------------------------------------------------------------------

int World::AddPhaseCallback(WorldPhase phase, std::function<void()> fn, int order) {
    auto& list = phases_[static_cast<int>(phase)];
    const int id = nextPhaseId_++;
    const std::string owner = constructingSystem_ ? FrameProfiler::ClassName(*constructingSystem_) : "Callback";
    PhaseCallback cb{id, order, std::move(fn), owner + "/" + PhaseName(phase)};
    // Inserts after callbacks of equal order, so ties run in the order they were added. A new 0
    // among orders 0, 0, 5 lands just before the 5.
    auto it = std::upper_bound(list.begin(), list.end(), order, [](int o, const PhaseCallback& p) { return o < p.order; });
    list.insert(it, std::move(cb));
    return id;
}

void World::RemovePhaseCallback(int id) {
    for (auto& list : phases_)
        std::erase_if(list, [id](const PhaseCallback& p) { return p.id == id; });
}

void World::RunPhase(WorldPhase phase) {
    // Callbacks added during the phase run from the next frame on; removed
    // ones are skipped. The lists are short, so ids are looked up linearly.
    auto& list = phases_[static_cast<int>(phase)];
    if (list.empty()) return;
    phaseIds_.clear();
    for (const auto& cb : list) phaseIds_.push_back(cb.id);
    // A local copy, because a callback that runs another phase of this world would refill
    // phaseIds_ under this loop.
    const std::vector<int> ids = phaseIds_;
    for (int id : ids) {
        auto it = std::find_if(list.begin(), list.end(), [id](const PhaseCallback& p) { return p.id == id; });
        if (it == list.end()) continue;
        auto fn = it->fn;  // the callback may remove itself
        if (!profiler_.enabled()) {
            fn();
            continue;
        }
        if (it->profileEntry < 0) it->profileEntry = profiler_.PhaseEntry(it->label);
        // Read before the call: the callback may add or remove entries, after which the iterator
        // is no longer valid.
        const int entry = it->profileEntry;
        const auto start = FrameProfiler::Clock::now();
        fn();
        profiler_.AddPhase(entry, FrameProfiler::Clock::now() - start);
    }
}

void World::Step(float unscaledDelta) {
    World* prev = g_current;
    // Current() must name this world while its hooks run, even if another one was current before.
    g_current = this;
    TimeState& t = time_;
    t.frameCount++;
    t.unscaledDeltaTime = unscaledDelta;
    t.unscaledTime += unscaledDelta;
    t.realtime += unscaledDelta;
    // Only scaled time is clamped. With a maximum of 0.1 and a timeScale of 2, a frame of 0.25 s
    // gives a deltaTime of 0.2, while unscaledTime and realtime advance by 0.25.
    const float clamped = std::min(unscaledDelta, t.maximumDeltaTime);
    t.deltaTime = clamped * t.timeScale;
    t.time += t.deltaTime;

    if (profiler_.enabled()) profiler_.CountFrame();
    RunPhase(WorldPhase::FrameStart);
    ProfiledRunStarts();

    fixedAccumulator_ += t.deltaTime;
    // A tiny tolerance keeps 0.02 + 0.02 + ... from skipping a step on rounding.
    while (fixedAccumulator_ + 1e-7 >= t.fixedDeltaTime && t.fixedDeltaTime > 0) {
        fixedAccumulator_ -= t.fixedDeltaTime;
        ProfiledRunStarts();  // components made in the previous step start before this one
        t.inFixedStep = true;
        t.fixedTime += t.fixedDeltaTime;
        // Code in the fixed step reads deltaTime too, so it holds the step length there and gets
        // the frame's value back afterwards.
        const float frameDt = t.deltaTime;
        t.deltaTime = t.fixedDeltaTime;
        RunHooks(fixedUpdates_, profiler_, FrameProfiler::Hook::FixedUpdate, [](Component* c) { c->FixedUpdate(); });
        RunPhase(WorldPhase::PhysicsStep);
        {
            ProfiledStep step(profiler_, "Routines (fixed step)");
            routines_.OnFixedStep();
            routines_.RunFixedWaits();
        }
        t.deltaTime = frameDt;
        t.inFixedStep = false;
    }

    RunPhase(WorldPhase::Input);
    ProfiledRunStarts();
    RunHooks(updates_, profiler_, FrameProfiler::Hook::Update, [](Component* c) { c->Update(); });
    RunPhase(WorldPhase::AfterUpdate);
    {
        ProfiledStep step(profiler_, "Delayed calls");
        invokes_.Run(t.time);
    }
    {
        ProfiledStep step(profiler_, "Routines");
        routines_.RunFrameWaits();
    }
    RunPhase(WorldPhase::Animation);
    ProfiledRunStarts();  // components made in Update, routines or animation events
    RunHooks(lateUpdates_, profiler_, FrameProfiler::Hook::LateUpdate, [](Component* c) { c->LateUpdate(); });
    {
        ProfiledStep step(profiler_, "Destroys");
        // Comes after the last update hooks and before Render, so objects destroyed during updates
        // are not drawn. Requests made from here on wait for the next frame.
        ProcessDestroys();
    }
    RunPhase(WorldPhase::Render);
    {
        ProfiledStep step(profiler_, "Routines (end of frame)");
        routines_.RunEndOfFrame();
    }
    RunPhase(WorldPhase::EndOfFrame);
    // The previous world may have been destroyed during the frame, so it is restored only if it is
    // still live.
    g_current = prev && IsLive(prev) ? prev : this;
}

void World::ProfiledRunStarts() {
    ProfiledStep step(profiler_, "Starts");
    RunStarts();
}

void World::StepFrames(int frames) {
    for (int i = 0; i < frames && !quitRequested_; ++i) Step();
}

void World::StepSeconds(float seconds) {
    // Rounds up to whole frames: 0.05 s at 0.02 per frame is 2.5, so three. The small subtraction
    // stops a quotient of 5.0000005 from becoming six.
    const int frames = static_cast<int>(std::ceil(seconds / frameDelta_ - 1e-6));
    StepFrames(frames);
}

void World::Quit() {
    ForEachGameObject([](GameObject& go) {
        for (auto& c : go.components_) c->OnApplicationQuit();
    }, true);
}

void World::ForEachGameObject(const std::function<void(GameObject&)>& fn, bool includeInactive) const {
    std::vector<GameObject*> stack;
    for (auto& s : scenes_) {
        if (!s->isLoaded()) continue;
        // Pushed in reverse so the stack yields siblings in order, parents before children. The
        // stack holds raw pointers, so fn must not destroy objects still to be visited.
        for (auto it = s->roots_.rbegin(); it != s->roots_.rend(); ++it) stack.push_back(it->get());
        while (!stack.empty()) {
            GameObject* g = stack.back();
            stack.pop_back();
            // Skipping an object skips its whole subtree, since its children are never pushed.
            if (!includeInactive && !g->activeInHierarchy()) continue;
            if (g->destroyPending_) continue;
            fn(*g);
            for (auto it = g->children_.rbegin(); it != g->children_.rend(); ++it) stack.push_back(it->get());
        }
    }
}

}  // namespace sky
