#pragma once
// Loads every authored file under an asset root the way the game does and
// returns one message per fault, each naming the file and the JSON path:
// scenes (by their index entry), prefabs, data assets, materials, sprites,
// the input axes and the physics layers; every scene file must be in the
// index, and every string field that names a scene must name an indexed one.
#include <algorithm>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "engine/core/AssetDatabase.h"
#include "engine/core/Prefab.h"
#include "engine/core/PrefabTemplateStore.h"
#include "engine/core/SceneManager.h"
#include "engine/core/World.h"
#include "engine/input/InputSystem.h"
#include "engine/log/Log.h"
#include "engine/physics/PhysicsLayers.h"
#include "engine/render/Material.h"
#include "engine/ui/SpriteLibrary.h"

namespace sky::test {

// A key whose string value (or list of strings) names a scene: any key with
// "scene" in it ("nextSceneName", "sceneToLoad"), or one ending in "levelName".
inline bool NamesAScene(std::string key) {
    std::transform(key.begin(), key.end(), key.begin(), [](unsigned char c) { return std::tolower(c); });
    const std::string level = "levelname";
    return key.find("scene") != std::string::npos ||
           (key.size() >= level.size() && key.compare(key.size() - level.size(), level.size(), level) == 0);
}

// Walks a document for scene names that are not in `scenes`; an empty name
// means "none" and passes.
inline void FindUnknownSceneNames(const Json& node, const std::string& path, const std::string& file,
                                  const std::set<std::string>& scenes, std::vector<std::string>& faults) {
    auto check = [&](const Json& value, const std::string& at) {
        if (value.is_string() && !value.get<std::string>().empty() && !scenes.contains(value.get<std::string>()))
            faults.push_back(file + ": " + at + ": names no scene of the index: \"" + value.get<std::string>() + "\"");
    };
    if (node.is_object()) {
        for (auto it = node.begin(); it != node.end(); ++it) {
            const std::string at = path + "." + it.key();
            if (NamesAScene(it.key())) {
                if (it.value().is_array()) {
                    for (std::size_t i = 0; i < it.value().size(); ++i)
                        check(it.value()[i], at + "[" + std::to_string(i) + "]");
                } else {
                    check(it.value(), at);
                }
            }
            FindUnknownSceneNames(it.value(), at, file, scenes, faults);
        }
    } else if (node.is_array()) {
        for (std::size_t i = 0; i < node.size(); ++i)
            FindUnknownSceneNames(node[i], path + "[" + std::to_string(i) + "]", file, scenes, faults);
    }
}

// The faults of the asset root that AssetDatabase currently uses. The game's
// types must be registered.
inline std::vector<std::string> ContentFaults() {
    namespace fs = std::filesystem;
    const fs::path root = AssetDatabase::root();
    std::vector<std::string> faults;
    // Everything the engine logs as an error while loading is a fault too.
    auto collect = [&faults](const LogCapture& log) {
        for (const LogLine& l : log.Lines())
            if (l.level >= LogLevel::Error) faults.push_back(l.text);
    };

    std::set<std::string> sceneNames, indexedPaths;
    {
        World w;
        for (const SceneIndexEntry& e : w.System<SceneManager>().sceneIndex()) {
            sceneNames.insert(e.name);
            indexedPaths.insert(fs::path(e.path).lexically_normal().generic_string());
        }
    }

    std::vector<std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(root))
        if (entry.is_regular_file() && entry.path().extension() == ".json")
            files.push_back(entry.path().lexically_relative(root).generic_string());
    std::sort(files.begin(), files.end());

    for (const std::string& path : files) {
        const std::string folder = path.substr(0, path.find('/'));
        Json json;
        std::string error;
        if (!AssetDatabase::ReadJson(path, json, error)) {
            faults.push_back(error);
            continue;
        }
        if (path != SceneManager::kIndexPath)
            FindUnknownSceneNames(json, "$", AssetDatabase::DisplayName(path), sceneNames, faults);

        LogCapture log;
        if (path == SceneManager::kIndexPath) {
            // Read above, through the scene manager.
        } else if (folder == "scenes") {
            if (!indexedPaths.contains(path)) {
                faults.push_back(AssetDatabase::DisplayName(path) + ": not listed in " + SceneManager::kIndexPath);
                continue;
            }
            World w;
            SceneManager& sm = w.System<SceneManager>();
            if (!sm.LoadScene(path) && log.Count(LogLevel::Error) == 0) faults.push_back(sm.lastError());
        } else if (folder == "materials") {
            if (!Material::TryLoad((root / path).string(), error)) faults.push_back(error);
        } else if (folder == "ui") {
            if (!SpriteLibrary::Get(path) && log.Count(LogLevel::Error) == 0)
                faults.push_back(AssetDatabase::DisplayName(path) + ": not a sprite");
        } else if (folder == "input") {
            World w;
            w.System<InputSystem>().LoadAxesFile(root / path);
        } else if (folder == "physics") {
            if (!PhysicsLayers::Global().LoadFile((root / path).string()) && log.Count(LogLevel::Error) == 0)
                faults.push_back(AssetDatabase::DisplayName(path) + ": not a layer table");
        } else if (folder == "prefabs") {
            // Built whole, as the template a pool copies from (no hook runs).
            Prefab* prefab = AssetDatabase::TryLoad<Prefab>(path, error);
            World w;
            if (!prefab || !w.System<PrefabTemplateStore>().Get(*prefab, error)) faults.push_back(error);
        } else {
            // Data assets, each with everything it refers to.
            if (!AssetDatabase::TryLoadObject(path, error)) faults.push_back(error);
        }
        collect(log);
    }
    return faults;
}

}  // namespace sky::test
