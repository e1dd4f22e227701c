/*
 * Gives the tutorial phases fixed numbers and, in the EnumTraits table, a text for each of them.
 * Enum and table are separate lists that have to be changed together.
 */
#pragma once
// Named tutorial phases. Stored as their numbers; the authored phase list,
// not the numbers, decides which phase may follow which.
#include "engine/core/EnumTable.h"

namespace sky {

// Because the numbers are what is stored, changing one would make existing data mean another phase
// or none at all. A new phase needs a number that is not yet taken, and the values need not be
// consecutive.
enum class TutorialPhaseName : int {
    none = 0,
    showJoystickTutor = 10,
    lookAroundTutor = 20,
    killEnemyTutor = 30,
    destructionContraband = 31,
    getWayRewardTutor = 50,
    getWaySecondRewardTutor = 51,
    upgradeSpellTutor = 54,
    solvePuzzleTutor = 55,
    upgradePlayer = 100,
    openAchievements = 110,
    leaveDangerZone = 120,
    useSpiderWebTutor = 130,
    goToTarget = 140,
    useTelekinesisButton = 150,
    findTheExit = 999,
    TutorialIsOver = 9999,
};

template <>
struct EnumTraits<TutorialPhaseName> {
    // One row per enumerator, in the enum's order, with the text spelled exactly like the
    // enumerator. The array is constexpr, so it is fixed at compile time.
    static constexpr EnumMember<TutorialPhaseName> members[] = {
        {TutorialPhaseName::none, "none"},
        {TutorialPhaseName::showJoystickTutor, "showJoystickTutor"},
        {TutorialPhaseName::lookAroundTutor, "lookAroundTutor"},
        {TutorialPhaseName::killEnemyTutor, "killEnemyTutor"},
        {TutorialPhaseName::destructionContraband, "destructionContraband"},
        {TutorialPhaseName::getWayRewardTutor, "getWayRewardTutor"},
        {TutorialPhaseName::getWaySecondRewardTutor, "getWaySecondRewardTutor"},
        {TutorialPhaseName::upgradeSpellTutor, "upgradeSpellTutor"},
        {TutorialPhaseName::solvePuzzleTutor, "solvePuzzleTutor"},
        {TutorialPhaseName::upgradePlayer, "upgradePlayer"},
        {TutorialPhaseName::openAchievements, "openAchievements"},
        {TutorialPhaseName::leaveDangerZone, "leaveDangerZone"},
        {TutorialPhaseName::useSpiderWebTutor, "useSpiderWebTutor"},
        {TutorialPhaseName::goToTarget, "goToTarget"},
        {TutorialPhaseName::useTelekinesisButton, "useTelekinesisButton"},
        {TutorialPhaseName::findTheExit, "findTheExit"},
        {TutorialPhaseName::TutorialIsOver, "TutorialIsOver"},
    };
};

}  // namespace sky
