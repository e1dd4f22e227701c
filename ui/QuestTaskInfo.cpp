/*
 * Matches a row record to a task by kind and by sprite pointer, not picture content; a missing row
 * or image counts as no icon.
 */
#include "ui/QuestTaskInfo.h"

#include "engine/ui/Image.h"
#include "flow/QuestTask.h"
#include "ui/MultiResourcesUIElement.h"

namespace sky {

bool QuestTaskInfo::IsRelevantTask(const QuestTask& task) const {
    if (QuestTaskType != task.questTaskType) return false;
    const MultiResourcesUIElement* row = UIElement.Get();
    const Image* icon = row ? row->icon.Get() : nullptr;
    const Sprite* shown = icon ? icon->sprite().get() : nullptr;
    return shown == task.taskIcon.get();
}

}  // namespace sky
