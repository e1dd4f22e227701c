// Terraforming: the order and cadence of payments while the hero stands in
// a site, the level and quest gate, the stored record of finished sites
// (exact text, restore, unreadable text, `false` entries, unknown indices),
// units paid toward an unfinished site across a reload, and what a sudden
// stop right after a swap leaves.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "engine/storage/PlayerPrefs.h"
#include "framework/EventSO.h"
#include "tests/world/WorldTestSupport.h"
#include "world/TerrainPartSwap.h"
#include "world/TerrainPartsManager.h"

namespace sky::test {
namespace {

// The two records live apart: finished sites under the first key, units paid toward unfinished
// ones under the second. Text that could not be read in full is kept under the same key with
// ".bak" added.
constexpr const char* kSaveKey = "TerrainPartsSaveKey";
constexpr const char* kPaidKey = "TerrainPartsPaidKey";

// Notes, at every withdrawal, what the store then held of the sites.
class SnapshotGameController : public FakeGameController {
public:
    static void Describe(TypeBuilder<SnapshotGameController>& t) { t.Base<FakeGameController>(); }
    std::vector<std::string> savedAtWithdrawal;
    // The base call goes first, so the note shows the store as it stands once that withdrawal has
    // been made. The fallback "-" tells a missing record from one that holds an empty string.
    void WithdrawResource(DropType type, int amount) override {
        FakeGameController::WithdrawResource(type, amount);
        savedAtWithdrawal.push_back(PlayerPrefs::GetString(kSaveKey, "-"));
    }
};

// The order of the needs matters, since units are taken in list order. The index is the number
// written to the records and need not match the site's place in the list.
struct SiteSpec {
    int index;
    std::vector<DropUnit> needs;
    Vector3 at;
};

// A test builds a level, moves the hero, steps time and reads the fakes and PlayerPrefs. Unload
// leaves PlayerPrefs alone, so a second Level call in the same test plays the next start of the
// game.
class TerrainPartsTest : public WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        TypeRegistry::Global().Register<SnapshotGameController>("Test.SnapshotGameController");
        game = &GameObject::Create("Game").AddComponent<SnapshotGameController>();
        ui = &GameObject::Create("UI").AddComponent<FakeGameUIController>();
        enemies = &GameObject::Create("Enemies").AddComponent<FakeEnemiesManager>();
        quests = &GameObject::Create("Quests").AddComponent<FakeQuestsManager>();
        sound = &GameObject::Create("Sound").AddComponent<FakeSoundManager>();
        drops = &GameObject::Create("Drops").AddComponent<FakeDropManager>();
        GameObject::Create("SystemsManager").AddComponent<SystemsManager>();
        Step();
        wiped = std::make_unique<EventSO>();
        // He starts 50 units off, far outside the 4-unit site volumes, so no payment begins until
        // a test moves him.
        hero = &MakeHero(0.0f, Vector3(0, 0, -50));
        // The site volumes are triggers and need a collider on the hero to notice him.
        hero->gameObject().AddComponent<BoxCollider>();
        game->hero = Ref<PlayerController>(hero);
        // The quest counts as done by default, which leaves the level as the sole gate; the gate
        // test clears this set to check the other half.
        quests->completedQuests.insert("open_sites");
    }

    // The cast holds because SetUp put a SnapshotGameController behind the base pointer.
    SnapshotGameController& Game() { return static_cast<SnapshotGameController&>(*game); }

    // The manager and its sites (each with a default part, a replacement
    // and a needs list), switched on together.
    TerrainPartsManager& Level(const std::vector<SiteSpec>& specs, int neededLevel = 1) {
        GameObject& root = GameObject::Create("Terraforming");
        // The root stays off while it is filled, so the manager and the sites wake with their
        // fields and the parts list already set. Adding them to an active root would start them
        // half configured.
        root.SetActive(false);
        TerrainPartsManager& manager = root.AddComponent<TerrainPartsManager>();
        manager.neededLevel = neededLevel;
        manager.activatingByQuest = "open_sites";
        manager.progressWipedEvent = Ref<EventSO>(wiped.get());
        // The pointers of an earlier level dangle after Unload, so they are dropped before new
        // ones are added.
        sites.clear();
        for (const SiteSpec& s : specs) {
            GameObject& go = GameObject::Create("Site " + std::to_string(s.index), &root.transform());
            go.transform().SetPosition(s.at);
            BoxCollider& volume = go.AddComponent<BoxCollider>();
            volume.SetIsTrigger(true);
            // The volume reaches 2 units from its centre, so sites placed 20 apart do not overlap
            // and the hero pays into one at a time.
            volume.SetSize(Vector3(4, 4, 4));
            TerrainPartSwap& site = go.AddComponent<TerrainPartSwap>();
            site.defaultTerrainPart = Ref<GameObject>(&GameObject::Create("Default", &go.transform()));
            GameObject& replacement = GameObject::Create("Replacement", &go.transform());
            // Swapped reads this flag, so a site starts out as unswapped and a true reading has to
            // come from a restore or a full payment.
            replacement.SetActive(false);
            site.terrainPartToReplaceWith = Ref<GameObject>(&replacement);
            site.listTransform = Ref<Transform>(&GameObject::Create("Needs", &go.transform()).transform());
            site.neededResources = s.needs;
            manager.terrainParts.push_back({s.index, Ref<TerrainPartSwap>(&site)});
            sites.push_back(&site);
        }
        root.SetActive(true);
        // The step lets the components start, so stored swaps and paid units are already applied
        // when the caller gets the manager.
        Step();
        return manager;
    }

    void Unload() {
        // The root is looked up by name, and the step completes the destruction before another
        // Level call creates a root of the same name.
        Destroy(GameObject::Find("Terraforming"));
        Step();
    }

    // This looks at the replacement object itself, not at the manager's record, so the scene and
    // the stored text are checked independently.
    static bool Swapped(const TerrainPartSwap& site) { return site.terrainPartToReplaceWith->activeSelf(); }

    // The list covers the calls since log.calls was last cleared, so a test with several levels
    // clears it between them.
    std::vector<std::string> Withdrawals() const { return game->log.Named("WithdrawResource"); }

    // Moving the hero pays nothing by itself; the contact is noticed in the steps that follow.
    void StandIn(const TerrainPartSwap& site) { hero->transform().SetPosition(site.transform().position()); }
    void StepAway() { hero->transform().SetPosition(Vector3(0, 0, -50)); }

    static SiteSpec Bridge(int index = 0, const Vector3& at = Vector3(0, 0, 0)) {
        // Five units in total, which is where the fives in the tests come from. At one unit per
        // 0.05 s they take about 0.25 s, so a wait of one second is ample.
        return {index, {{DropType::Wood, 3}, {DropType::Stones, 2}}, at};
    }

    std::unique_ptr<EventSO> wiped;
    TestPlayerController* hero = nullptr;
    std::vector<TerrainPartSwap*> sites;
};

TEST_F(TerrainPartsTest, ASitePaysOneUnitEveryTwentiethOfASecondInListOrderOfWhatTheHeroHolds) {
    struct Case {
        const char* what;
        int wood, stones;
        std::vector<std::string> order;
        bool swapped;
    };
    const std::string w = "WithdrawResource(Wood, 1)", s = "WithdrawResource(Stones, 1)";
    // A kind the hero lacks is passed over and does not block the rest. With one wood and two
    // stones, 1 + 2 = 3 of 5 units are paid and two wood stay open, so the site does not swap.
    const Case cases[] = {
        {"all five held", 5, 5, {w, w, w, s, s}, true},
        {"no wood: stones first", 0, 2, {s, s}, false},
        {"one wood", 1, 2, {w, s, s}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        game->log.calls.clear();
        game->held = {{DropType::Wood, c.wood}, {DropType::Stones, c.stones}};
        // Without this the cases would run into each other: the first would leave the site stored
        // as swapped, and the two stones paid in the second would leave the third nothing but wood
        // to take.
        PlayerPrefs::DeleteAll();
        Level({Bridge()});
        StandIn(*sites[0]);
        Step(3);  // 0.06 s: the first unit
        // One interval of 0.05 s has passed and the second has not, so a payment on each 0.02 s
        // step would show up here as more than one.
        EXPECT_EQ(Withdrawals().size(), 1u);
        StepSeconds(1.0f);
        EXPECT_EQ(Withdrawals(), c.order);
        EXPECT_EQ(Swapped(*sites[0]), c.swapped);
        EXPECT_EQ(sites[0]->PaidAmount(), static_cast<int>(c.order.size()));
        StepAway();
        Unload();
    }
}

TEST_F(TerrainPartsTest, LeavingStopsThePaymentAndComingBackResumesItWithWhatIsStillNeeded) {
    game->held = {{DropType::Wood, 5}, {DropType::Stones, 5}};
    Level({Bridge()});
    TerrainPartSwap& site = *sites[0];
    StandIn(site);
    Step(6);  // 0.12 s: two units
    StepAway();
    Step(2);
    // The count is taken two steps after leaving, once the exit has been noticed. It is checked as
    // a range from 1 to 4 because the contact and the payment timer need not fall on the same
    // step.
    const std::size_t paid = Withdrawals().size();
    EXPECT_GE(paid, 1u);
    EXPECT_LT(paid, 5u);
    StepSeconds(1.0f);
    EXPECT_EQ(Withdrawals().size(), paid) << "nothing paid while away";
    StandIn(site);
    StepSeconds(1.0f);
    // This is the total over both visits: units paid before leaving still count, so the second
    // visit takes just the remainder.
    EXPECT_EQ(Withdrawals().size(), 5u);
    EXPECT_TRUE(Swapped(site));
    EXPECT_FALSE(site.defaultTerrainPart->activeSelf());
    // The hero still stands inside with 2 wood and 3 stones left, so an empty purse cannot be the
    // reason that nothing is taken.
    StepSeconds(1.0f);
    EXPECT_EQ(Withdrawals().size(), 5u) << "a swapped site takes nothing more";
}

TEST_F(TerrainPartsTest, SitesOpenOnlyAtTheNeededLevelWithTheQuestDone) {
    game->held = {{DropType::Wood, 5}, {DropType::Stones, 5}};
    struct Case {
        int level;
        bool questDone;
        bool open;
    };
    // The needed level is 3. The first case fails on level, the second on the quest, and the third
    // meets both.
    for (const Case& c : {Case{2, true, false}, Case{3, false, false}, Case{3, true, true}}) {
        game->playerLevel = c.level;
        if (!c.questDone) quests->completedQuests.clear();
        Level({Bridge()}, 3);
        EXPECT_EQ(sites[0]->IsOpen(), c.open) << c.level;
        // The needs list is shown and hidden together with the gate, so the player sees no prices
        // on a closed site.
        EXPECT_EQ(sites[0]->listTransform->gameObject().activeSelf(), c.open);
        Unload();
        quests->completedQuests.insert("open_sites");
    }
    game->playerLevel = 2;
    TerrainPartsManager& manager = Level({Bridge()}, 3);
    StandIn(*sites[0]);
    StepSeconds(0.5f);
    EXPECT_TRUE(Withdrawals().empty()) << "a closed site takes nothing";
    game->playerLevel = 3;
    // The hero is already inside when the level rises, so the site has to begin taking units
    // without a new entry into its volume and without a reload.
    manager.OnPlayerLevelChanged();
    StepSeconds(0.5f);
    EXPECT_EQ(Withdrawals().size(), 5u);
}

TEST_F(TerrainPartsTest, TheRecordListsFinishedSitesInOrderExactlyAndRestoresThemAtTheNextStart) {
    game->held = {{DropType::Wood, 20}, {DropType::Stones, 20}};
    const std::vector<SiteSpec> specs = {Bridge(0, Vector3(0, 0, 0)), Bridge(1, Vector3(20, 0, 0)),
                                         Bridge(2, Vector3(40, 0, 0))};
    Level(specs);
    EXPECT_FALSE(PlayerPrefs::HasKey(kSaveKey)) << "nothing written before a site is finished";
    // Site 2 is finished before site 0 so that the record shows the order of finishing, which here
    // differs from the order in the level.
    StandIn(*sites[2]);
    StepSeconds(1.0f);
    StandIn(*sites[0]);
    StepSeconds(1.0f);
    StepAway();
    const std::string expected = R"({"terrainParts":[{"index":2,"swapped":true},{"index":0,"swapped":true}]})";
    EXPECT_EQ(PlayerPrefs::GetString(kSaveKey), expected);
    EXPECT_EQ(quests->events["OnTerrainCleared"], 2);
    EXPECT_FALSE(PlayerPrefs::HasKey(kPaidKey)) << "paid units go with the swap";
    Unload();

    // Cleared so that the count below comes from the reload alone and not from the two swaps
    // above.
    quests->events.clear();
    Level(specs);
    EXPECT_TRUE(Swapped(*sites[0]));
    EXPECT_FALSE(Swapped(*sites[1]));
    EXPECT_TRUE(Swapped(*sites[2]));
    EXPECT_EQ(quests->events["OnTerrainCleared"], 2) << "each level start reports the stored sites";
    // Restoring must neither reorder the entries nor add them a second time.
    EXPECT_EQ(PlayerPrefs::GetString(kSaveKey), expected);
}

TEST_F(TerrainPartsTest, StoredTextIsReadEntryByEntryWithABackupOfWhatCouldNotBeRead) {
    game->held = {{DropType::Wood, 20}, {DropType::Stones, 20}};
    struct Case {
        const char* what;
        const char* stored;
        std::vector<bool> swapped;  // sites 0 and 1 after the load
        bool error;
        const char* afterSite1;  // the record once site 1 is finished
    };
    // Bad entries are dropped one at a time: the index "1" as a string is not taken for the number
    // 1, while entry 0 beside it survives. An index without a site is no error and stays in the
    // record. A false entry is turned true in place, so site 1 does not appear twice.
    const Case cases[] = {
        {"not json", "not json", {false, false}, true, R"({"terrainParts":[{"index":1,"swapped":true}]})"},
        {"no list", R"({"terrainParts":7})", {false, false}, true, R"({"terrainParts":[{"index":1,"swapped":true}]})"},
        {"entries of a wrong type", R"({"terrainParts":[{"index":0,"swapped":true},{"index":"1","swapped":true},5]})",
         {true, false}, true, R"({"terrainParts":[{"index":0,"swapped":true},{"index":1,"swapped":true}]})"},
        {"an unknown index kept", R"({"terrainParts":[{"index":9,"swapped":true}]})", {false, false}, false,
         R"({"terrainParts":[{"index":9,"swapped":true},{"index":1,"swapped":true}]})"},
        {"a false entry: unswapped, payable, then true", R"({"terrainParts":[{"index":1,"swapped":false}]})",
         {false, false}, false, R"({"terrainParts":[{"index":1,"swapped":true}]})"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PlayerPrefs::DeleteAll();
        PlayerPrefs::SetString(kSaveKey, c.stored);
        // Created before the level so that it hears what is logged during the load.
        LogCapture log;
        Level({Bridge(0, Vector3(0, 0, 0)), Bridge(1, Vector3(20, 0, 0))});
        EXPECT_EQ(Swapped(*sites[0]), c.swapped[0]);
        EXPECT_EQ(Swapped(*sites[1]), c.swapped[1]);
        // One error per load, even in the third case where two entries are bad.
        EXPECT_EQ(log.Count(LogLevel::Error), c.error ? 1u : 0u);
        if (c.error) {
            EXPECT_TRUE(log.Contains(kSaveKey));
            // The backup holds the whole original text, including the entries that were read.
            EXPECT_EQ(PlayerPrefs::GetString(std::string(kSaveKey) + ".bak"), c.stored);
        } else {
            EXPECT_FALSE(PlayerPrefs::HasKey(std::string(kSaveKey) + ".bak"));
        }
        // Finishing site 1 makes the manager write the record again, which shows what it kept from
        // the load. Five cases at 3 wood and 2 stones use 15 and 10 of the 20 held.
        StandIn(*sites[1]);
        StepSeconds(1.0f);
        StepAway();
        EXPECT_TRUE(Swapped(*sites[1]));
        EXPECT_EQ(PlayerPrefs::GetString(kSaveKey), c.afterSite1);
        Unload();
    }
}

TEST_F(TerrainPartsTest, UnitsPaidTowardAnUnfinishedSiteSurviveAReloadAndGoWithTheSwap) {
    // Two wood fall short of the three needed, so the site stops at 2 of 5 units and remains
    // unfinished.
    game->held = {{DropType::Wood, 2}, {DropType::Stones, 0}};
    Level({Bridge(1)});
    StandIn(*sites[0]);
    StepSeconds(1.0f);
    StepAway();
    // Kinds are stored by number, and wood appears as 20. Changing these numbers would make paid
    // units in existing saves count for something else.
    EXPECT_EQ(PlayerPrefs::GetString(kPaidKey), R"({"paidParts":[{"index":1,"paid":[{"DropType":20,"Amount":2}]}]})");
    Unload();

    game->held = {{DropType::Wood, 5}, {DropType::Stones, 5}};
    game->log.calls.clear();
    Level({Bridge(1)});
    EXPECT_EQ(sites[0]->PaidAmount(), 2);
    EXPECT_EQ(sites[0]->StillNeeded(DropType::Wood), 1);
    StandIn(*sites[0]);
    StepSeconds(1.0f);
    // Of 3 wood and 2 stones, two wood were paid before the reload, so one wood and two stones are
    // left to take.
    EXPECT_EQ(Withdrawals(), (std::vector<std::string>{"WithdrawResource(Wood, 1)", "WithdrawResource(Stones, 1)",
                                                       "WithdrawResource(Stones, 1)"}));
    EXPECT_TRUE(Swapped(*sites[0]));
    EXPECT_FALSE(PlayerPrefs::HasKey(kPaidKey));

    // A garbled paid record keeps its readable entries and a backup.
    Unload();
    // The first entry is sound and gives site 3 one paid wood; the second has text for an index
    // and no paid list.
    const std::string garbled = R"({"paidParts":[{"index":3,"paid":[{"DropType":20,"Amount":1}]},{"index":"x"}]})";
    PlayerPrefs::SetString(kPaidKey, garbled);
    LogCapture log;
    Level({Bridge(3)});
    EXPECT_EQ(sites[0]->PaidAmount(), 1);
    EXPECT_TRUE(log.Contains(kPaidKey));
    EXPECT_EQ(PlayerPrefs::GetString(std::string(kPaidKey) + ".bak"), garbled);
}

TEST_F(TerrainPartsTest, AStopRightAfterASwapKeepsEitherTheUnitsOrTheSwapNeverBoth) {
    game->held = {{DropType::Wood, 5}, {DropType::Stones, 5}};
    Level({Bridge(4)});
    StandIn(*sites[0]);
    StepSeconds(1.0f);
    StepAway();
    // Every withdrawal (saved by the controller) came before the swap was stored.
    ASSERT_EQ(Game().savedAtWithdrawal.size(), 5u);
    // A "-" means that no swap was stored yet. Were the swap written first, a stop in between
    // would leave the site finished with units not yet taken.
    for (const std::string& saved : Game().savedAtWithdrawal) EXPECT_EQ(saved, "-");
    EXPECT_EQ(PlayerPrefs::GetString(kSaveKey), R"({"terrainParts":[{"index":4,"swapped":true}]})");
    Unload();

    // A stop between the last paid unit and the swap: the units were kept as
    // paid, so the site swaps at the next start without asking again.
    PlayerPrefs::DeleteKey(kSaveKey);
    // This is the full price, 3 wood and 2 stones, with no swap on record. The hero stands far
    // away, so the swap below can come from the load alone.
    PlayerPrefs::SetString(kPaidKey, R"({"paidParts":[{"index":4,"paid":[{"DropType":20,"Amount":3},{"DropType":30,"Amount":2}]}]})");
    game->log.calls.clear();
    Level({Bridge(4)});
    EXPECT_TRUE(Swapped(*sites[0]));
    EXPECT_TRUE(Withdrawals().empty());
    EXPECT_EQ(PlayerPrefs::GetString(kSaveKey), R"({"terrainParts":[{"index":4,"swapped":true}]})");
    EXPECT_FALSE(PlayerPrefs::HasKey(kPaidKey));
}

TEST_F(TerrainPartsTest, AWipedProgressDropsWhatTheManagerHolds) {
    game->held = {{DropType::Wood, 20}, {DropType::Stones, 20}};
    PlayerPrefs::SetString(kSaveKey, R"({"terrainParts":[{"index":0,"swapped":true}]})");
    TerrainPartsManager& manager = Level({Bridge(0), Bridge(1, Vector3(20, 0, 0))});
    // The store is emptied before the event, which leaves the manager's own copy as the last trace
    // of site 0.
    PlayerPrefs::DeleteAll();
    wiped->Invoke();
    EXPECT_TRUE(manager.States().terrainParts.empty());
    StandIn(*sites[1]);
    StepSeconds(1.0f);
    // Had the manager kept its copy, finishing site 1 would have written index 0 back into the
    // wiped store.
    EXPECT_EQ(PlayerPrefs::GetString(kSaveKey), R"({"terrainParts":[{"index":1,"swapped":true}]})");
}

}  // namespace
}  // namespace sky::test
