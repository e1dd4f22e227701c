// The hero's type table, start sequence, frame order, input handlers and
// trigger volume.
#include "hero/PlayerController.h"

#include "engine/anim/PlayableDirector.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/PostEffectVolume.h"
#include "flow/DropInfo.h"
#include "flow/IDropManager.h"
#include "flow/IGameController.h"
#include "flow/IQuestsManager.h"
#include "flow/ITutorialManager.h"
#include "framework/EventSO.h"
#include "framework/IInputManager.h"
#include "framework/ISoundManager.h"
#include "framework/SystemsManager.h"
#include "hero/HoldableObject.h"
#include "hero/HoldableObjectController.h"
#include "hero/HoldableObjectHolder.h"
#include "services/AnalyticsManager.h"
#include "services/IAdsManager.h"
#include "ui/IGameUIController.h"
#include "world/Elevator.h"
#include "world/ILevelEntitiesManager.h"
#include "world/TriggerWaiter.h"

namespace sky {

void PlayerController::Describe(TypeBuilder<PlayerController>& t) {
    t.Base<MonoBehaviour>();
    // Locomotion.
    t.Field("moveSpeed", &PlayerController::moveSpeed);
    t.Field("acceleration", &PlayerController::acceleration);
    t.Field("jumpForce", &PlayerController::jumpForce);
    t.Field("gravity", &PlayerController::gravity);
    t.Field("planningSpeedModifier", &PlayerController::planningSpeedModifier);
    // At 0 a hook would never arrive, with the inputs off all the while.
    t.Field("hookingSpeed", &PlayerController::hookingSpeed).Positive();
    t.Field("canFly", &PlayerController::canFly);
    t.Field("groundMask", &PlayerController::groundMask);
    t.Field("obstaclesMask", &PlayerController::obstaclesMask);
    t.Field("lookTurnSpeed", &PlayerController::lookTurnSpeed);
    t.Field("cameraShakeByMovementCoef", &PlayerController::cameraShakeByMovementCoef);
    t.Field("cameraShakeByDamageCoef", &PlayerController::cameraShakeByDamageCoef);
    t.Field("cameraShakeByMovementAmplitude", &PlayerController::cameraShakeByMovementAmplitude);
    t.Field("cameraShakeByDamageAmplitude", &PlayerController::cameraShakeByDamageAmplitude);
    // The shake divides by it: at 0 the first hit would put the camera at NaN.
    t.Field("cameraShakeByDamageTime", &PlayerController::cameraShakeByDamageTime).Positive();
    t.Field("cameraController", &PlayerController::cameraController);
    t.Field("flyingFoV", &PlayerController::flyingFoV);
    t.Field("fovChangeSpeed", &PlayerController::fovChangeSpeed);
    t.Field("fovChangeDelay", &PlayerController::fovChangeDelay);
    t.Field("groundCheckPivot", &PlayerController::groundCheckPivot);
    t.Field("holdableObjectController", &PlayerController::holdableObjectController);
    t.Field("moneyLoot", &PlayerController::moneyLoot);
    t.Field("pointsMoneySpawn", &PlayerController::pointsMoneySpawn);
    // Spells.
    t.Field("armsInHand", &PlayerController::armsInHand);
    t.Field("defaultTools", &PlayerController::defaultTools);
    t.Field("blinkPointObject", &PlayerController::blinkPointObject);
    t.Field("blinkEffect", &PlayerController::blinkEffect);
    t.Field("levelUpEffect", &PlayerController::levelUpEffect);
    t.Field("kickDirector", &PlayerController::kickDirector);
    t.Field("muzzleTransform", &PlayerController::muzzleTransform);
    // Vitals.
    t.Field("health", &PlayerController::health);
    t.Field("mana", &PlayerController::mana);
    t.Field("manaRegen", &PlayerController::manaRegen);
    t.Field("hpRegen", &PlayerController::hpRegen);
    t.Field("stealthLength", &PlayerController::stealthLength);
    t.Field("movementTemporaryBoost", &PlayerController::movementTemporaryBoost);
    t.Field("healthBonusRegenRate", &PlayerController::healthBonusRegenRate);
    t.Field("stealthVolumeEffect", &PlayerController::stealthVolumeEffect);
    t.Field("playerCanvas", &PlayerController::playerCanvas);
    t.Field("revivePlayerEvent", &PlayerController::revivePlayerEvent);
    // Services.
    t.Inject("inputManager", &PlayerController::inputManager);
    t.Inject("uiController", &PlayerController::uiController);
    t.Inject("questsManager", &PlayerController::questsManager);
    t.Inject("soundManager", &PlayerController::soundManager);
    t.Inject("gameController", &PlayerController::gameController);
    t.Inject("analyticsManager", &PlayerController::analyticsManager);
    t.Inject("tutorialManager", &PlayerController::tutorialManager);
    t.Inject("levelEntitiesManager", &PlayerController::levelEntitiesManager);
    t.Inject("adsManager", &PlayerController::adsManager);
    t.Inject("dropManager", &PlayerController::dropManager);
    // The handlers are subscribed after injection because InputSubscribe needs inputManager to be
    // filled in already.
    t.PostInject("InputSubscribe", &PlayerController::InputSubscribe);
    // Bound to controls and animations by name.
    t.Method("Jump", &PlayerController::Jump);
    t.Method("Kick", &PlayerController::Kick);
    t.Method("SetAimState", &PlayerController::SetAimState);
    t.Method("OnShootBegin", &PlayerController::OnShootBegin);
}

// --- Creation and start ---------------------------------------------------------

void PlayerController::Awake() {
    characterController = Ref<CharacterController>(GetComponent<CharacterController>());
    body = Ref<Rigidbody>(GetComponent<Rigidbody>());
    // Owned spells are loaded here so that they are in place when Start grants the default ones on
    // top.
    LoadOwnedSpells();
}

void PlayerController::Start() {
    // 1. Services; the registry's first injection of this hero also subscribes the input handlers.
    SystemsManager::InjectSystemsTo(this);
    // 2.
    if (Camera* eye = EyeCamera()) {
        // The camera's resting offset and field of view are taken before any state changes them;
        // defaultFoV is what Idle and Running steer back to. Without a camera it keeps its initial
        // 60.
        initCamPos = eye->transform().localPosition();
        defaultFoV = eye->fieldOfView;
    }
    // 3.
    spawnPosition = transform().position();
    spawnRotation = transform().rotation();
    // 4.
    currentVelocity = 0.0f;
    // The hero begins with controls off, and nothing in this sequence turns them on; that takes a
    // later call such as Activate.
    inputsActive = false;
    playerState = PlayerState::Idle;
    pushVelocity = Vector3::zero();
    // Current and target facing start equal, so there is no turn left over to carry out.
    currentDir = targetDir = transform().rotation();
    initialized = true;
    flyUpActive = false;
    // 5.
    GiveDefaultTools();
    // Default spells come first because EquipArm ignores a school that is not owned. The
    // controller is given the hero before it is asked for the school, and its answer replaces the
    // initial currentMagic, which is used only when there is no controller.
    if (gameController) {
        gameController->SetPlayerController(this);
        EquipArm(gameController->GetCurrentMagic());
    } else {
        EquipArm(currentMagic);
    }
    // 6.
    healthRegenProc.emplace([this] { HealthTick(); }, 1.0f);
    // The stealth screen effect starts invisible, whatever weight was authored.
    if (PostEffectVolume* effect = stealthVolumeEffect.Get()) effect->weight = 0.0f;
    // 7.
    if (!pointsMoneySpawn.empty() && tutorialManager && tutorialManager->IsFirstTutorialRunning() && dropManager) {
        // The starting money appears only while the first tutorial runs. Points whose transform is
        // gone are skipped, and the others still get their loot.
        for (const Ref<Transform>& point : pointsMoneySpawn)
            if (const Transform* p = point.Get()) dropManager->SpawnLootOnPoint(moneyLoot.Get(), p->position(), 0);
    }
}

// --- Frame order --------------------------------------------------------------------

void PlayerController::FixedUpdate() {
    const float dt = Time::deltaTime();
    // One case runs per physics step, chosen by the state at its start; a state change made inside
    // a case takes effect in this switch on the next step.
    switch (playerState) {
        case PlayerState::Idle:
            MoveFovToward(defaultFoV);
            GroundMovement(dt);
            break;
        case PlayerState::Running:
            MoveFovToward(defaultFoV);
            GroundMovement(dt);
            PlayFootstepsSound();
            break;
        case PlayerState::Flying:
            // Flight time is counted unscaled, so slowed game time does not lengthen the wait.
            // With the default delay of 3 s, the wide view and fly visuals start only once
            // currFlyTime has passed 3.
            currFlyTime += Time::unscaledDeltaTime();
            if (currFlyTime > fovChangeDelay) {
                ShowFlyVisuals(true);
                MoveFovToward(flyingFoV);
            }
            Flight(dt);
            break;
        // Aiming still moves the hero, but it leaves the field of view as it was and plays no
        // footsteps.
        case PlayerState::Aiming:
            GroundMovement(dt);
            break;
        // Hooking replaces ground movement altogether, and the field of view is not steered during
        // it.
        case PlayerState::Hooking:
            Hooking(dt);
            break;
    }
}

// Regeneration comes before spending, and the HUD is written last, so the bar shows the mana left
// after both. The same order lets a cast draw on mana regained in this frame.
void PlayerController::Update() {
    const float dt = Time::deltaTime();
    UpdateCameraBob(dt);
    RegenerateMana(dt);
    StealthCountdown(dt);
    // The marker is placed anew each frame, but only during a Blink cast; other schools never
    // reach it here.
    if (isCastingSpell && currentMagic == MagicSchool::Blink) PlaceBlinkMarker();
    SpendCastMana(dt);
    TickCooldowns(dt);
    // Despite its name, ProceedOnFixedUpdate is fed the frame's delta here, so both timers advance
    // per frame and not per physics step. Each is optional and is skipped while empty; the health
    // timer exists only once Start has created it.
    if (magicSoundProc) magicSoundProc->ProceedOnFixedUpdate(dt);
    if (healthRegenProc) healthRegenProc->ProceedOnFixedUpdate(dt);
    // The HUD receives a fraction and not points: 25 mana out of 100 is sent as 0.25.
    if (uiController) uiController->SetManaValue(currentMana / mana);
}

void PlayerController::LateUpdate() { Look(); }

// --- Input ---------------------------------------------------------------------------

namespace {

// Input arrives as a float, so a press is a value of about 1, compared with a tolerance. Anything
// else, such as 0 or 0.5, counts as not pressed.
bool Pressed(float value) { return Mathf::Approximately(1.0f, value); }

}  // namespace

// Without an input manager nothing is subscribed, and subscribedLookTurnSpeed stays at 0.
void PlayerController::InputSubscribe() {
    IInputManager* input = inputManager.Get();
    if (!input) return;
    // The turn speed is copied once, and both look handlers use the copy, so a later change to
    // lookTurnSpeed does not alter how fast the view turns.
    subscribedLookTurnSpeed = lookTurnSpeed;
    // The hub skips a handler whose hero is gone, so a reloaded level's old
    // hero is never called.
    input->SubscribeToInputEvent(InputType::Vertical, this, &PlayerController::OnLookVertical, false);
    input->SubscribeToInputEvent(InputType::Horizontal, this, &PlayerController::OnLookHorizontal, false);
    input->SubscribeToInputEvent(InputType::HorizontalMove, this, &PlayerController::OnHorizontalMove, false);
    input->SubscribeToInputEvent(InputType::VerticalMove, this, &PlayerController::OnVerticalMove, false);
    input->SubscribeToInputEvent(InputType::Jump, this, &PlayerController::OnJumpInput, false);
    input->SubscribeToInputEvent(InputType::Kick, this, &PlayerController::OnKickInput, false);
    input->SubscribeToInputEvent(InputType::Interact, this, &PlayerController::OnInteractInput, false);
}

namespace {

// The factors simply multiply: turn speed 120, a 0.02 s frame, sensitivity 1 and input 0.5 give
// 1.2, and the factor 0.37 brings that to 0.444.
float LookDelta(float turnSpeed, float sensitivity, float value) {
    return turnSpeed * Time::deltaTime() * sensitivity * value * PlayerController::CameraSensitivityFactor;
}

}  // namespace

// Sensitivity is read on each event, so a changed setting applies from the next one; without a UI
// it is 1. The result overwrites deltaPitch and does not add to it, so the latest event wins.
void PlayerController::OnLookVertical(float value) {
    const float sensitivity = uiController ? uiController->GetCameraSensivity() : 1.0f;
    deltaPitch = LookDelta(subscribedLookTurnSpeed, sensitivity, value);
}

void PlayerController::OnLookHorizontal(float value) {
    const float sensitivity = uiController ? uiController->GetCameraSensivity() : 1.0f;
    deltaYaw = LookDelta(subscribedLookTurnSpeed, sensitivity, value);
}

// The move handlers only store the stick, one axis each. The value holds until the next event on
// that axis, so a release has to arrive as an event too.
void PlayerController::OnHorizontalMove(float value) { movementVector.x = value; }

void PlayerController::OnVerticalMove(float value) { movementVector.y = value; }

void PlayerController::OnJumpInput(float value) {
    if (Pressed(value)) {
        Jump();
        // A press sets flyUpActive only for a hero that can fly, while Jump is called either way.
        // The flag then stays set until an event with a value other than about 1 clears it, so
        // holding the button keeps it on.
        flyUpActive = canFly;
    } else {
        flyUpActive = false;
    }
}

void PlayerController::OnKickInput(float value) {
    if (Pressed(value)) Kick();
}

void PlayerController::OnInteractInput(float value) {
    // The hero does not decide what is interacted with; the press is passed to the UI controller,
    // and is dropped without one.
    if (Pressed(value) && uiController) uiController->OnInteractButtonPushed();
}

// --- Trigger volume ----------------------------------------------------------------------

namespace {

// Both components must be found at or above the collider's object. A TriggerWaiter without an
// Elevator, or the reverse, does not count.
bool IsElevatorTrigger(const GameObject& go) {
    return go.GetComponentInParent<TriggerWaiter>(true) && go.GetComponentInParent<Elevator>(true);
}

}  // namespace

// Updates the area flags first, then handles carrying. The flags must come before the early
// return, or a hero without a holdable slot would never register puzzle areas or elevators.
void PlayerController::OnTriggerEnter(Collider& other) {
    GameObject& go = other.gameObject();
    if (go.CompareTag(PuzzleAreaTag)) isInHubPuzzleArea = true;
    if (IsElevatorTrigger(go)) isOnElevator = true;

    HoldableObjectController* slot = holdableObjectController.Get();
    if (!slot) return;
    // Pick-up, then delivery.
    if (!slot->IsBusy()) {
        if (HoldableObject* item = go.GetComponent<HoldableObject>()) {
            const ArmInHand* rig = CurrentRig();
            // The item is attached to the equipped rig's holder; without a rig or holder, the slot
            // is handed a null transform.
            GameObject* holder = rig ? rig->StuffHolder() : nullptr;
            // The quest hears of the item only when the slot accepted it, so a refused pick-up
            // makes no progress.
            if (slot->AddHoldableObject(item, holder ? &holder->transform() : nullptr) && questsManager)
                questsManager->OnHeldObject(item->GetEntityName());
        }
    }
    // The slot is asked again, not handled as an else branch, so an item picked up just above can
    // be delivered in the same call if the object also carries a holder.
    if (slot->IsBusy()) {
        if (HoldableObjectHolder* holder = go.GetComponent<HoldableObjectHolder>()) {
            Ref<HoldableObject> delivered;
            // A successful removal fills in delivered, which keeps a link to the item after the
            // slot has let go of it. If the slot refuses, the quest is not told and the item is
            // left as it was.
            if (slot->RemoveHoldableObject(holder->GetHolderTransform(), delivered)) {
                // The quest is given the name of the receiving holder, unlike the pick-up, which
                // reports the item's own name.
                if (questsManager) questsManager->OnGiveObject(holder->GetEntityName());
                // The link is resolved only after the quest call, so an item that is gone by then
                // is skipped. Otherwise the item is barred from further use once delivered.
                if (HoldableObject* item = delivered.Get()) item->SetAllowedToUse(false);
            }
        }
    }
}

// Clears the flags by the same tests that set them on entry. A carried item is not touched, so
// leaving a trigger never drops it.
void PlayerController::OnTriggerExit(Collider& other) {
    GameObject& go = other.gameObject();
    if (go.CompareTag(PuzzleAreaTag)) isInHubPuzzleArea = false;
    if (IsElevatorTrigger(go)) isOnElevator = false;
}

}  // namespace sky
