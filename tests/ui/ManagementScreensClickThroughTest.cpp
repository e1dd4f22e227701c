// The management screens of the shipped canvas driven by mouse clicks
// through the UI event system, as a desktop player plays them: each opens
// from its HUD button, is used, and closes by its close button.
#include <gtest/gtest.h>

#include <memory>

#include "engine/input/InputSystem.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "flow/AchievementInfo.h"
#include "flow/DialogTutorialHelper.h"
#include "tests/support/FakeGameUIController.h"
#include "tests/ui/MainCanvasTestSupport.h"
#include "ui/AchievementsScreen.h"
#include "ui/DialogWindow.h"
#include "ui/HeroUpgradesScreen.h"
#include "ui/SettingsPanel.h"
#include "ui/SpellsInventoryScreen.h"

namespace sky::test {
namespace {

// Opens the management screens of a loaded canvas by clicking, uses them and checks what reached
// the fakes, the stored settings and the pause state. The base SetUp loads the canvas with a hero;
// two derived fixtures load other scenes instead, one with a recording skills panel and one with
// the real sound service. Rows built at run time are found through their screen component and
// turned into a path for Click, while the dialogue is driven through the input state because its
// window reads that as well.
class ManagementScreensClicks : public MainCanvasTest {
protected:
    void SetUp() override {
        MainCanvasTest::SetUp();
        hero = &LoadCanvasAfterALevelLoad();
    }
    // Walks up the parents and puts each name in front, stopping below the hub's own object, so
    // the result is a path from the canvas root as Click expects. It is built from names alone:
    // two siblings with the same name give the same path.
    std::string PathOf(const GameObject& go) const {
        std::string path = go.name();
        for (const Transform* t = go.transform().parent(); t && &t->gameObject() != &hub->gameObject(); t = t->parent())
            path = t->gameObject().name() + "/" + path;
        return path;
    }

    // A left click as the window reports it: through the input state, which
    // the UI event system and the dialogue window both read.
    void MouseClick(const Vector2& at) {
        InputState& input = world->System<InputSystem>().state();
        input.MoveMouseTo(at);
        input.PressMouseButton(0);
        // The frame between press and release lets the readers of the input state see the button
        // go down before it comes up.
        Step();
        input.ReleaseMouseButton(0);
        Step();
    }

    TestPlayerController* hero = nullptr;
};

TEST_F(ManagementScreensClicks, UpgradesOpenFromTheirButtonBuyAndCloseReportingTheVisit) {
    PlayerUpgradeSettings speed;
    speed.playerUpgrade = PlayerUpgrade::MoveSpeed;
    speed.title = "Speed";
    speed.bonusPerTier = 0.1f;
    // A tier costs 100 plus 50 for each tier already held: 100 for the first, 150 for the second.
    // The 180 coins pay for the first and leave 80, too few for the next.
    speed.baseCost = 100;
    speed.costPerTier = 50;
    game->upgradeSettings = {speed};
    game->softCurrency = 180;
    // The upgrades button is switched on by hand and given a frame, because the click needs it
    // shown and laid out.
    hub->ChangeUIElementStates({UIElementName::upgradesButton}, true);
    Step();

    Click("ScreenButtons/UpgradesButton");
    ASSERT_TRUE(Shown("HeroUpgrades"));
    EXPECT_TRUE(Paused());
    const auto& slots = Find("HeroUpgrades").GetComponent<HeroUpgradesScreen>()->Slots();
    ASSERT_EQ(slots.size(), 1u);
    Click(PathOf(slots[0]->buyButton->gameObject()));
    EXPECT_EQ(game->GetCurrUpgradeTier(PlayerUpgrade::MoveSpeed), 1);
    EXPECT_EQ(game->softCurrency, 80);
    ASSERT_EQ(slots.size(), 1u);
    // The label counts from one, so tier 1 reads as level 2.
    EXPECT_EQ(slots[0]->progressText->text(), "Level 2/10");
    EXPECT_FALSE(slots[0]->buyButton->interactable()) << "150 coins needed, 80 held";
    // The same spot is clicked again to show that the refusal holds for a real press, not just in
    // the button's state.
    Click(PathOf(slots[0]->buyButton->gameObject()));
    EXPECT_EQ(game->GetCurrUpgradeTier(PlayerUpgrade::MoveSpeed), 1) << "a disabled button buys nothing";

    Click("HeroUpgrades/Window/Close");
    EXPECT_FALSE(Shown("HeroUpgrades"));
    EXPECT_FALSE(Paused());
    EXPECT_EQ(quests->events["OnUpgradesScreenOpened"], 1);
}

TEST_F(ManagementScreensClicks, AnAchievementRewardIsTakenByItsButtonAndTheNextTierTakesTheRow) {
    // The second tier is built first because the first one points to it. Both are locals that the
    // fake and the screen refer to, so they have to live until the test ends.
    AchievementInfo second;
    second.id = "kills_50";
    second.title = "Street Sweeper II";
    QuestTask task50;
    task50.neededAmount = 50;
    second.tasks = {task50};
    AchievementInfo first;
    first.id = "kills_10";
    first.title = "Street Sweeper I";
    QuestTask task10;
    task10.neededAmount = 10;
    first.tasks = {task10};
    first.rewardsList = {{DropType::SoftCurrency, 100}, {DropType::Wood, 4}};
    first.nextTierAchievement = Ref<AchievementInfo>(&second);
    // The list holds the first tier alone; the second can be reached just through the link from
    // it.
    achievements->achievements = {Ref<AchievementInfo>(&first)};
    // Both tiers stand at 10 kills: the first is complete at 10 of 10, the second is not at 10 of
    // 50.
    achievements->progress = {{&first, 10}, {&second, 10}};

    Click("ScreenButtons/AchievementsButton");
    ASSERT_TRUE(Shown("Achievements"));
    EXPECT_TRUE(Paused());
    auto* screen = Find("Achievements").GetComponent<AchievementsScreen>();
    ASSERT_EQ(screen->Slots().size(), 1u);
    Click(PathOf(screen->Slots()[0].slot->rewardButton->gameObject()));
    // Each reward in the list is paid by a call of its own, in list order.
    EXPECT_EQ(game->log.Named("AddResource"),
              (std::vector<std::string>{"AddResource(SoftCurrency, 100)", "AddResource(Wood, 4)"}));
    EXPECT_TRUE(first.RewardTaken);
    ASSERT_EQ(screen->Slots().size(), 1u);
    // The row is fetched again after the claim, since the screen may have rebuilt it for the next
    // tier.
    const AchievementSlot& row = *screen->Slots()[0].slot;
    EXPECT_EQ(row.titleLabel->text(), "Street Sweeper II");
    EXPECT_EQ(row.progressLabel->text(), "10/50");
    // With 10 of 50 reached there is nothing to claim, so the button is hidden.
    EXPECT_FALSE(row.rewardButton->gameObject().activeSelf());

    Click("Achievements/Window/Close");
    EXPECT_FALSE(Shown("Achievements"));
    EXPECT_FALSE(Paused());
    EXPECT_EQ(quests->events["OnAchievementsScreenOpened"], 1);
}

TEST_F(ManagementScreensClicks, TheTutorialsDialogueAdvancesOneLinePerClickAndClosesWithItsButton) {
    auto* helper = Find("Dialog").GetComponent<DialogTutorialHelper>();
    ASSERT_NE(helper, nullptr);
    helper->ActivateTutorialHelper(nullptr);
    Step();
    auto* window = Find("Dialog").GetComponent<DialogWindow>();
    ASSERT_EQ(window->ShownReplicas().size(), 1u);
    EXPECT_TRUE(Paused());
    // A point inside the bubble area, apart from the close button, so these clicks can do no more
    // than advance the dialogue.
    const Vector2 away = Centre("Dialog/Window/Replicas");
    MouseClick(away);
    EXPECT_EQ(window->ShownReplicas().size(), 2u);
    // The close button stays hidden until the last line is out: the lines go from one to two to
    // three, and it appears with the third.
    EXPECT_FALSE(Shown("Dialog/Window/Close"));
    MouseClick(away);
    ASSERT_EQ(window->ShownReplicas().size(), 3u);
    EXPECT_EQ(window->ShownReplicas()[2]->gameObject().name(), "ReplicaRight");
    ASSERT_TRUE(Shown("Dialog/Window/Close"));
    // Closing goes through the input state too, so the window and the event system both see this
    // click.
    MouseClick(Centre("Dialog/Window/Close"));
    EXPECT_FALSE(Shown("Dialog"));
    EXPECT_FALSE(Paused());
    // The play controls are back once the dialogue has gone.
    EXPECT_TRUE(Shown("Controls"));
}

// The canvas over a recording hub that keeps the skills panel, with a hero
// owning fire, frost and poison: fire in slot 1 and frost in slot 2.
class InventoryClicks : public ManagementScreensClicks {
protected:
    void SetUp() override {
        // Calls the canvas fixture's SetUp and skips the direct parent's, which would load the
        // ordinary scene first. The achievements pointer stays null here, as LoadCanvas is not
        // run.
        MainCanvasTest::SetUp();
        Load("tests/ui/fixtures/MainCanvasPanelScene.json");
        panel = world->FindObjectOfType<FakeGameUIController>(true);
        ASSERT_NE(panel, nullptr);
        panel->UseSevenAbilitySlots();
        panel->panelSlots = {{InputType::Ability1, MagicSchool::Fire}, {InputType::Ability2, MagicSchool::Frost}};
        hero = &AddHero();
        for (MagicSchool school : {MagicSchool::Fire, MagicSchool::Frost, MagicSchool::Poison}) {
            // Each record sits on the heap, so its address stays the same while the vector grows
            // and the rigs made from it can go on referring to it.
            auto info = std::make_unique<WeaponInfo>();
            info->weaponType = school;
            info->weaponName = std::string(EnumName(school));
            info->castCostBase = 10;
            hero->AddRig(*info);
            hero->ownedSpells.insert(school);
            infos.push_back(std::move(info));
        }
        Step();
        hub->OnLoadingFinished();
        // The inventory button is switched on after the load has ended, then a frame passes before
        // a test clicks it.
        hub->ChangeUIElementStates({UIElementName::inventoryButton}, true);
        Step();
    }
    FakeGameUIController* panel = nullptr;
    // Owns the weapon records until the fixture is destroyed, which gtest does after TearDown.
    std::vector<std::unique_ptr<WeaponInfo>> infos;
};

TEST_F(InventoryClicks, ASpellPickedFromTheListGoesIntoTheSlotOfTheArrowPressed) {
    Click("ScreenButtons/InventoryButton");
    ASSERT_TRUE(Shown("SpellsInventory"));
    EXPECT_TRUE(Paused());
    auto* screen = Find("SpellsInventory").GetComponent<SpellsInventoryScreen>();
    // The screen opens with fire selected. Fire is already in slot 1, so no arrow offers to place
    // it.
    EXPECT_EQ(screen->SelectedSpell(), MagicSchool::Fire);
    EXPECT_FALSE(Shown("SpellsInventory/Window/Mirror/Slot3/Arrow")) << "fire is on the panel already";

    Click(PathOf(screen->Slots().at(MagicSchool::Poison)->gameObject()));
    EXPECT_EQ(screen->SelectedSpell(), MagicSchool::Poison);
    EXPECT_EQ(TextOf("SpellsInventory/Window/Header/Name"), "Poison");
    ASSERT_TRUE(Shown("SpellsInventory/Window/Mirror/Slot2/Arrow"));
    // Clearing the log leaves just the call caused by the arrow to compare.
    panel->log.Clear();
    Click("SpellsInventory/Window/Mirror/Slot2/Arrow");
    EXPECT_EQ(panel->log.Named("EquipSkillInSlot"),
              (std::vector<std::string>{"EquipSkillInSlot(Ability2, Poison, false, false)"}));
    EXPECT_EQ(panel->GetSpellInSlot(InputType::Ability2), MagicSchool::Poison);
    // Poison takes the place of frost in slot 2, and fire in slot 1 is untouched.
    EXPECT_EQ(panel->GetSpellInSlot(InputType::Ability1), MagicSchool::Fire);
    EXPECT_EQ(TextOf("SpellsInventory/Window/Mirror/Slot2/Level"), "Lv. 1");
    EXPECT_TRUE(screen->Slots().at(MagicSchool::Poison)->equippedIndicator->activeSelf());
    // The marks in the list follow the panel: frost lost its slot, so it loses its mark.
    EXPECT_FALSE(screen->Slots().at(MagicSchool::Frost)->equippedIndicator->activeSelf());

    Click("SpellsInventory/Window/Close");
    EXPECT_FALSE(Shown("SpellsInventory"));
    EXPECT_FALSE(Paused());
}

// The canvas over the real sound service, which stores the volumes.
class SettingsClicks : public ManagementScreensClicks {
protected:
    void SetUp() override {
        // Skips the direct parent's SetUp for the same reason as the inventory fixture. The hero
        // is added but not kept, so the hero and achievements pointers are null in these tests.
        MainCanvasTest::SetUp();
        Load("tests/ui/fixtures/MainCanvasSoundScene.json");
        AddHero();
        Step();
        hub->OnLoadingFinished();
        Step();
    }
    // The settings keys held, with their values.
    static std::vector<std::string> StoredSettings() {
        // Keys that are absent are left out rather than read as a default, so a newly written key
        // changes the list even if its value equals the default. The order is fixed, which lets
        // two lists be compared directly.
        std::vector<std::string> out;
        for (const char* key : {"MusicVolume", "EffectsVolume", "Sensivity"})
            if (PlayerPrefs::HasKey(key)) out.push_back(std::string(key) + "=" + std::to_string(PlayerPrefs::GetFloat(key)));
        for (const char* key : {"SoundState", "BloodOn"})
            if (PlayerPrefs::HasKey(key)) out.push_back(std::string(key) + "=" + std::to_string(PlayerPrefs::GetInt(key)));
        return out;
    }
};

TEST_F(SettingsClicks, OpeningAndClosingAFreshGamesSettingsStoresNothing) {
    // What the sound service stored when it started.
    const std::vector<std::string> before = StoredSettings();
    // Checked before the screen opens as well; if these keys existed already, the check at the end
    // would prove nothing.
    EXPECT_FALSE(PlayerPrefs::HasKey("Sensivity"));
    EXPECT_FALSE(PlayerPrefs::HasKey("BloodOn"));
    Click("ScreenButtons/SettingsButton");
    ASSERT_TRUE(Shown("Settings/Main"));
    Click("Settings/Main/Window/Close");
    EXPECT_FALSE(Shown("Settings/Main"));
    // A slider or toggle that wrote back its value while the screen was being filled would make
    // the lists differ.
    EXPECT_EQ(StoredSettings(), before);
    EXPECT_FALSE(PlayerPrefs::HasKey("Sensivity"));
    EXPECT_FALSE(PlayerPrefs::HasKey("BloodOn"));
}

TEST_F(SettingsClicks, DraggingTheMusicSliderStoresTheVolumeAndTheButtonsStepIt) {
    Click("ScreenButtons/SettingsButton");
    const Slider& music = *Find("Settings/Main/Window/Music/Slider").GetComponent<Slider>();
    Vector3 c[4];
    AsRectTransform(Find("Settings/Main/Window/Music/Slider/Handle Slide Area").transform())->GetWorldCorners(c);
    const float y = (c[0].y + c[2].y) / 2;
    const Vector2 from = Centre("Settings/Main/Window/Music/Slider/Handle Slide Area/Handle");
    // The drag ends a quarter of the way along the handle's area, measured from its corners:
    // corner 0 is the bottom left, corner 2 the top right.
    const Vector2 to(c[0].x + (c[2].x - c[0].x) * 0.25f, y);
    EventSystem& events = *EventSystem::current();
    events.ProcessFrame(PointerFrame::MouseAt(from).Press());
    // A held frame halfway makes this a movement over several frames, as a drag is, instead of a
    // press that jumps to its end.
    events.ProcessFrame(PointerFrame::MouseAt((from + to) * 0.5f).Hold());
    events.ProcessFrame(PointerFrame::MouseAt(to).Hold());
    events.ProcessFrame(PointerFrame::MouseAt(to).Release());
    Step();
    EXPECT_NEAR(music.value(), 0.25f, 0.01f);
    // The default of -1 lies outside the volume range, so a missing key cannot pass for a stored
    // volume.
    EXPECT_NEAR(PlayerPrefs::GetFloat("MusicVolume", -1), music.value(), 1e-6f);

    Click("Settings/Main/Window/Music/Plus");
    EXPECT_NEAR(PlayerPrefs::GetFloat("MusicVolume", -1), music.value(), 1e-6f);
    // Plus adds a tenth: from about 0.25 to about 0.35. The stored value has to follow the slider
    // here too.
    EXPECT_NEAR(music.value(), 0.35f, 0.01f);
    Click("Settings/Main/Window/Sound/Toggle");
    // 0 is the stored value for off. The default of -1 keeps it apart from a key that was not
    // written.
    EXPECT_EQ(PlayerPrefs::GetInt("SoundState", -1), 0);
    Click("Settings/Main/Window/Blood/Toggle");
    EXPECT_EQ(PlayerPrefs::GetInt("BloodOn", -1), 0);
    Click("Settings/Main/Window/Close");
    EXPECT_FALSE(Paused());
}

}  // namespace
}  // namespace sky::test
