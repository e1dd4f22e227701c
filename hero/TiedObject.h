#pragma once
// One body tied by the web: the tie point, the time left until it is let
// go, its rope (on a "WebVisual" holder under the spawner) and the cage at
// the tie point.
#include "engine/core/PrefabTemplate.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"
#include "hero/WebCageVisual.h"

namespace sky {

class GameObject;
class ITelekinetic;
class LineRenderer;
class Transform;

class TiedObject {
public:
    static constexpr float webBentDeviation = -0.2f;  // sag of the rope at its middle, m
    static constexpr int RopePoints = 5;

    // A new "WebVisual" holder under `parent` at its origin, with a rope of 2
    // points styled as `ropeParams`.
    TiedObject(const Vector3& position, float timeToUntie, Transform& parent, const LineRenderer* ropeParams);

    const Vector3& Position() const { return position; }
    float TimeToUntie = 0.0f;

    // The cage taken from the pool at the tie point with a random turn, growing to full size.
    void ShowCage(const PrefabTemplate<WebCageVisual>& cageTemplate);
    // The rope from the body (a bot's ragdoll hips when it has them) to the tie point.
    void UpdateWebVisual(ITelekinetic& body);
    // The rope holder destroyed and the cage back in the pool.
    void Remove();

    LineRenderer* Rope() const { return lineRenderer.Get(); }
    GameObject* RopeHolder() const { return emptyChild.Get(); }
    WebCageVisual* Cage() const { return webCage.Get(); }

private:
    Vector3 position;
    Ref<LineRenderer> lineRenderer;
    Ref<GameObject> emptyChild;
    Ref<WebCageVisual> webCage;
};

}  // namespace sky
