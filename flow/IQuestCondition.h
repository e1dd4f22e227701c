#pragma once
// A gate the quest service asks before it starts a quest.

namespace sky {

class IQuestCondition {
public:
    virtual ~IQuestCondition() = default;
    virtual bool ConditionIsFulfilled() const = 0;
};

}  // namespace sky
