#pragma once
// One bot of a spawner with its patrol points.
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/RefCodec.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeBuilder.h"

namespace sky {

class PatrollingBot;

struct BotInfo {
    Ref<PatrollingBot> patrollingBot;
    std::vector<Ref<Transform>> patrolPoints;

    // (PatrollingBot() would hide the class name inside the record.)
    const Ref<sky::PatrollingBot>& GetPatrollingBot() const { return patrollingBot; }
    const std::vector<Ref<Transform>>& PatrolPoints() const { return patrolPoints; }

    static void Describe(TypeBuilder<BotInfo>& t);
};

}  // namespace sky
