#pragma once
// TweenSystem: the world's running tweens, advanced once per frame in the
// AfterUpdate phase (after Update, before delayed calls and routines), each
// on game time or unscaled time. Tweens made during the pass start with the
// next one.
#include <memory>
#include <vector>

#include "engine/core/World.h"
#include "engine/tween/Ease.h"

namespace sky {

class Object;
namespace detail {
class TweenCore;
}

class TweenSystem : public WorldSystem {
public:
    explicit TweenSystem(World& world);
    ~TweenSystem() override;
    TweenSystem(const TweenSystem&) = delete;
    TweenSystem& operator=(const TweenSystem&) = delete;

    void Add(std::shared_ptr<detail::TweenCore> tween);
    void Step(float deltaTime, float unscaledDeltaTime);

    // Kills the running tweens whose target is `target` (for a GameObject,
    // also those whose target is one of its components). Returns how many.
    int Kill(const Object& target, bool complete);
    int KillAll(bool complete);
    bool IsTweening(const Object& target) const;
    // Running tweens and sequences (not counting those inside sequences).
    int ActiveCount() const;

    // The ease of tweens that set none.
    Ease defaultEase() const { return defaultEase_; }
    void SetDefaultEase(Ease ease) { defaultEase_ = ease == Ease::Unset ? Ease::OutQuad : ease; }

private:
    bool Matches(const detail::TweenCore& t, const Object& target) const;

    World& world_;
    int phaseId_ = 0;
    std::vector<std::shared_ptr<detail::TweenCore>> tweens_;
    Ease defaultEase_ = Ease::OutQuad;
};

}  // namespace sky
