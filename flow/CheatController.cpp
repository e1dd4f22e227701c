/*
 * Turns the controls of a panel into direct calls on the game, quest and UI services and on the
 * heroes found in the world. SetUp has to run before the dropdowns are used, because it builds the
 * school list and fills the first lists. Two dropdown pairs work alike: the first choice is stored
 * as an index and refills the second dropdown, whose handler then combines its own row with that
 * stored index. A service or control that is not set makes its operation do nothing.
 */
#include "flow/CheatController.h"

#include <string>

#include "engine/core/EnumTable.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/core/WorldFind.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/ui/Dropdown.h"
#include "flow/IGameController.h"
#include "flow/IQuestsManager.h"
#include "flow/QuestInfo.h"
#include "framework/EventSO.h"
#include "hero/PlayerController.h"
#include "ui/IGameUIController.h"

namespace sky {

const std::vector<DropType>& CheatController::AllSpells() {
    static const std::vector<DropType> spells = {
        DropType::TelekinesisSpell, DropType::LightningSpell, DropType::BlinkSpell,     DropType::StealthSpell,
        DropType::PoisonSpell,      DropType::FrostSpell,     DropType::BatarangSpell,  DropType::TanosSpell,
        DropType::SpiderManSpell,   DropType::PunchWolverine, DropType::PunchHulk,      DropType::WaterSpell,
        DropType::IronmanSpell,     DropType::ThorSpell,      DropType::CapAmericaSpell,
    };
    return spells;
}

void CheatController::Describe(TypeBuilder<CheatController>& t) {
    t.Base<MonoBehaviour>();
    t.Field("cheatButton", &CheatController::cheatButton);
    t.Field("magicSchoolsDropdown", &CheatController::magicSchoolsDropdown);
    t.Field("magicSchoolsLvlDropdown", &CheatController::magicSchoolsLvlDropdown);
    t.Field("abQuestDropdown", &CheatController::abQuestDropdown);
    t.Field("branchDropdown", &CheatController::branchDropdown);
    t.Field("graphy", &CheatController::graphy);
    t.Field("progressWipedEvent", &CheatController::progressWipedEvent);
    t.Inject("gameController", &CheatController::gameController);
    t.Inject("gameUIController", &CheatController::gameUIController);
    t.Inject("questsManager", &CheatController::questsManager);
    t.PostInject("SetUp", &CheatController::SetUp);
    t.Method("MagicSchools", &CheatController::MagicSchools);
    t.Method("MagicSchoolsLvl", &CheatController::MagicSchoolsLvl);
    t.Method("ABQuest", &CheatController::ABQuest);
    t.Method("BranchQuest", &CheatController::BranchQuest);
    t.Method("SetFreezeHpMp", &CheatController::SetFreezeHpMp);
    t.Method("AddCurrencyClicked", &CheatController::AddCurrencyClicked);
    t.Method("ResetPrefsClicked", &CheatController::ResetPrefsClicked);
    t.Method("GoToHubClicked", &CheatController::GoToHubClicked);
    // The bound name leads to the int wrapper, since toggles send a number and
    // SetCheatButtonActive takes a bool.
    t.Method("SetCheatButtonActive", &CheatController::SetCheatButtonActiveFromToggle);
    t.Method("Cheat_Die", &CheatController::Cheat_Die);
    t.Method("DisableLevelHints", &CheatController::DisableLevelHints);
    t.Method("GetAllSpellsClicked", &CheatController::GetAllSpellsClicked);
    t.Method("GoToExtractionLevel", &CheatController::GoToExtractionLevel);
    t.Method("GoToHelperLevel", &CheatController::GoToHelperLevel);
    t.Method("SkipAllQuests", &CheatController::SkipAllQuests);
    t.Method("CompleteQuest", &CheatController::CompleteQuest);
    t.Method("NextLevelClicked", &CheatController::NextLevelClicked);
    t.Method("GetStars", &CheatController::GetStars);
    t.Method("ToggleGraphy", &CheatController::ToggleGraphy);
    t.Method("ResetBuffsTimer", &CheatController::ResetBuffsTimer);
    t.Method("SpeedX", &CheatController::SpeedX);
}

// Fills the parent dropdowns, then calls their handlers by hand with row 0, so the dependent lists
// match what is shown. The school list is built even when its dropdown is missing, because
// SelectedSchool reads it.
void CheatController::SetUp() {
    // 1. The schools, ascending, without None.
    magicSchools.clear();
    for (const auto& member : EnumTraits<MagicSchool>::members)
        if (member.value != MagicSchool::None) magicSchools.push_back(member.value);
    // Dropdown rows are used as indexes into this vector, so the order must be final before the
    // names are copied out. Sorting it later would make a row select another school.
    std::sort(magicSchools.begin(), magicSchools.end(),
              [](MagicSchool a, MagicSchool b) { return EnumValue(a) < EnumValue(b); });
    if (Dropdown* schools = magicSchoolsDropdown.Get()) {
        schools->ClearOptions();
        std::vector<std::string> names;
        for (MagicSchool school : magicSchools) names.push_back(EnumToString(school));
        schools->AddOptions(names);
        // No notification is sent here, which is why MagicSchools(0) is called explicitly below.
        schools->SetValueWithoutNotify(0);
    }
    MagicSchools(0);
    // 2. The A/B groups of the quest service.
    if (Dropdown* groups = abQuestDropdown.Get()) {
        groups->ClearOptions();
        std::vector<std::string> names;
        // Without the quest service the list of names stays empty, and ABQuest(0) then leaves the
        // branch list empty too.
        if (const IQuestsManager* quests = questsManager.Get())
            for (const AbTestBranchingQuests& group : quests->GetBranchingQuestsForAbTest()) names.push_back(group.Name);
        groups->AddOptions(names);
        groups->SetValueWithoutNotify(0);
    }
    ABQuest(0);
}

// Gives None for an index outside the list, which covers an empty list as well: with 4 schools,
// rows 0 to 3 give a school, while 4 or -1 gives None.
MagicSchool CheatController::SelectedSchool() const {
    if (selectedSchool < 0 || selectedSchool >= static_cast<int>(magicSchools.size())) return MagicSchool::None;
    return magicSchools[static_cast<std::size_t>(selectedSchool)];
}

void CheatController::MagicSchools(int i) {
    // Stored before the early return and before SelectedSchool is called below, so the choice
    // counts even without a level dropdown and the level read belongs to the new school.
    selectedSchool = i;
    Dropdown* levels = magicSchoolsLvlDropdown.Get();
    if (!levels) return;
    levels->ClearOptions();
    std::vector<std::string> texts;
    for (int level = 1; level <= MagicLevelsShown; ++level) texts.push_back(std::to_string(level));
    levels->AddOptions(texts);
    // Shown, not chosen: showing the current level must not buy it again.
    const int level = gameController ? gameController->GetMagicLevel(SelectedSchool()) : 1;
    // Levels count from 1 and rows from 0: level 4 selects row 3. Without a game controller the
    // level is taken as 1, which is row 0.
    levels->SetValueWithoutNotify(level - 1);
}

// The school comes from the earlier choice in MagicSchools. The row index is passed on unchanged,
// so the row labelled 5 arrives as 4.
void CheatController::MagicSchoolsLvl(int i) {
    if (IGameController* game = gameController.Get()) game->UpgradePlayer(game->GetPlayerUpgrade(SelectedSchool()), i);
}

void CheatController::ABQuest(int i) {
    selectedAbQuest = i;
    Dropdown* branches = branchDropdown.Get();
    if (!branches) return;
    // Cleared before the service and the index are checked, so a failed lookup leaves an empty
    // list and not the branches of the previous group.
    branches->ClearOptions();
    const IQuestsManager* quests = questsManager.Get();
    if (!quests) return;
    const auto& groups = quests->GetBranchingQuestsForAbTest();
    if (i < 0 || i >= static_cast<int>(groups.size())) return;
    const AbTestBranchingQuests& group = groups[static_cast<std::size_t>(i)];
    std::vector<std::string> names;
    // A null quest still adds an empty name. Skipping it would shift the later rows, and
    // BranchQuest uses the row as the branch index.
    for (const Ref<QuestInfo>& quest : group.BranchingQuests) names.push_back(quest ? quest->questName : "");
    branches->AddOptions(names);
    branches->SetValueWithoutNotify(group.IndexAbTestQuest);
}

// Works on the group stored by ABQuest, and checks that index again against the list as the
// service returns it now.
void CheatController::BranchQuest(int i) {
    IQuestsManager* quests = questsManager.Get();
    if (!quests) return;
    const auto& groups = quests->GetBranchingQuestsForAbTest();
    if (selectedAbQuest < 0 || selectedAbQuest >= static_cast<int>(groups.size())) return;
    // Picking the branch already in force ends here, with no forced update and with the panel
    // still open.
    if (i == groups[static_cast<std::size_t>(selectedAbQuest)].IndexAbTestQuest) return;
    quests->ForceAbTestQuestsUpdate(selectedAbQuest, i);
    // Reached only after a forced update: the object that carries this component is switched off.
    gameObject().SetActive(false);
}

// Only 1 freezes; 0 and other values release the heroes again.
void CheatController::SetFreezeHpMp(int i) {
    for (PlayerController* hero : world().FindObjectsOfType<PlayerController>(true)) hero->isFreezeHpMp = i == 1;
}

void CheatController::AddCurrencyClicked() {
    if (IGameController* game = gameController.Get()) game->AddSoftCurrency(CurrencyGrant);
}

void CheatController::ResetPrefsClicked() {
    PlayerPrefs::DeleteAll();
    // At once, before anything in memory writes the old progress back.
    if (EventSO* wiped = progressWipedEvent.Get()) wiped->Invoke();
}

void CheatController::GoToHubClicked() {
    if (IGameController* game = gameController.Get()) game->LoadLevel(std::string(HubLevelName), false);
}

void CheatController::SetCheatButtonActive(bool active) {
    if (GameObject* button = cheatButton.Get()) button->SetActive(active);
}

void CheatController::Cheat_Die() {
    for (PlayerController* hero : world().FindObjectsOfType<PlayerController>(true)) hero->Die();
}

void CheatController::DisableLevelHints() {
    if (IGameUIController* ui = gameUIController.Get()) ui->DisableLevelHints();
}

// Adds one unit of each listed spell on every press, without looking at what is already held.
void CheatController::GetAllSpellsClicked() {
    IGameController* game = gameController.Get();
    if (!game) return;
    for (DropType spell : AllSpells()) game->AddResource(spell, 1);
}

void CheatController::GoToExtractionLevel() {
    if (IGameController* game = gameController.Get()) game->LoadLevel(std::string(ExtractionLevelName), false);
}

void CheatController::GoToHelperLevel() {
    if (IGameController* game = gameController.Get()) game->LoadLevel(std::string(HelperLevelName), false);
}

void CheatController::SkipAllQuests() {
    if (IQuestsManager* quests = questsManager.Get()) quests->SkipAllQuests();
}

void CheatController::CompleteQuest() {
    if (IQuestsManager* quests = questsManager.Get()) quests->CompleteQuestForced();
}

void CheatController::NextLevelClicked() {
    if (IGameController* game = gameController.Get()) game->LoadNextLevel(true);
}

void CheatController::GetStars() {
    if (IGameController* game = gameController.Get()) game->AddResource(DropType::Stars, StarsGrant);
}

void CheatController::ToggleGraphy() {
    // The search runs only while the field is unset. Its result is kept there, so later presses
    // switch the same object without another walk.
    if (!graphy) {
        world().ForEachGameObject(
            [&](GameObject& go) {
                // The walk goes on after a match, so the test on the field keeps the first object
                // found when several share the name.
                if (!graphy && go.name() == GraphyObjectName) graphy = Ref<GameObject>(&go);
            },
            true);
    }
    // Flips the object's own active flag; if the search found nothing, the press has no effect.
    if (GameObject* overlay = graphy.Get()) overlay->SetActive(!overlay->activeSelf());
}

void CheatController::ResetBuffsTimer() {
    if (IGameUIController* ui = gameUIController.Get()) ui->ResetBuffIndication();
}

void CheatController::SpeedX(int index) {
    // Rows count from 0 and become factors from 1: row 0 sets 1.0, row 2 sets 3.0. The value is
    // assigned, not multiplied, so repeated choices do not build up.
    for (PlayerController* hero : world().FindObjectsOfType<PlayerController>(true))
        hero->cheatSpeed = static_cast<float>(index + 1);
}

}  // namespace sky
