// The achievements screen of the shipped canvas over chains made in code:
// which tiers are listed and in what order (ties, a tier that needs
// nothing), the rewards against the inventory room, a taken reward's row
// replaced by the next tier, the pause and the visit report; and the toast,
// which counts game time.
#include <gtest/gtest.h>

#include <limits>
#include <memory>

#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/SpriteLibrary.h"
#include "engine/ui/Text.h"
#include "flow/AchievementInfo.h"
#include "tests/ui/MainCanvasTestSupport.h"
#include "ui/AchievementNotification.h"
#include "ui/AchievementsScreen.h"

namespace sky::test {
namespace {

// Builds achievement chains in code, gives them to the fake achievement manager and reads back
// what the screen lists. A test makes its tiers, sets their progress, passes the chain heads to
// Chains and then calls Open, because the list is built on each showing from what the manager
// holds at that time. Rows and Row read the list through its active children, so they see what a
// player would see. A claim goes through a row's own button handler, and its results are read from
// the call logs of the game and drop fakes and from the tier's RewardTaken flag.
class AchievementsScreenTest : public MainCanvasTest {
protected:
    void SetUp() override {
        MainCanvasTest::SetUp();
        // The hero's place matters to the reward table: loot that finds no room is expected at 4,
        // 0, 7.
        hero = &LoadCanvasAfterALevelLoad(Vector3(4, 0, 7));
        screen = Find("Achievements").GetComponent<AchievementsScreen>();
        // A fatal failure in SetUp makes the framework skip the test body, so the tests can use
        // screen without checking it again.
        ASSERT_NE(screen, nullptr);
    }

    // A tier needing `needed` (no task when 0) with the given rewards.
    AchievementInfo& Tier(const std::string& id, int needed, std::vector<DropUnit> rewards = {{DropType::SoftCurrency, 100}},
                          AchievementInfo* next = nullptr) {
        auto t = std::make_unique<AchievementInfo>();
        t->id = id;
        t->title = "Title " + id;
        t->description = "Do " + id;
        // With needed at 0 the task list stays empty, which is the "0/0" case.
        if (needed > 0) {
            QuestTask task;
            task.neededAmount = needed;
            t->tasks.push_back(task);
        }
        t->rewardsList = std::move(rewards);
        // A null next ends the chain. A tier that has a next one needs it to exist already, so
        // tests create later tiers first.
        t->nextTierAchievement = Ref<AchievementInfo>(next);
        // Each tier is allocated on its own so that its address stays the same when the vector
        // grows; the returned references and the keys of the progress map rely on that.
        tiers_.push_back(std::move(t));
        return *tiers_.back();
    }
    // Takes only the first tier of each chain; later tiers are reached through
    // nextTierAchievement. The order given here also decides ties in the list.
    void Chains(std::initializer_list<AchievementInfo*> heads) {
        achievements->achievements.clear();
        for (AchievementInfo* h : heads) achievements->achievements.emplace_back(h);
    }
    // Progress, fractions and chains must be set before this call, as the rows show the values of
    // the moment of showing.
    void Open() {
        Find("Achievements").SetActive(true);
        Step();
    }
    void Close() {
        Find("Achievements").SetActive(false);
        Step();
    }
    // The listed tiers' ids, top to bottom.
    std::vector<std::string> Rows() const {
        // Inactive children and children without an AchievementSlot are passed over, so the result
        // holds the visible rows only.
        std::vector<std::string> out;
        for (const auto& child : Find("Achievements/Window/List/Viewport/Content").children())
            if (child->activeSelf())
                if (const AchievementSlot* row = child->GetComponent<AchievementSlot>()) out.push_back(row->Info()->id);
        return out;
    }
    AchievementSlot& Row(const std::string& id) const {
        for (const auto& child : Find("Achievements/Window/List/Viewport/Content").children())
            if (AchievementSlot* row = child->GetComponent<AchievementSlot>(); row && child->activeSelf() &&
                                                                              row->Info()->id == id)
                return *row;
        ADD_FAILURE() << "no row " << id;
        return *static_cast<AchievementSlot*>(nullptr);
    }

    TestPlayerController* hero = nullptr;
    AchievementsScreen* screen = nullptr;

private:
    // Owns the tiers for the length of a test; everything else refers to them by address.
    std::vector<std::unique_ptr<AchievementInfo>> tiers_;
};

TEST_F(AchievementsScreenTest, ListsCurrentTiersByFractionHighestFirstAndLeavesRewardedChainsOut) {
    AchievementInfo& a = Tier("half_a", 10);
    AchievementInfo& b = Tier("half_b", 4);
    AchievementInfo& none = Tier("needs_nothing", 0);
    AchievementInfo& full = Tier("full", 5);
    AchievementInfo& second = Tier("second", 20);
    AchievementInfo& first = Tier("first", 1, {{DropType::SoftCurrency, 10}}, &second);
    AchievementInfo& done = Tier("done", 1);
    // Gives 5/10 = 0.5, 2/4 = 0.5, 5/5 = 1 and 15/20 = 0.75. The tier that needs nothing has no
    // entry.
    achievements->progress = {{&a, 5}, {&b, 2}, {&full, 5}, {&first, 1}, {&second, 15}, {&done, 1}};
    first.RewardTaken = true;  // its chain shows its second tier
    done.RewardTaken = true;   // the last tier of its chain, taken: left out
    // half_a comes before half_b and needs_nothing before full, so in both ties the later chain
    // must end up above the earlier one.
    Chains({&a, &b, &none, &full, &first, &done});
    Open();
    // Ascending 0.5, 0.5, NaN (counted as 1), 1, 0.75 -> stable, then each on
    // top: the later of equal fractions stands higher.
    EXPECT_EQ(Rows(), (std::vector<std::string>{"full", "needs_nothing", "second", "half_b", "half_a"}));
    EXPECT_EQ(Row("needs_nothing").progressLabel->text(), "0/0");
    EXPECT_FLOAT_EQ(Row("needs_nothing").progressBar->fillAmount(), 1.0f);
    EXPECT_EQ(Row("half_a").progressLabel->text(), "5/10");
    EXPECT_FLOAT_EQ(Row("half_a").progressBar->fillAmount(), 0.5f);
    EXPECT_EQ(Row("second").titleLabel->text(), "Title second");
    // 100 is the second tier's reward; the taken first tier carries 10, so a row still bound to it
    // would fail here.
    EXPECT_EQ(Row("second").rewardLabel->text(), "100");
    // The button shows at 5 of 5 and stays hidden at 5 of 10.
    EXPECT_TRUE(Row("full").rewardButton->gameObject().activeSelf());
    EXPECT_FALSE(Row("half_a").rewardButton->gameObject().activeSelf());
}

// One line of the reward table: the rewards of a tier, the free inventory places, and the exact
// calls expected for what is granted, what is dropped and how many "full" texts appear.
struct RewardCase {
    const char* name;
    std::vector<DropUnit> rewards;
    int free;
    std::vector<std::string> granted;
    std::vector<std::string> dropped;
    int fullTexts;
};

// Joins the canvas fixture with the table, so each case runs on a freshly loaded canvas.
class AchievementRewards : public AchievementsScreenTest, public ::testing::WithParamInterface<RewardCase> {};

TEST_P(AchievementRewards, FillTheRoomReadOnceAndDropTheRestAtTheHero) {
    const RewardCase& c = GetParam();
    AchievementInfo& tier = Tier("tier", 1, c.rewards);
    achievements->progress = {{&tier, 1}};
    Chains({&tier});
    game->freeSlots = c.free;
    Open();
    // Cleared after opening so that only calls made by the claim are compared.
    game->log.Clear();
    Row("tier").OnGetRewardButtonClick();
    EXPECT_EQ(game->log.Named("AddResource"), c.granted) << c.name;
    EXPECT_EQ(drops->log.Named("SpawnSingleLootOnPoint"), c.dropped) << c.name;
    // Expects the same text fullTexts times; with 0 the list is empty, so a stray text fails the
    // case as well.
    EXPECT_EQ(game->log.Named("SpawnInfoFloatingText"),
              std::vector<std::string>(static_cast<std::size_t>(c.fullTexts), "SpawnInfoFloatingText(INVENTORY FULL!, false)"))
        << c.name;
    // The tier counts as taken even when part of its reward went to the ground.
    EXPECT_TRUE(tier.RewardTaken);
}

// Each item is measured against the same room: with 6 places, 5 wood and 5 stones are both granted
// whole, though together they make 10. With 3 places, 8 wood splits into 3 granted and 5 dropped,
// with one text. Currencies ignore the room, and an exact fit gives no text.
INSTANTIATE_TEST_SUITE_P(
    Table, AchievementRewards,
    ::testing::Values(
        // The room is read once: both see 6 free places.
        RewardCase{"two items within the room", {{DropType::Wood, 5}, {DropType::Stones, 5}}, 6,
                   {"AddResource(Wood, 5)", "AddResource(Stones, 5)"}, {}, 0},
        RewardCase{"an item beyond the room", {{DropType::Wood, 8}}, 3,
                   {"AddResource(Wood, 3)"}, {"SpawnSingleLootOnPoint(Wood, 4, 0, 7, 5, 0)"}, 1},
        RewardCase{"coins and gems always in full", {{DropType::SoftCurrency, 500}, {DropType::HardCurrency, 5}}, 0,
                   {"AddResource(SoftCurrency, 500)", "AddResource(HardCurrency, 5)"}, {}, 0},
        RewardCase{"exactly the room", {{DropType::Stones, 3}}, 3, {"AddResource(Stones, 3)"}, {}, 0}));

TEST_F(AchievementsScreenTest, ATakenRewardPutsTheNextTierInTheRowsPlaceAndTheLastTierLeaves) {
    AchievementInfo& top = Tier("top", 2);
    AchievementInfo& last = Tier("last", 10);
    AchievementInfo& middle = Tier("middle", 2, {{DropType::SoftCurrency, 50}}, &last);
    AchievementInfo& bottom = Tier("bottom", 10);
    achievements->progress = {{&top, 2}, {&middle, 2}, {&bottom, 1}};
    // Fractions are set by hand, apart from progress: middle is complete at 2 of 2 but sorts at
    // 0.9, which keeps it between the other two.
    achievements->fractions = {{&top, 1.0f}, {&middle, 0.9f}, {&bottom, 0.1f}, {&last, 0.0f}};
    Chains({&top, &middle, &bottom});
    Open();
    ASSERT_EQ(Rows(), (std::vector<std::string>{"top", "middle", "bottom"}));

    Row("middle").OnGetRewardButtonClick();
    Step();
    EXPECT_TRUE(middle.RewardTaken);
    // last has fraction 0 and bottom 0.1, yet last stands higher: a claim swaps the row in place
    // and does not sort the list again.
    EXPECT_EQ(Rows(), (std::vector<std::string>{"top", "last", "bottom"}));
    EXPECT_EQ(screen->Slots().size(), 3u);

    // Completes last while its row is already listed, so that its reward can be claimed further
    // down.
    achievements->progress[&last] = 10;
    Row("top").OnGetRewardButtonClick();
    Step();
    EXPECT_EQ(Rows(), (std::vector<std::string>{"last", "bottom"}));
    // childCount includes inactive children, so 2 means the finished chain's row is gone from the
    // list, not just hidden.
    EXPECT_EQ(Find("Achievements/Window/List/Viewport/Content").transform().childCount(), 2);

    // The next showing lists the chain at its new tier, highest fraction first.
    achievements->fractions[&last] = 1.0f;
    Close();
    Open();
    EXPECT_EQ(Rows(), (std::vector<std::string>{"last", "bottom"}));
    Row("last").OnGetRewardButtonClick();
    Close();
    Open();
    EXPECT_EQ(Rows(), std::vector<std::string>{"bottom"}) << "every tier of the chain taken";
}

TEST_F(AchievementsScreenTest, EachShowingRebuildsAndPausesAndHidingReportsTheVisitThenResumes) {
    AchievementInfo& tier = Tier("tier", 10);
    Chains({&tier});
    Open();
    EXPECT_TRUE(Paused());
    EXPECT_EQ(Row("tier").progressLabel->text(), "0/10");
    Close();
    EXPECT_FALSE(Paused());
    EXPECT_EQ(quests->events["OnAchievementsScreenOpened"], 1);
    achievements->progress[&tier] = 7;
    Open();
    EXPECT_TRUE(Paused());
    // A single row after the second showing proves that the old rows were replaced and not added
    // to.
    EXPECT_EQ(Rows(), std::vector<std::string>{"tier"});
    EXPECT_EQ(Row("tier").progressLabel->text(), "7/10");
    Close();
    EXPECT_EQ(quests->events["OnAchievementsScreenOpened"], 2);
}

TEST_F(AchievementsScreenTest, TheToastStaysUpWhilePausedAndHidesAfterItsGameTime) {
    AchievementInfo& tier = Tier("toast", 1);
    tier.icon = SpriteLibrary::Get("ui/sprites/Star.json");
    auto* toast = Find("AchievementToast").GetComponent<AchievementNotification>();
    ASSERT_NE(toast, nullptr);
    // The hub must point at this very toast, or other code would show a different one.
    ASSERT_EQ(hub->achievementNotification.Get(), toast);
    toast->Show(&tier);
    EXPECT_TRUE(Shown("AchievementToast"));
    EXPECT_EQ(TextOf("AchievementToast/Title"), "Title toast");
    EXPECT_EQ(toast->icon->sprite(), tier.icon);

    Time::SetTimeScale(0.0f);
    // Ten seconds are far more than the toast's time, so it would be gone if it counted real time.
    StepSeconds(10.0f);
    EXPECT_TRUE(Shown("AchievementToast")) << "paused: no game time passes";
    Time::SetTimeScale(1.0f);
    // Shown after 2.5 s and hidden after 3.1 s of game time, so its duration lies between the two.
    StepSeconds(2.5f);
    EXPECT_TRUE(Shown("AchievementToast"));
    StepSeconds(0.6f);
    EXPECT_FALSE(Shown("AchievementToast"));
}

}  // namespace
}  // namespace sky::test
