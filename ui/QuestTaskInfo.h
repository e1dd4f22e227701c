#pragma once
// One row record of the multi-task quest popup: which task of the quest it
// shows, the progress shown and the amount needed.
#include "engine/core/Ref.h"
#include "flow/QuestTaskType.h"

namespace sky {

class MultiResourcesUIElement;
struct QuestTask;

struct QuestTaskInfo {
    int QuestTaskIndex = 0;
    sky::QuestTaskType QuestTaskType = sky::QuestTaskType::HackSources;
    int HandledNumber = 0;
    int NeededNumber = 0;
    Ref<MultiResourcesUIElement> UIElement;

    // Same kind, and the row's icon is the task's own icon (both may be none).
    bool IsRelevantTask(const QuestTask& task) const;
};

}  // namespace sky
