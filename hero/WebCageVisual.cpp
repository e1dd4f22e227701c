/*
 * Drives a pooled cage with two separate countdowns, one for its growth and one for its return to
 * the pool. Wrapping a body starts both, while Show starts only the growth, so a cage merely shown
 * stays until someone else returns it. Expiry, the body's death and being switched off all end in
 * ReturnToPool.
 */
#include "hero/WebCageVisual.h"

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/math/Random.h"
#include "framework/PoolSystem.h"
#include "hero/ITelekinetic.h"

namespace sky {

void WebCageVisual::Describe(TypeBuilder<WebCageVisual>& t) { t.Base<MonoBehaviour>(); }

void WebCageVisual::AttachToTelekineticEntity(ITelekinetic* body, float lifetime) {
    targetScaleFactor = SmallScale;
    parentObject = Ref<ITelekinetic>(body);
    // Kept beside the reference so Update can tell a body that has gone from one never given;
    // without a body only the timer ends the use.
    wrapped = body != nullptr;
    showTimer = ShowTimerDelay;
    reruntToPoolTimer = lifetime;
    if (Transform* bodyTransform = body ? body->GetTransform() : nullptr) {
        transform().SetParent(bodyTransform, true);
        transform().SetLocalPosition(Vector3::zero());
        transform().SetLocalRotation(Random::rotation());
    }
}

void WebCageVisual::Show() {
    showTimer = ShowTimerDelay;
    targetScaleFactor = MaxScale;
}

void WebCageVisual::Update() {
    const float dt = Time::deltaTime();
    if (showTimer > 0.0f) {
        showTimer -= dt;
        // Both sizes share one growth rate, and the clamp stops the smaller early: 1.5 is reached
        // after 1.5 / 2.7 x 1.2 = 0.67 s, 2.7 after the full 1.2 s. The clamp also absorbs the
        // last frame, when the timer drops below zero.
        const float scale = Mathf::Clamp((1.0f - showTimer / ShowTimerDelay) * MaxScale, 0.1f, targetScaleFactor);
        transform().SetLocalScale(Vector3(scale, scale, scale));
    }
    if (reruntToPoolTimer > 0.0f) {
        reruntToPoolTimer -= dt;
        const ITelekinetic* body = parentObject.Get();
        const bool bodyDead = wrapped && (!body || body->IsDead());
        if (reruntToPoolTimer <= 0.0f || bodyDead) ReturnToPool();
    }
}

void WebCageVisual::OnDisable() {
    if (reruntToPoolTimer > 0.0f) ReturnToPool();
}

void WebCageVisual::ReturnToPool() {
    // Zeroed first: parking switches the cage off, which must not return it again.
    reruntToPoolTimer = 0.0f;
    parentObject = {};
    wrapped = false;
    // A cage going down with its body is not parked: it is being destroyed.
    if (!gameObject().isDestroyPending()) PoolSystem::ReturnToPool(this);
}

}  // namespace sky
