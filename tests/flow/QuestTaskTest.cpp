// Which event details advance a task, for quests and for achievements.
#include <gtest/gtest.h>

#include "flow/QuestInfo.h"
#include "tests/flow/QuestsTestSupport.h"
#include "tests/support/QuestTaskParamText.h"

namespace sky::test {
namespace {

// Pins down which event details advance a task, both through the quest rule and through the
// achievement rule, and which task kinds need no detail. A table of rows pairs a task and an event
// detail with the expected answer of either rule, and one loop puts both questions to the task. A
// second test walks the whole task enum and compares QuestInfo's answer with a fixed list. Nothing
// here needs a world or a manager, so the rules are tested on plain values.
struct MatchCase {
    QuestTask task;
    QuestTaskParam param;
    bool quest;
    bool achievement;
};

// Builds a task of amount 1 and lets the callable fill in the typed detail field, such as
// resourceType. Details that are names go through the third argument of Task instead.
QuestTask Detailed(QuestTaskType type, auto set) {
    QuestTask t = Task(type, 1);
    set(t);
    return t;
}

TEST(QuestTaskTest, DetailsMatchByTheRuleOfTheirKind) {
    using T = QuestTaskType;
    // A row reads task, event detail, quest answer, achievement answer. For example, a Taxi task
    // with a destroyed "Bus" expects false, true: the quest wants the named vehicle, while the
    // achievement counts any.
    const std::vector<MatchCase> cases = {
        // Drop types, schools and area names: equal.
        {Detailed(T::GetResource, [](QuestTask& t) { t.resourceType = DropType::Wood; }), DropType::Wood, true, true},
        {Detailed(T::GetResource, [](QuestTask& t) { t.resourceType = DropType::Wood; }), DropType::Stones, false, false},
        {Detailed(T::TradeResource, [](QuestTask& t) { t.tradeResourceType = DropType::Iron; }), DropType::Iron, true, true},
        {Detailed(T::UseTool, [](QuestTask& t) { t.useToolType = MagicSchool::Fire; }), MagicSchool::Fire, true, true},
        {Detailed(T::EquipTool, [](QuestTask& t) { t.equipToolType = MagicSchool::Fire; }), MagicSchool::Frost, false, false},
        {Detailed(T::GetTool, [](QuestTask& t) { t.toolType = MagicSchool::Poison; }), MagicSchool::Poison, true, true},
        {Task(T::MoveToArea, 1, "Hub"), std::string("Hub"), true, true},
        {Task(T::MoveToArea, 1, "Hub"), std::string("Hub_Scene_New"), false, false},
        // Bot, enemy and environment names: the event's name contains the task's.
        {Task(T::KillEnemies, 1, "Guard"), std::string("Guard Captain"), true, true},
        {Task(T::KillEnemies, 1, ""), std::string("Thug"), true, true},
        {Task(T::KillEnemies, 1, "Captain Guard"), std::string("Guard Captain"), false, false},
        {Task(T::KillEnemies, 1, "guard"), std::string("Guard"), false, false},
        {Task(T::BotGetUp, 1, "Thug"), std::string("Big Thug"), true, true},
        {Task(T::DestroyEnvironment, 1, "Barrel"), std::string("Barrel (3)"), true, true},
        // Puzzles: equal; an empty field counts every puzzle for quests, none with a name for achievements.
        {Task(T::SolvePuzzle, 1, "FillCube"), std::string("FillCube"), true, true},
        {Task(T::SolvePuzzle, 1, "FillCube"), std::string("Wheel"), false, false},
        {Task(T::SolvePuzzle, 1, ""), std::string("FillCube"), true, false},
        // Vehicle, held-object and holder names: achievements ignore them.
        {Task(T::DestroyVehicle, 1, "Taxi"), std::string("Taxi"), true, true},
        {Task(T::DestroyVehicle, 1, "Taxi"), std::string("Bus"), false, true},
        {Task(T::DestroyVehicle, 1, ""), std::string("Bus"), true, true},
        {Task(T::HoldObject, 1, "Box"), std::string("Bag"), false, true},
        {Task(T::GiveObject, 1, "Desk"), std::string("Desk"), true, true},
        {Task(T::GiveObject, 1, "Desk"), std::string("Shelf"), false, true},
        // Kinds without a detail: the kind alone.
        {Task(T::KillByBarrel, 1), QuestTaskParam{}, true, true},
        {Task(T::SpendMoney, 1), QuestTaskParam{}, true, true},
        // A detail of the wrong kind compares unequal.
        {Detailed(T::GetResource, [](QuestTask& t) { t.resourceType = DropType::Wood; }), std::string("Wood"), false, false},
    };
    for (const MatchCase& c : cases) {
        // The trace shows the kind and the event's detail but not the task's own. The two rows
        // with "Guard Captain" therefore print the same text and differ only in the answers they
        // expect.
        SCOPED_TRACE(EnumToString(c.task.questTaskType) + " with " + ParamText(c.param));
        EXPECT_EQ(c.task.MatchesQuestEvent(c.param), c.quest);
        EXPECT_EQ(c.task.MatchesAchievementEvent(c.param), c.achievement);
    }
}

TEST(QuestTaskTest, TwelveKindsAdvanceWithoutADetail) {
    using T = QuestTaskType;
    // Adding a task kind that works without a detail means adding it here too, or the loop below
    // fails for it.
    const std::vector<T> withoutParam = {T::MoveToPoint,   T::ClearTerrain, T::InteractTask,     T::UpgradePlayer,
                                         T::Build,         T::HideInStealth, T::KillByBarrel,    T::SpendMoney,
                                         T::OpenAchievements, T::OpenUpgrades, T::HookPoint,     T::MoveTheCube};
    // Walking all enum members checks both directions: a listed kind must be accepted, and an
    // unlisted one must be refused.
    for (const auto& [type, name] : EnumTraits<QuestTaskType>::members) {
        const bool listed = std::find(withoutParam.begin(), withoutParam.end(), type) != withoutParam.end();
        EXPECT_EQ(QuestInfo::IsTaskWithoutParam(type), listed) << name;
    }
}

}  // namespace
}  // namespace sky::test
