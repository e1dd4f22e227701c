/*
 * Turns exits from a trigger volume into quest reports and a one-way swap of two characters.
 * OnTriggerExit does the work, and its report comes before the checks that can end the method
 * early; Start only fetches the quests manager.
 */
#include "world/ContainerSensor.h"

#include "bots/PatrollingBot.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "flow/IQuestsManager.h"
#include "framework/SystemsManager.h"
#include "world/LevelEntityBase.h"

namespace sky {

void ContainerSensor::Describe(TypeBuilder<ContainerSensor>& t) {
    t.Base<MonoBehaviour>();
    t.Field("mannequinHostage", &ContainerSensor::mannequinHostage).NotEmpty();
    t.Field("mannequinHostageEntityName", &ContainerSensor::mannequinHostageEntityName);
    t.Field("hostage", &ContainerSensor::hostage).NotEmpty();
    t.Inject("questsManager", &ContainerSensor::questsManager);
}

void ContainerSensor::Start() { SystemsManager::InjectSystemsTo(this); }

void ContainerSensor::OnTriggerExit(Collider& other) {
    const LevelEntityBase* entity = other.gameObject().GetComponent<LevelEntityBase>();
    // The injection in Start may have left the manager empty, so it is tried again here once the
    // systems are up.
    if (!questsManager && SystemsManager::IsInitialized()) SystemsManager::InjectSystemsTo(this);
    if (IQuestsManager* quests = questsManager.Get()) quests->OnPuzleSolved(entity ? entity->GetEntityName() : std::string());
    if (!entity) return;
    PatrollingBot* bot = hostage.Get();
    // A hostage that is already active needs no swap, so later exits end here after their report.
    if (!bot || bot->gameObject().activeSelf()) return;
    if (LevelEntityBase* mannequin = mannequinHostage.Get()) mannequin->gameObject().SetActive(false);
    bot->gameObject().SetActive(true);
    bot->ShowVictory();
}

}  // namespace sky
