#pragma once
// The hero and the distance culler that a level's bots look for when they
// wake. One walk over the loaded scenes serves every bot of the same scene:
// the culler wakes dozens of bots in one step, and each would otherwise walk
// the whole level. What was found is kept while it lives; what was missing
// is looked for again at most once a frame.
#include <cstdint>
#include <unordered_map>

#include "engine/core/Ref.h"
#include "engine/core/World.h"

namespace sky {

class BotsActiveController;
class GameObject;
class PlayerController;

class BotsLevelLookup : public WorldSystem {
public:
    explicit BotsLevelLookup(World& world) : world_(world) {}

    struct Found {
        Ref<PlayerController> hero;
        Ref<BotsActiveController> culler;
    };

    // The hero (inactive ones too) and the culler for an object of a level.
    const Found& For(const GameObject& object);
    // Scene walks made so far (for tests and benchmarks).
    int Walks() const { return walks_; }

private:
    struct Entry {
        Found found;
        std::int64_t searchedFrame = -1;
    };

    World& world_;
    std::unordered_map<int, Entry> byScene_;
    int walks_ = 0;
};

}  // namespace sky
