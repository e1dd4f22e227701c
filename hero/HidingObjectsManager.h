#pragma once
// Placed with the scripted camera rig, its forward along the view: twice a
// second it fades the fadeable scenery within 3 m of the hero that stands
// between the camera and the hero and is on screen, and makes the pieces it
// faded solid again once they no longer hide the hero. "In front" means the
// vector from the piece to the hero has a positive forward part in this
// object's own axes.
//
// Without its camera rig or a hero in the scene it skips its ticks and logs
// once.
#include <array>
#include <vector>

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeBuilder.h"

namespace sky {

class AutoHidingObject;
class CameraController;
class Collider;
class Transform;

class HidingObjectsManager : public MonoBehaviour {
public:
    static void Describe(TypeBuilder<HidingObjectsManager>& t);

    static constexpr float TickPeriod = 0.5f;
    static constexpr int MaxCollidersToFind = 50;
    static constexpr float PalmSearchRadius = 3.0f;

    Ref<CameraController> cameraController;

    const std::vector<Ref<AutoHidingObject>>& HiddenObjects() const { return hiddenObjects; }
    const std::vector<Ref<AutoHidingObject>>& NearObjects() const { return m_ahoList; }
    // One tick now (the frame countdown calls it every 0.5 s).
    void Tick();

protected:
    void Start() override;
    void Update() override;

private:
    bool InFrontOfPlayer(const AutoHidingObject& obj) const;
    bool OnScreen(const AutoHidingObject& obj) const;

    std::vector<Ref<AutoHidingObject>> m_ahoList;
    std::vector<Ref<AutoHidingObject>> hiddenObjects;
    Ref<Transform> m_playerTransform;
    float tickDelay = TickPeriod;
    bool reportedMissing = false;
    std::array<Ref<Collider>, MaxCollidersToFind> colliders;
};

}  // namespace sky
