#pragma once
// A place the hero must reach: what the pointer of a move-to-point task
// aims at.
#include "engine/core/TypeBuilder.h"
#include "world/QuestPointEntity.h"

namespace sky {

class MoveQuestPoint : public QuestPointEntity {
public:
    static void Describe(TypeBuilder<MoveQuestPoint>& t) { t.Base<QuestPointEntity>(); }
};

}  // namespace sky
