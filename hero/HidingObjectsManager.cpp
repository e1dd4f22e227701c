/*
 * Polls for scenery that covers the hero and fades it. Each tick first rechecks the pieces faded
 * earlier, then scans around the hero, with the same two tests in both passes. hiddenObjects lives
 * on between ticks, which lets a piece now outside the search radius still be shown again;
 * m_ahoList is rebuilt by each full tick.
 */
#include "hero/HidingObjectsManager.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/core/WorldFind.h"
#include "engine/log/Log.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "hero/AutoHidingObject.h"
#include "hero/CameraController.h"
#include "hero/PlayerController.h"

namespace sky {

void HidingObjectsManager::Describe(TypeBuilder<HidingObjectsManager>& t) {
    t.Base<MonoBehaviour>();
    t.Field("cameraController", &HidingObjectsManager::cameraController);
}

void HidingObjectsManager::Start() {
    if (const PlayerController* hero = world().FindObjectOfType<PlayerController>())
        m_playerTransform = Ref<Transform>(hero->GetTransform());
    m_ahoList.clear();
}

void HidingObjectsManager::Update() {
    // The frame that uses up the delay still returns, so the tick comes one frame later and the
    // real period is slightly over 0.5 s.
    if (tickDelay > 0.0f) {
        tickDelay -= Time::deltaTime();
        return;
    }
    tickDelay = TickPeriod;
    Tick();
}

bool HidingObjectsManager::InFrontOfPlayer(const AutoHidingObject& obj) const {
    // With the view along +z, a piece at z 4 and the hero at z 6 give 2, so the piece counts as in
    // front; a piece at z 8 gives -2.
    const Vector3 toHero = m_playerTransform->position() - obj.transform().position();
    return transform().InverseTransformDirection(toHero).z > 0.0f;
}

bool HidingObjectsManager::OnScreen(const AutoHidingObject& obj) const {
    return cameraController->InFrustum(&obj.transform());
}

void HidingObjectsManager::Tick() {
    // The two test helpers use these refs unchecked, so this guard must stay ahead of them.
    if (!cameraController || !m_playerTransform) {
        if (!reportedMissing)
            Log::Error("HidingObjectsManager on {}: no {} in its scene, scenery is not faded", gameObject().name(),
                       cameraController ? "hero" : "camera rig");
        reportedMissing = true;
        return;
    }
    // 1. The faded pieces, last to first: gone, or no longer hiding the hero.
    for (auto i = hiddenObjects.size(); i-- > 0;) {
        AutoHidingObject* obj = hiddenObjects[i].Get();
        if (obj && InFrontOfPlayer(*obj) && OnScreen(*obj)) continue;
        if (obj) obj->Show();
        // Erasing shifts only the elements after i, which the backward loop has already visited.
        hiddenObjects.erase(hiddenObjects.begin() + static_cast<std::ptrdiff_t>(i));
    }
    // 2. The fadeable pieces near the hero, once per collider.
    m_ahoList.clear();
    const int found = Physics::OverlapSphereNonAlloc(m_playerTransform->position(), PalmSearchRadius, colliders);
    // Only the first `found` slots belong to this scan; later ones may still hold colliders from
    // an earlier one.
    for (int i = 0; i < found; ++i)
        if (const Collider* c = colliders[static_cast<std::size_t>(i)].Get())
            if (AutoHidingObject* aho = c->gameObject().GetComponent<AutoHidingObject>()) m_ahoList.emplace_back(aho);
    // 3. Fade what hides the hero, show the rest.
    for (const Ref<AutoHidingObject>& ref : m_ahoList) {
        AutoHidingObject* obj = ref.Get();
        if (!obj) continue;
        if (InFrontOfPlayer(*obj) && OnScreen(*obj)) {
            obj->Hide();
            // A piece with several colliders appears several times in m_ahoList, and one already
            // faded turns up again each tick, so it is added only once.
            if (std::find(hiddenObjects.begin(), hiddenObjects.end(), ref) == hiddenObjects.end())
                hiddenObjects.push_back(ref);
        } else {
            obj->Show();
        }
    }
}

}  // namespace sky
