/*
 * Lists a quest's tasks as pooled rows with icons and counts, under a description that disappears
 * after a while. AddTasks replaces the whole list and keeps one questTasks entry per task, holding
 * its counts and its row. UpdateQuestInfoVisual later changes those counts and redraws through
 * ShowProgress, while Update only times the description.
 */
#include "ui/MultitaskQuestPopup.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "flow/IDropManager.h"
#include "flow/QuestTask.h"
#include "framework/PoolSystem.h"

namespace sky {

void MultitaskQuestPopup::Describe(TypeBuilder<MultitaskQuestPopup>& t) {
    t.Base<MonoBehaviour>();
    t.Field("mainQuestText", &MultitaskQuestPopup::mainQuestText);
    t.Field("defaultQuestImage", &MultitaskQuestPopup::defaultQuestImage);
    t.Field("mainQuestTextHolder", &MultitaskQuestPopup::mainQuestTextHolder);
    t.Field("resourceUIElementPrefab", &MultitaskQuestPopup::resourceUIElementPrefab).NotEmpty();
    t.Field("uiElementsHolder", &MultitaskQuestPopup::uiElementsHolder).NotEmpty();
}

void MultitaskQuestPopup::CleanTasks() {
    // Rows go back to the pool before the list is cleared, because the entries hold the references
    // needed to return them.
    for (const QuestTaskInfo& info : questTasks)
        if (MultiResourcesUIElement* row = info.UIElement.Get()) PoolSystem::ReturnToPool(row);
    questTasks.clear();
}

void MultitaskQuestPopup::AddTasks(const std::vector<QuestTask>& tasks, IDropManager* dropService,
                                   const std::string& description, const std::vector<int>& progress) {
    CleanTasks();
    dropManager = Ref<IDropManager>(dropService);
    if (Text* label = mainQuestText.Get()) label->SetText(description);
    maintextShowTimer = MaintextShowTimer;
    if (GameObject* frame = mainQuestTextHolder.Get()) frame->SetActive(true);

    for (std::size_t i = 0; i < tasks.size(); ++i) {
        const QuestTask& task = tasks[i];
        QuestTaskInfo info;
        // The position in the task list is the key that UpdateQuestInfoVisual matches later.
        info.QuestTaskIndex = static_cast<int>(i);
        info.QuestTaskType = task.questTaskType;
        // A progress list shorter than the task list counts the remaining tasks from 0.
        info.HandledNumber = i < progress.size() ? progress[i] : 0;
        info.NeededNumber = task.neededAmount;

        MultiResourcesUIElement* row = PoolSystem::GetInstance(resourceUIElementPrefab);
        if (row) {
            row->transform().SetParent(uiElementsHolder.Get(), false);
            // A pooled row may still carry a scale from its earlier use.
            row->Rescale();
            std::shared_ptr<Sprite> sprite = task.taskIcon;
            // The task's own icon comes first; only without one is the loot icon looked up, by
            // resourceType or tradeResourceType depending on the kind of task.
            if (!sprite && dropService && task.questTaskType == QuestTaskType::GetResource)
                sprite = dropService->GetWorldLootInfo(task.resourceType).icon;
            else if (!sprite && dropService && task.questTaskType == QuestTaskType::TradeResource)
                sprite = dropService->GetWorldLootInfo(task.tradeResourceType).icon;
            // A resource task whose loot has no icon keeps it empty; other kinds fall back.
            if (!sprite && task.questTaskType != QuestTaskType::GetResource &&
                task.questTaskType != QuestTaskType::TradeResource)
                sprite = defaultQuestImage;
            // Set even when null, so a reused row does not keep the previous task's picture.
            if (Image* icon = row->icon.Get()) icon->SetSprite(std::move(sprite));
            info.UIElement = Ref<MultiResourcesUIElement>(row);
        }
        // Must run before info is moved into the list. It also resets the completion look of a
        // reused row.
        ShowProgress(info);
        questTasks.push_back(std::move(info));
    }
}

void MultitaskQuestPopup::ShowProgress(const QuestTaskInfo& info) {
    MultiResourcesUIElement* row = info.UIElement.Get();
    if (!row) return;
    if (Text* label = row->text.Get())
        label->SetText(std::to_string(info.HandledNumber) + "/" + std::to_string(info.NeededNumber));
    // Reaching or passing the need counts as done: both 5/5 and 7/5 complete the row, and the
    // label keeps the real count.
    row->SetCompletionIndication(info.NeededNumber - info.HandledNumber <= 0);
}

void MultitaskQuestPopup::UpdateQuestInfoVisual(int questTaskIndex, int amountToAdd) {
    for (QuestTaskInfo& info : questTasks)
        if (info.QuestTaskIndex == questTaskIndex) {
            // The amount is added to the stored count, not put in its place: 2/5 with an amount of
            // 1 becomes 3/5. An unknown index changes nothing.
            info.HandledNumber += amountToAdd;
            ShowProgress(info);
        }
}

Ref<MultiResourcesUIElement> MultitaskQuestPopup::GetTaskUIElement(const QuestTask& task) const {
    for (const QuestTaskInfo& info : questTasks)
        if (info.IsRelevantTask(task)) return info.UIElement;
    // An empty reference means no matching task; a matching task whose row could not be created
    // gives one as well.
    return {};
}

void MultitaskQuestPopup::Update() {
    // A timer already at 0 or below means the description has been cleared, so the hiding below
    // runs once per AddTasks call.
    if (maintextShowTimer <= 0.0f) return;
    maintextShowTimer -= Time::deltaTime();
    if (maintextShowTimer > 0.0f) return;
    if (Text* label = mainQuestText.Get()) label->SetText("");
    if (GameObject* frame = mainQuestTextHolder.Get()) frame->SetActive(false);
}

}  // namespace sky
