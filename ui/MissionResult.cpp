#include "ui/MissionResult.h"

#include "engine/core/GameObject.h"
#include "flow/IGameController.h"
#include "framework/SystemsManager.h"

namespace sky {

void MissionResult::Describe(TypeBuilder<MissionResult>& t) {
    t.Base<MonoBehaviour>();
    t.Inject("gameController", &MissionResult::gameController);
    t.Method("Close", &MissionResult::Close);
}

void MissionResult::SetQuestInfo(QuestInfo*) {}

void MissionResult::ShowMissionResultScreen(Callback<> onClosed) {
    onScreenClosed = std::move(onClosed);
    gameObject().SetActive(true);
    SystemsManager::InjectSystemsTo(this);
}

void MissionResult::Close() {
    if (IGameController* game = gameController.Get()) game->AddSoftCurrency(bonus);
    gameObject().SetActive(false);
    Callback<> action = std::move(onScreenClosed);
    onScreenClosed = Callback<>();
    action();
}

}  // namespace sky
