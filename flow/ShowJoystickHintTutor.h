#pragma once
// A tutorial helper that waits for the player to move (or to look around):
// the first value above 0.1 on the watched channels hides the pointer and,
// 0.1 s later, moves the tutorial on. The largest value heard on each pair
// of channels is kept for the object's life; left and down never count.
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/TypeBuilder.h"
#include "flow/TutorialHelper.h"

namespace sky {

class GameObject;
class IInputManager;

class ShowJoystickHintTutor : public TutorialHelper {
public:
    static constexpr float MinimumMoveValue = 0.1f;
    static constexpr float TutorEndDelay = 0.1f;

    static void Describe(TypeBuilder<ShowJoystickHintTutor>& t);

    Ref<GameObject> pointer;
    TutorialPhaseName nextTutorialPhase = TutorialPhaseName::TutorialIsOver;
    bool movementJoystickTutor = true;  // watch the move channels, else the look channels
    std::vector<Ref<GameObject>> objectsToActivate;

    void ActivateTutorialHelper(TutorialManager* manager) override;
    // Off, the tutorial moved on, the channels left.
    void OnPhaseDeactivate() override;

    bool IsTutorActive() const { return tutorIsActive; }
    float MoveValue() const { return moveValue; }
    float LookValue() const { return cameraMoveValue; }

protected:
    void Update() override;

private:
    // Once per object, right after its first injection.
    void SubscribeToInputs();
    void OnLookInput(float value);
    void OnMoveInput(float value);

    Ref<IInputManager> inputManager;
    bool tutorIsActive = false;
    bool joystickIsStill = true;
    float nextPhaseDelay = 0.0f;
    float cameraMoveValue = 0.0f;
    float moveValue = 0.0f;
};

}  // namespace sky
