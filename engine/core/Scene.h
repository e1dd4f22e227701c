#pragma once
// A loaded scene: a named set of root objects inside a World.
#include <memory>
#include <string>
#include <vector>

namespace sky {

class GameObject;
class World;

class Scene {
public:
    Scene(World& world, int handle, std::string name, std::string path);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    int handle() const { return handle_; }
    const std::string& name() const { return name_; }
    const std::string& path() const { return path_; }
    bool isLoaded() const { return loaded_; }
    // The world's template scene (World::templateScene): outside the scene
    // list, and nothing in it is ever active.
    bool holdsTemplates() const { return holdsTemplates_; }
    World& world() const { return world_; }

    const std::vector<std::unique_ptr<GameObject>>& roots() const { return roots_; }
    std::vector<GameObject*> GetRootGameObjects() const;

    // Loading order of the scene among the world's scenes (for stable dispatch).
    std::uint64_t loadSequence() const { return loadSequence_; }

private:
    friend class World;
    friend class GameObject;
    friend class Transform;

    World& world_;
    int handle_;
    std::string name_;
    std::string path_;
    bool loaded_ = true;
    bool holdsTemplates_ = false;
    std::uint64_t loadSequence_ = 0;
    std::vector<std::unique_ptr<GameObject>> roots_;
};

}  // namespace sky
