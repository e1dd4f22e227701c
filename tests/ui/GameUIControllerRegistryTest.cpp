// The hub's view registry and its fixed groups, screen routing through the
// tutorial's tap gate, and the look sensitivity.
#include <gtest/gtest.h>

#include "tests/ui/HubTestSupport.h"
#include "ui/BaseUIElementView.h"

namespace sky::test {
namespace {

// Checks the hub's list of UI views and the calls that act on it by tag. Views under the canvas
// are listed at load, and level hints add themselves when activated. Showing a tag may also set an
// unlock flag that is kept in PlayerPrefs, so tests that depend on stored values write them before
// Load. The routing tests send each screen's open call first through a refusing tutorial and then
// through an admitting one. The last test does the same for jump and kick, where the tutorial
// judges by the button's place on screen.
class GameUIControllerRegistry : public HubTest {};

// The order is part of the contract, because a query by tag is answered by the first view carrying
// it. Moving objects in the canvas can change such an answer, and a view added to the canvas has
// to be added to this list.
TEST_F(GameUIControllerRegistry, CollectsEveryViewUnderTheCanvasInHierarchyOrder) {
    Load();
    std::vector<std::string> names;
    for (const auto& v : hub->registeredViews()) names.push_back(v->gameObject().name());
    // Inactive screens included, in the canvas's depth-first order.
    const std::vector<std::string> expected = {
        "Inputs", "Aim", "Coins", "Gems", "Stars", "SettingsButton", "InventoryButton", "InventoryButton2",
        "AchievementsButton", "UpgradesButton", "WayButton", "Buffs", "Resources", "Quests", "SpellsShop",
        "SpellsInventory", "HeroUpgrades", "Achievements", "TheWay", "Main"};
    EXPECT_EQ(names, expected);
}

TEST_F(GameUIControllerRegistry, ShowingAnUnlockableTagSetsItsFlagOncePerViewAndHidingKeepsIt) {
    Load();
    // One tag drives two views, so both inventory buttons have to follow it.
    hub->ChangeUIElementStates({UIElementName::inventoryButton}, false);
    EXPECT_FALSE(Shown("InventoryButton"));
    EXPECT_FALSE(Shown("InventoryButton2"));
    EXPECT_FALSE(hub->GetUIPanelsState().spellsInventoryUnlocked);
    EXPECT_FALSE(PlayerPrefs::HasKey("UIPanelsState"));  // hiding stores nothing

    hub->ChangeUIElementStates({UIElementName::inventoryButton}, true);
    EXPECT_TRUE(Shown("InventoryButton"));
    EXPECT_TRUE(Shown("InventoryButton2"));
    EXPECT_TRUE(hub->GetUIPanelsState().spellsInventoryUnlocked);
    EXPECT_NE(PlayerPrefs::GetString("UIPanelsState").find("\"spellsInventoryUnlocked\":true"), std::string::npos);

    // The flag records that the button was unlocked, not that it is visible now, so hiding after a
    // show must leave it set.
    hub->ChangeUIElementStates({UIElementName::inventoryButton}, false);
    EXPECT_FALSE(Shown("InventoryButton"));
    EXPECT_TRUE(hub->GetUIPanelsState().spellsInventoryUnlocked);

    // Each of the four tags sets its own flag; other tags set none.
    hub->ChangeUIElementStates({UIElementName::buffs, UIElementName::aim}, true);
    const UIPanelsState s = hub->GetUIPanelsState();
    EXPECT_TRUE(s.buffsHolderUnlocked);
    EXPECT_FALSE(s.upgradesUnlocked);
    EXPECT_FALSE(s.theWayUnlocked);
}

TEST_F(GameUIControllerRegistry, ActiveAndOpenScreenQueries) {
    Load();
    EXPECT_FALSE(hub->IsUIElementActive(UIElementName::dialog));  // no view carries it
    EXPECT_TRUE(hub->IsUIElementActive(UIElementName::aim));
    EXPECT_FALSE(hub->IsAnyScreenOpened());
    Find("Settings/Main").SetActive(true);
    EXPECT_TRUE(hub->IsAnyScreenOpened());
    // Settings is closed again so that the next positive answer can come only from the star track
    // screen.
    Find("Settings/Main").SetActive(false);
    Find("TheWay").SetActive(true);
    EXPECT_TRUE(hub->IsAnyScreenOpened());
    // The first view of a tag decides, its parents included.
    Find("Inputs").SetActive(false);
    EXPECT_FALSE(hub->IsUIElementActive(UIElementName::controls));
}

TEST_F(GameUIControllerRegistry, HideIngameUIHidesItsThirteenTagsOnly) {
    Load();
    // A screen is opened first to show that hiding the HUD leaves screens alone. The loop below
    // names fourteen objects for thirteen tags, since the inventory tag has two buttons.
    Find("SpellsShop").SetActive(true);
    hub->HideIngameUI();
    for (const char* hidden : {"Aim", "Stars", "Coins", "Gems", "Resources", "SettingsButton", "WayButton",
                               "InventoryButton", "InventoryButton2", "AchievementsButton", "UpgradesButton", "Inputs",
                               "Buffs", "Quests"})
        EXPECT_FALSE(Shown(hidden)) << hidden;
    EXPECT_TRUE(Shown("SpellsShop"));
    // Hiding sets no unlock flag.
    EXPECT_FALSE(PlayerPrefs::HasKey("UIPanelsState"));
}

TEST_F(GameUIControllerRegistry, LevelHintViewsRegisterThemselvesHideWhileHintsAreOffAndLeaveWhenDestroyed) {
    Load();
    // The object stays inactive until its type is set, because the view registers on activation
    // and the hub must already see a level hint then.
    auto makeHint = [&](const char* name) -> BaseUIElementView& {
        GameObject& go = GameObject::Create(name);
        go.SetActive(false);
        auto& v = go.AddComponent<BaseUIElementView>();
        v.viewType = UIElementName::levelHint;
        go.SetActive(true);
        return v;
    };
    BaseUIElementView& first = makeHint("Hint A");
    ASSERT_EQ(hub->registeredViews().back().Get(), &first);
    EXPECT_TRUE(first.gameObject().activeSelf());

    hub->ChangeUIElementStates({UIElementName::levelHint}, false);
    EXPECT_FALSE(first.gameObject().activeSelf());

    hub->DisableLevelHints();
    EXPECT_FALSE(hub->IsLevelHintsEnabled());
    EXPECT_EQ(game->log.Count("HideLevelHints"), 1);
    // This hint is created after hints were switched off, so no later call hides it; registering
    // has to do that. It is still added to the list, which is why its removal is checked next.
    BaseUIElementView& second = makeHint("Hint B");
    EXPECT_FALSE(second.gameObject().activeSelf());  // hidden at once

    const std::size_t before = hub->registeredViews().size();
    Destroy(&second.gameObject());
    // Destroy takes effect during the frame, so the entry is gone only after a step.
    Step();
    EXPECT_EQ(hub->registeredViews().size(), before - 1);
}

TEST_F(GameUIControllerRegistry, SensitivityIsReadAtCreationAndNotStoredByTheHub) {
    // Written before Load, since the hub reads it once when created. Setting 0.5 later changes the
    // hub's value only, and the stored 2.25 remains.
    PlayerPrefs::SetFloat("Sensivity", 2.25f);
    Load();
    EXPECT_FLOAT_EQ(hub->GetCameraSensivity(), 2.25f);
    hub->SetCameraSensivity(0.5f);
    EXPECT_FLOAT_EQ(hub->GetCameraSensivity(), 0.5f);
    EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("Sensivity"), 2.25f);
}

// Depends on no stored sensitivity being left over from another test.
TEST_F(GameUIControllerRegistry, SensitivityDefaultsToOneAndAHalf) {
    Load();
    EXPECT_FLOAT_EQ(hub->GetCameraSensivity(), 1.5f);
}

// --- Routing ------------------------------------------------------------------

struct RouteCase {
    const char* name;
    void (GameUIController::*open)();
    UIElementName tutorialTag;  // none: not gated
    const char* screen;
    int clicks;  // click sounds when it opens
    bool hidesLevelHints;
    const char* badge;  // hidden when opened; empty: none
    bool pausesItself;
};

class ScreenRouting : public HubTest, public ::testing::WithParamInterface<RouteCase> {};

// For gated screens the same call is made twice in one test: refused, it must leave the screen,
// sounds, hint and badge untouched; admitted, it must change them. The shop has no tag, so it
// skips the first half and opens with no mask up.
TEST_P(ScreenRouting, OpensAdmittedAndIgnoresRefusedTapsWithoutPausing) {
    const RouteCase c = GetParam();
    Load();
    // Called through a local: GCC 12's vptr check loses the fixture's `this`
    // in a member-pointer call on a fixture member when the target is not virtual.
    GameUIController* const ui = hub;
    GameObject& hint = GameObject::Create("LevelHint");
    hint.SetActive(false);
    hint.AddComponent<BaseUIElementView>().viewType = UIElementName::levelHint;
    hint.SetActive(true);
    // Switched on beforehand, so that a badge hidden after opening is a real change.
    if (*c.badge) Find(c.badge).SetActive(true);

    if (c.tutorialTag != UIElementName::none) {
        tutorial->maskUp = true;  // a mask that highlights something else
        (ui->*c.open)();
        EXPECT_FALSE(Shown(c.screen)) << c.name;
        EXPECT_EQ(sound->log.Count("PlayClip"), 0) << c.name;
        EXPECT_TRUE(hint.activeSelf()) << c.name;
        if (*c.badge) {
            EXPECT_TRUE(Shown(c.badge)) << c.name;
        }
        EXPECT_EQ(tutorial->log.Named("IsTapAvailableOnElement").back(),
                  "IsTapAvailableOnElement(" + EnumToString(c.tutorialTag) + ")");
        // The mask stays up; the tap now passes because the tutorial lists this element as
        // allowed.
        tutorial->allowedElements = {c.tutorialTag};
    }
    (ui->*c.open)();
    EXPECT_TRUE(Shown(c.screen)) << c.name;
    // The refused tap played nothing, so the total belongs to this one opening.
    EXPECT_EQ(sound->log.Count("PlayClip"), c.clicks) << c.name;
    if (c.clicks > 0) {
        EXPECT_EQ(sound->log.calls.front(), "PlayClip(UIButtonClick, Effects)");
    }
    EXPECT_EQ(hint.activeSelf(), !c.hidesLevelHints) << c.name;
    if (*c.badge) {
        EXPECT_FALSE(Shown(c.badge)) << c.name;
    }
    // Pausing belongs to the screens.
    EXPECT_EQ(Time::timeScale() == 0.0f, c.pausesItself) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Hub, ScreenRouting,
    ::testing::Values(
        RouteCase{"shop", &GameUIController::ShowSpellsShopScreen, UIElementName::none, "SpellsShop", 1, false, "",
                  false},
        // The spell inventory pauses itself while open.
        RouteCase{"inventory", &GameUIController::ShowSpellsInventoryScreen, UIElementName::inventoryButton,
                  "SpellsInventory", 1, true, "InventoryBadge", true},
        RouteCase{"upgrades", &GameUIController::ShowHeroUpgradesScreen, UIElementName::upgradesButton,
                  "HeroUpgrades", 1, false, "", false},
        // The star track hides the hints through the hub again, with its click.
        RouteCase{"way", &GameUIController::ShowTheWayScreen, UIElementName::theWayButton, "TheWay", 2, true,
                  "WayBadge", true},
        RouteCase{"achievements", &GameUIController::ShowAchievementsScreen, UIElementName::achievementsButton,
                  "Achievements", 1, true, "AchievementsBadge", false},
        // The settings panel plays its own click when it opens.
        RouteCase{"settings", &GameUIController::ShowSettings, UIElementName::settingButton, "Settings/Main", 1,
                  false, "", true}));

TEST_F(GameUIControllerRegistry, JumpAndKickAskTheTutorialAtTheirButtonsAndNeedAHero) {
    Load();
    hub->PlayerJumpButtonClick();  // no hero: nothing
    TestPlayerController& hero = AddHero();
    hub->OnLoadingFinished();
    // Drops the calls the hero received during the load, so the log holds only what the buttons
    // cause.
    hero.log.Clear();
    tutorial->maskUp = true;
    hub->PlayerJumpButtonClick();
    hub->PlayerKickButtonClick();
    EXPECT_TRUE(hero.log.calls.empty());
    const Vector3 kick = Find("Inputs/Kick").transform().position();
    // A 20 x 20 opening centred on the kick button, with the mask still up. Jump is asked at its
    // own position, which lies outside, so only the kick gets through.
    tutorial->masks = {Rect(kick.x - 10, kick.y - 10, 20, 20)};
    hub->PlayerJumpButtonClick();
    hub->PlayerKickButtonClick();
    EXPECT_EQ(hero.log.calls, (std::vector<std::string>{"Kick()"}));
    hub->ShootButtonDown();
    hub->ShootButtonUp();
    // The shoot button reaches the hero with the mask still up. Press and release together add two
    // calls after the kick.
    EXPECT_EQ(hero.log.Names(), (std::vector<std::string>{"Kick", "SetAimState", "OnShootBegin"}));
}

}  // namespace
}  // namespace sky::test
