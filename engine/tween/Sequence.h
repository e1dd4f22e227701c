#pragma once
// Sequence: tweens and callbacks on one timeline (Tweens::Sequence()).
// Items are added before the sequence starts: Append puts one after the
// end, Join at the start of the last added item, Insert at a time.
// A tween in a sequence keeps its own delay, ease and finite loops but is
// driven by the sequence (its update mode and target checks no longer apply).
#include <functional>

#include "engine/tween/Tween.h"

namespace sky {

class Sequence : public Tween {
public:
    Sequence() = default;
    explicit Sequence(std::shared_ptr<detail::TweenCore> core) : Tween(std::move(core)) {}

    Sequence& Append(const Tween& tween);
    Sequence& Join(const Tween& tween);
    Sequence& Insert(float atPosition, const Tween& tween);
    Sequence& AppendInterval(float seconds);
    Sequence& AppendCallback(std::function<void()> callback);
    Sequence& InsertCallback(float atPosition, std::function<void()> callback);
};

}  // namespace sky
