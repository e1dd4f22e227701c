/*
 * Decides on a timer whether the quest arrow is visible and, between checks, keeps turning it
 * toward the last target found. CheckTarget writes showPointer and targetTransform, which
 * RotatePointerToTarget reads, so Update runs them in that order. Init fills the services and the
 * camera that both steps rely on.
 */
#include "ui/QuestPointer.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/math/Quaternion.h"
#include "engine/render/Camera.h"
#include "flow/IQuestsManager.h"
#include "flow/ITutorialManager.h"
#include "framework/SystemsManager.h"
#include "ui/IGameUIController.h"

namespace sky {

void QuestPointer::Describe(TypeBuilder<QuestPointer>& t) {
    t.Base<MonoBehaviour>();
    t.Field("uiPointer", &QuestPointer::uiPointer);
    t.Inject("tutorialManager", &QuestPointer::tutorialManager);
    t.Inject("questsManager", &QuestPointer::questsManager);
    t.Inject("gameUIController", &QuestPointer::gameUIController);
    t.Method("Init", &QuestPointer::Init);
}

void QuestPointer::Init() {
    gameObject().SetActive(true);
    SystemsManager::InjectSystemsTo(this);
    cam = Ref<Camera>(Camera::main());
    mainCameraTransform = cam ? Ref<Transform>(&cam->transform()) : Ref<Transform>();
}

void QuestPointer::Update() {
    CheckTarget();
    RotatePointerToTarget();
}

void QuestPointer::CheckTarget() {
    const float now = Time::time();
    // The stored time starts at the lowest float, so the first call checks at once. After a check
    // at 5.2 the next one needs a time above 6.2.
    if (!(now > nextTimePointercheck)) return;
    // Hidden unless shown to be wanted below. Without an active quest the old target stays stored,
    // but the arrow is off.
    showPointer = false;
    nextTimePointercheck = now + ActivePointCheckDelay;
    const IQuestsManager* quests = questsManager.Get();
    if (quests && quests->HasActiveQuest()) {
        const ITutorialManager* tutorial = tutorialManager.Get();
        targetTransform = tutorial ? tutorial->GetCurrentQuestPointerPosition() : Ref<Transform>();
        const IGameUIController* hub = gameUIController.Get();
        showPointer = targetTransform && hub && hub->IsLevelHintsEnabled();
    }
    if (Transform* arrow = uiPointer.Get()) arrow->gameObject().SetActive(showPointer);
}

void QuestPointer::RotatePointerToTarget() {
    Transform* arrow = uiPointer.Get();
    const Transform* target = targetTransform.Get();
    const Transform* view = mainCameraTransform.Get();
    if (!showPointer || !arrow || !target || !view) return;
    // In camera space a target straight to the right gives 0 degrees and one straight up gives 90;
    // the factor converts radians to degrees.
    const Vector3 q = view->InverseTransformPoint(target->position());
    arrow->SetRotation(Quaternion::Euler(0.0f, 0.0f, std::atan2(q.y, q.x) * 57.29578f));
}

}  // namespace sky
