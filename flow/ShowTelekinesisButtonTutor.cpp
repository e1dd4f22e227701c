/*
 * Keeps a hold tip in step with the bots the current quest wants lifted. Activation switches the
 * object on and stores the main camera; the timed update then rebuilds the target list and
 * measures each anchor's distance to that camera. RefreshTargets needs both injected managers and
 * the stored camera, so a missing one of these, or no current quest, leaves the list empty and the
 * next check hides the tip.
 */
#include "flow/ShowTelekinesisButtonTutor.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Vector3.h"
#include "engine/render/Camera.h"
#include "flow/HoldSkillButtonTip.h"
#include "flow/IQuestsManager.h"
#include "flow/QuestInfo.h"
#include "framework/SystemsManager.h"
#include "world/ILevelEntitiesManager.h"

namespace sky {

void ShowTelekinesisButtonTutor::Describe(TypeBuilder<ShowTelekinesisButtonTutor>& t) {
    t.Base<TutorialHelper>();
    t.Field("telekinesisHint", &ShowTelekinesisButtonTutor::telekinesisHint);
    t.Inject("questManager", &ShowTelekinesisButtonTutor::questManager);
    t.Inject("levelEntitiesManager", &ShowTelekinesisButtonTutor::levelEntitiesManager);
}

void ShowTelekinesisButtonTutor::ActivateTutorialHelper(TutorialManager*) {
    gameObject().SetActive(true);
    mainCamera = Ref<Camera>(Camera::main());
}

void ShowTelekinesisButtonTutor::OnPhaseDeactivate() { gameObject().SetActive(false); }

void ShowTelekinesisButtonTutor::Start() {
    // Injection comes first because RefreshTargets reads both managers.
    SystemsManager::InjectSystemsTo(this);
    RefreshTargets();
}

void ShowTelekinesisButtonTutor::RefreshTargets() {
    questTargets.clear();
    const IQuestsManager* quests = questManager.Get();
    currentQuest = quests ? quests->GetCurrentQuestInfo() : Ref<QuestInfo>();
    const QuestInfo* quest = currentQuest.Get();
    const ILevelEntitiesManager* entities = levelEntitiesManager.Get();
    const Camera* camera = mainCamera.Get();
    // Nearness is measured from the remembered camera: none, no targets.
    if (!quest || !entities || !camera) return;
    // Two tasks naming the same bot may add one anchor twice, which cannot change the yes-or-no
    // result in Update.
    for (const QuestTask& task : quest->questTasks) {
        if (task.questTaskType != QuestTaskType::BotGetUp) continue;
        if (Ref<Transform> anchor = entities->GetClosestEntityTransformByName(&camera->transform(), task.botName))
            questTargets.push_back(anchor);
    }
}

void ShowTelekinesisButtonTutor::Update() {
    if (Time::time() < nextCheckTime) return;
    // The next check counts from this frame, not from the old deadline: a check at 3.4 s sets 4.4,
    // and a frame at 4.5 then sets 5.5. The starting value of -1 lets the first update through.
    nextCheckTime = Time::time() + TickPeriod;
    HoldSkillButtonTip* hint = telekinesisHint.Get();
    if (!hint) return;
    RefreshTargets();
    const Camera* camera = mainCamera.Get();
    bool near = false;
    // One target is enough, and a distance of exactly 10 still counts.
    for (const Ref<Transform>& target : questTargets)
        if (const Transform* t = target.Get(); t && camera &&
                                               Vector3::Distance(t->position(), camera->transform().position()) <=
                                                   TipActivationDistance)
            near = true;
    hint->gameObject().SetActive(near);
}

}  // namespace sky
