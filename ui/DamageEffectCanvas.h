#pragma once
// The red hit flash: its object is shown for effectShowTime seconds (game
// time) with its timeline playing; a flash during a flash restarts the
// timeline and the time.
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeBuilder.h"

namespace sky {

class PlayableDirector;

class DamageEffectCanvas : public MonoBehaviour {
public:
    static void Describe(TypeBuilder<DamageEffectCanvas>& t);

    Ref<PlayableDirector> director;
    float effectShowTime = 1.0f;

    void Show();
    float timeLeft() const { return currEffectShowTime; }

protected:
    void Update() override;

private:
    float currEffectShowTime = -1.0f;
};

}  // namespace sky
