#pragma once
// A tutorial helper that points at things in the world: its pointers show
// while its phase runs and the level hints are on, and a short camera tour
// looks at each pointer in turn (1.5 s apart) before the camera follows the
// hero again. Pointer objects that are bots stay as they are when the
// pointers switch off. A helper that keeps a hittable object stays active
// when its phase ends.
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/TypeBuilder.h"
#include "flow/TutorialHelper.h"

namespace sky {

class CameraController;
class GameObject;
class Transform;

class InteractTutorial : public TutorialHelper {
public:
    static constexpr float CameraMoveTimeStep = 1.5f;

    static void Describe(TypeBuilder<InteractTutorial>& t);

    std::vector<Ref<GameObject>> pointers;
    std::vector<Ref<GameObject>> objectsOnlyForEnable;
    std::vector<Ref<GameObject>> objectsOnlyForDisable;
    Ref<CameraController> cameraController;  // none: the tour keeps its timings and moves no camera
    bool dontMoveCamera = false;

    void ActivateTutorialHelper(TutorialManager* manager) override;
    void OnPhaseDeactivate() override;
    // Starts the tour over.
    void ShowQuestTarget() override;

    // The first pointer's transform; empty without pointers.
    Ref<Transform> GetPointerTransform() const;
    // One step of the tour while it runs and the camera may move.
    void UpdateCameraMove();

    bool ArePointersOn() const { return currPointersState; }
    bool IsTourRunning() const { return cameraMoveTimeLeft > 0.0f && !dontMoveCamera; }

protected:
    void OnEnable() override;
    void Update() override;

    void ChangePointersState(bool state);
    bool HintsEnabled() const;

    float cameraMoveTimeLeft = 0.0f;
    float cameraMoveDelay = 1.0f;
    int relevantPointerIndex = 0;
    bool currPointersState = false;
};

}  // namespace sky
