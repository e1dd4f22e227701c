#pragma once
// The multi-task quest popup: the quest description, which hides after
// MaintextShowTimer seconds of game time, over one pooled row per task with
// its icon and "done/needed" count.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/MonoBehaviour.h"
#include "engine/core/PrefabTemplate.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeBuilder.h"
#include "ui/MultiResourcesUIElement.h"
#include "ui/QuestTaskInfo.h"

namespace sky {

class GameObject;
class IDropManager;
class RectTransform;
class Sprite;
class Text;

class MultitaskQuestPopup : public MonoBehaviour {
public:
    static constexpr float MaintextShowTimer = 10.0f;

    static void Describe(TypeBuilder<MultitaskQuestPopup>& t);

    Ref<Text> mainQuestText;
    std::shared_ptr<Sprite> defaultQuestImage;
    Ref<GameObject> mainQuestTextHolder;
    PrefabTemplate<MultiResourcesUIElement> resourceUIElementPrefab;
    Ref<RectTransform> uiElementsHolder;

    // Replaces the rows: one per task with progress[i] (0 when the list is short).
    void AddTasks(const std::vector<QuestTask>& tasks, IDropManager* dropService, const std::string& description,
                  const std::vector<int>& progress);
    void CleanTasks();
    // Adds to the count of every row of that task index (unclamped).
    void UpdateQuestInfoVisual(int questTaskIndex, int amountToAdd);
    // The row of the first record that is relevant to the task; none when no row is.
    Ref<MultiResourcesUIElement> GetTaskUIElement(const QuestTask& task) const;

    const std::vector<QuestTaskInfo>& tasks() const { return questTasks; }
    float descriptionTimeLeft() const { return maintextShowTimer; }

protected:
    void Update() override;

private:
    static void ShowProgress(const QuestTaskInfo& info);

    std::vector<QuestTaskInfo> questTasks;
    Ref<IDropManager> dropManager;
    float maintextShowTimer = 0.0f;
};

}  // namespace sky
