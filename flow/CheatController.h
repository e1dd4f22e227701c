#pragma once
// The developers' cheat panel, a bean of "LoadingScene" behind the hub's
// cheat menu: grant coins, stars and spells, set magic levels, jump to
// levels, finish quests, force the A/B quest branch, freeze, kill or speed
// up the hero, and wipe stored progress. Every public operation is bound to
// a control of the panel; nothing else calls them.
#include <string_view>
#include <vector>

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeBuilder.h"
#include "flow/DropType.h"
#include "framework/IBean.h"
#include "hero/MagicSchool.h"

namespace sky {

class Dropdown;
class EventSO;
class GameObject;
class IGameController;
class IGameUIController;
class IQuestsManager;

class CheatController : public MonoBehaviour, public virtual IBean {
public:
    static constexpr int MagicLevelsShown = 11;
    static constexpr int CurrencyGrant = 10000;
    static constexpr int StarsGrant = 10;
    // The performance overlay's object name, looked up when the field is unset.
    static constexpr std::string_view GraphyObjectName = "PerformanceOverlay";
    static constexpr std::string_view HubLevelName = "Hub_Scene_New";
    static constexpr std::string_view ExtractionLevelName = "Extraction_Scene_1";
    static constexpr std::string_view HelperLevelName = "Helper_Scene_1";
    // The spells the grant-all button gives, in this order.
    static const std::vector<DropType>& AllSpells();

    static void Describe(TypeBuilder<CheatController>& t);

    // --- Settings (authored) -------------------------------------------------
    Ref<GameObject> cheatButton;
    Ref<Dropdown> magicSchoolsDropdown;
    Ref<Dropdown> magicSchoolsLvlDropdown;
    Ref<Dropdown> abQuestDropdown;
    Ref<Dropdown> branchDropdown;
    Ref<GameObject> graphy;
    Ref<EventSO> progressWipedEvent;  // raised right after the delete-all

    // --- Operations bound to the panel's controls ------------------------------
    void MagicSchools(int i);
    void MagicSchoolsLvl(int i);
    void ABQuest(int i);
    void BranchQuest(int i);
    void SetFreezeHpMp(int i);
    void AddCurrencyClicked();
    void ResetPrefsClicked();
    void GoToHubClicked();
    void SetCheatButtonActive(bool active);
    void Cheat_Die();
    void DisableLevelHints();
    void GetAllSpellsClicked();
    void GoToExtractionLevel();
    void GoToHelperLevel();
    void SkipAllQuests();
    void CompleteQuest();
    void NextLevelClicked();
    void GetStars();
    // Without a performance overlay in the scenes there is nothing to switch.
    void ToggleGraphy();
    void ResetBuffsTimer();
    void SpeedX(int index);

    // Every magic school but None, ascending.
    const std::vector<MagicSchool>& MagicSchoolsList() const { return magicSchools; }
    MagicSchool SelectedSchool() const;

private:
    // Run once the registry has filled the services: the set-up reads the quest service.
    void SetUp();
    // Toggles send 0 or 1.
    void SetCheatButtonActiveFromToggle(int active) { SetCheatButtonActive(active != 0); }

    Ref<IGameController> gameController;
    Ref<IGameUIController> gameUIController;
    Ref<IQuestsManager> questsManager;
    std::vector<MagicSchool> magicSchools;
    int selectedSchool = 0;
    int selectedAbQuest = 0;
};

}  // namespace sky
