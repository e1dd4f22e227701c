/*
 * Moves reward coins across the canvas and removes them on arrival. OnMoneyEarned creates a coin,
 * adds it to flyingMoneyList and records the squared starting distance; Update then moves and
 * scales the listed coins in canvas-local coordinates until each is close enough to the end point
 * to be destroyed.
 */
#include "ui/MissionResultFlyingMoneyController.h"

#include "engine/core/GameObject.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Time.h"
#include "engine/ui/RectTransform.h"

namespace sky {

void MissionResultFlyingMoneyController::Describe(TypeBuilder<MissionResultFlyingMoneyController>& t) {
    t.Base<MonoBehaviour>();
    t.Field("mainCanvas", &MissionResultFlyingMoneyController::mainCanvas).NotEmpty();
    t.Field("startPosition", &MissionResultFlyingMoneyController::startPosition).NotEmpty();
    t.Field("endPosition", &MissionResultFlyingMoneyController::endPosition).NotEmpty();
    t.Field("flyingMoneyPrefab", &MissionResultFlyingMoneyController::flyingMoneyPrefab).NotEmpty();
    t.Field("flyingMoneySizeCurve", &MissionResultFlyingMoneyController::flyingMoneySizeCurve);
}

void MissionResultFlyingMoneyController::OnMoneyEarned() {
    RectTransform* canvas = mainCanvas.Get();
    RectTransform* start = startPosition.Get();
    const RectTransform* end = endPosition.Get();
    const GameObject* prefab = flyingMoneyPrefab.Get();
    if (!canvas || !start || !end || !prefab) return;
    GameObject* coin = Instantiate(*prefab, start);
    if (!coin) return;
    flyingMoneyList.emplace_back(coin);
    // The coin is detached, put at the start point's position and then parented to the canvas. The
    // distance below needs that last step, because it compares local positions under the canvas.
    coin->transform().SetParent(nullptr);
    coin->transform().SetPosition(start->position());
    coin->transform().SetParent(canvas);
    PlaceOnCanvas(coin->transform());
    coin->SetActive(true);
    startDistance = (canvas->InverseTransformPoint(end->position()) - coin->transform().localPosition()).sqrMagnitude();
}

void MissionResultFlyingMoneyController::Update() {
    const RectTransform* canvas = mainCanvas.Get();
    const RectTransform* end = endPosition.Get();
    // Walking backwards lets an arrived coin be erased without skipping the next one.
    for (std::size_t i = flyingMoneyList.size(); i-- > 0;) {
        GameObject* coin = flyingMoneyList[i].Get();
        // An entry whose coin is already gone, or that has lost its canvas or end point, is
        // dropped here.
        if (!coin || !canvas || !end) {
            if (coin) Destroy(coin);
            flyingMoneyList.erase(flyingMoneyList.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        Transform& t = coin->transform();
        const Vector3 target = canvas->InverseTransformPoint(end->position());
        // A frame of 0.02 s covers about 30.7 units. MoveTowards stops at the target, so a long
        // frame cannot overshoot it.
        const Vector3 at = Vector3::MoveTowards(t.localPosition(), target, FlyingSpeed * Time::unscaledDeltaTime());
        t.SetLocalPosition(at);
        const float left = (target - at).sqrMagnitude();
        // A coin that starts on its end point is at the end of its curve.
        const float progress = startDistance > 0.0f ? left / startDistance : 0.0f;
        // Squared distances make the curve uneven in distance: a coin starting 500 units away has
        // 62500 / 250000 = 0.25 left at the halfway point, not 0.5.
        t.SetLocalScale(Vector3::one() * (MaxScale * flyingMoneySizeCurve.Evaluate(progress)));
        if (left < ArrivalDistance * ArrivalDistance) {
            Destroy(coin);
            flyingMoneyList.erase(flyingMoneyList.begin() + static_cast<std::ptrdiff_t>(i));
        }
    }
}

}  // namespace sky
