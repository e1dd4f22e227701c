#pragma once
// One task of a quest or an achievement tier: the kind of event that
// advances it, the detail the event must match and the amount needed. A
// plain record copied by value; progress is kept by the services, one
// integer per task. Detail fields of other kinds are ignored.
#include <memory>
#include <string>

#include "engine/core/TypeBuilder.h"
#include "engine/ui/UiFieldCodecs.h"
#include "flow/DropType.h"
#include "flow/QuestTaskParam.h"
#include "flow/QuestTaskType.h"
#include "hero/MagicSchool.h"

namespace sky {

class Sprite;

struct QuestTask {
    bool useQuestTaskName = false;  // completing it reports an environment activation named questTaskName
    std::string questTaskName;      // shown on the quest HUD
    QuestTaskType questTaskType = QuestTaskType::HackSources;
    DropType resourceType = DropType::SoftCurrency;
    DropType tradeResourceType = DropType::SoftCurrency;
    std::string areaName;
    MagicSchool toolType = MagicSchool::None;
    MagicSchool equipToolType = MagicSchool::None;
    MagicSchool useToolType = MagicSchool::None;
    std::string enemyName;
    std::string botName;
    std::string envName;
    std::string puzzleType;
    std::string vehicleType;
    std::string holdableObjectName;
    std::string holdableObjectHolderName;
    int neededAmount = 0;
    std::shared_ptr<Sprite> taskIcon;

    static void Describe(TypeBuilder<QuestTask>& t);

    // Whether an event of this task's kind with `param` advances it. Quests
    // and achievements differ on puzzles (an empty puzzleType counts every
    // puzzle for quests, none with a name for achievements) and on vehicle,
    // held-object and holder names (achievements ignore them). A parameter of
    // the wrong kind matches nothing that compares one.
    bool MatchesQuestEvent(const QuestTaskParam& param) const { return Matches(param, false); }
    bool MatchesAchievementEvent(const QuestTaskParam& param) const { return Matches(param, true); }

private:
    bool Matches(const QuestTaskParam& param, bool forAchievement) const;
};

}  // namespace sky
