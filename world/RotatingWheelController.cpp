/*
 * Steers a wheel by handing target speeds and rates to its WheelRotator, and watches the resulting
 * speed to decide the fate of the hostage. Grab calls and floor button changes choose the target;
 * Update then reads the current rotation and frees the hostage once. The button flag is shared by
 * the three speed methods and decides which of them may act.
 */
#include "world/RotatingWheelController.h"

#include "bots/PatrollingBot.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "flow/IQuestsManager.h"
#include "framework/SystemsManager.h"
#include "world/FloorButton.h"
#include "world/WheelRotator.h"

namespace sky {

void RotatingWheelController::Describe(TypeBuilder<RotatingWheelController>& t) {
    t.Base<MonoBehaviour>();
    t.Field("wheelCollider", &RotatingWheelController::wheelCollider).NotEmpty();
    t.Field("hostage", &RotatingWheelController::hostage).NotEmpty();
    t.Field("rotator", &RotatingWheelController::rotator).NotEmpty();
    t.Field("floorButton", &RotatingWheelController::floorButton).NotEmpty();
    t.Field("stuff", &RotatingWheelController::stuff);
    t.Field("force", &RotatingWheelController::force);
    t.Field("radius", &RotatingWheelController::radius);
    t.Field("slowRotationSpeed", &RotatingWheelController::slowRotationSpeed);
    t.Field("normalRotationSpeed", &RotatingWheelController::normalRotationSpeed);
    t.Field("fastRotationSpeed", &RotatingWheelController::fastRotationSpeed);
    t.Field("accelerationRate", &RotatingWheelController::accelerationRate).AtLeast(0.0f);
    t.Field("slowingDownRate", &RotatingWheelController::slowingDownRate).AtLeast(0.0f);
    t.Field("minSpeedForRelease", &RotatingWheelController::minSpeedForRelease);
    t.Field("maxSpeedForRelease", &RotatingWheelController::maxSpeedForRelease);
    t.Inject("questsManager", &RotatingWheelController::questsManager);
}

void RotatingWheelController::Start() {
    SystemsManager::InjectSystemsTo(this);
    SetNormalWheelSpeed();
}

void RotatingWheelController::SetNormalWheelSpeed() {
    WheelRotator* r = rotator.Get();
    if (!r || isFloorButtonPushed) return;
    // The slowing rate is used for any return to normal speed, including the climb back from the
    // slow speed after the button is let go.
    r->accelerationRate = slowingDownRate;
    r->targetRotationSpeed = normalRotationSpeed;
}

void RotatingWheelController::AccelerateWheel() {
    WheelRotator* r = rotator.Get();
    // While the button is down a grab changes nothing, and it is not remembered for when the
    // button comes up.
    if (!r || isFloorButtonPushed) return;
    r->accelerationRate = accelerationRate;
    r->targetRotationSpeed = fastRotationSpeed;
}

void RotatingWheelController::StopWheel() {
    WheelRotator* r = rotator.Get();
    // This acts only with the flag already set, so Update stores the new button state before
    // calling it.
    if (!r || !isFloorButtonPushed) return;
    r->accelerationRate = slowingDownRate;
    r->targetRotationSpeed = slowRotationSpeed;
}

void RotatingWheelController::Update() {
    if (const FloorButton* button = floorButton.Get()) {
        const bool pushed = button->IsPushed();
        // Targets are set only when the button changes, which leaves a grab's fast target in place
        // on the frames between.
        if (pushed != isFloorButtonPushed) {
            isFloorButtonPushed = pushed;
            if (pushed) StopWheel();
            else SetNormalWheelSpeed();
        }
    }
    if (isHostReleased) return;
    const PatrollingBot* bot = hostage.Get();
    const WheelRotator* r = rotator.Get();
    if (!bot || !r) return;
    const float speed = r->GetCurrentRotation();
    // Both limits are strict. With limits of 20 and 200, a speed of 10 releases, 250 releases and
    // throws, and exactly 20 or 200 does neither. A dead hostage is thrown at whatever speed the
    // wheel has.
    if (bot->IsDead() || speed > maxSpeedForRelease) {
        Release();
        Throw();
    } else if (speed < minSpeedForRelease) {
        Release();
    }
}

void RotatingWheelController::Release() {
    // Set first, so later frames return early and the quest report is made once.
    isHostReleased = true;
    for (const Ref<GameObject>& s : stuff)
        if (GameObject* go = s.Get()) Destroy(go);
    // The collider turns from a trigger into a solid one when the hostage is freed.
    if (Collider* c = wheelCollider.Get()) c->SetIsTrigger(false);
    if (!questsManager && SystemsManager::IsInitialized()) SystemsManager::InjectSystemsTo(this);
    if (IQuestsManager* quests = questsManager.Get())
        if (const PatrollingBot* bot = hostage.Get()) quests->OnPuzleSolved(bot->GetEntityName());
}

void RotatingWheelController::Throw() {
    PatrollingBot* bot = hostage.Get();
    if (!bot) return;
    // The plea for help and the dialog are ended before the push, which is centred on the wheel's
    // own position.
    bot->SetHelpBeggingState(false, std::string());
    bot->ShowDialog(false, std::string());
    bot->Push(force, transform().position(), radius, 0.0f, 3.0f, nullptr);
}

}  // namespace sky
