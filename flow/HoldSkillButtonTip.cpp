/*
 * Subscribes to one input channel in Start and turns its values into a countdown that Update runs
 * down and shows as the ring's fill. OnInput only sets or clears the state; Update does the timed
 * work and ends the tip. A timer below zero means that no hold is being counted.
 */
#include "flow/HoldSkillButtonTip.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/Image.h"
#include "framework/IInputManager.h"
#include "framework/SystemsManager.h"

namespace sky {

void HoldSkillButtonTip::Describe(TypeBuilder<HoldSkillButtonTip>& t) {
    t.Base<MonoBehaviour>();
    t.Field("filler", &HoldSkillButtonTip::filler);
    t.Field("targetInput", &HoldSkillButtonTip::targetInput);
    t.Inject("InputManager", &HoldSkillButtonTip::InputManager);
}

void HoldSkillButtonTip::Start() {
    SystemsManager::InjectSystemsTo(this);
    if (IInputManager* input = InputManager.Get()) {
        input->SubscribeToInputEvent(targetInput, this, &HoldSkillButtonTip::OnInput);
        subscribed = true;
    }
}

void HoldSkillButtonTip::OnDestroy() {
    // Unsubscribing uses targetInput again, so the field must keep its value from Start until
    // here.
    if (!subscribed) return;
    if (IInputManager* input = InputManager.Get())
        input->UnsubscribeFromInputEvent(targetInput, this, &HoldSkillButtonTip::OnInput);
}

void HoldSkillButtonTip::OnInput(float value) {
    if (value > 0.0f) {
        holdButtonTimer = MaxHoldTime;
        skillButtonIsPressed = true;
        return;
    }
    holdButtonTimer = -1.0f;
    skillButtonIsPressed = false;
    if (Image* fill = filler.Get()) fill->SetFillAmount(0.0f);
}

void HoldSkillButtonTip::Update() {
    if (!skillButtonIsPressed || holdButtonTimer < 0.0f) return;
    holdButtonTimer -= Time::deltaTime();
    // After 0.5 s held the timer is 1.0, so the fill is 1 - 1.0 / 1.5, about 0.33.
    if (Image* fill = filler.Get()) fill->SetFillAmount(1.0f - holdButtonTimer / MaxHoldTime);
    if (holdButtonTimer <= 0.0f) {
        holdButtonTimer = -1.0f;
        Destroy(&gameObject());
    }
}

}  // namespace sky
