#pragma once
// AnimationSystem: steps the world's enabled timelines, then its enabled
// animators, in the Animation phase (after Update and the delayed calls,
// before LateUpdate), in creation order, on the game clock or, for those
// that ask for it, on unscaled time.
#include "engine/core/HookList.h"
#include "engine/core/World.h"

namespace sky {

class Animator;
class PlayableDirector;

class AnimationSystem : public WorldSystem {
public:
    explicit AnimationSystem(World& world);
    ~AnimationSystem() override;
    AnimationSystem(const AnimationSystem&) = delete;
    AnimationSystem& operator=(const AnimationSystem&) = delete;

    void Add(Animator& animator);
    void Remove(Animator& animator);
    void Add(PlayableDirector& director);
    void Remove(PlayableDirector& director);

    // One Animation phase: every registered director and animator steps by
    // its clock's delta of the current frame.
    void Step();

    std::size_t animatorCount() const { return animators_.size(); }

private:
    World& world_;
    int phaseId_ = 0;
    HookList directors_;
    HookList animators_;
};

}  // namespace sky
