/*
 * Runs the in-world side of a tutorial phase. Activation arms the camera tour and, outside a level
 * load, switches the pointers on; Update then advances the tour and matches the pointers to the
 * hint setting. The tour's state is two timers and an index, which activation and ShowQuestTarget
 * set to the same starting values. Deactivation hands the camera back to the hero and puts the
 * pointers away.
 */
#include "flow/InteractTutorial.h"

#include "bots/PatrollingBot.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/core/WorldFind.h"
#include "engine/log/Log.h"
#include "flow/TutorialManager.h"
#include "hero/CameraController.h"
#include "hero/IHittable.h"

namespace sky {

void InteractTutorial::Describe(TypeBuilder<InteractTutorial>& t) {
    t.Base<TutorialHelper>();
    t.Field("pointers", &InteractTutorial::pointers);
    t.Field("objectsOnlyForEnable", &InteractTutorial::objectsOnlyForEnable);
    t.Field("objectsOnlyForDisable", &InteractTutorial::objectsOnlyForDisable);
    t.Field("cameraController", &InteractTutorial::cameraController);
    t.Field("dontMoveCamera", &InteractTutorial::dontMoveCamera);
}

void InteractTutorial::OnEnable() { Log::Info(" OnEnable {}", gameObject().name()); }

void InteractTutorial::ActivateTutorialHelper(TutorialManager* manager) {
    TutorialHelper::ActivateTutorialHelper(manager);
    cameraMoveTimeLeft = CameraMoveTimeStep;
    cameraMoveDelay = CameraMoveTimeStep;
    relevantPointerIndex = 0;
    // A phase restarted by a level load shows nothing until it is activated in play.
    if (manager && manager->IsLevelLoadingStarted()) return;
    gameObject().SetActive(true);
    ChangePointersState(true);
}

// Without a manager the hints count as on, so the pointers can still show.
bool InteractTutorial::HintsEnabled() const {
    const TutorialManager* manager = tutorialManager.Get();
    return !manager || manager->IsLevelHintsEnabled();
}

// Remembers the wanted state apart from what is shown, so hints that are off hide the pointers
// without losing the request. The two extra lists are applied only when switching on; switching
// off does not reverse them.
void InteractTutorial::ChangePointersState(bool state) {
    currPointersState = state;
    const bool shown = state && HintsEnabled();
    for (const Ref<GameObject>& p : pointers) {
        GameObject* pointer = p.Get();
        if (!pointer) continue;
        // Switching off leaves bots as they are.
        if (state || !pointer->GetComponent<PatrollingBot>()) pointer->SetActive(shown);
    }
    if (!state) return;
    for (const Ref<GameObject>& o : objectsOnlyForEnable)
        if (GameObject* object = o.Get()) object->SetActive(true);
    for (const Ref<GameObject>& o : objectsOnlyForDisable)
        if (GameObject* object = o.Get()) object->SetActive(false);
}

void InteractTutorial::Update() {
    UpdateCameraMove();
    // Worked out again each frame, so a change of the hint setting during the phase takes effect
    // without a new activation.
    const bool shown = currPointersState && HintsEnabled();
    for (const Ref<GameObject>& p : pointers)
        if (GameObject* pointer = p.Get()) pointer->SetActive(shown);
}

// With two pointers the camera looks at the first after about 1.5 s and at the second after 3 s,
// then returns to the hero at about 4.5 s. Each wait lasts CameraMoveTimeStep, and
// cameraMoveTimeLeft starts to fall only once the last pointer has been shown.
void InteractTutorial::UpdateCameraMove() {
    if (!IsTourRunning()) return;
    // Nothing to look at: no tour.
    if (pointers.empty()) return;
    CameraController* camera = cameraController.Get();
    if (cameraMoveDelay > 0.0f) {
        cameraMoveDelay -= Time::deltaTime();
        if (cameraMoveDelay <= 0.0f && camera) {
            GameObject* pointer = pointers[static_cast<std::size_t>(relevantPointerIndex)].Get();
            if (pointer) camera->LookAtTarget(&pointer->transform());
        }
        // The index moves on in a later frame, so it still names the pointer just looked at when
        // the delay runs out.
        return;
    }
    relevantPointerIndex += 1;
    if (relevantPointerIndex < static_cast<int>(pointers.size())) {
        cameraMoveDelay = CameraMoveTimeStep;
        return;
    }
    // From here the index keeps growing past the list each frame; it is not used for access again
    // until a restart sets it to 0.
    cameraMoveTimeLeft -= Time::deltaTime();
    if (cameraMoveTimeLeft <= 0.0f && camera) camera->SetFollowPlayerState();
}

void InteractTutorial::ShowQuestTarget() {
    cameraMoveTimeLeft = CameraMoveTimeStep;
    cameraMoveDelay = CameraMoveTimeStep;
    relevantPointerIndex = 0;
}

void InteractTutorial::OnPhaseDeactivate() {
    // Comes before the load check, so the camera is released even when the rest is skipped.
    if (!dontMoveCamera)
        if (CameraController* camera = cameraController.Get()) camera->SetFollowPlayerState();
    // Covers a helper that has no manager yet; the load check and the hint test below both read
    // it.
    if (!tutorialManager) tutorialManager = Ref<TutorialManager>(world().FindObjectOfType<TutorialManager>(true));
    if (const TutorialManager* manager = tutorialManager.Get(); manager && manager->IsLevelLoadingStarted()) return;
    ChangePointersState(false);
    // A helper that holds something hittable (a target of its phase) stays.
    if (!gameObject().GetComponentInChildren<IHittable>(false)) gameObject().SetActive(false);
}

Ref<Transform> InteractTutorial::GetPointerTransform() const {
    GameObject* first = pointers.empty() ? nullptr : pointers.front().Get();
    return first ? Ref<Transform>(&first->transform()) : Ref<Transform>();
}

}  // namespace sky
