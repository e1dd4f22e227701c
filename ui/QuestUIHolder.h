#pragma once
// The quest HUD corner: the single-task popup (one icon and the quest
// description) or the multi-task popup (one row per task), the quest-reward
// popup, the start-quest button and the current-quest button. Its object's
// active state is the hub's level-hints switch.
#include <string>

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeBuilder.h"

namespace sky {

class GameObject;
class GameUIController;
class IDropManager;
class MultitaskQuestPopup;
class QuestInfo;
class QuestPopup;
class Transform;
struct QuestTask;

class QuestUIHolder : public MonoBehaviour {
public:
    static void Describe(TypeBuilder<QuestUIHolder>& t);

    Ref<GameUIController> gameUIController;
    Ref<GameObject> questRewardPopup;
    Ref<QuestPopup> questPopup;
    Ref<GameObject> questStartButton;
    Ref<MultitaskQuestPopup> multiTaskQuestPopup;

    // Remembers the quest (none too) and shows it in the fitting popup.
    void ShowQuestInfo(QuestInfo* questInfo);
    void RestoreQuestInfo();
    void HideQuestPopUps();
    void SetQuestRewardPopUpState(bool state);
    void SetQuestStartButtonState(bool state);
    // The single-task popup shows the text; the multi-task popup is left as it is.
    void ChangeMainQuestText(const std::string& text);
    void UpdateQuestInfoVisual(int questTaskIndex, int amountToAdd);
    // The row to fly a star from: the task's row, else this holder.
    Ref<Transform> GetTaskUIElement(const QuestTask& questTask) const;
    // Bound to the current-quest button.
    void OnCurrentQuestButtonClick();

    const Ref<QuestInfo>& currentQuest() const { return currentQuestInfo; }

protected:
    void Start() override;

private:
    Ref<IDropManager> dropManager;
    Ref<QuestInfo> currentQuestInfo;
};

}  // namespace sky
