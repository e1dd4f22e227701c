// The economy: AddResource's routing per drop type, currencies and
// withdrawals, the inventory, the info text above the hero and the stealth
// minutes.
#include <gtest/gtest.h>

#include <optional>

#include "engine/core/Transform.h"
#include "engine/log/Log.h"
#include "engine/storage/JsonRecord.h"
#include "engine/ui/TextMesh3D.h"
#include "tests/flow/GameControllerTestSupport.h"

namespace sky::test {
namespace {

class EconomyTest : public GameControllerTest {
protected:
    // The level loaded, with the info-text prefab of the fixtures and 99
    // coins and 4 gems held. Logs are cleared.
    void StartWithInfoTexts() {
        BootAndLoad([&](GameController& g) {
            // The path is relative to tests/flow/fixtures, which SetUp makes the asset root.
            g.lootFloatingTextPrefab = PrefabTemplate<FloatingText>(AssetDatabase::Load<Prefab>("prefabs/InfoText.json"));
            g.defaultSoftCurrencyAmount = 99;
            g.defaultHardCurrencyAmount = 4;
        });
        // The counters join after the load, so raises during loading are not counted and a case
        // can ask for exactly 0 or 1.
        coinCounter = &Add<ChannelCounter>("Coins");
        coinCounter->Listen(*coins);
        starCounter = &Add<ChannelCounter>("Stars");
        starCounter->Listen(*stars);
        ClearLogs();
    }
    void ClearLogs() {
        ui->log.Clear();
        quests->log.Clear();
        // Needs a hero in the level, so call this before a test moves on to a scene without one.
        Hero()->log.Clear();
    }
    // The texts of the info texts shown under the hero's canvas.
    std::vector<std::string> InfoTexts() const {
        std::vector<std::string> out;
        for (FloatingText* t : world->FindObjectsOfType<FloatingText>()) {
            // Texts parented elsewhere are skipped, so one that has left the hero's canvas does
            // not count as shown.
            if (t->transform().parent() != Hero()->GetCanvasTransform()) continue;
            out.push_back(t->gameObject().GetComponent<TextMesh3D>()->text());
        }
        return out;
    }

    // Null until StartWithInfoTexts runs. The components belong to the world, so the pointers must
    // not be used after it is reset.
    ChannelCounter* coinCounter = nullptr;
    ChannelCounter* starCounter = nullptr;
};

// One AddResource call and everything it may touch. For the two currencies the held value is not
// compared, because their totals are read through their own getters.
struct ResourceCase {
    DropType type;
    int amount;
    int coins, gems, held;   // after the call (99 coins and 4 gems before)
    int coinRaises, starRaises;
    std::optional<MagicSchool> arm;
    bool infoText, fillRefresh, saved;
};

class AddResourceTest : public EconomyTest, public ::testing::WithParamInterface<ResourceCase> {};

TEST_P(AddResourceTest, RoutesTheTypeInItsOrder) {
    const ResourceCase c = GetParam();
    StartWithInfoTexts();
    // Taken after the start, so the saves made while loading do not count as a save by
    // AddResource.
    const std::string before = Stored();

    game->AddResource(c.type, c.amount);

    ASSERT_FALSE(quests->log.calls.empty());
    EXPECT_EQ(quests->log.calls.front(),
              fmt::format("OnResourceGathered({}, {})", EnumToString(c.type), c.amount)) << "the quest service first";
    // Holds for the rows that save nothing too: spells and the bag are marked as collected in
    // memory while the stored record stays as it was.
    EXPECT_TRUE(game->IsDropTypeCollected(c.type));
    EXPECT_EQ(game->GetSoftCurrencyAmount(), c.coins);
    EXPECT_EQ(game->GetHardCurrencyAmount(), c.gems);
    if (c.type != DropType::SoftCurrency && c.type != DropType::HardCurrency) {
        EXPECT_EQ(game->GetResourceCount(c.type), c.held);
    }
    EXPECT_EQ(coinCounter->raised, c.coinRaises);
    EXPECT_EQ(starCounter->raised, c.starRaises);
    EXPECT_EQ(Hero()->log.Named("GiveNewArm"),
              c.arm ? std::vector<std::string>{"GiveNewArm(" + EnumToString(*c.arm) + ")"} : std::vector<std::string>{});
    // The text is built from the amount even when that is zero, so the Wood row expects "+0".
    EXPECT_EQ(InfoTexts(), c.infoText ? std::vector<std::string>{fmt::format("+{}", c.amount)} : std::vector<std::string>{});
    EXPECT_EQ(ui->log.Count("SetInventoryFillInfo"), c.fillRefresh ? 1 : 0);
    EXPECT_EQ(Stored() != before, c.saved);
    if (c.saved) {
        PlayerSaves stored;
        ASSERT_TRUE(FromJson(Stored(), stored));
        // The new type goes to the end of the list. With a parsed record this also shows that the
        // zero-amount Wood pickup was written as collected.
        EXPECT_EQ(stored.collectedDropTypes.back(), c.type);
    }
}

// Amounts add to the starting ones: 99 + 25 gives 124 coins and 4 + 3 gives 7 gems. Gems raise
// neither counter, and Stars are the one row that raises the star channel.
INSTANTIATE_TEST_SUITE_P(
    Types, AddResourceTest,
    ::testing::Values(
        // Coins: the coin channel, no text, no fill refresh.
        ResourceCase{DropType::SoftCurrency, 25, 124, 4, 0, 1, 0, std::nullopt, false, false, true},
        ResourceCase{DropType::HardCurrency, 3, 99, 7, 0, 0, 0, std::nullopt, false, false, true},
        ResourceCase{DropType::Stars, 10, 99, 4, 10, 0, 1, std::nullopt, true, true, true},
        ResourceCase{DropType::Wood, 0, 99, 4, 0, 0, 0, std::nullopt, true, true, true},
        ResourceCase{DropType::Iron, 4, 99, 4, 4, 0, 0, std::nullopt, true, true, true},
        // Timed-bonus pickups are held like any resource here.
        ResourceCase{DropType::EndlessMana, 2, 99, 4, 2, 0, 0, std::nullopt, true, true, true},
        // Spells go to the hero and save nothing; the bag is only recorded.
        ResourceCase{DropType::FireSpell, 1, 99, 4, 0, 0, 0, MagicSchool::Fire, false, false, false},
        ResourceCase{DropType::LightningSpell, 1, 99, 4, 0, 0, 0, MagicSchool::Electricity, false, false, false},
        ResourceCase{DropType::ThorSpell, 1, 99, 4, 0, 0, 0, MagicSchool::ThorHammer, false, false, false},
        ResourceCase{DropType::Bag, 1, 99, 4, 0, 0, 0, std::nullopt, false, false, false}));

TEST_F(EconomyTest, StarsCountForTheLevelAndAgainstTheFreeSlots) {
    StartWithInfoTexts();
    game->AddResource(DropType::Stars, 5);
    game->AddResource(DropType::Wood, 3);
    game->AddResource(DropType::Stars, 1);
    EXPECT_EQ(game->GetCollectedLevelStars(), 6);
    EXPECT_EQ(game->GetStarsPerCurrentLevel(), 6);
    // Stars take up slots like other resources: 5 + 3 + 1 units are held, which leaves 999991 of
    // the million.
    EXPECT_EQ(game->GetFreeInventorySlotsCount(), GameController::StartInventorySize - 9);
    EXPECT_EQ(ui->elementStates.back(), (std::pair{UIElementName::theWayButton, true}));
    EXPECT_EQ(ui->log.Named("SetInventoryFillInfo").back(), "SetInventoryFillInfo(999991, 1000000)");
    // The second star pickup adds to the first entry instead of appending another, so the list
    // keeps the order in which types were first gathered.
    EXPECT_EQ(game->GetPlayerSaves().resourcesCollected,
              (std::vector<CollectedResourceInfo>{{DropType::Stars, 6}, {DropType::Wood, 3}}));

    // No frame is stepped before the check, so the count must drop to zero inside the call itself,
    // before the new scene is loaded.
    game->LoadLevel("LevelB", false);
    EXPECT_EQ(game->GetCollectedLevelStars(), 0) << "every level load starts the count again";
}

// Expected amounts after one withdrawal from 99 coins, 4 gems and 3 stones.
struct WithdrawCase {
    const char* what;
    DropType type;
    int amount;
    int coinsAfter, gemsAfter, stonesAfter;
    const char* questReport;  // "" for none
    bool saved;
};

class WithdrawTest : public EconomyTest, public ::testing::WithParamInterface<WithdrawCase> {};

TEST_P(WithdrawTest, TakesOnlyWhatIsHeld) {
    const WithdrawCase c = GetParam();
    StartWithInfoTexts();
    game->AddResource(DropType::Stones, 3);
    // Removes the quest report and the fill refresh caused by adding the stones, because the
    // checks below compare whole logs.
    ClearLogs();
    const std::string before = Stored();

    game->WithdrawResource(c.type, c.amount);

    EXPECT_EQ(game->GetSoftCurrencyAmount(), c.coinsAfter) << c.what;
    EXPECT_EQ(game->GetHardCurrencyAmount(), c.gemsAfter) << c.what;
    EXPECT_EQ(game->GetResourceCount(DropType::Stones), c.stonesAfter) << c.what;
    EXPECT_EQ(quests->log.calls,
              std::string(c.questReport).empty() ? std::vector<std::string>{} : std::vector<std::string>{c.questReport})
        << c.what;
    EXPECT_EQ(Stored() != before, c.saved) << c.what;
    if (!c.saved) {
        EXPECT_TRUE(ui->log.calls.empty()) << c.what << ": a refused withdrawal does nothing at all";
    }
}

// For currencies the limit is inclusive: 99 of 99 coins can be spent, while 100 is refused whole
// and takes nothing. Spending coins is reported to the quest service, spending gems is not.
INSTANTIATE_TEST_SUITE_P(
    Amounts, WithdrawTest,
    ::testing::Values(WithdrawCase{"too few coins", DropType::SoftCurrency, 100, 99, 4, 3, "", false},
                      WithdrawCase{"all the coins", DropType::SoftCurrency, 99, 0, 4, 3, "OnMoneySpent(99)", true},
                      WithdrawCase{"too few gems", DropType::HardCurrency, 5, 99, 4, 3, "", false},
                      WithdrawCase{"gems", DropType::HardCurrency, 4, 99, 0, 3, "", true},
                      WithdrawCase{"never held", DropType::Coal, 1, 99, 4, 3, "", false},
                      // Saved at once, so a kill cannot bring the units back.
                      WithdrawCase{"held stones", DropType::Stones, 1, 99, 4, 2, "", true},
                      WithdrawCase{"more stones than held", DropType::Stones, 5, 99, 4, -2, "", true}));

TEST_F(EconomyTest, BagsActOnlyAboveTheCapacity) {
    StartWithInfoTexts();
    const std::string before = Stored();
    game->EquipBag(50);
    EXPECT_EQ(Stored(), before) << "the start capacity of a million holds any bag below it";
    EXPECT_TRUE(quests->log.calls.empty());

    // The bag's size replaces the capacity and is not added to it, otherwise the result would be
    // 3000000. Nothing is held, so the free count equals the full size.
    game->EquipBag(2000000);
    EXPECT_EQ(game->GetCurrentInventorySize(), 2000000);
    EXPECT_TRUE(game->IsDropTypeCollected(DropType::Bag));
    EXPECT_EQ(quests->log.calls, std::vector<std::string>{"OnResourceGathered(Bag, 1)"});
    EXPECT_EQ(ui->log.Named("SetInventoryVisibility"), std::vector<std::string>{"SetInventoryVisibility(true)"});
    EXPECT_EQ(ui->log.Named("SetInventoryFillInfo"), std::vector<std::string>{"SetInventoryFillInfo(2000000, 2000000)"});
    EXPECT_NE(Stored().find("\"currentInventorySize\":2000000"), std::string::npos);
}

TEST_F(EconomyTest, WaySlotsAndTheEquippedSchoolAreSaved) {
    StartWithInfoTexts();
    game->OnWaySlotCollected(3);
    // The same slot is collected twice on purpose: the list keeps duplicates, which gives [3,3] in
    // the record.
    game->OnWaySlotCollected(3);
    EXPECT_EQ(&game->GetCollectedWaySlots(), &game->GetPlayerSaves().collectedWaySlots) << "the list itself";
    EXPECT_NE(Stored().find("\"collectedWaySlots\":[3,3]"), std::string::npos);
    game->SetCurrentMagic(MagicSchool::Frost);
    EXPECT_EQ(game->GetCurrentMagic(), MagicSchool::Frost);
    // The school is stored as a number, 20 for Frost, so changing that enum value would change the
    // meaning of existing records.
    EXPECT_NE(Stored().find("\"currentWeapon\":20"), std::string::npos);
}

// --- Info texts --------------------------------------------------------------------

TEST_F(EconomyTest, DelayedInfoTextsKeepThreeSecondsApartUndelayedOnesAlwaysShow) {
    StartWithInfoTexts();
    struct Step {
        float waitBefore;
        const char* text;
        bool ignoreDelay;
        bool shown;
    };
    // The calls fall at 0, 1.0, 1.5, 3.1 and 5.1 seconds. If the dropped "b" or the undelayed "c"
    // restarted the cooldown, "d" would come 2.1 or 1.6 seconds after it and be dropped as well.
    const Step steps[] = {
        {0.0f, "a", false, true},   // starts the cooldown
        {1.0f, "b", false, false},  // inside it: dropped
        {0.5f, "c", true, true},    // undelayed: shown, cooldown untouched
        {1.6f, "d", false, true},   // 3.1 s after "a"
        {2.0f, "e", false, false},  // 2 s after "d": the undelayed "c" did not restart anything
    };
    // Texts fade out and go back to the pool after their lifetime, so each
    // step looks only for the text it asked for.
    for (const Step& s : steps) {
        world->StepSeconds(s.waitBefore);
        game->SpawnInfoFloatingText(s.text, s.ignoreDelay);
        const std::vector<std::string> live = InfoTexts();
        EXPECT_EQ(std::count(live.begin(), live.end(), s.text), s.shown ? 1 : 0) << s.text;
    }
}

TEST_F(EconomyTest, TheInfoTextShowsOneUnitAboveTheHeroUnderItsCanvas) {
    StartWithInfoTexts();
    // Three different coordinates show that just the height changes: y goes from 4 to 5.
    Hero()->transform().SetPosition({3, 4, 5});
    game->SpawnInfoFloatingText("hello", true);
    std::vector<FloatingText*> texts;
    for (FloatingText* t : world->FindObjectsOfType<FloatingText>())
        if (t->transform().parent() == Hero()->GetCanvasTransform()) texts.push_back(t);
    ASSERT_EQ(texts.size(), 1u);
    const Vector3 at = texts[0]->transform().position();
    EXPECT_FLOAT_EQ(at.x, 3);
    EXPECT_FLOAT_EQ(at.y, 5);
    EXPECT_FLOAT_EQ(at.z, 5);
    EXPECT_EQ(texts[0]->gameObject().name(), "InfoText") << "pooled under the template's name";
}

TEST_F(EconomyTest, WithoutAHeroTheTextAndSpellGrantsSkipQuietly) {
    StartWithInfoTexts();
    // The start needs a hero for its log clearing, so the scene without one is loaded afterwards.
    game->LoadLevel("Bare", false);
    RunUntilLoaded();
    ASSERT_FALSE(game->GetPlayerController());
    LogCapture log;
    game->SpawnInfoFloatingText("nobody", true);
    game->AddResource(DropType::FrostSpell, 1);
    game->AddResource(DropType::Wood, 2);
    // Gives anything put off to a later frame time to run and log an error before the count is
    // read.
    world->StepFrames(3);
    EXPECT_EQ(log.Count(LogLevel::Error), 0u);
    EXPECT_EQ(game->GetResourceCount(DropType::Wood), 2);
    EXPECT_TRUE(world->FindObjectsOfType<FloatingText>().empty());
}

// --- Stealth -------------------------------------------------------------------------

struct StealthCase {
    float stored;
    std::vector<float> minutes;  // a report in the last second before each of these times
};

class StealthTest : public GameControllerTest, public ::testing::WithParamInterface<StealthCase> {};

TEST_P(StealthTest, ReportsInTheLastSecondBeforeAWholeMinute) {
    PlayerSaves saves;
    saves.timeInStealth = GetParam().stored;
    // The record has to be in the store before the boot, which reads the starting time from it.
    Store(ToJson(saves));
    BootAndLoad();
    world->SetFrameDelta(0.3f);  // frames that do not land on whole seconds
    Hero()->inStealth = true;
    quests->log.Clear();
    std::vector<float> reports;
    // Thirty seconds past the last expected minute, still short of the next report, so a repeated
    // or late one would make the count wrong.
    const float end = GetParam().minutes.back() + 30.0f;
    // The loop ends by the stealth time itself, so it depends on that time growing while the
    // hero's flag is set.
    while (game->GetPlayerSaves().timeInStealth < end) {
        world->Step();
        if (quests->log.Count("OnStealthTimePassed") > static_cast<int>(reports.size())) {
            reports.push_back(game->GetPlayerSaves().timeInStealth);
            EXPECT_NE(Stored().find(fmt::format("\"timeInStealth\":{}", reports.back())), std::string::npos)
                << "each report saves";
        }
    }
    ASSERT_EQ(reports.size(), GetParam().minutes.size());
    for (std::size_t i = 0; i < reports.size(); ++i) {
        EXPECT_GT(reports[i], GetParam().minutes[i] - 1.0f);
        // For minute 120 the report must fall between 119 and 119.31: one frame of 0.3 seconds
        // plus a little room for float rounding.
        EXPECT_LT(reports[i], GetParam().minutes[i] - 1.0f + 0.31f) << "the first frame past the minute's last second";
    }
    // The argument is the one minute just completed, not the total so far.
    for (const std::string& call : quests->log.Named("OnStealthTimePassed")) EXPECT_EQ(call, "OnStealthTimePassed(1)");

    Hero()->inStealth = false;
    const float still = game->GetPlayerSaves().timeInStealth;
    world->StepFrames(10);
    // Exact equality is right here, because nothing may be added once the hero has left stealth.
    EXPECT_EQ(game->GetPlayerSaves().timeInStealth, still);
}

// From zero the first report belongs to minute 120 and none is expected near 60. Starting at 200,
// the minutes already behind are not reported again.
INSTANTIATE_TEST_SUITE_P(StoredTimes, StealthTest,
                         ::testing::Values(StealthCase{0.0f, {120.0f, 180.0f, 240.0f}},
                                           StealthCase{200.0f, {240.0f, 300.0f}}));

}  // namespace
}  // namespace sky::test
