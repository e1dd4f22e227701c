#pragma once
// A point the hero must hook onto: what the pointer of a hook-point task
// aims at.
#include "engine/core/TypeBuilder.h"
#include "world/QuestPointEntity.h"

namespace sky {

class HookQuestPoint : public QuestPointEntity {
public:
    static void Describe(TypeBuilder<HookQuestPoint>& t) { t.Base<QuestPointEntity>(); }
};

}  // namespace sky
