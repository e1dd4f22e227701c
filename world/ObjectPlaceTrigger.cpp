/*
 * Turns a build spot into a solid structure, either at start or when a fitting piece enters its
 * trigger. Both ways go through Build, which sets the flag that makes later trigger entries do
 * nothing. Only the trigger path consumes a piece and reports to analytics and quests. The spot is
 * registered with the level entities manager from Start until it is disabled.
 */
#include "world/ObjectPlaceTrigger.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/LayerMask.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderCodecs.h"
#include "flow/IQuestsManager.h"
#include "framework/SystemsManager.h"
#include "hero/SimpleTelekineticObject.h"
#include "services/AnalyticsManager.h"
#include "world/ILevelEntitiesManager.h"

namespace sky {

void ObjectPlaceTrigger::Describe(TypeBuilder<ObjectPlaceTrigger>& t) {
    t.Base<MonoBehaviour>();
    t.Field("suitableObjects", &ObjectPlaceTrigger::suitableObjects);
    t.Field("placeRenderer", &ObjectPlaceTrigger::placeRenderer);
    t.Field("onBuildMaterial", &ObjectPlaceTrigger::onBuildMaterial);
    t.Field("triggerCollider", &ObjectPlaceTrigger::triggerCollider);
    t.Field("solidCollider", &ObjectPlaceTrigger::solidCollider);
    t.Field("title", &ObjectPlaceTrigger::title);
    t.Field("readyFromStart", &ObjectPlaceTrigger::readyFromStart);
    t.Inject("questsManager", &ObjectPlaceTrigger::questsManager);
    t.Inject("analyticsManager", &ObjectPlaceTrigger::analyticsManager);
    t.Inject("levelEntitiesManager", &ObjectPlaceTrigger::levelEntitiesManager);
}

void ObjectPlaceTrigger::Start() {
    SystemsManager::InjectSystemsTo(this);
    layerObstacles = LayerMask::NameToLayer("Obstacles");
    if (ILevelEntitiesManager* registry = levelEntitiesManager.Get()) registry->RegisterLevelEntity(this);
    if (readyFromStart) Build();
}

void ObjectPlaceTrigger::OnDisable() {
    if (ILevelEntitiesManager* registry = levelEntitiesManager.Get()) registry->UnregisterLevelEntity(this);
}

void ObjectPlaceTrigger::OnTriggerEnter(Collider& other) {
    if (activated) return;
    GameObject& piece = other.gameObject();
    // Pieces are matched by object identity, so another object of the same kind or name is not
    // accepted.
    const bool listed = std::any_of(suitableObjects.begin(), suitableObjects.end(),
                                    [&](const Ref<GameObject>& s) { return s.Get() == &piece; });
    if (!listed) return;
    SimpleTelekineticObject* telekinetic = piece.GetComponent<SimpleTelekineticObject>();
    if (!telekinetic || !telekinetic->enabled()) return;
    // Switched off before the build, so the same piece fails the enabled check above at any other
    // spot it touches.
    telekinetic->SetEnabled(false);
    Build();
    piece.SetActive(false);
    // Tries the injection again if the quests manager was not available at Start; the reports
    // below are skipped for a manager that is still absent.
    if (!questsManager && SystemsManager::IsInitialized()) SystemsManager::InjectSystemsTo(this);
    if (AnalyticsManager* analytics = analyticsManager.Get()) analytics->SendEnvironmentActivationEvent(title);
    if (IQuestsManager* quests = questsManager.Get()) {
        quests->OnPuzleSolved(title);
        quests->OnBuildingBuilt();
    }
}

// Needs no piece and sends no report. Each reference is optional: an unset collider or renderer is
// skipped and the rest of the change still happens.
void ObjectPlaceTrigger::Build() {
    activated = true;
    if (Collider* trigger = triggerCollider.Get()) trigger->SetEnabled(false);
    if (Collider* solid = solidCollider.Get()) solid->SetEnabled(true);
    if (MeshRenderer* place = placeRenderer.Get()) place->SetSharedMaterial(onBuildMaterial);
    // The layer is still -1 when Build is called before Start, so it is looked up here too. If the
    // name gives no layer, the object keeps the one it has.
    if (layerObstacles < 0) layerObstacles = LayerMask::NameToLayer("Obstacles");
    if (layerObstacles >= 0) gameObject().SetLayer(layerObstacles);
}

}  // namespace sky
