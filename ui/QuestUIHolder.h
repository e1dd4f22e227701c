#pragma once
// The quest HUD: the single-task and multi-task quest popups, the reward
// popup and the start-quest button. Its object's active state is the
// level-hints switch of the hub.
//
// Shell: the operations the hub forwards to, inert. The popups complete
// this class in place.
#include <string>

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeBuilder.h"

namespace sky {

class QuestInfo;
class Transform;
struct QuestTask;

class QuestUIHolder : public MonoBehaviour {
public:
    static void Describe(TypeBuilder<QuestUIHolder>& t) { t.Base<MonoBehaviour>(); }

    void ShowQuestInfo(QuestInfo*) {}
    void RestoreQuestInfo() {}
    void HideQuestPopUps() {}
    void SetQuestRewardPopUpState(bool) {}
    void SetQuestStartButtonState(bool) {}
    void ChangeMainQuestText(const std::string&) {}
    void UpdateQuestInfoVisual(int, int) {}
    // The row to fly a star from; none without one.
    Ref<Transform> GetTaskUIElement(const QuestTask&) const { return {}; }
};

}  // namespace sky
