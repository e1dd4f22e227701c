/*
 * Drives one tutorial step that ends on joystick input. Activation shows the hint objects and has
 * the input manager injected, which triggers the subscriptions; the input callbacks then only
 * record peak values. Update compares the watched peak with the threshold, runs a short countdown,
 * and hands over to the next phase through the tutorial manager.
 */
#include "flow/ShowJoystickHintTutor.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "flow/TutorialManager.h"
#include "framework/IInputManager.h"
#include "framework/SystemsManager.h"

namespace sky {

void ShowJoystickHintTutor::Describe(TypeBuilder<ShowJoystickHintTutor>& t) {
    t.Base<TutorialHelper>();
    t.Field("pointer", &ShowJoystickHintTutor::pointer);
    t.Field("nextTutorialPhase", &ShowJoystickHintTutor::nextTutorialPhase);
    t.Field("movementJoystickTutor", &ShowJoystickHintTutor::movementJoystickTutor);
    t.Field("objectsToActivate", &ShowJoystickHintTutor::objectsToActivate);
    t.Inject("inputManager", &ShowJoystickHintTutor::inputManager);
    t.PostInject("SubscribeToInputs", &ShowJoystickHintTutor::SubscribeToInputs);
}

void ShowJoystickHintTutor::SubscribeToInputs() {
    IInputManager* input = inputManager.Get();
    // Without an input manager no channel is heard, and both peaks stay at 0.
    if (!input) return;
    input->SubscribeToInputEvent(InputType::Horizontal, this, &ShowJoystickHintTutor::OnLookInput);
    input->SubscribeToInputEvent(InputType::Vertical, this, &ShowJoystickHintTutor::OnLookInput);
    input->SubscribeToInputEvent(InputType::HorizontalMove, this, &ShowJoystickHintTutor::OnMoveInput);
    input->SubscribeToInputEvent(InputType::VerticalMove, this, &ShowJoystickHintTutor::OnMoveInput);
}

// Keeping the peak lets a brief push between two updates still count: 0.05, -0.8, 0.3 leave 0.05,
// 0.05, 0.3.
void ShowJoystickHintTutor::OnLookInput(float value) { cameraMoveValue = std::max(cameraMoveValue, value); }

void ShowJoystickHintTutor::OnMoveInput(float value) { moveValue = std::max(moveValue, value); }

void ShowJoystickHintTutor::ActivateTutorialHelper(TutorialManager* manager) {
    TutorialHelper::ActivateTutorialHelper(manager);
    gameObject().SetActive(true);
    if (GameObject* p = pointer.Get()) p->SetActive(true);
    tutorIsActive = true;
    joystickIsStill = true;
    // The registry post-injects an object once: a second activation does not subscribe again.
    SystemsManager::InjectSystemsTo(this);
    for (const Ref<GameObject>& o : objectsToActivate)
        if (GameObject* object = o.Get()) object->SetActive(true);
}

void ShowJoystickHintTutor::Update() {
    if (!tutorIsActive) return;
    if (joystickIsStill) {
        const float watched = movementJoystickTutor ? moveValue : cameraMoveValue;
        // The comparison is strict: a value of exactly 0.1 keeps waiting.
        if (watched <= MinimumMoveValue) return;
        joystickIsStill = false;
        nextPhaseDelay = TutorEndDelay;
        if (GameObject* p = pointer.Get()) p->SetActive(false);
    }
    // The countdown starts in the same update that noticed the input. At 0.04 s a frame, 0.1 falls
    // to 0.06, 0.02 and -0.02, so the phase ends on the third update.
    nextPhaseDelay -= Time::deltaTime();
    if (nextPhaseDelay <= 0.0f) OnPhaseDeactivate();
}

void ShowJoystickHintTutor::OnPhaseDeactivate() {
    // Cleared before the next phase is activated, so a further Update cannot end this one twice.
    tutorIsActive = false;
    gameObject().SetActive(false);
    if (TutorialManager* manager = tutorialManager.Get()) manager->ActivateTutorialPhase(nextTutorialPhase);
    if (IInputManager* input = inputManager.Get()) {
        // These four calls mirror SubscribeToInputs; a channel added there must also be released
        // here.
        input->UnsubscribeFromInputEvent(InputType::Horizontal, this, &ShowJoystickHintTutor::OnLookInput);
        input->UnsubscribeFromInputEvent(InputType::Vertical, this, &ShowJoystickHintTutor::OnLookInput);
        input->UnsubscribeFromInputEvent(InputType::HorizontalMove, this, &ShowJoystickHintTutor::OnMoveInput);
        input->UnsubscribeFromInputEvent(InputType::VerticalMove, this, &ShowJoystickHintTutor::OnMoveInput);
    }
}

}  // namespace sky
