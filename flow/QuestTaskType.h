/*
 * Lists the kinds of event a task can wait for and pairs each with its text name. The kind chosen
 * for a task also selects which of its detail fields is compared with the event and how strictly.
 */
#pragma once
// Kinds of quest and achievement tasks, each fed by one quest-service
// operation. Stored as the integer value in the authored assets.
#include "engine/core/EnumTable.h"

namespace sky {

// Authored assets hold these numbers, so an existing member must keep its value; the gaps of ten
// let a new kind be placed between two others.
enum class QuestTaskType : int {
    // Also the kind a QuestTask has until one is authored.
    HackSources = 0,
    GetResource = 10,
    MoveToArea = 20,
    Build = 30,
    TradeResource = 40,
    UpgradeBuilding = 50,
    MoveBuilding = 60,
    GetTool = 70,
    ClearTerrain = 80,
    PlaceSpecificBuilding = 90,
    UpgradePlayer = 100,
    MoveToPoint = 110,
    InteractTask = 120,
    // Matched by substring, as are DestroyEnvironment and BotGetUp; the other text kinds compare
    // the whole name.
    KillEnemies = 130,
    EquipTool = 140,
    UseTool = 150,
    SolvePuzzle = 160,
    HideInStealth = 170,
    KillByBarrel = 180,
    SpendMoney = 190,
    OpenAchievements = 200,
    OpenUpgrades = 210,
    DestroyVehicle = 220,
    DestroyEnvironment = 230,
    HookPoint = 240,
    BotGetUp = 250,
    // A quest with such a task is sent one event of this kind as soon as it starts.
    HoldObject = 260,
    GiveObject = 270,
    MoveTheCube = 280,
};

template <>
struct EnumTraits<QuestTaskType> {
    // Kept by hand beside the enum. A new kind needs a row here, a case in QuestTask::Matches if
    // it compares a detail, and an entry in QuestTasksWithoutParam if it may advance without one.
    static constexpr EnumMember<QuestTaskType> members[] = {
        {QuestTaskType::HackSources, "HackSources"},
        {QuestTaskType::GetResource, "GetResource"},
        {QuestTaskType::MoveToArea, "MoveToArea"},
        {QuestTaskType::Build, "Build"},
        {QuestTaskType::TradeResource, "TradeResource"},
        {QuestTaskType::UpgradeBuilding, "UpgradeBuilding"},
        {QuestTaskType::MoveBuilding, "MoveBuilding"},
        {QuestTaskType::GetTool, "GetTool"},
        {QuestTaskType::ClearTerrain, "ClearTerrain"},
        {QuestTaskType::PlaceSpecificBuilding, "PlaceSpecificBuilding"},
        {QuestTaskType::UpgradePlayer, "UpgradePlayer"},
        {QuestTaskType::MoveToPoint, "MoveToPoint"},
        {QuestTaskType::InteractTask, "InteractTask"},
        {QuestTaskType::KillEnemies, "KillEnemies"},
        {QuestTaskType::EquipTool, "EquipTool"},
        {QuestTaskType::UseTool, "UseTool"},
        {QuestTaskType::SolvePuzzle, "SolvePuzzle"},
        {QuestTaskType::HideInStealth, "HideInStealth"},
        {QuestTaskType::KillByBarrel, "KillByBarrel"},
        {QuestTaskType::SpendMoney, "SpendMoney"},
        {QuestTaskType::OpenAchievements, "OpenAchievements"},
        {QuestTaskType::OpenUpgrades, "OpenUpgrades"},
        {QuestTaskType::DestroyVehicle, "DestroyVehicle"},
        {QuestTaskType::DestroyEnvironment, "DestroyEnvironment"},
        {QuestTaskType::HookPoint, "HookPoint"},
        {QuestTaskType::BotGetUp, "BotGetUp"},
        {QuestTaskType::HoldObject, "HoldObject"},
        {QuestTaskType::GiveObject, "GiveObject"},
        {QuestTaskType::MoveTheCube, "MoveTheCube"},
    };
};

}  // namespace sky
