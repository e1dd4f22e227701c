// Hero upgrades, magic levels, experience and timed bonuses.
#include <gtest/gtest.h>

#include "engine/storage/JsonRecord.h"
#include "hero/WeaponInfo.h"
#include "tests/flow/GameControllerTestSupport.h"
#include "tests/support/AnalyticsText.h"

namespace sky::test {
namespace {

// Makes one price-list entry. The tests below read it as price = base + tier * perTier and value =
// tier * bonus, so Upgrade(FireMagic, 0.5f, 100, 50) at tier 2 costs 200 and is worth 1.0.
PlayerUpgradeSettings Upgrade(PlayerUpgrade u, float bonus, int base, int perTier) {
    PlayerUpgradeSettings s;
    s.playerUpgrade = u;
    s.title = EnumToString(u);
    s.bonusPerTier = bonus;
    s.baseCost = base;
    s.costPerTier = perTier;
    return s;
}

class ProgressionTest : public GameControllerTest {
protected:
    // Boots the game with the given coins and loads the first level. Only the two upgrades listed
    // here have settings, and tests use HpRegen as the one without.
    void Start(int coins = 0) {
        BootAndLoad([coins](GameController& g) {
            g.defaultSoftCurrencyAmount = coins;
            g.availableUpgrades = {Upgrade(PlayerUpgrade::FireMagic, 0.5f, 100, 50),
                                   Upgrade(PlayerUpgrade::MaxHP, 0.15f, 150, 75)};
        });
        // Loading makes calls of its own on these objects. Clearing the logs lets the tests
        // compare whole call lists. The terrain log is not cleared here, so a test that checks it
        // has to do so itself.
        ui->log.Clear();
        quests->log.Clear();
        Hero()->log.Clear();
    }
};

// --- Upgrades ------------------------------------------------------------------------

TEST_F(ProgressionTest, ANewGameHasEveryTierZeroAndEveryMagicLevelOne) {
    Start();
    for (const auto& m : EnumMembers<PlayerUpgrade>()) {
        EXPECT_EQ(game->GetCurrUpgradeTier(m.value), 0) << m.name;
        EXPECT_EQ(game->GetPlayerUpgradeValue(m.value), 0.0f) << m.name;
    }
    for (const auto& m : EnumMembers<MagicSchool>()) {
        EXPECT_EQ(game->GetMagicLevel(m.value), 1) << m.name;
        EXPECT_EQ(game->GetMagicDamageBonus(m.value), 0.0f) << m.name;
    }
}

// With a million coins the price never decides, so IsUpgradeAvailable turns false at tier 4
// because of the tier alone. The price there is still worked out: 100 + 4 * 50 = 300.
TEST_F(ProgressionTest, TiersRaisePricesAndMagicLevelsUntilTierFour) {
    Start(1000000);
    struct Tier {
        int price, magicLevel;
        float value;
        bool available;
    };
    // Each row holds what is expected before the upgrade at the end of its pass. The magic level
    // is the tier plus one, and the value is the tier times 0.5.
    const Tier tiers[] = {{100, 1, 0.0f, true}, {150, 2, 0.5f, true}, {200, 3, 1.0f, true},
                          {250, 4, 1.5f, true}, {300, 5, 2.0f, false}};
    for (int tier = 0; tier < 5; ++tier) {
        const Tier& t = tiers[tier];
        EXPECT_EQ(game->GetCurrUpgradeTier(PlayerUpgrade::FireMagic), tier);
        EXPECT_EQ(game->GetCurrUpgradeCost(PlayerUpgrade::FireMagic), t.price) << "tier " << tier;
        EXPECT_EQ(game->GetMagicLevel(MagicSchool::Fire), t.magicLevel) << "tier " << tier;
        EXPECT_FLOAT_EQ(game->GetPlayerUpgradeValue(PlayerUpgrade::FireMagic), t.value) << "tier " << tier;
        EXPECT_EQ(game->IsUpgradeAvailable(PlayerUpgrade::FireMagic), t.available) << "tier " << tier;
        // A level of -1 means one tier up from the current one. The last pass upgrades from tier 4
        // although the upgrade is no longer available, because UpgradePlayer checks neither the
        // tier nor the coins.
        game->UpgradePlayer(PlayerUpgrade::FireMagic, -1);
    }
    EXPECT_EQ(game->GetCurrUpgradeTier(PlayerUpgrade::FireMagic), 5) << "no bound here";
    EXPECT_EQ(game->GetSoftCurrencyAmount(), 1000000) << "upgrading takes no coins";
}

TEST_F(ProgressionTest, PricesNeedCoinsAndSettings) {
    // 149 coins cover the 100 for FireMagic but fall one short of the 150 for MaxHP.
    Start(149);
    EXPECT_TRUE(game->IsUpgradeAvailable(PlayerUpgrade::FireMagic));
    EXPECT_FALSE(game->IsUpgradeAvailable(PlayerUpgrade::MaxHP)) << "150 coins needed";
    EXPECT_EQ(game->GetCurrUpgradeCost(PlayerUpgrade::HpRegen), -1) << "no settings";
    EXPECT_EQ(game->GetPlayerUpgradeSettings(PlayerUpgrade::MaxHP).baseCost, 150);
    // An upgrade without settings yields an empty record instead of failing, so callers recognise
    // it by the cost of -1 or the empty title.
    EXPECT_EQ(game->GetPlayerUpgradeSettings(PlayerUpgrade::HpRegen).baseCost, 0);
    EXPECT_EQ(game->GetPlayerUpgradeSettings(PlayerUpgrade::HpRegen).title, "");
}

TEST_F(ProgressionTest, UpgradingReportsSavesAndTellsTheHeroInOrder) {
    Start();
    // Each object has its own log, which can't show the order between objects. Mirroring all three
    // into one list, with a prefix for each, makes that order testable.
    CallLog order;
    ui->log.MirrorTo(order, "ui.");
    quests->log.MirrorTo(order, "quests.");
    Hero()->log.MirrorTo(order, "hero.");
    game->UpgradePlayer(PlayerUpgrade::MaxHP, -1);
    game->UpgradePlayer(PlayerUpgrade::MaxHP, -1);
    // A level other than -1 is set outright. The tier goes from 2 to 7 in one step, with one round
    // of calls and one analytics event.
    game->UpgradePlayer(PlayerUpgrade::MaxHP, 7);
    EXPECT_EQ(game->GetCurrUpgradeTier(PlayerUpgrade::MaxHP), 7);
    EXPECT_EQ(order.calls, (std::vector<std::string>{"quests.OnPlayerUpgraded()", "hero.OnLevelUp()",
                                                     "quests.OnPlayerUpgraded()", "hero.OnLevelUp()",
                                                     "quests.OnPlayerUpgraded()", "hero.OnLevelUp()"}))
        << "no skills panel refresh for a hero upgrade";
    std::vector<std::string> events;
    for (const AnalyticsRecord& r : recording.records(AnalyticsService::EventAnalytics))
        if (r.eventName == "upgrade_purchased") events.push_back(ParamsText(r.params));
    EXPECT_EQ(events, (std::vector<std::string>{"MaxHP:map={level:int=1}", "MaxHP:map={level:int=2}",
                                                "MaxHP:map={level:int=7}"}));
    // The three upgrades leave a single entry holding the last level, so the saved list is updated
    // in place and does not grow with each purchase.
    EXPECT_NE(Stored().find(R"("playerUpgrades":[{"playerUpgrade":30,"level":7}])"), std::string::npos);

    order.Clear();
    // FrostMagic has no settings in this fixture, yet it can be raised: tier 3 gives magic level
    // 4. Being a magic upgrade, it also refreshes the skills panel, before the quests and the hero
    // hear of it.
    game->UpgradePlayer(PlayerUpgrade::FrostMagic, 3);
    EXPECT_EQ(order.calls, (std::vector<std::string>{"ui.RefreshSkillsPanel()", "quests.OnPlayerUpgraded()",
                                                     "hero.OnLevelUp()"}));
    EXPECT_EQ(game->GetMagicLevel(MagicSchool::Frost), 4);
}

TEST_F(ProgressionTest, SchoolsWithoutAnUpgradeStayAtLevelOne) {
    Start();
    EXPECT_EQ(game->GetPlayerUpgrade(MagicSchool::Water), PlayerUpgrade::None);
    EXPECT_EQ(game->GetPlayerUpgrade(MagicSchool::Electricity), PlayerUpgrade::ElectricityMagic);
    EXPECT_EQ(game->GetPlayerUpgrade(MagicSchool::Poison), PlayerUpgrade::PoisonMagic);
    // Water maps to None, so a tier stored under None could leak into every school without an
    // upgrade. Tier 4 would then read as level 5 instead of 1.
    game->UpgradePlayer(PlayerUpgrade::None, 4);  // only the cheat panel can
    EXPECT_EQ(game->GetMagicLevel(MagicSchool::Water), 1);
    EXPECT_EQ(game->GetMagicLevel(MagicSchool::None), 1);
}

TEST_F(ProgressionTest, DamageBonusComesFromTheHerosSpellRecord) {
    Start();
    auto fire = std::make_unique<WeaponInfo>();
    fire->weaponType = MagicSchool::Fire;
    fire->damageBonusPerLevel = 0.25f;
    // The unique_ptr keeps ownership and the hero gets only a reference, so `fire` has to stay
    // alive through the queries below.
    Hero()->weaponInfos[MagicSchool::Fire] = Ref<WeaponInfo>(fire.get());
    EXPECT_FLOAT_EQ(game->GetMagicDamageBonus(MagicSchool::Fire), 0.0f);
    game->UpgradePlayer(PlayerUpgrade::FireMagic, 2);
    // 2 tiers * 0.25 from the spell record = 0.5. The 0.5 per tier in the upgrade settings would
    // give 1.0, so the two sources can't be confused.
    EXPECT_FLOAT_EQ(game->GetMagicDamageBonus(MagicSchool::Fire), 0.5f);
    game->UpgradePlayer(PlayerUpgrade::FrostMagic, 2);
    EXPECT_FLOAT_EQ(game->GetMagicDamageBonus(MagicSchool::Frost), 0.0f) << "no frost rig";
}

TEST_F(ProgressionTest, MagicUpgradesNeedTheirSpellOthersDoNot) {
    Start();
    EXPECT_TRUE(game->HasSpellByUpgradeType(PlayerUpgrade::MoveSpeed));
    EXPECT_FALSE(game->HasSpellByUpgradeType(PlayerUpgrade::PoisonMagic));
    // Owning the poison spell opens only the poison upgrade. Telekinesis still has no spell and
    // stays false.
    Hero()->ownedSpells.insert(MagicSchool::Poison);
    EXPECT_TRUE(game->HasSpellByUpgradeType(PlayerUpgrade::PoisonMagic));
    EXPECT_FALSE(game->HasSpellByUpgradeType(PlayerUpgrade::TelekinesisMagic));
}

TEST_F(ProgressionTest, ResettingMagicResetsTheHeroThenThePanel) {
    Start();
    Hero()->ownedSpells = {MagicSchool::Fire, MagicSchool::Frost};
    game->ResetMagicState();
    EXPECT_TRUE(Hero()->ownedSpells.empty());
    // The panel is emptied before the skills are set up again. The list is compared whole, so any
    // further UI call would fail here.
    EXPECT_EQ(ui->log.calls, (std::vector<std::string>{"ResetSkillsPanelState()", "InitSkills()"}));
}

// --- Experience ------------------------------------------------------------------------

struct NeedCase {
    int level, needed;
};

class NeededExpTest : public GameControllerTest, public ::testing::WithParamInterface<NeedCase> {};

// The level has to be in the store before Boot, which reads the record. That is why this fixture
// does not go through Start, and no level load is needed to ask for the amount.
TEST_P(NeededExpTest, NeededExperienceGrowsByTheFloatFormula) {
    PlayerSaves saves;
    saves.currentPlayerLevel = GetParam().level;
    Store(ToJson(saves));
    Boot();
    EXPECT_EQ(game->GetNeededExpForCurrLevel(), GetParam().needed);
}

// The amounts fit 500 * 1.44^(level - 1), cut to an int only at the end. Level 4 is 1492.99 and
// gives 1492, whereas multiplying the already cut 1036 would give 1491.
INSTANTIATE_TEST_SUITE_P(Defaults, NeededExpTest,
                         ::testing::Values(NeedCase{1, 500}, NeedCase{2, 720}, NeedCase{3, 1036}, NeedCase{4, 1492},
                                           NeedCase{5, 2149}));

TEST_F(ProgressionTest, ExperienceRaisesSeveralLevelsWithOneSignal) {
    Start();
    terrain->log.Clear();
    // 1300 - 500 - 720 leaves 80, which is short of the 1036 needed at level 3. The UI and the
    // terrain are told once for both levels, and the arrows get the new level, the rest, the new
    // need and the full gain.
    game->AddExperience(1300);
    EXPECT_EQ(game->GetPlayerLevel(), 3);
    EXPECT_EQ(game->GetPlayerSaves().currentPlayerExp, 80) << "500 and 720 taken";
    EXPECT_EQ(ui->log.calls, (std::vector<std::string>{"OnPlayerLevelUp()", "SpawnExpArrows(3, 80, 1036, 1300)"}));
    EXPECT_EQ(terrain->log.calls, std::vector<std::string>{"OnPlayerLevelChanged()"});
    EXPECT_NE(Stored().find(R"("currentPlayerLevel":3,"currentPlayerExp":80,)"), std::string::npos);

    ui->log.Clear();
    game->AddExperience(100);
    EXPECT_EQ(ui->log.calls, std::vector<std::string>{"SpawnExpArrows(3, 180, 1036, 100)"}) << "no level-up";
}

struct DegenerateExpCase {
    int expBase;
    float coef1;
    int levelAfter;
};

class DegenerateExpTest : public GameControllerTest, public ::testing::WithParamInterface<DegenerateExpCase> {};

// The need can shrink to 0, and any experience covers a need of 0, so a loop that only compares
// the two would never end. The level-up has to stop at the first level that needs nothing.
TEST_P(DegenerateExpTest, ALevelNeedingNothingEndsTheLevelUp) {
    const DegenerateExpCase c = GetParam();
    BootAndLoad([&](GameController& g) {
        g.expBase = c.expBase;
        g.expCoef1 = c.coef1;
    });
    game->AddExperience(100000);  // returns
    EXPECT_EQ(game->GetPlayerLevel(), c.levelAfter);
}

// The level after is 1 plus the number of needs above zero. In the second case each need is a
// quarter of the one before, so five are paid and the hero stops at level 6.
INSTANTIATE_TEST_SUITE_P(Settings, DegenerateExpTest,
                         ::testing::Values(DegenerateExpCase{0, 1.2f, 1},     // nothing needed at all
                                           DegenerateExpCase{500, 0.5f, 6},   // 500, 125, 31, 7, 1, then 0
                                           DegenerateExpCase{500, 0.0f, 2})); // 500, then 0

// --- Timed bonuses ---------------------------------------------------------------------

TEST_F(ProgressionTest, ABonusRunsItsTimeAndIsCancelledEveryFrameAfterIt) {
    Start();
    game->ApplyTemporaryBonus(TemporaryBonusType::MovementSpeed, 3.0f);
    EXPECT_EQ(ui->log.calls, std::vector<std::string>{"AddBuffIndication(MovementSpeed, 3, 3)"});
    EXPECT_EQ(Hero()->log.calls, std::vector<std::string>{"ApplyTemporaryBonus(MovementSpeed)"});
    EXPECT_TRUE(game->IsTemporaryBonusActive(TemporaryBonusType::MovementSpeed));
    // A frame is 0.1 s, so 29 frames are 2.9 s of the 3 s. Two more pass the end with room for
    // float rounding.
    world->StepFrames(29);
    EXPECT_EQ(Hero()->log.Count("CancelTemporaryBonus"), 0);
    world->StepFrames(2);
    EXPECT_EQ(Hero()->log.Count("CancelTemporaryBonus"), 1);
    EXPECT_FALSE(game->IsTemporaryBonusActive(TemporaryBonusType::MovementSpeed));
    world->StepFrames(5);
    // One cancel from the frame of expiry plus five more. The hero's CancelTemporaryBonus is
    // therefore called repeatedly for a bonus that is already over.
    EXPECT_EQ(Hero()->log.Count("CancelTemporaryBonus"), 6) << "expired bonuses are cancelled again every frame";
}

TEST_F(ProgressionTest, ASecondPickupRestartsTheBonus) {
    Start();
    // Without a duration the bonus lasts 180 s, as the indication below shows.
    game->ApplyTemporaryBonus(TemporaryBonusType::EndlessMana);
    world->StepFrames(100);  // 10 s
    game->ApplyTemporaryBonus(TemporaryBonusType::EndlessMana);
    EXPECT_EQ(ui->log.Named("AddBuffIndication").back(), "AddBuffIndication(EndlessMana, 180, 180)");
    world->StepFrames(1795);  // 179.5 s more
    EXPECT_EQ(Hero()->log.Count("CancelTemporaryBonus"), 0) << "restarted, not extended nor left at 170";
    // This brings the time since the second pickup to 180.5 s. Had the pickup added its time to
    // the 170 s left, the bonus would still be running.
    world->StepFrames(10);
    EXPECT_GT(Hero()->log.Count("CancelTemporaryBonus"), 0);
}

TEST_F(ProgressionTest, BonusTimesStandStillWhileTheHeroIsDead) {
    Start();
    game->ApplyTemporaryBonus(TemporaryBonusType::EndlessHealth, 2.0f);
    Hero()->dead = true;
    // 10 s pass, five times the length of the bonus, so a clock that kept running would have
    // cancelled it long before.
    world->StepFrames(100);
    EXPECT_EQ(Hero()->log.Count("CancelTemporaryBonus"), 0);
    EXPECT_TRUE(game->IsTemporaryBonusActive(TemporaryBonusType::EndlessHealth));
    Hero()->dead = false;
    world->StepFrames(19);
    EXPECT_EQ(Hero()->log.Count("CancelTemporaryBonus"), 0) << "the 2 s run only from now";
    world->StepFrames(2);
    EXPECT_GE(Hero()->log.Count("CancelTemporaryBonus"), 1);
}

TEST_F(ProgressionTest, ABonusOutlivesALevelChangeWithItsTimeLeft) {
    Start();
    game->ApplyTemporaryBonus(TemporaryBonusType::EndlessHealth);
    // 40 s of the 180 s are left when the level changes.
    world->StepFrames(1400);  // 140 s
    game->LoadLevel("LevelB", false);
    // Drops the indication from the first pickup, so the one found after the load must come from
    // the new level.
    ui->log.Clear();
    RunUntilLoaded();
    const auto tiles = ui->log.Named("AddBuffIndication");
    ASSERT_EQ(tiles.size(), 1u);
    // The old hero goes with the first frame of the load; the countdown
    // waits for the new one, which starts a frame before initialisation.
    const std::string prefix = "AddBuffIndication(EndlessHealth, ";
    // rfind with position 0 tests only the start of the text. stof then reads from just behind the
    // prefix and stops at the comma.
    ASSERT_EQ(tiles[0].rfind(prefix, 0), 0u) << tiles[0];
    // The tolerance is half a frame, so 40.0 (no frame counted) and 39.8 (two counted) both fail.
    EXPECT_NEAR(std::stof(tiles[0].substr(prefix.size())), 39.9f, 0.05f) << tiles[0];
    EXPECT_NE(tiles[0].find(", 180)"), std::string::npos) << "of the full length";
    // Hero() is now the new level's hero, whose log was never cleared. It shows the bonus was
    // applied to him exactly once.
    EXPECT_EQ(Hero()->log.Named("ApplyTemporaryBonus"), std::vector<std::string>{"ApplyTemporaryBonus(EndlessHealth)"});
}

TEST_F(ProgressionTest, WithoutAHeroTheCountdownWaits) {
    Start();
    game->ApplyTemporaryBonus(TemporaryBonusType::MovementSpeed, 1.0f);
    game->LoadLevel("Bare", false);
    RunUntilLoaded();
    // 5 s pass for a bonus of 1 s. It stays active because no hero is there to run the countdown.
    world->StepFrames(50);
    EXPECT_TRUE(game->IsTemporaryBonusActive(TemporaryBonusType::MovementSpeed));
}

}  // namespace
}  // namespace sky::test
