#pragma once
// A coin flying from an authored start point to an authored end point of the
// main canvas, at FlyingSpeed canvas units per second of real time (it runs
// while the game is paused), its scale following a curve of the squared
// distance left over the squared distance at its start. The mission-result
// screen starts one when it pays its bonus.
#include <vector>

#include "engine/anim/AnimationCurve.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/PrefabTemplate.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeBuilder.h"

namespace sky {

class GameObject;
class RectTransform;

class MissionResultFlyingMoneyController : public MonoBehaviour {
public:
    static constexpr float FlyingSpeed = 1536.8f;
    // A coin closer than this (canvas units) to its end point has arrived.
    static constexpr float ArrivalDistance = 0.1f;
    static constexpr float MaxScale = 3.0f;

    static void Describe(TypeBuilder<MissionResultFlyingMoneyController>& t);

    Ref<RectTransform> mainCanvas;
    Ref<RectTransform> startPosition;
    Ref<RectTransform> endPosition;
    PrefabTemplate<GameObject> flyingMoneyPrefab;
    AnimationCurve flyingMoneySizeCurve;

    // One coin from the start point to the end point.
    void OnMoneyEarned();

    const std::vector<Ref<GameObject>>& coins() const { return flyingMoneyList; }

protected:
    void Update() override;
    // Where a new coin goes among the canvas's children; last by default.
    virtual void PlaceOnCanvas(Transform& /*coin*/) {}

private:
    std::vector<Ref<GameObject>> flyingMoneyList;
    float startDistance = 0.0f;  // squared
};

}  // namespace sky
