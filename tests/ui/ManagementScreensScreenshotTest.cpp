// The management screens of the shipped canvas rendered offscreen at
// 1280 x 720 (build/screenshots): hero upgrades, achievements, the spell
// inventory, the spell shop, settings, the dialogue window and the tutorial
// mask. Each check reads the frame back: the rows are there,
// their labels draw text inside their rectangles, bars and sliders are
// filled up to their amount, and the mask darkens all but its hole.
#include <gtest/gtest.h>

#include <memory>
#include <tuple>

#include "engine/core/AssetDatabase.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/SpriteLibrary.h"
#include "flow/AchievementInfo.h"
#include "hero/WeaponInfo.h"
#include "tests/support/FakeGameUIController.h"
#include "tests/ui/MainCanvasScreenshotSupport.h"
#include "ui/AchievementsScreen.h"
#include "ui/DialogHolder.h"
#include "ui/DialogWindow.h"
#include "ui/HeroUpgradesScreen.h"
#include "ui/SettingsPanel.h"
#include "ui/SpellsInventoryScreen.h"
#include "ui/SpellsShopScreen.h"
#include "ui/TutorialUIMask.h"

namespace sky::test {
namespace {

// The frame's colour at a point of an object's rectangle (0..1 across, 0..1 up).
Color ColourIn(const Frame& f, const GameObject& go, float u, float v) {
    // Corner 0 is the bottom left and corner 2 the top right, so u and v blend between them. For a
    // rectangle from x = 200 to x = 400, u = 0.25 reads column 250.
    Vector3 c[4];
    AsRectTransform(go.transform())->GetWorldCorners(c);
    // The clamp keeps the sample inside the frame: in a picture 1280 wide, an object whose right
    // edge is at 1280 reads column 1279 for u = 1.
    const int x = std::clamp(static_cast<int>(c[0].x + (c[2].x - c[0].x) * u), 0, f.w - 1);
    const int y = std::clamp(static_cast<int>(c[0].y + (c[2].y - c[0].y) * v), 0, f.h - 1);
    return f.At(x, y);
}

// A horizontal fill drawn in its own colour up to its amount, and not beyond.
void ExpectFillDrawn(const Frame& f, const GameObject& fill) {
    const Image* image = fill.GetComponent<Image>();
    // A failed ASSERT in a helper leaves the helper alone; the calling test goes on.
    ASSERT_NE(image, nullptr) << fill.name();
    const float amount = image->fillAmount();
    // Samples the middle of the filled part and the middle of the rest. With an amount of 0.4
    // these are at 0.2, which must match the fill colour, and at 0.7, which must not. A part
    // narrower than a tenth is skipped as too thin to sample, so a full bar is tested for its fill
    // alone and an empty bar for its lack of one.
    if (amount > 0.1f) {
        EXPECT_LT(Distance(ColourIn(f, fill, amount * 0.5f, 0.5f), image->color()), 0.2f) << fill.name() << " filled part";
    }
    if (amount < 0.9f) {
        EXPECT_GT(Distance(ColourIn(f, fill, (1.0f + amount) * 0.5f, 0.5f), image->color()), 0.3f)
            << fill.name() << " empty part";
    }
}

// Pixels of an object's rectangle close to a colour.
int PixelsNear(const Frame& f, const GameObject& go, const Color& color) {
    Vector3 c[4];
    AsRectTransform(go.transform())->GetWorldCorners(c);
    // The loops cover the overlap of the rectangle and the frame, so parts off the screen count
    // for nothing and an object wholly outside gives 0. The caller's minimum then fails.
    int near = 0;
    for (int y = std::max(0, static_cast<int>(c[0].y)); y < std::min(f.h, static_cast<int>(c[2].y)); ++y)
        for (int x = std::max(0, static_cast<int>(c[0].x)); x < std::min(f.w, static_cast<int>(c[2].x)); ++x)
            if (Distance(f.At(x, y), color) < 0.25f) ++near;
    return near;
}

// Some pixels of the label's rectangle in its text colour.
void ExpectLabelDrawn(const Frame& f, const Text& label) {
    // An empty label has no pixels to find, so it fails here with its name. Callers that allow
    // empty labels have to skip them first.
    ASSERT_FALSE(label.text().empty()) << label.gameObject().name();
    // The test is a count of pixels near the text colour. A background close to that colour would
    // count as well, so it suits labels that stand out from what is behind them.
    EXPECT_GE(PixelsNear(f, label.gameObject(), label.color()), 12)
        << label.gameObject().name() << " \"" << label.text() << "\" draws no text pixels";
}

TEST_F(MainCanvasScreenshots, UpgradesShowAnAffordableAShortAndAMaxedSlot) {
    // Builds one upgrade record. The step per tier is 100 for all of them, so the price is the
    // given cost plus 100 for each tier held.
    auto settings = [](PlayerUpgrade u, const char* title, const char* icon, float bonus, int cost) {
        PlayerUpgradeSettings s;
        s.playerUpgrade = u;
        s.title = title;
        s.icon = SpriteLibrary::Get(icon);
        s.bonusPerTier = bonus;
        s.baseCost = cost;
        s.costPerTier = 100;
        return s;
    };
    game->upgradeSettings = {settings(PlayerUpgrade::MoveSpeed, "Speed", "ui/icons/upgrades/MoveSpeed.json", 0.1f, 100),
                             settings(PlayerUpgrade::MaxHP, "Max health", "ui/icons/upgrades/MaxHP.json", 0.15f, 900),
                             settings(PlayerUpgrade::FireMagic, "Fire magic", "ui/icons/upgrades/FireMagic.json", 1, 200),
                             settings(PlayerUpgrade::ManaRegen, "Mana regeneration", "ui/icons/upgrades/ManaRegen.json", 0.2f, 100)};
    // With these tiers speed costs 100 + 2 x 100 = 300 and max health 900 + 4 x 100 = 1300, while
    // fire is at its last tier. Mana regeneration is left out and has no tier yet.
    game->tiers = {{PlayerUpgrade::MoveSpeed, 2}, {PlayerUpgrade::MaxHP, 4}, {PlayerUpgrade::FireMagic, 10}};
    // 1250 lies between the two prices, so one slot can be bought and the other falls 50 short.
    // The header rounds it to 1.3k.
    game->softCurrency = 1250;
    hub->ChangeUIElementStates({UIElementName::upgradesButton}, true);
    hub->ShowHeroUpgradesScreen();
    const Frame f = Capture("upgrades");
    const auto& slots = Find("HeroUpgrades").GetComponent<HeroUpgradesScreen>()->Slots();
    ASSERT_EQ(slots.size(), 4u);
    ExpectTextDrawn(f, "HeroUpgrades/Window/Title");
    ExpectTextDrawn(f, "HeroUpgrades/Window/Money/Amount");
    EXPECT_EQ(TextOf("HeroUpgrades/Window/Money/Amount"), "1.3k");
    for (const Ref<HeroUpgradeSlot>& slot : slots) {
        for (const Ref<Text>& label : {slot->titleLabel, slot->description, slot->costLabel, slot->progressText})
            ExpectLabelDrawn(f, *label);
        ExpectFillDrawn(f, slot->filler->gameObject());
    }
    EXPECT_EQ(slots[0]->costLabel->text(), "300");
    EXPECT_TRUE(slots[0]->buyButton->interactable());
    EXPECT_EQ(slots[1]->costLabel->text(), "1300");
    EXPECT_FALSE(slots[1]->buyButton->interactable());
    // The price turns red when the money does not reach it.
    EXPECT_EQ(slots[1]->costLabel->color(), Color(1, 0, 0, 1));
    // At the last tier there is no next price, so both the price and the progress read MAX.
    EXPECT_EQ(slots[2]->costLabel->text(), "MAX");
    EXPECT_EQ(slots[2]->progressText->text(), "MAX");
}

TEST_F(MainCanvasScreenshots, AchievementsListRowsWithTheirProgressAndAClaimButton) {
    // Owns the records for the whole test. The fake's list and its progress map refer to them by
    // address, which moving the owning pointer does not change.
    std::vector<std::unique_ptr<AchievementInfo>> tiers;
    auto tier = [&](const char* id, const char* title, const char* desc, const char* icon, int needed, int progress,
                    int coins) {
        auto t = std::make_unique<AchievementInfo>();
        t->id = id;
        t->title = title;
        t->description = desc;
        t->icon = SpriteLibrary::Get(icon);
        QuestTask task;
        task.neededAmount = needed;
        t->tasks.push_back(task);
        t->rewardsList = {{DropType::SoftCurrency, coins}};
        achievements->progress[t.get()] = progress;
        achievements->achievements.emplace_back(t.get());
        // The move comes last because it empties t, and the lines above still need its address.
        tiers.push_back(std::move(t));
    };
    // The fractions are 10/10 = 1, 0/1 = 0 and 320/500 = 0.64, so the bars cover a full, an empty
    // and a partly filled case.
    tier("kills_10", "Street Sweeper I", "Defeat 10 enemies.", "ui/sprites/Skull.json", 10, 10, 100);
    tier("vehicles_1", "Scrap Dealer I", "Destroy a vehicle.", "ui/sprites/Kick.json", 1, 0, 50);
    tier("spend_500", "Big Spender I", "Spend 500 coins.", "ui/sprites/Coin.json", 500, 320, 150);
    hub->ShowAchievementsScreen();
    const Frame f = Capture("achievements");
    const auto& rows = Find("Achievements").GetComponent<AchievementsScreen>()->Slots();
    ASSERT_EQ(rows.size(), 3u);
    ExpectTextDrawn(f, "Achievements/Window/Title");
    for (const AchievementsScreen::Row& row : rows) {
        const AchievementSlot& slot = *row.slot;
        for (const Ref<Text>& label : {slot.titleLabel, slot.descLabel, slot.rewardLabel, slot.progressLabel})
            ExpectLabelDrawn(f, *label);
        // The empty bar is checked for not being filled, the full one for being filled, and the
        // third for both.
        ExpectFillDrawn(f, slot.progressBar->gameObject());
    }
    // Highest fraction first; the complete row offers its reward.
    const auto& content = Find("Achievements/Window/List/Viewport/Content").children();
    // The order on screen is taken from the children of the list's content, which is what the
    // layout places.
    const AchievementSlot* first = content.front()->GetComponent<AchievementSlot>();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->Info()->id, "kills_10");
    EXPECT_TRUE(first->rewardButton->gameObject().activeInHierarchy());
    // The caption is the first child of the button, so the prefab has to keep it in that place.
    ExpectLabelDrawn(f, *first->rewardButton->gameObject().transform().GetChild(0)->gameObject().GetComponent<Text>());
}

TEST_F(MainCanvasScreenshots, SettingsShowTheirTogglesAndSliderFills) {
    // The volumes are set before the panel opens, and they differ so that the two fills end at
    // different places.
    sound->musicVolume = 0.7f;
    sound->effectsVolume = 0.3f;
    hub->ShowSettings();
    const Frame f = Capture("settings");
    const SettingsPanel& panel = *Find("Settings").GetComponent<SettingsPanel>();
    for (const char* row : {"Sound", "Music", "Effects", "Sensitivity", "Blood"})
        ExpectTextDrawn(f, std::string("Settings/Main/Window/") + row + "/Label");
    ExpectTextDrawn(f, "Settings/Main/Window/Title");
    ExpectTextDrawn(f, "Settings/Main/Window/Sound/Toggle/On/Caption");
    ExpectTextDrawn(f, "Settings/Main/Window/Music/Plus/Caption");
    // Each slider's fill runs from its left end to its value.
    for (const Slider* slider : {panel.musicSlider.Get(), panel.effectsSlider.Get(), panel.sensivitySlider.Get()}) {
        // The background is the track over its full length, so a fraction of it can be compared
        // with the slider's value directly.
        const GameObject& track = slider->gameObject().transform().Find("Background")->gameObject();
        const Color fill = slider->fillRect->GetComponent<Image>()->color();
        // Sampled at half the value and at 0.6 of the way through the rest: for 0.7 that is 0.35
        // and 0.88, for 0.3 it is 0.15 and 0.72. Both points keep clear of the handle, which sits
        // at the value itself. A slider at either end would lack one of the two parts, so the
        // values have to lie in between.
        const float at = slider->normalizedValue();
        EXPECT_LT(Distance(ColourIn(f, track, at * 0.5f, 0.5f), fill), 0.2f) << slider->gameObject().parent()->name();
        EXPECT_GT(Distance(ColourIn(f, track, at + (1.0f - at) * 0.6f, 0.5f), fill), 0.3f)
            << slider->gameObject().parent()->name();
    }
}

TEST_F(MainCanvasScreenshots, TheTutorialMaskDarkensAllButTheHighlightedButton) {
    // The two buttons are switched on before the first picture, so the two frames differ by the
    // mask and not by the buttons.
    hub->ChangeUIElementStates({UIElementName::upgradesButton, UIElementName::inventoryButton}, true);
    Step();
    // The reference picture without the mask; its file is deleted at the end because just the
    // masked one is worth keeping.
    const Frame plain = Capture("mask-off");
    Find("AchievementsTutor").SetActive(true);
    const Frame f = Capture("mask");
    const GameObject& button = Find("ScreenButtons/AchievementsButton");
    const TutorialUIMask& mask = *Find("AchievementsTutor/Highlight").GetComponent<TutorialUIMask>();
    EXPECT_EQ(mask.highlightedElementType, UIElementName::achievementsButton);
    // The mask covers the button it highlights, its hole shows the button as it is...
    Vector3 c[4];
    // The corners are moved in by 2 pixels, so rounding at the edge cannot put the points outside
    // the mask.
    AsRectTransform(button.transform())->GetWorldCorners(c);
    for (const Vector3& corner : {c[0] + Vector3(2, 2, 0), c[2] - Vector3(2, 2, 0)})
        EXPECT_TRUE(mask.IsPointOnMe(Vector2(corner.x, corner.y))) << corner.x << "," << corner.y;
    // Compared with the same point in the picture without the mask: inside the hole the colour
    // must hardly change.
    EXPECT_LT(Distance(ColourIn(f, button, 0.5f, 0.8f), ColourIn(plain, button, 0.5f, 0.8f)), 0.05f);
    // ...and everything else is darker than without it.
    for (const char* other : {"HealthPanel", "ScreenButtons/SettingsButton", "Controls/JumpButton"}) {
        const Color before = ColourIn(plain, Find(other), 0.5f, 0.5f);
        const Color after = ColourIn(f, Find(other), 0.5f, 0.5f);
        // The three channels together must fall below half of what they were. The points have to
        // be lit without the mask, because a black one cannot get darker and would fail.
        EXPECT_LT(after.r + after.g + after.b, (before.r + before.g + before.b) * 0.5f) << other;
    }
    ExpectTextDrawn(f, "AchievementsTutor/Tip/Text");
    std::filesystem::remove(ScreenshotDir() / "mask-off.png");
}

TEST_F(MainCanvasScreenshots, TheDialogueShowsLeftAndRightBubbles) {
    auto* window = Find("Dialog").GetComponent<DialogWindow>();
    const Ref<DialogHolder> dialogue = AssetDatabase::Load<DialogHolder>("data/dialogs/PuzzleHint.json");
    ASSERT_TRUE(dialogue);
    // The dialogue is handed straight to the window, which shows its first line at once. Two
    // clicks add the second and the third.
    window->StartShowDialog(dialogue.Get());
    InputState& input = world->System<InputSystem>().state();
    for (int tap = 0; tap < 2; ++tap) {
        input.MoveMouseTo(Vector2(640, 400));
        input.PressMouseButton(0);
        // The window has to see the press in one frame and the release in the next, so each gets a
        // step.
        Step();
        input.ReleaseMouseButton(0);
        Step();
    }
    const Frame f = Capture("dialogue");
    const auto& bubbles = window->ShownReplicas();
    ASSERT_EQ(bubbles.size(), 3u);
    for (const Ref<ReplicaUI>& bubble : bubbles) {
        ExpectLabelDrawn(f, *bubble->dialogTExt);
        // The speaker stands on the bubble's side of the screen.
        Vector3 c[4];
        AsRectTransform(bubble->speakerImage->transform())->GetWorldCorners(c);
        const bool right = bubble->gameObject().name() == "ReplicaRight";
        // Compares two truth values: the picture's centre is right of the middle (640) exactly
        // when the bubble is the right-hand one. A left bubble with its speaker on the right fails
        // as well.
        EXPECT_EQ((c[0].x + c[2].x) / 2 > kWidth / 2.0f, right) << bubble->dialogTExt->text();
        EXPECT_GE(PixelsNear(f, bubble->speakerImage->gameObject(), bubble->speakerImage->color()), 40)
            << "the speaker's picture draws";
    }
    EXPECT_EQ(bubbles.back()->gameObject().name(), "ReplicaRight");
    ExpectTextDrawn(f, "Dialog/Window/Close/Caption");
    // Closed while the dialogue record is still held here, and so that the pause that comes with
    // an open dialogue ends with the test.
    window->CloseDialogWindow();
}

TEST_F(MainCanvasScreenshots, TheShopOffersSpellsWithLiveAndDeadBuyButtons) {
    // The cast is unchecked and relies on the fixture having put its own test hero into the game.
    TestPlayerController& hero = *static_cast<TestPlayerController*>(game->hero.Get());
    // Declared before the loop so that the records outlive it; the rigs and the shop still use
    // them when the picture is taken.
    std::vector<std::unique_ptr<WeaponInfo>> infos;
    for (const auto& [school, name, desc, cost, icon] :
         std::vector<std::tuple<MagicSchool, const char*, const char*, int, const char*>>{
             {MagicSchool::Frost, "Frost", "Freezes enemies in place.", 300, "ui/icons/upgrades/FrostMagic.json"},
             {MagicSchool::Poison, "Poison", "A cloud that eats away health.", 350, "ui/icons/upgrades/PoisonMagic.json"},
             {MagicSchool::Electricity, "Lightning", "Chains between enemies.", 600,
              "ui/icons/upgrades/ElectricityMagic.json"},
             {MagicSchool::Blink, "Blink", "Jump a short way at once.", 400, "ui/sprites/Speed.json"}}) {
        auto info = std::make_unique<WeaponInfo>();
        info->weaponType = school;
        info->weaponName = name;
        info->desc = desc;
        info->cost = cost;
        info->icon = SpriteLibrary::Get(icon);
        // The offers are expected in the order the rigs are added, which is what the indexes
        // further down rely on.
        hero.AddRig(*info);
        infos.push_back(std::move(info));
    }
    // 380 coins cover frost at 300 and poison at 350, but not blink at 400 or lightning at 600.
    // Offer 0 is therefore live and offer 2 dead.
    game->softCurrency = 380;
    hub->ShowSpellsShopScreen();
    const Frame f = Capture("shop");
    const auto& offers = Find("SpellsShop").GetComponent<SpellsShopScreen>()->Slots();
    ASSERT_EQ(offers.size(), 4u);
    ExpectTextDrawn(f, "SpellsShop/Window/Title");
    for (const Ref<SpellShopSlot>& offer : offers)
        for (const Ref<Text>& label : {offer->titleLabel, offer->descLabel, offer->costLabel}) ExpectLabelDrawn(f, *label);
    EXPECT_TRUE(offers[0]->buyButton->interactable());
    EXPECT_FALSE(offers[2]->buyButton->interactable());
    // A live button is drawn brighter than a dead one.
    const Color live = ColourIn(f, offers[0]->buyButton->gameObject(), 0.9f, 0.5f);
    // Both buttons are sampled at the same place near their right edge, so the colours differ by
    // state and not by position.
    const Color dead = ColourIn(f, offers[2]->buyButton->gameObject(), 0.9f, 0.5f);
    // The margin of 0.1 in green asks for a difference a player can see, not one of rounding.
    EXPECT_GT(live.g, dead.g + 0.1f);
}

// The canvas over a recording hub that keeps the skills panel.
class InventoryScreenshots : public MainCanvasScreenshots {
protected:
    // Loads the scene with the recording skills panel in place of the usual one, then adds the
    // hero before the load is ended, with a frame on each side.
    void LoadScene() override {
        Load("tests/ui/fixtures/MainCanvasPanelScene.json");
        panel = world->FindObjectOfType<FakeGameUIController>(true);
        // If the panel is missing, ASSERT leaves just this method, and panel is still null.
        ASSERT_NE(panel, nullptr);
        panel->UseSevenAbilitySlots();
        hero = &AddHero(Vector3(0, 1, 2));
        Step();
        hub->OnLoadingFinished();
        Step();
    }
    FakeGameUIController* panel = nullptr;
    TestPlayerController* hero = nullptr;
};

TEST_F(InventoryScreenshots, InventoryListsSpellsWithTheSelectionsStatsAndThePanelMirror) {
    // The shipped records: five owned, two still to win.
    for (const char* name : {"Fire", "Frost", "Poison", "Electricity", "Telekinesis", "Earth", "Water"}) {
        // These are the records the game ships, so the list is drawn with their real names and
        // icons. The weapon name serves as the file name, and a missing file fails with that name.
        const Ref<WeaponInfo> info = AssetDatabase::Load<WeaponInfo>(std::string("data/weapons/") + name + ".json");
        ASSERT_TRUE(info) << name;
        WeaponController& rig = hero->AddRig(*info.Get());
        // Poison alone gets a trigger, which gives it the damage over time that the stat rows
        // below expect.
        if (info->weaponType == MagicSchool::Poison) hero->AddTrigger(rig, 4, 9, 0.5f);
        // All but earth and water are owned, so the list has to draw both kinds of entry.
        if (std::string(name) != "Earth" && std::string(name) != "Water") hero->ownedSpells.insert(info->weaponType);
    }
    game->magicLevels = {{MagicSchool::Fire, 3}, {MagicSchool::Frost, 2}};
    // Slot 3 is set to no spell on purpose: its icon is the empty colour the others are compared
    // with. Slots 5 to 7 are not listed at all.
    panel->panelSlots = {{InputType::Ability1, MagicSchool::Fire}, {InputType::Ability2, MagicSchool::Frost},
                         {InputType::Ability3, MagicSchool::None}, {InputType::Ability4, MagicSchool::Electricity}};
    // The screen is switched on directly instead of through the hub, after the spells, levels and
    // slots are in place, and gets a frame before a spell is selected.
    Find("SpellsInventory").SetActive(true);
    Step();
    auto& screen = *Find("SpellsInventory").GetComponent<SpellsInventoryScreen>();
    // Poison is owned but in no slot, which is the case where an arrow shows over each slot.
    screen.OnSpellSelected(MagicSchool::Poison);
    const Frame f = Capture("inventory");

    ExpectTextDrawn(f, "SpellsInventory/Window/Title");
    ExpectTextDrawn(f, "SpellsInventory/Window/Header/Name");
    ASSERT_EQ(screen.Slots().size(), 7u);
    for (const auto& [school, entry] : screen.Slots()) {
        Vector3 c[4];
        AsRectTransform(entry->transform())->GetWorldCorners(c);
        // A minimum width catches an entry the layout has squeezed to nothing, which would
        // otherwise pass as being on the screen.
        EXPECT_GT(c[2].x - c[0].x, 20.0f) << EnumName(school);
        EXPECT_TRUE(c[0].x >= 0 && c[0].y >= 0 && c[2].x <= kWidth && c[2].y <= kHeight) << EnumName(school) << " off screen";
        // An owned spell shows its level. A locked one shows the caption that is the first child
        // of its lock, so that child has to stay first.
        if (entry->IsAvailable()) ExpectLabelDrawn(f, *entry->levelTag);
        else ExpectLabelDrawn(f, *entry->lockedIndicator->transform().GetChild(0)->gameObject().GetComponent<Text>());
    }
    // Cost, reach, damage over time and effect of the poison cloud, each drawn.
    ASSERT_EQ(screen.StatSlots().size(), 4u);
    // A row need not use all three labels. The empty ones are skipped because the label check
    // fails on empty text.
    for (const Ref<SpellStatSlot>& row : screen.StatSlots())
        for (const Ref<Text>& label : {row->statText, row->additionalText, row->effectText})
            if (!label->text().empty()) ExpectLabelDrawn(f, *label);
    // The mirror: the three spells on the panel with their levels, an arrow
    // over every slot for the poison cloud, which is off the panel.
    const Color empty = ColourIn(f, Find("SpellsInventory/Window/Mirror/Slot3/Icon"), 0.5f, 0.5f);
    // The slots that hold a spell. Their icon's centre must differ from that of empty slot 3 by
    // more than 0.1, so an icon that failed to draw is noticed.
    for (int slot : {1, 2, 4}) {
        const std::string at = "SpellsInventory/Window/Mirror/Slot" + std::to_string(slot);
        ExpectTextDrawn(f, at + "/Level");
        EXPECT_GT(Distance(ColourIn(f, Find(at + "/Icon"), 0.5f, 0.5f), empty), 0.1f) << at << " draws its icon";
    }
    // The level comes from the magic levels set above, 3 for fire; a slot without a spell shows no
    // text.
    EXPECT_EQ(TextOf("SpellsInventory/Window/Mirror/Slot1/Level"), "Lv. 3");
    EXPECT_EQ(TextOf("SpellsInventory/Window/Mirror/Slot3/Level"), "");
    // All seven slots are covered, filled and empty alike, since a spell off the panel may go into
    // any of them.
    for (int slot = 1; slot <= 7; ++slot)
        EXPECT_TRUE(Shown("SpellsInventory/Window/Mirror/Slot" + std::to_string(slot) + "/Arrow")) << slot;
}

}  // namespace
}  // namespace sky::test
