/*
 * Routes quest display to one of two popups and remembers the current quest so that it can be
 * shown again. ShowQuestInfo chooses by the number of tasks; progress changes and row lookups go
 * to the multi-task popup, text changes to the single-task one. The reward popup and start button
 * are switched independently of that choice.
 */
#include "ui/QuestUIHolder.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"
#include "flow/IDropManager.h"
#include "flow/QuestInfo.h"
#include "framework/SystemsManager.h"
#include "ui/GameUIController.h"
#include "ui/MultitaskQuestPopup.h"
#include "ui/QuestPopup.h"
#include "ui/SetShown.h"

namespace sky {
void QuestUIHolder::Describe(TypeBuilder<QuestUIHolder>& t) {
    t.Base<MonoBehaviour>();
    t.Field("gameUIController", &QuestUIHolder::gameUIController);
    t.Field("questRewardPopup", &QuestUIHolder::questRewardPopup);
    t.Field("questPopup", &QuestUIHolder::questPopup);
    t.Field("questStartButton", &QuestUIHolder::questStartButton);
    t.Field("multiTaskQuestPopup", &QuestUIHolder::multiTaskQuestPopup);
    t.Inject("dropManager", &QuestUIHolder::dropManager);
    t.Method("OnCurrentQuestButtonClick", &QuestUIHolder::OnCurrentQuestButtonClick);
}

void QuestUIHolder::Start() { SystemsManager::InjectSystemsTo(this); }

void QuestUIHolder::ShowQuestInfo(QuestInfo* questInfo) {
    // Stored before the null check, so passing none also clears what RestoreQuestInfo would show.
    currentQuestInfo = Ref<QuestInfo>(questInfo);
    if (!questInfo) {
        HideQuestPopUps();
        return;
    }
    // Zero or one task uses the single popup, two or more use the rows; the other popup is hidden
    // each time.
    if (questInfo->questTasks.size() < 2) {
        SetShown(questPopup, true);
        SetShown(multiTaskQuestPopup, false);
        if (QuestPopup* popup = questPopup.Get()) popup->SetQuestInfo(*questInfo);
        return;
    }
    SetShown(questPopup, false);
    SetShown(multiTaskQuestPopup, true);
    // This can be reached before Start has run, so the service is fetched here when absent.
    if (!dropManager) SystemsManager::InjectSystemsTo(this);
    if (MultitaskQuestPopup* popup = multiTaskQuestPopup.Get())
        popup->AddTasks(questInfo->questTasks, dropManager.Get(), questInfo->questDescription,
                        questInfo->CurrentQuestProgress);
}

// The row counts are rebuilt from the quest's CurrentQuestProgress, not from amounts added through
// UpdateQuestInfoVisual. With no remembered quest both popups are hidden.
void QuestUIHolder::RestoreQuestInfo() { ShowQuestInfo(currentQuestInfo.Get()); }

// Leaves currentQuestInfo alone, so RestoreQuestInfo can bring the same quest back.
void QuestUIHolder::HideQuestPopUps() {
    SetShown(questPopup, false);
    SetShown(multiTaskQuestPopup, false);
}

void QuestUIHolder::SetQuestRewardPopUpState(bool state) { SetShown(questRewardPopup, state); }

void QuestUIHolder::SetQuestStartButtonState(bool state) { SetShown(questStartButton, state); }

// The text is not stored, so the next quest shown in this popup replaces it with its own
// description.
void QuestUIHolder::ChangeMainQuestText(const std::string& text) {
    SetShown(questPopup, true);
    if (QuestPopup* popup = questPopup.Get())
        if (Text* label = popup->descLabel.Get()) label->SetText(text);
}

void QuestUIHolder::UpdateQuestInfoVisual(int questTaskIndex, int amountToAdd) {
    if (MultitaskQuestPopup* popup = multiTaskQuestPopup.Get()) popup->UpdateQuestInfoVisual(questTaskIndex, amountToAdd);
}

// Falls back to the holder when there is no popup or no matching row, so the result is not empty.
Ref<Transform> QuestUIHolder::GetTaskUIElement(const QuestTask& questTask) const {
    if (const MultitaskQuestPopup* popup = multiTaskQuestPopup.Get())
        if (MultiResourcesUIElement* row = popup->GetTaskUIElement(questTask).Get()) return Ref<Transform>(&row->transform());
    return Ref<Transform>(&transform());
}

void QuestUIHolder::OnCurrentQuestButtonClick() {
    if (GameUIController* hub = gameUIController.Get()) hub->PointAtQuestTarget();
}

}  // namespace sky
