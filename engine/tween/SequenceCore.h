#pragma once
// A sequence: tweens and callbacks placed on one timeline. Its children are
// driven by its time only; each nested tween takes its start values when the
// sequence first reaches it. Children are updated in order of their start
// time (later ones win when they write the same value); a restarting loop
// puts every child back to its start, a yoyo loop runs them backwards.
#include <functional>
#include <memory>
#include <vector>

#include "engine/tween/TweenCore.h"

namespace sky::detail {

class SequenceCore : public TweenCore {
public:
    SequenceCore();

    // False (with a logged warning) once the sequence has started.
    bool Insert(float at, std::shared_ptr<TweenCore> tween);
    bool InsertCallback(float at, std::function<void()> callback);
    // End of the last item so far, and where the last item went.
    float end() const { return end_; }
    float lastStart() const { return lastStart_; }
    void AppendInterval(float seconds);

    float Duration() const override { return end_; }

protected:
    void Startup() override;
    void Render(int loop, float pos, bool fire) override;

private:
    struct Item {
        float start = 0.0f;
        std::shared_ptr<TweenCore> tween;
        std::function<void()> callback;
        float span() const { return tween ? tween->Span() : 0.0f; }
    };
    bool Locked() const;
    void MoveTo(float p, bool fire);

    std::vector<Item> items_;
    float end_ = 0.0f;
    float lastStart_ = 0.0f;
    int renderedLoop_ = -1;
    float last_ = -1.0f;  // last shown time; -1 so items at 0 run first time
};

}  // namespace sky::detail
