// The cheat panel: its set-up after injection, the operations its controls
// call, the hero switches, the forced A/B branch and the wipe of stored
// progress.
#include <gtest/gtest.h>

#include "engine/ui/Dropdown.h"
#include "engine/ui/PersistentCall.h"
#include "flow/CheatController.h"
#include "tests/flow/TutorialTestSupport.h"
#include "tests/support/TestPlayerController.h"

namespace sky::test {
namespace {

// Drives a cheat panel the way its controls would, with plain positions and flags, and reads the
// outcome from the call logs of fake services, from the dropdowns or from the objects concerned.
// Boot builds the panel and its dropdowns first and starts the services second, so input for the
// set-up has to exist before Boot, while data that an operation looks up when called can be added
// after it. Options reduces a dropdown to its visible texts, so lists are compared by content and
// order.
std::vector<std::string> Options(const Dropdown& d) {
    std::vector<std::string> out;
    for (const DropdownOption& o : d.options()) out.push_back(o.text);
    return out;
}

class CheatControllerTest : public TutorialTest {
protected:
    // The panel exists before the registry starts (a bean of the services
    // scene); its dropdowns live on the panel.
    CheatController& Boot() {
        // The panel stays inactive through the set-up, so the lists must fill without its being
        // shown. A test that checks its closing has to activate it first.
        GameObject& panel = GameObject::Create("cheatMenu");
        panel.SetActive(false);
        cheat = &panel.AddComponent<CheatController>();
        schools = &Child(panel, "Schools");
        levels = &Child(panel, "Levels");
        groupsDropdown = &Child(panel, "Groups");
        branches = &Child(panel, "Branches");
        cheat->magicSchoolsDropdown = Ref<Dropdown>(schools);
        cheat->magicSchoolsLvlDropdown = Ref<Dropdown>(levels);
        cheat->abQuestDropdown = Ref<Dropdown>(groupsDropdown);
        cheat->branchDropdown = Ref<Dropdown>(branches);
        cheat->progressWipedEvent = Ref<EventSO>(wiped.get());
        button = &GameObject::Create("CheatButton");
        button->SetActive(false);
        cheat->cheatButton = Ref<GameObject>(button);
        // The services are there before the registry starts: the set-up must wait for it.
        TutorialTest::Boot();
        return *cheat;
    }
    Dropdown& Child(GameObject& parent, const std::string& name) {
        GameObject& go = GameObject::Create(name);
        go.transform().SetParent(&parent.transform());
        return go.AddComponent<Dropdown>();
    }
    // Group g stands at branch g + 1: branch 1 for group 0, branch 2 for group 1. The two differ
    // so that reading the wrong group shows in the branch dropdown.
    void Groups() {
        for (int g = 0; g < 2; ++g) {
            AbTestBranchingQuests group;
            group.Name = "Group" + std::to_string(g);
            for (int b = 0; b < 3; ++b) group.BranchingQuests.emplace_back(&Quest("g" + std::to_string(g) + "b" + std::to_string(b)));
            group.IndexAbTestQuest = g + 1;
            quests->groups.push_back(group);
        }
    }

    CheatController* cheat = nullptr;
    Dropdown* schools = nullptr;
    Dropdown* levels = nullptr;
    Dropdown* groupsDropdown = nullptr;
    Dropdown* branches = nullptr;
    GameObject* button = nullptr;
};

TEST_F(CheatControllerTest, TheSetUpFillsTheListsOnceTheServicesAreThere) {
    // The quest service's groups exist before the registry serves the panel.
    GameObject& early = GameObject::Create("Quests early");
    auto& questService = early.AddComponent<FakeQuestsManager>();
    AbTestBranchingQuests group;
    group.Name = "Offer";
    group.BranchingQuests = {Ref<QuestInfo>(&Quest("a")), Ref<QuestInfo>(&Quest("b"))};
    group.IndexAbTestQuest = 1;
    questService.groups = {group};
    auto& gameService = early.AddComponent<FakeGameController>();
    // Only Frost is tied to an upgrade, so Fire has no tier to show and the level list stays on
    // its first text.
    gameService.schoolUpgrades = {{MagicSchool::Frost, PlayerUpgrade::FrostMagic}};
    gameService.tiers = {{PlayerUpgrade::FrostMagic, 3}};
    // Frost first: the level list shows its level.
    Boot();

    const std::vector<std::string> names = Options(*schools);
    ASSERT_EQ(names.size(), 20u);
    EXPECT_EQ(names.front(), "Fire");
    EXPECT_EQ(names[1], "Frost");
    EXPECT_EQ(names.back(), "CapAmericaWeapon");
    EXPECT_EQ(std::find(names.begin(), names.end(), "None"), names.end());
    for (std::size_t i = 1; i < cheat->MagicSchoolsList().size(); ++i)
        EXPECT_LT(EnumValue(cheat->MagicSchoolsList()[i - 1]), EnumValue(cheat->MagicSchoolsList()[i]));

    EXPECT_EQ(Options(*levels), (std::vector<std::string>{"1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11"}));
    EXPECT_EQ(levels->value(), 0) << "Fire: level 1";
    cheat->MagicSchools(1);
    EXPECT_EQ(levels->value(), 3) << "Frost: tier 3 is level 4";
    EXPECT_EQ(gameService.log.Count("UpgradePlayer"), 0) << "showing a level buys nothing";

    EXPECT_EQ(Options(*groupsDropdown), std::vector<std::string>{"Offer"});
    EXPECT_EQ(Options(*branches), (std::vector<std::string>{"a name", "b name"}));
    EXPECT_EQ(branches->value(), 1);
}

TEST_F(CheatControllerTest, LevelsAndGrantsGoToTheGameController) {
    Boot();
    // Set after Boot, so the upgrade of a school has to be looked up when the controls are used,
    // not kept from the set-up.
    game->schoolUpgrades = {{MagicSchool::Fire, PlayerUpgrade::FireMagic}};
    cheat->MagicSchools(0);
    // A level pick names no school; it applies to the one last chosen through MagicSchools. The
    // position is passed on unchanged: 0, shown as "1", asks for tier 0 and 10, shown as "11", for
    // tier 10.
    cheat->MagicSchoolsLvl(0);
    cheat->MagicSchoolsLvl(10);
    cheat->MagicSchools(2);  // Telekinesis: no upgrade here
    cheat->MagicSchoolsLvl(4);
    EXPECT_EQ(game->log.Named("UpgradePlayer"),
              (std::vector<std::string>{"UpgradePlayer(FireMagic, 0)", "UpgradePlayer(FireMagic, 10)",
                                        "UpgradePlayer(None, 4)"}));

    cheat->AddCurrencyClicked();
    cheat->GetStars();
    cheat->GetAllSpellsClicked();
    EXPECT_EQ(game->log.Named("AddSoftCurrency"), std::vector<std::string>{"AddSoftCurrency(10000)"});
    std::vector<std::string> granted;
    for (const DropUnit& u : game->addedResources) granted.push_back(EnumToString(u.DropType) + "x" + std::to_string(u.Amount));
    EXPECT_EQ(granted, (std::vector<std::string>{
                           "Starsx10", "TelekinesisSpellx1", "LightningSpellx1", "BlinkSpellx1", "StealthSpellx1",
                           "PoisonSpellx1", "FrostSpellx1", "BatarangSpellx1", "TanosSpellx1", "SpiderManSpellx1",
                           "PunchWolverinex1", "PunchHulkx1", "WaterSpellx1", "IronmanSpellx1", "ThorSpellx1",
                           "CapAmericaSpellx1"}));
}

TEST_F(CheatControllerTest, LevelJumpsQuestsAndHudSwitchesGoToTheirServices) {
    Boot();
    cheat->GoToHubClicked();
    cheat->GoToExtractionLevel();
    cheat->GoToHelperLevel();
    cheat->NextLevelClicked();
    EXPECT_EQ(game->log.calls, (std::vector<std::string>{"LoadLevel(Hub_Scene_New, false)",
                                                         "LoadLevel(Extraction_Scene_1, false)",
                                                         "LoadLevel(Helper_Scene_1, false)", "LoadNextLevel(true)"}));
    cheat->SkipAllQuests();
    cheat->CompleteQuest();
    EXPECT_EQ(quests->log.calls, (std::vector<std::string>{"SkipAllQuests()", "CompleteQuestForced()"}));
    // The whole log is compared below, so anything the UI service recorded earlier has to go
    // first.
    ui->log.Clear();
    cheat->DisableLevelHints();
    cheat->ResetBuffsTimer();
    EXPECT_EQ(ui->log.calls, (std::vector<std::string>{"DisableLevelHints()", "ResetBuffIndication()"}));
}

TEST_F(CheatControllerTest, HeroSwitchesReachEveryHeroInactiveOnesToo) {
    Boot();
    auto& active = Add<TestPlayerController>("Hero");
    auto& inactive = Add<TestPlayerController>("Spare hero", false);
    cheat->SetFreezeHpMp(1);
    // The position becomes a speed of position + 1: 2 gives 3.0 and 0 gives 1.0, so the first
    // choice does not stop the hero.
    cheat->SpeedX(2);
    EXPECT_TRUE(active.isFreezeHpMp && inactive.isFreezeHpMp);
    EXPECT_EQ(active.cheatSpeed, 3.0f);
    EXPECT_EQ(inactive.cheatSpeed, 3.0f);
    cheat->SetFreezeHpMp(0);
    cheat->SpeedX(0);
    EXPECT_FALSE(active.isFreezeHpMp || inactive.isFreezeHpMp);
    EXPECT_EQ(inactive.cheatSpeed, 1.0f);
    cheat->Cheat_Die();
    EXPECT_TRUE(active.dead && inactive.dead);
}

TEST_F(CheatControllerTest, OnlyAnotherBranchIsForcedAndThenThePanelCloses) {
    Boot();
    // Added after Boot, so ABQuest has to read the groups from the service at the call; the lists
    // filled during set-up cannot hold them.
    Groups();
    cheat->gameObject().SetActive(true);
    cheat->ABQuest(1);
    EXPECT_EQ(Options(*branches), (std::vector<std::string>{"g1b0 name", "g1b1 name", "g1b2 name"}));
    EXPECT_EQ(branches->value(), 2);

    // Group 1 already stands at branch 2, so choosing it again must neither force an update nor
    // close the panel.
    cheat->BranchQuest(2);
    EXPECT_EQ(quests->log.Count("ForceAbTestQuestsUpdate"), 0);
    EXPECT_TRUE(cheat->gameObject().activeSelf());

    // Branch 0 differs from 2, so the service is told group 1, branch 0. The group comes from the
    // ABQuest call above, which therefore has to come first.
    cheat->BranchQuest(0);
    EXPECT_EQ(quests->log.Named("ForceAbTestQuestsUpdate"), std::vector<std::string>{"ForceAbTestQuestsUpdate(1, 0)"});
    EXPECT_FALSE(cheat->gameObject().activeSelf());
}

// Sees what the store holds when the channel is raised.
class WipeWitness : public MonoBehaviour {
public:
    static void Describe(TypeBuilder<WipeWitness>& t) { t.Base<MonoBehaviour>(); }
    // Reads the store inside the callback: a look after the reset would find the key gone
    // whichever came first, the wipe or the event.
    void OnWiped() { storeHeldPhase = PlayerPrefs::HasKey(TutorialManager::LastTutorialPhasePrefsKey); ++raised; }
    // Starts true, so an event that never arrives cannot pass for an emptied store.
    bool storeHeldPhase = true;
    int raised = 0;
};

TEST_F(CheatControllerTest, AResetEmptiesTheStoreAndRaisesTheWipeRightAfter) {
    TypeRegistry::Global().Register<WipeWitness>("Test.WipeWitness");
    Boot();
    auto& witness = Add<WipeWitness>("Witness");
    wiped->Subscribe(&witness, &WipeWitness::OnWiped);
    // A key with no tie to progress: the reset has to empty the whole store, not just the
    // tutorial's entry.
    PlayerPrefs::SetInt("MusicVolume", 3);
    LevelReady();
    tutorial->ActivateTutorialPhase(TutorialPhaseName::getWayRewardTutor);
    ASSERT_EQ(StoredPhase(), 50);

    cheat->ResetPrefsClicked();

    EXPECT_EQ(witness.raised, 1);
    EXPECT_FALSE(witness.storeHeldPhase);
    EXPECT_FALSE(PlayerPrefs::HasKey("MusicVolume"));
    EXPECT_EQ(tutorial->GetCurrentTutorialPhase(), TutorialPhaseName::none) << "the tutorial forgot its phase";
    // The stored phase was 50 before the reset. Storing 10 now shows that the higher phase no
    // longer counts in memory either.
    tutorial->ActivateTutorialPhase(TutorialPhaseName::showJoystickTutor);
    EXPECT_EQ(StoredPhase(), 10) << "and starts from the beginning again";
}

TEST_F(CheatControllerTest, BoundControlsReachTheOperationsAndTheOverlayToggleNeedsAnOverlay) {
    Boot();
    // In Bool mode the call passes its own stored flag, the last field here, and needs nothing
    // from Invoke. The operation is found by its name as text, so a renamed method breaks bound
    // controls without a compile error.
    PersistentCall show{Ref<Object>(cheat), "SetCheatButtonActive", ListenerMode::Bool, 0, 0.0f, {}, true};
    ASSERT_TRUE(show.Invoke({}));
    EXPECT_TRUE(button->activeSelf());
    PersistentCall hide = show;
    hide.boolArgument = false;
    hide.Invoke({});
    EXPECT_FALSE(button->activeSelf());
    // In Dynamic mode the value comes from Invoke: 4 reaches SpeedX and gives 5.0, where the
    // stored 0 would have given 1.0.
    PersistentCall speed{Ref<Object>(cheat), "SpeedX", ListenerMode::Dynamic, 0, 0.0f, {}, false};
    auto& hero = Add<TestPlayerController>("Hero");
    speed.Invoke(MessageArg(4));
    EXPECT_EQ(hero.cheatSpeed, 5.0f);

    cheat->ToggleGraphy();  // nothing to switch
    GameObject& overlay = GameObject::Create(std::string(CheatController::GraphyObjectName));
    // Starts inactive, so the toggle has to find the overlay by name even while it is switched
    // off.
    overlay.SetActive(false);
    cheat->ToggleGraphy();
    EXPECT_TRUE(overlay.activeSelf());
    cheat->ToggleGraphy();
    EXPECT_FALSE(overlay.activeSelf());
}

}  // namespace
}  // namespace sky::test
