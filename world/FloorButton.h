#pragma once
// A pressure plate: detectable colliders staying on it add their contact
// time until it reaches neededPushTime; then it presses (materials, an
// object, a timeline, the cumulative trigger counted up, the activation and
// the solved puzzle reported) and leaves the entity registry. A detectable
// collider leaving resets it when resetObjectOnButtonReset, and counts its
// cumulative trigger down only when this button counted it up.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeBuilder.h"
#include "engine/physics/LayerMask.h"
#include "engine/render/Material.h"
#include "world/IEntity.h"

namespace sky {

class AnalyticsManager;
class Collider;
class CumulativeTrigger;
class GameObject;
class ILevelEntitiesManager;
class IQuestsManager;
class MeshRenderer;
class PlayableDirector;

class FloorButton : public MonoBehaviour, public IEntity {
public:
    static void Describe(TypeBuilder<FloorButton>& t);

    LayerMask detectableObjects;
    Ref<MeshRenderer> meshRenderer;
    std::shared_ptr<Material> defaultMaterial;
    std::shared_ptr<Material> pushedMaterial;
    std::vector<Ref<MeshRenderer>> renderersToChange;
    std::shared_ptr<Material> newRenderersMaterial;
    float neededPushTime = 1.0f;
    std::string title = "Floor Button";
    Ref<CumulativeTrigger> cumulativeTrigger;
    Ref<GameObject> objToActivate;
    Ref<PlayableDirector> directorToPlay;
    bool resetObjectOnButtonReset = false;

    bool IsPushed() const { return isPushed; }
    void Push();
    void ResetState();
    bool IsObjectDetectable(const GameObject& go) const;
    float PushTime() const { return pushTime; }

    void SetVisibleForPlayer(bool) override {}
    bool IsVisibleForPlayer() const override { return true; }
    Transform* GetTransform() const override { return &transform(); }
    Transform* GetPointerAnchor() const override { return &transform(); }
    std::string GetEntityName() const override { return title; }

protected:
    void Start() override;
    void OnDisable() override;
    void OnTriggerStay(Collider& other) override;
    void OnTriggerExit(Collider& other) override;

    Ref<AnalyticsManager> analyticsManager;
    Ref<ILevelEntitiesManager> levelEntitiesManager;
    Ref<IQuestsManager> questsManager;
    float pushTime = 0.0f;
    bool isPushed = false;
    // This button's press is among the trigger's count (raised by Push, given
    // back once on a detectable leave).
    bool countedUp = false;
};

}  // namespace sky
