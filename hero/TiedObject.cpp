/*
 * Builds and updates what is seen of one tied body: a rope line on its own holder object and a
 * pooled cage at the tie point. The constructor makes the rope with its style, ShowCage adds the
 * cage, UpdateWebVisual redraws the rope from wherever the body is now, and Remove takes both
 * away. The time left is only stored here.
 */
#include "hero/TiedObject.h"

#include <cmath>

#include "bots/PatrollingBot.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/math/Random.h"
#include "engine/render/LineRenderer.h"
#include "framework/PoolSystem.h"
#include "hero/ITelekinetic.h"

namespace sky {

TiedObject::TiedObject(const Vector3& tiePoint, float timeToUntie, Transform& parent, const LineRenderer* ropeParams)
    : TimeToUntie(timeToUntie), position(tiePoint) {
    GameObject& holder = GameObject::Create("WebVisual", &parent);
    holder.transform().SetLocalPosition(Vector3::zero());
    holder.transform().SetLocalRotation(Quaternion::identity());
    holder.transform().SetLocalScale(Vector3::one());
    LineRenderer& rope = holder.AddComponent<LineRenderer>();
    rope.SetPositionCount(2);
    if (ropeParams) {
        rope.startWidth = ropeParams->startWidth;
        rope.endWidth = ropeParams->endWidth;
        rope.startColor = ropeParams->startColor;
        rope.endColor = ropeParams->endColor;
        rope.SetSharedMaterial(ropeParams->sharedMaterial());
    }
    emptyChild = Ref<GameObject>(&holder);
    lineRenderer = Ref<LineRenderer>(&rope);
}

void TiedObject::ShowCage(const PrefabTemplate<WebCageVisual>& cageTemplate) {
    WebCageVisual* cage = PoolSystem::GetInstanceAtPosition(cageTemplate, position, Random::rotation());
    // With no instance from the pool the body simply stays without a cage.
    if (!cage) return;
    cage->Show();
    webCage = Ref<WebCageVisual>(cage);
}

void TiedObject::UpdateWebVisual(ITelekinetic& body) {
    LineRenderer* rope = lineRenderer.Get();
    if (!rope) return;
    Vector3 start = body.GetTransform()->position();
    if (const auto* bot = dynamic_cast<const PatrollingBot*>(&body)) {
        bool withoutRagdoll = false;
        const Vector3 hips = bot->GetRagdollPosition(withoutRagdoll);
        // The flag comes back true when there is no ragdoll, and then the body's own position is
        // kept.
        if (!withoutRagdoll) start = hips;
    }
    rope->SetPositionCount(RopePoints);
    for (int i = 0; i < RopePoints; ++i) {
        const float f = static_cast<float>(i) / static_cast<float>(RopePoints - 1);
        Vector3 p = Vector3::LerpUnclamped(start, position, f);
        // The end points are left alone so the rope meets the body and the tie point exactly. With
        // 5 points, f = 0.25 sags by 0.2 x sin(45 degrees), about 0.14, and the middle by the full
        // 0.2.
        if (i > 0 && i < RopePoints - 1) p.y += webBentDeviation * std::sin(Mathf::PI * f);
        rope->SetPosition(i, p);
    }
}

void TiedObject::Remove() {
    if (GameObject* holder = emptyChild.Get()) Destroy(holder);
    // The cage came from the pool, so it goes back there, while the holder was created here and is
    // destroyed.
    if (WebCageVisual* cage = webCage.Get()) cage->ReturnToPool();
    // Cleared so that a second Remove finds nothing to destroy or return.
    emptyChild = {};
    webCage = {};
}

}  // namespace sky
