/*
 * Moves an arrow through two legs, one step per frame, with arrowState choosing the leg. Init sets
 * the points and starts the first leg, and the end of the second one notifies the spawner and
 * retires the arrow, which then needs a new Init to fly again.
 */
#include "ui/ExperienceArrowMover.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/RectTransform.h"
#include "framework/PoolSystem.h"
#include "ui/ProgressBarArrowSpawner.h"

namespace sky {

void ExperienceArrowMover::Describe(TypeBuilder<ExperienceArrowMover>& t) {
    t.Base<MonoBehaviour>();
    t.Field("uiElement", &ExperienceArrowMover::uiElement);
    t.Field("speed", &ExperienceArrowMover::speed);
}

void ExperienceArrowMover::Init(const Vector2& first, const Vector2& second, ProgressBarArrowSpawner* spawner) {
    firstDestination = first;
    secondDestination = second;
    arrowSpawner = Ref<ProgressBarArrowSpawner>(spawner);
    arrowState = ArrowState::moveAside;
    gameObject().SetActive(true);
    transform().SetLocalScale(Vector3::one());
}

bool ExperienceArrowMover::MoveTowards(const Vector2& point, float step) {
    RectTransform* rect = uiElement.Get();
    // Without a rectangle each leg counts as finished, so the arrow still reports its arrival and
    // returns to the pool.
    if (!rect) return true;
    const Vector2 from = rect->anchoredPosition();
    const Vector2 delta = point - from;
    const float distance = delta.magnitude();
    // A remaining distance within the step lands exactly on the point, so it is not overshot. With
    // 7 units left and a step of 3, the distance goes 7, 4, 1, and 1 squared is below the
    // threshold of 4.
    rect->SetAnchoredPosition(distance <= step || distance <= 0.0f ? point : from + delta * (step / distance));
    return (point - rect->anchoredPosition()).sqrMagnitude() < destinationThresholdSqrt;
}

void ExperienceArrowMover::Update() {
    const float step = speed * Time::deltaTime();
    switch (arrowState) {
        case ArrowState::idle:
            return;
        case ArrowState::moveAside:
            if (MoveTowards(firstDestination, step)) arrowState = ArrowState::moveToExpBar;
            return;
        case ArrowState::moveToExpBar:
            if (!MoveTowards(secondDestination, step)) return;
            if (ProgressBarArrowSpawner* spawner = arrowSpawner.Get()) spawner->UpdateMainExp();
            // Idle is set before the arrow is handed back, so a reused one stands still until
            // Init.
            arrowState = ArrowState::idle;
            gameObject().SetActive(false);
            PoolSystem::ReturnToPool(this);
            return;
    }
}

}  // namespace sky
