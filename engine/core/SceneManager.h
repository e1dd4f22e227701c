#pragma once
// SceneManager: loads scenes by the names of the scene index
// (assets/scenes/index.json), single or additive, synchronously or over
// frames; unloads by scene handle; keeps the active scene and reports loads
// and unloads to listeners. One per world: `world.System<SceneManager>()`.
//
// Asynchronous loads read their file in the FrameStart phase of the next
// frame (progress 0.9), then wait there while allowSceneActivation is false
// (a waiting load also holds back the loads queued after it). Activation
// happens in FrameStart: in Single mode every other scene except the
// DontDestroyOnLoad one is unloaded, then the new objects get OnAfterLoad,
// Awake and OnEnable, then sceneLoaded listeners run; their Starts run
// before that frame's Updates. Pending unloads run first in FrameStart.
// A scene being unloaded is no longer listed (sceneCount, GetSceneAt,
// GetSceneByName), so a scene of the same name can load meanwhile.
#include <deque>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/TypeInfo.h"
#include "engine/core/World.h"

namespace sky {

enum class LoadSceneMode { Single, Additive };

struct SceneIndexEntry {
    std::string name;
    std::string path;  // asset path of the scene file
};

// Progress of an asynchronous load or unload. isDone also when it failed;
// progress is 1 once done.
class AsyncOperation {
public:
    float progress() const { return progress_; }
    bool isDone() const { return done_; }
    bool allowSceneActivation() const { return allowActivation_; }
    void SetAllowSceneActivation(bool allow) { allowActivation_ = allow; }
    bool failed() const { return !error_.empty(); }
    const std::string& error() const { return error_; }
    // The scene loaded (once done) or being unloaded; 0 when a load failed.
    int sceneHandle() const { return sceneHandle_; }

private:
    friend class SceneManager;
    float progress_ = 0;
    bool done_ = false;
    bool allowActivation_ = true;
    int sceneHandle_ = 0;
    std::string error_;
};

class SceneManager : public WorldSystem {
public:
    explicit SceneManager(World& world);
    ~SceneManager() override;
    SceneManager(const SceneManager&) = delete;
    SceneManager& operator=(const SceneManager&) = delete;

    // The scene manager of the current world.
    static SceneManager& Current();

    static constexpr const char* kIndexPath = "scenes/index.json";
    // Entries of the scene index, read on first use (empty when it cannot be read).
    const std::vector<SceneIndexEntry>& sceneIndex();

    // Loads now; returns the scene, or null (error logged, world unchanged).
    // Single mode destroys the other scenes inside the call, so code on an
    // object of those scenes must not touch itself afterwards: prefer
    // LoadSceneAsync from game code.
    Scene* LoadScene(std::string_view name, LoadSceneMode mode = LoadSceneMode::Single);
    std::shared_ptr<AsyncOperation> LoadSceneAsync(std::string_view name, LoadSceneMode mode = LoadSceneMode::Single);
    std::shared_ptr<AsyncOperation> UnloadSceneAsync(int handle);
    std::shared_ptr<AsyncOperation> UnloadSceneAsync(const Scene& scene) { return UnloadSceneAsync(scene.handle()); }
    // The error of the last failed load or unload.
    const std::string& lastError() const { return lastError_; }

    Scene* GetActiveScene() const { return world_.activeScene(); }
    // False for the DontDestroyOnLoad scene and scenes being unloaded.
    bool SetActiveScene(Scene& scene);
    Scene* GetSceneByName(std::string_view name) const;
    Scene* GetSceneByHandle(int handle) const { return world_.FindScene(handle); }
    // Loaded scenes, without the DontDestroyOnLoad scene and those being unloaded.
    int sceneCount() const;
    Scene* GetSceneAt(int index) const;
    bool IsUnloading(int handle) const { return unloading_.count(handle) != 0; }

    using LoadedListener = std::function<void(Scene&, LoadSceneMode)>;
    using UnloadedListener = std::function<void(int handle, const std::string& name)>;
    int AddSceneLoadedListener(LoadedListener fn);
    int AddSceneUnloadedListener(UnloadedListener fn);
    void RemoveListener(int id);

private:
    struct PendingLoad {
        std::shared_ptr<AsyncOperation> op;
        std::string name;
        std::string path;
        LoadSceneMode mode = LoadSceneMode::Single;
        bool read = false;
        Json doc;
    };

    void OnFrameStart();
    bool Resolve(std::string_view name, std::string& sceneName, std::string& path, std::string& error);
    Scene* Complete(const std::string& name, const std::string& path, const Json& doc, LoadSceneMode mode,
                    std::string& error);
    void UnloadNow(int handle);
    void Fail(AsyncOperation& op, const std::string& error);
    bool Listed(const Scene& scene, const Scene* persistent) const;

    World& world_;
    int phaseId_ = 0;
    bool indexRead_ = false;
    std::string indexError_;
    std::vector<SceneIndexEntry> index_;
    std::deque<PendingLoad> loads_;
    std::vector<std::shared_ptr<AsyncOperation>> unloads_;
    std::set<int> unloading_;
    std::string lastError_;
    int nextListenerId_ = 1;
    std::vector<std::pair<int, LoadedListener>> loadedListeners_;
    std::vector<std::pair<int, UnloadedListener>> unloadedListeners_;
};

}  // namespace sky
