#pragma once
// Shakes and punches: a Vector3 that leaves its start value through a path
// of offsets (decided when the tween starts) and comes back to it at the end.
#include <functional>
#include <vector>

#include "engine/math/Vector3.h"
#include "engine/tween/TweenCore.h"

namespace sky::detail {

class OffsetTween : public TweenCore {
public:
    enum class Kind { Shake, Punch };

    OffsetTween(Kind kind, std::function<Vector3()> getter, std::function<void(Vector3)> setter, float seconds);

    Vector3 strength;  // shake strength per axis, or the punch vector
    int vibrato = 10;
    float randomness = 90.0f;
    float elasticity = 1.0f;
    bool fadeOut = true;
    bool snapping = false;
    ShakeRandomnessMode mode = ShakeRandomnessMode::Full;
    std::function<bool()> alive;

protected:
    void Startup() override;
    void Render(int loop, float pos, bool fire) override;

private:
    Kind kind_;
    std::function<Vector3()> getter_;
    std::function<void(Vector3)> setter_;
    Vector3 base_;
    std::vector<Vector3> points_;  // offsets from base_, the last one zero
};

}  // namespace sky::detail
