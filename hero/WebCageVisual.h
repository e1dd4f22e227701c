#pragma once
// The pooled web cage: wrapped around a webbed body it grows to 1.5 and
// lives a set time (or until the body dies or goes); shown at a tie point it
// grows to 2.7 and lives as long as its tie. It goes back to the pool once
// per use: its timer is zeroed before every return, also when it is
// switched off with its timer running.
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeBuilder.h"
#include "framework/IPooledObject.h"

namespace sky {

class ITelekinetic;

class WebCageVisual : public MonoBehaviour, public IPooledObject {
public:
    static void Describe(TypeBuilder<WebCageVisual>& t);

    static constexpr float MaxScale = 2.7f;
    static constexpr float SmallScale = 1.5f;
    static constexpr float ShowTimerDelay = 1.2f;

    // Wraps the body: a child of its transform at its origin with a random
    // turn, growing to SmallScale, back to the pool after `lifetime` s.
    void AttachToTelekineticEntity(ITelekinetic* body, float lifetime);
    // Grows to MaxScale (a tie-point cage).
    void Show();
    void RefreshDestoryTimer(float time) { reruntToPoolTimer = time; }
    // Zeroes the timer, forgets the body and goes back to the pool.
    void ReturnToPool();

    float ShowTimer() const { return showTimer; }
    float ReturnTimer() const { return reruntToPoolTimer; }
    float TargetScale() const { return targetScaleFactor; }
    ITelekinetic* Body() const { return parentObject.Get(); }

    std::string GetName() const override { return gameObject().name(); }
    void SetName(const std::string& value) override { gameObject().SetName(value); }

protected:
    void Update() override;
    void OnDisable() override;

private:
    float showTimer = 0.0f;
    float targetScaleFactor = 1.0f;
    float reruntToPoolTimer = 0.0f;  // 0 or less: no timer
    Ref<ITelekinetic> parentObject;
    bool wrapped = false;  // was given a body (a body gone counts as dead)
};

}  // namespace sky
