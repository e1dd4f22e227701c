/*
 * Stores what identifies a scene and lists its root objects as plain pointers, which the scene
 * still owns.
 */
#include "engine/core/Scene.h"

#include "engine/core/GameObject.h"

namespace sky {

Scene::Scene(World& world, int handle, std::string name, std::string path)
    : world_(world), handle_(handle), name_(std::move(name)), path_(std::move(path)) {}

// Defined here because destroying the roots needs the complete GameObject type.
Scene::~Scene() = default;

std::vector<GameObject*> Scene::GetRootGameObjects() const {
    std::vector<GameObject*> out;
    out.reserve(roots_.size());
    for (auto& r : roots_) out.push_back(r.get());
    return out;
}

}  // namespace sky
