#pragma once
// A build spot: a listed piece whose telekinetic component is enabled,
// dropped into the spot's volume, is consumed and the spot becomes a solid
// structure on the "Obstacles" layer (reported as a solved puzzle and a
// building built). readyFromStart builds it at start without a report.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeBuilder.h"
#include "engine/render/Material.h"
#include "world/IEntity.h"

namespace sky {

class AnalyticsManager;
class Collider;
class GameObject;
class ILevelEntitiesManager;
class IQuestsManager;
class MeshRenderer;

class ObjectPlaceTrigger : public MonoBehaviour, public IEntity {
public:
    static void Describe(TypeBuilder<ObjectPlaceTrigger>& t);

    std::vector<Ref<GameObject>> suitableObjects;
    Ref<MeshRenderer> placeRenderer;
    std::shared_ptr<Material> onBuildMaterial;
    Ref<Collider> triggerCollider;
    Ref<Collider> solidCollider;
    std::string title = "Building Fragment";
    bool readyFromStart = false;

    void Build();
    bool IsBuilt() const { return activated; }

    void SetVisibleForPlayer(bool) override {}
    bool IsVisibleForPlayer() const override { return true; }
    Transform* GetTransform() const override { return &transform(); }
    Transform* GetPointerAnchor() const override { return &transform(); }
    std::string GetEntityName() const override { return title; }

protected:
    void Start() override;
    void OnDisable() override;
    void OnTriggerEnter(Collider& other) override;

    Ref<IQuestsManager> questsManager;
    Ref<AnalyticsManager> analyticsManager;
    Ref<ILevelEntitiesManager> levelEntitiesManager;
    bool activated = false;
    int layerObstacles = -1;
};

}  // namespace sky
