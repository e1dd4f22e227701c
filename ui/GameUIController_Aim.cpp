// The crosshair check and its reach test, the web's hook-point detection and
// marker, and the context interact button.
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RaycastHit.h"
#include "engine/render/Camera.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "flow/IQuestsManager.h"
#include "flow/ITutorialManager.h"
#include "framework/PoolSystem.h"
#include "hero/HookPoint.h"
#include "hero/PlayerController.h"
#include "hero/Projectile.h"
#include "ui/Aim.h"
#include "ui/GameUIController.h"
#include "world/ITapInteractive3dObject.h"

namespace sky {
namespace {

// Finds a component beside the collider that was hit. It gives null both when the hit carries no
// collider and when the object lacks a T, so callers can treat the two cases alike.
template <class T>
T* ComponentOnHit(const RaycastHit& hit) {
    const Collider* collider = hit.collider();
    return collider ? collider->gameObject().GetComponent<T>() : nullptr;
}

}  // namespace

// A missing loading screen object counts as not shown, so the checks that wait for it then run.
bool GameUIController::LoadingScreenShown() const {
    const GameObject* loading = loadingScreen.Get();
    return loading && loading->activeInHierarchy();
}

Ref<Transform> GameUIController::GetAimTransform() const {
    const Aim* aim = aimObject.Get();
    return aim ? Ref<Transform>(&aim->transform()) : Ref<Transform>();
}

bool GameUIController::IsAimActiveStateOn() const {
    const Aim* aim = aimObject.Get();
    return aim && aim->IsActiveStateOn();
}

// This is the last hittable the crosshair ray met, not necessarily the targeted one: it may be out
// of reach, and it stays set when a later ray meets nothing.
Ref<IHittable> GameUIController::GetDetectedInteractable() const { return detectedInteractable; }

// --- Crosshair check ------------------------------------------------------------

namespace {

// The camera ray through the crosshair's screen position.
bool AimRay(Camera* cam, const Aim* aim, Ray& ray) {
    if (!cam) return false;
    // Without a crosshair object the ray goes through the middle of the screen, for example (960,
    // 540) on 1920 by 1080 pixels.
    const Vector3 at = aim ? aim->transform().position() : Vector3(cam->pixelWidth() / 2.0f, cam->pixelHeight() / 2.0f, 0);
    ray = cam->ScreenPointToRay(Vector3(at.x, at.y, 0.0f));
    return true;
}

}  // namespace

// Runs at most once per checkInteractPeriod and moves the targeted flag from the old object to the
// new one. Its result, lastCheckInteractableDetected, also decides whether DetectHookPoint casts
// its ray.
void GameUIController::CheckInteractable() {
    // 1, 2
    const float now = Time::time();
    if (now < nextInteractChangeTime) return;
    // The next time is set before the early returns below, so a check cut short by the loading
    // screen or a missing camera still uses up its period.
    nextInteractChangeTime = now + checkInteractPeriod;
    if (LoadingScreenShown()) return;
    // 3, 4
    if (lastCheckInteractableDetected) previousInteractable = detectedInteractable;
    Ray ray;
    if (!AimRay(GetCamera().Get(), aimObject.Get(), ray)) return;

    // 5, 6: a hit replaces the found object (none when it is not hittable); no hit keeps it.
    RaycastHit hit;
    const bool anyHit = Physics::Raycast(ray, hit, interactMaxDistance, interactableLayers);
    IHittable* found = anyHit ? ComponentOnHit<IHittable>(hit) : nullptr;
    if (anyHit) detectedInteractable = Ref<IHittable>(found);

    // 7
    const bool reach = found && IsReachable(*found, ray);
    // The old state is copied because the member is overwritten further down, after the comparison
    // that needs it.
    const bool wasTarget = lastCheckInteractableDetected;
    IHittable* previous = previousInteractable.Get();
    auto untarget = [](IHittable* h) {
        if (h) h->SetTargeted(false);
    };
    bool nowTarget = false;
    if (found && reach) {
        // SetTargeted is called on a change only. If A was targeted and the ray now meets a
        // reachable B, A is cleared and B is set; if it still meets A, neither call is made.
        if (!wasTarget || found != previous) {
            untarget(previous);
            found->SetTargeted(true);
        }
        nowTarget = true;
    } else if (wasTarget) {
        untarget(previous);
        // Both objects are cleared because they can differ: when the ray slides from A to an
        // unreachable B, previous is A and the detected one is B. When the ray meets nothing, both
        // are A, which is then told false twice.
        untarget(detectedInteractable.Get());
    }
    // The next check copies the detected object into previousInteractable only if this is true, so
    // previous is always an object that was targeted.
    lastCheckInteractableDetected = nowTarget;

    // 8, 9: tappable 3D objects light the crosshair too.
    RaycastHit tapHit;
    const bool tappable = Physics::Raycast(ray, tapHit, interactMaxDistance, interactableLayers) &&
                          ComponentOnHit<ITapInteractive3dObject>(tapHit);
    if (Aim* aim = aimObject.Get()) aim->SetVisual(nowTarget || tappable);
}

// Tests the way a shot would travel: straight along the camera ray with no projectile in hand,
// otherwise along a simulated arc from the muzzle. Hero and muzzle are required in both cases.
bool GameUIController::IsReachable(const IHittable& target, const Ray& ray) const {
    const PlayerController* hero = playerController.Get();
    const Transform* muzzle = releasePosition.Get();
    if (!hero || !muzzle) return false;
    // Compares addresses, so another hittable standing in the way does not count as the target.
    auto isTarget = [&target](const RaycastHit& h) { return ComponentOnHit<IHittable>(h) == &target; };

    const PrefabTemplate<Projectile> projectile = hero->GetCurrentProjectileInHands();
    const Projectile* shot = projectile.Get();
    if (!shot) {
        RaycastHit hit;
        return Physics::Raycast(ray, hit, interactMaxDistance, interactableLayers) && isTarget(hit);
    }

    // The projectile's arc from the muzzle in segments of timeBetweenArrowPathPoints.
    if (flyingArrowLinePoints <= 0 || !(timeBetweenArrowPathPoints > 0.0f)) return false;
    // The step is known to be positive here, so the loop below moves forward. The negated
    // comparison above also turns away NaN.
    const float g = shot->Gravity() * static_cast<float>(arrowTrackGravityModifier);
    const float v = shot->Speed();
    const float t = timeBetweenArrowPathPoints;
    const Vector3 down = Vector3::down();
    Vector3 u = ray.direction.normalized();
    Vector3 start = muzzle->position();
    // The limit applies to the summed time, not to the number of segments: with a limit of 2 and a
    // step of 0.5 the loop runs at 0, 0.5, 1 and 1.5, giving four segments.
    for (float flight = 0.0f; flight < static_cast<float>(flyingArrowLinePoints); flight += t) {
        // Gravity bends the direction at every step while the speed along it stays v. With u = (1,
        // 0, 0), v = 20 and g = 10, the sum (20, -10, 0) gives u of about (0.89, -0.45, 0).
        const Vector3 bent = (down * g + u * v).normalized();
        // If pull and speed cancel out there is no direction to take, so the last one is kept.
        if (bent.sqrMagnitude() > 0.0f) u = bent;
        const Vector3 end = start + (down * g + u * v) * t;
        RaycastHit hit;
        if (Physics::Linecast(start, end, hit, interactableLayers) && isTarget(hit)) return true;
        start = end;
    }
    return false;
}

// --- Hook point -------------------------------------------------------------------

void GameUIController::DetectHookPoint() {
    // 1
    Camera* cam = GetCamera().Get();
    if (LoadingScreenShown() || !cam) return;
    // 2: no hook ray while the crosshair holds a target.
    HookPoint* found = nullptr;
    bool detected = false;
    // With a target held, detected stays false, so the steps below drop any hook point chosen
    // earlier.
    if (!lastCheckInteractableDetected) {
        Ray ray;
        RaycastHit hit;
        if (AimRay(cam, aimObject.Get(), ray) && Physics::Raycast(ray, hit, hookMaxDistance, hookPointsLayer)) {
            found = ComponentOnHit<HookPoint>(hit);
            detected = found != nullptr;
        }
    }
    // 3: in the web tutorial with its hook task open only the tutorial's point counts.
    isHookPointTutorialActive = false;
    const ITutorialManager* tutorial = tutorialManager.Get();
    const IQuestsManager* quests = questsManager.Get();
    if (found && tutorial && tutorial->IsTutorialPhaseActive(TutorialPhaseName::useSpiderWebTutor) &&
        !(quests && quests->IsCurrentQuestTaskCompleted(QuestTaskType::HookPoint))) {
        // Must be set before SelectHookPoint runs, because UpdateHookPointMarker reads it to
        // decide whether to place a marker.
        isHookPointTutorialActive = true;
        const Ref<Transform> tutorialPoint = tutorial->GetCurrentQuestPointerPosition();
        const Transform* point = tutorialPoint.Get();
        // The squared limit of 1e-10 means the local positions may differ by less than 0.00001
        // units. A tutorial without a point rejects every hook point.
        detected = point && (found->transform().localPosition() - point->localPosition()).sqrMagnitude() < 1e-10f;
    }
    // 4 .. 6
    SelectHookPoint(detected, found);
    if (Aim* aim = aimObject.Get()) aim->SetVisual(detected);
    if (PlayerController* hero = playerController.Get()) hero->SetHookPoint(detected ? selectedHookPoint.Get() : nullptr);
}

// Rebuilds the marker only when the detected state or the point changes. The first block handles a
// change of state and leaves the point up to date, so the second runs only when one detected point
// replaces another.
void GameUIController::SelectHookPoint(bool detected, HookPoint* point) {
    if (detected != lastCheckHookPointDetected) {
        selectedHookPoint = Ref<HookPoint>(point);
        lastCheckHookPointDetected = detected;
        UpdateHookPointMarker(detected);
    }
    if (lastCheckHookPointDetected && selectedHookPoint.Get() != point) {
        selectedHookPoint = Ref<HookPoint>(point);
        UpdateHookPointMarker(detected);
    }
}

void GameUIController::UpdateHookPointMarker(bool detected) {
    ShowSkillButtonHint(MagicSchool::SpiderManWeb, detected);
    // The old marker goes back ahead of the early returns, so it is also given up when no new one
    // follows.
    ReturnHeld(visibleSelectedHookPoint);
    // In the web tutorial the tutorial's own pointer marks the point.
    HookPoint* point = selectedHookPoint.Get();
    if (!detected || isHookPointTutorialActive || !point) return;
    ArrowPointer* marker = PoolSystem::GetInstance(visibleSelectedHookPointPrefab);
    if (!marker) return;
    marker->transform().SetParent(pointersHolder.Get(), false);
    marker->SetTargetTransform(&point->transform(), ArrowPointerType::Info);
    visibleSelectedHookPoint = HeldPointer(marker);
}

// --- Interact button ------------------------------------------------------------

void GameUIController::ShowInteractButton(Callback<> callback, const std::string& title, std::shared_ptr<Sprite> icon,
                                          bool closeAfterTap) {
    if (closeAfterTap) {
        // The action stays set after the button hides.
        interactCallback = Callback<>::Bound(this, 0, [this, callback] {
            callback();
            if (GameObject* button = interactButton.Get()) button->SetActive(false);
        });
    } else {
        interactCallback = std::move(callback);
    }
    // A null icon falls back to the default, so an icon from an earlier action does not linger.
    if (Image* image = interactButtonIcon.Get()) image->SetSprite(icon ? std::move(icon) : defaultInteractIcon);
    if (Text* label = interactButtonLabel.Get()) label->SetText(title);
    if (GameObject* button = interactButton.Get()) button->SetActive(true);
}

void GameUIController::HideInteractButton() {
    if (GameObject* button = interactButton.Get()) button->SetActive(false);
    // Hiding through this method also drops the action, unlike the hide after a tap, which keeps
    // it.
    interactCallback = Callback<>();
}

void GameUIController::OnInteractButtonPushed() {
    // A copy: the action may replace itself.
    const Callback<> action = interactCallback;
    action();
}

}  // namespace sky
