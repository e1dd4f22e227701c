/*
 * Both load paths resolve a name through the scene index, read the file into Json and end in
 * Complete, which builds the new scene before it unloads anything, so a broken file costs no
 * running scene. Asynchronous work waits in loads_ and unloads_ until OnFrameStart drains them.
 * Hooks and listeners may unload scenes, so a scene is carried across them by handle and looked up
 * again. unloading_ holds the handles that Listed hides from the queries. Failures end in
 * lastError_ and the log, and for asynchronous calls also in the returned operation.
 */
#include "engine/core/SceneManager.h"

#include <algorithm>
#include <filesystem>

#include "engine/core/AssetDatabase.h"
#include "engine/core/LoadContext.h"
#include "engine/core/SceneLoader.h"
#include "engine/log/Log.h"

namespace sky {

SceneManager::SceneManager(World& world) : world_(world) {
    // The callback captures this, so the destructor has to remove it before the manager goes away.
    phaseId_ = world_.AddPhaseCallback(WorldPhase::FrameStart, [this] { OnFrameStart(); });
}

SceneManager::~SceneManager() { world_.RemovePhaseCallback(phaseId_); }

SceneManager& SceneManager::Current() { return World::CurrentOrDie().System<SceneManager>(); }

// ---- Scene index ----------------------------------------------------------------

const std::vector<SceneIndexEntry>& SceneManager::sceneIndex() {
    if (indexRead_) return index_;
    // Set before the read, so a failure is remembered too: later calls return the empty index and
    // indexError_ keeps the reason.
    indexRead_ = true;
    Json doc;
    if (!AssetDatabase::ReadJson(kIndexPath, doc, indexError_)) return index_;
    LoadContext ctx(AssetDatabase::DisplayName(kIndexPath));
    // Entries gather here and reach index_ only once the whole list has passed, so one bad entry
    // leaves the index empty rather than half filled.
    std::vector<SceneIndexEntry> entries;
    auto read = [&]() -> bool {
        // The size test refuses extra keys: {"scenes": [], "other": 1} is an error, not ignored.
        if (!doc.is_object() || !doc.contains("scenes") || doc.size() != 1)
            return ctx.Error("expected {\"scenes\": [{\"name\": ..., \"path\": ...}, ...]}");
        auto scope = ctx.Push("scenes");
        const Json& list = doc["scenes"];
        if (!list.is_array()) return ctx.Error("expected an array");
        for (std::size_t i = 0; i < list.size(); ++i) {
            auto item = ctx.Push(i);
            const Json& e = list[i];
            if (!e.is_object() || e.size() != 2 || !e.contains("name") || !e.contains("path") ||
                !e["name"].is_string() || !e["path"].is_string())
                return ctx.Error("expected {\"name\": \"...\", \"path\": \"...\"}");
            SceneIndexEntry entry{e["name"].get<std::string>(), e["path"].get<std::string>()};
            // Names must be unique, paths need not be. When two entries share a path, Resolve by
            // that path gives the name of the first.
            for (const auto& other : entries)
                if (other.name == entry.name) return ctx.Error("duplicate scene name \"" + entry.name + "\"");
            entries.push_back(std::move(entry));
        }
        return true;
    };
    if (read())
        index_ = std::move(entries);
    else
        indexError_ = ctx.ErrorText();
    return index_;
}

bool SceneManager::Resolve(std::string_view name, std::string& sceneName, std::string& path, std::string& error) {
    const auto& entries = sceneIndex();
    // A broken index is reported as such here; otherwise its empty list would look like an unknown
    // scene name.
    if (!indexError_.empty()) {
        error = "cannot load scene \"" + std::string(name) + "\": " + indexError_;
        return false;
    }
    for (const auto& e : entries)
        if (e.name == name || e.path == name) {
            sceneName = e.name;
            path = e.path;
            return true;
        }
    error = "no scene named \"" + std::string(name) + "\" in " + AssetDatabase::DisplayName(kIndexPath);
    return false;
}

// ---- Loading --------------------------------------------------------------------------

Scene* SceneManager::LoadScene(std::string_view name, LoadSceneMode mode) {
    std::string sceneName, path, error;
    Json doc;
    Scene* scene = nullptr;
    // Each step runs only if the one before it succeeded, and the one that fails has filled error.
    if (Resolve(name, sceneName, path, error) && AssetDatabase::ReadJson(path, doc, error))
        scene = Complete(sceneName, path, doc, mode, error);
    if (!scene) {
        lastError_ = error;
        Log::Error("{}", error);
    }
    return scene;
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(std::string_view name, LoadSceneMode mode) {
    auto op = std::make_shared<AsyncOperation>();
    PendingLoad load;
    std::string error;
    // An unknown name fails at once, so the returned operation can already be done. A missing or
    // malformed scene file shows up only in OnFrameStart.
    if (!Resolve(name, load.name, load.path, error)) {
        Fail(*op, error);
        return op;
    }
    load.op = op;
    load.mode = mode;
    // The queue shares ownership of the operation: a caller that drops its pointer does not cancel
    // the load.
    loads_.push_back(std::move(load));
    return op;
}

Scene* SceneManager::Complete(const std::string& name, const std::string& path, const Json& doc, LoadSceneMode mode,
                              std::string& error) {
    StagedObjects staged;
    Scene* scene = SceneLoader::BuildSceneDocument(world_, doc, path, name, staged, error);
    if (!scene) return nullptr;
    const int handle = scene->handle();
    if (mode == LoadSceneMode::Single) {
        const Scene* persistent = world_.persistentSceneIfAny();
        // Handles are collected first because unloading changes the scene list being walked.
        // UnloadNow ignores a handle whose scene has gone in the meantime.
        std::vector<int> others;
        for (const auto& s : world_.scenes())
            if (s.get() != scene && s.get() != persistent) others.push_back(s->handle());
        for (int h : others) UnloadNow(h);
        // Done before Activate, so that the new scene is already the active one when Awake and
        // OnEnable run. Additive loads leave the active scene alone here.
        if (Scene* s = world_.FindScene(handle)) world_.SetActiveScene(*s);
    }
    SceneLoader::Activate(world_, staged);
    // Activation runs component hooks, which may unload this very scene, so the earlier pointer
    // can't be used any more.
    scene = world_.FindScene(handle);
    if (!scene) {
        error = "scene \"" + name + "\" was unloaded while it was being activated";
        return nullptr;
    }
    // Iterating over a copy lets a listener add or remove listeners. Such a change counts from the
    // next load on: one removed now is still called this time.
    auto listeners = loadedListeners_;
    for (auto& [id, fn] : listeners) {
        Scene* s = world_.FindScene(handle);
        if (!s) break;
        fn(*s, mode);
    }
    return world_.FindScene(handle);
}

void SceneManager::OnFrameStart() {
    // Unloads first, so that a load of the same name that is waiting finds the old copy gone.
    auto unloads = std::move(unloads_);
    // Must be empty before the loop: an unload requested by a listener then queues for the next
    // frame instead of joining this pass.
    unloads_.clear();
    for (auto& op : unloads) {
        // The operation turns done only after the unload listeners have run. If a Single load has
        // already taken the scene, it still ends done and without an error.
        UnloadNow(op->sceneHandle_);
        op->progress_ = 1;
        op->done_ = true;
    }
    // Only loads queued before this frame: a load always takes at least one frame.
    std::size_t budget = loads_.size();
    // With two loads queued, budget goes 2, 1, 0; a third one queued by the first scene's hooks
    // stays for the next frame.
    while (budget > 0 && !loads_.empty()) {
        PendingLoad& front = loads_.front();
        if (!front.read) {
            // Keeps a load that waits for activation from reading its file again each frame.
            front.read = true;
            std::string error;
            if (!AssetDatabase::ReadJson(front.path, front.doc, error)) {
                Fail(*front.op, error);
                // A failed read leaves the queue and the loop goes on, so it does not hold back
                // the loads behind it.
                loads_.pop_front();
                --budget;
                continue;
            }
            front.op->progress_ = 0.9f;
        }
        if (!front.op->allowActivation_) break;
        // The job leaves the queue before Complete runs hooks and listeners, which may queue loads
        // themselves. The reference front is dead after pop_front.
        PendingLoad job = std::move(front);
        loads_.pop_front();
        --budget;
        std::string error;
        Scene* scene = Complete(job.name, job.path, job.doc, job.mode, error);
        if (!scene) {
            Fail(*job.op, error);
            continue;
        }
        // Set after Complete returns, so hooks and loaded listeners of this scene still see isDone
        // as false.
        job.op->sceneHandle_ = scene->handle();
        job.op->progress_ = 1;
        job.op->done_ = true;
    }
}

// failed() looks only at error_, so the text passed in has to be non-empty for the operation to
// count as failed.
void SceneManager::Fail(AsyncOperation& op, const std::string& error) {
    op.error_ = error;
    op.sceneHandle_ = 0;
    op.progress_ = 1;
    op.done_ = true;
    lastError_ = error;
    Log::Error("{}", error);
}

// ---- Unloading ------------------------------------------------------------------------

std::shared_ptr<AsyncOperation> SceneManager::UnloadSceneAsync(int handle) {
    auto op = std::make_shared<AsyncOperation>();
    Scene* scene = world_.FindScene(handle);
    if (!scene) {
        Fail(*op, "cannot unload scene " + std::to_string(handle) + ": no such scene is loaded");
        return op;
    }
    if (scene == world_.persistentSceneIfAny()) {
        Fail(*op, "the DontDestroyOnLoad scene cannot be unloaded");
        return op;
    }
    if (IsUnloading(handle)) {
        Fail(*op, "scene \"" + scene->name() + "\" is already being unloaded");
        return op;
    }
    // Hides the scene from Listed at once, though it lives on until OnFrameStart. It has to
    // precede the search below, which could otherwise pick this same scene as the new active one.
    unloading_.insert(handle);
    op->sceneHandle_ = handle;
    unloads_.push_back(op);
    // New objects must not go to a scene that is about to vanish.
    if (world_.activeScene() == scene)
        for (const auto& s : world_.scenes())
            if (Listed(*s, world_.persistentSceneIfAny())) {
                world_.SetActiveScene(*s);
                break;
            }
    return op;
}

void SceneManager::UnloadNow(int handle) {
    // Erased before the lookup, so the handle of a scene that has already gone does not stay in
    // the set.
    unloading_.erase(handle);
    Scene* scene = world_.FindScene(handle);
    if (!scene) return;
    // Copied because the scene is gone when the listeners run; they get the handle and name only.
    const std::string name = scene->name();
    world_.UnloadSceneNow(*scene);
    auto listeners = unloadedListeners_;
    for (auto& [id, fn] : listeners) fn(handle, name);
}

// ---- Queries ----------------------------------------------------------------------------

// The persistent scene is made on first use: callers take it before walking the scene list.
bool SceneManager::Listed(const Scene& scene, const Scene* persistent) const {
    return scene.isLoaded() && &scene != persistent && !IsUnloading(scene.handle());
}

bool SceneManager::SetActiveScene(Scene& scene) {
    if (!Listed(scene, world_.persistentSceneIfAny())) return false;
    world_.SetActiveScene(scene);
    return true;
}

Scene* SceneManager::GetSceneByName(std::string_view name) const {
    const Scene* persistent = world_.persistentSceneIfAny();
    for (const auto& s : world_.scenes())
        if (s->name() == name && Listed(*s, persistent)) return s.get();
    return nullptr;
}

int SceneManager::sceneCount() const {
    const Scene* persistent = world_.persistentSceneIfAny();
    int n = 0;
    for (const auto& s : world_.scenes())
        if (Listed(*s, persistent)) ++n;
    return n;
}

Scene* SceneManager::GetSceneAt(int index) const {
    const Scene* persistent = world_.persistentSceneIfAny();
    // index drops only on listed scenes. For A, B being unloaded, C and index 1: A lowers it to 0,
    // B is skipped, C is returned. A negative index never meets 0 and gives null.
    for (const auto& s : world_.scenes())
        if (Listed(*s, persistent) && index-- == 0) return s.get();
    return nullptr;
}

// ---- Listeners --------------------------------------------------------------------------

int SceneManager::AddSceneLoadedListener(LoadedListener fn) {
    // Both listener kinds draw from one counter, so an id is unique across the two lists and
    // RemoveListener needs no kind.
    const int id = nextListenerId_++;
    loadedListeners_.emplace_back(id, std::move(fn));
    return id;
}

int SceneManager::AddSceneUnloadedListener(UnloadedListener fn) {
    const int id = nextListenerId_++;
    unloadedListeners_.emplace_back(id, std::move(fn));
    return id;
}

void SceneManager::RemoveListener(int id) {
    std::erase_if(loadedListeners_, [id](const auto& p) { return p.first == id; });
    std::erase_if(unloadedListeners_, [id](const auto& p) { return p.first == id; });
}

}  // namespace sky
