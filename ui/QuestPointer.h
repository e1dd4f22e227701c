#pragma once
// A single arrow that points at the current quest target the tutorial gives.
// Once a second of game time it asks whether there is an active quest, a
// target and level hints on, and shows its arrow exactly then; each frame
// the shown arrow turns toward the target as the camera sees it.
//
// Only the world-space variant (QuestPointer3D) fills its services: it runs
// Init on the level-ready channel.
#include <limits>

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeBuilder.h"

namespace sky {

class Camera;
class IGameUIController;
class IQuestsManager;
class ITutorialManager;
class Transform;

class QuestPointer : public MonoBehaviour {
public:
    static constexpr float ActivePointCheckDelay = 1.0f;

    static void Describe(TypeBuilder<QuestPointer>& t);

    Ref<Transform> uiPointer;  // the arrow

    // Shown again, services filled, the main camera taken.
    void Init();
    bool IsPointerShown() const { return showPointer; }
    Ref<Transform> TargetTransform() const { return targetTransform; }

protected:
    void Update() override;
    virtual void RotatePointerToTarget();
    // Once a second of game time: whether to show the arrow, and at what.
    void CheckTarget();

    Ref<ITutorialManager> tutorialManager;
    Ref<IQuestsManager> questsManager;
    Ref<IGameUIController> gameUIController;
    Ref<Transform> targetTransform;
    bool showPointer = true;
    Ref<Transform> mainCameraTransform;
    Ref<Camera> cam;
    float nextTimePointercheck = std::numeric_limits<float>::lowest();
};

}  // namespace sky
