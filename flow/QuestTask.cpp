/*
 * Decides whether an event's parameter fits a task. Matches picks the one detail field that
 * belongs to the task's kind and hands it to Equal or Contains, which first check that the
 * parameter holds the right type. Quests and achievements share this path and differ only by a
 * flag.
 */
#include "flow/QuestTask.h"

namespace sky {
namespace {

// Yields null when the variant holds another type, where std::get would throw; the helpers below
// turn that null into false.
template <class V>
const V* Get(const QuestTaskParam& param) {
    return std::get_if<V>(&param);
}

bool Equal(const QuestTaskParam& param, DropType field) {
    const DropType* v = Get<DropType>(param);
    return v && *v == field;
}

bool Equal(const QuestTaskParam& param, MagicSchool field) {
    const MagicSchool* v = Get<MagicSchool>(param);
    return v && *v == field;
}

// Whole text, case sensitive: an empty field equals only an empty text, never an event without a
// parameter.
bool Equal(const QuestTaskParam& param, const std::string& field) {
    const std::string* v = Get<std::string>(param);
    return v && *v == field;
}

// The parameter text holds the field as a substring: an empty field matches every text.
bool Contains(const QuestTaskParam& param, const std::string& field) {
    const std::string* v = Get<std::string>(param);
    return v && v->find(field) != std::string::npos;
}

}  // namespace

void QuestTask::Describe(TypeBuilder<QuestTask>& t) {
    t.Field("useQuestTaskName", &QuestTask::useQuestTaskName);
    t.Field("questTaskName", &QuestTask::questTaskName);
    t.Field("questTaskType", &QuestTask::questTaskType);
    t.Field("resourceType", &QuestTask::resourceType);
    t.Field("tradeResourceType", &QuestTask::tradeResourceType);
    t.Field("areaName", &QuestTask::areaName);
    t.Field("toolType", &QuestTask::toolType);
    t.Field("equipToolType", &QuestTask::equipToolType);
    t.Field("useToolType", &QuestTask::useToolType);
    t.Field("enemyName", &QuestTask::enemyName);
    t.Field("botName", &QuestTask::botName);
    t.Field("envName", &QuestTask::envName);
    t.Field("puzzleType", &QuestTask::puzzleType);
    t.Field("vehicleType", &QuestTask::vehicleType);
    t.Field("holdableObjectName", &QuestTask::holdableObjectName);
    t.Field("holdableObjectHolderName", &QuestTask::holdableObjectHolderName);
    t.Field("neededAmount", &QuestTask::neededAmount);
    t.Field("taskIcon", &QuestTask::taskIcon);
}

// The event's kind is not passed in, so the caller must have compared it with questTaskType
// already.
bool QuestTask::Matches(const QuestTaskParam& param, bool forAchievement) const {
    switch (questTaskType) {
        case QuestTaskType::GetResource: return Equal(param, resourceType);
        case QuestTaskType::TradeResource: return Equal(param, tradeResourceType);
        case QuestTaskType::MoveToArea: return Equal(param, areaName);
        case QuestTaskType::GetTool: return Equal(param, toolType);
        case QuestTaskType::EquipTool: return Equal(param, equipToolType);
        case QuestTaskType::UseTool: return Equal(param, useToolType);
        // An enemyName of "Guard" accepts "Guard Captain" but not "guard". An event without a text
        // fails even when enemyName is empty.
        case QuestTaskType::KillEnemies: return Contains(param, enemyName);
        case QuestTaskType::BotGetUp: return Contains(param, botName);
        case QuestTaskType::DestroyEnvironment: return Contains(param, envName);
        case QuestTaskType::SolvePuzzle:
            // With an empty puzzleType a quest accepts even an event without a parameter.
            return Equal(param, puzzleType) || (!forAchievement && puzzleType.empty());
        case QuestTaskType::DestroyVehicle:
            // The flag and the empty name are tested first, so in those cases the parameter may be
            // of any type or absent.
            return forAchievement || vehicleType.empty() || Equal(param, vehicleType);
        case QuestTaskType::HoldObject:
            return forAchievement || holdableObjectName.empty() || Equal(param, holdableObjectName);
        case QuestTaskType::GiveObject:
            return forAchievement || holdableObjectHolderName.empty() || Equal(param, holdableObjectHolderName);
        // Kinds with no detail field, such as Build or SpendMoney, accept whatever parameter
        // comes.
        default: return true;
    }
}

}  // namespace sky
