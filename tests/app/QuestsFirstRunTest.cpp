// A new player's first runs seen from the quests and achievements: every
// tier is stored at zero, the quest count starts at 0, the A/B group of the
// demo chain is drawn and reported once; an unreadable achievements record
// is kept aside and every tier starts again.
#include "sdk/analytics/AnalyticsJournal.h"
#include "tests/app/AppTestSupport.h"

namespace sky::test {
namespace {

constexpr double kSeconds = 10;  // the hub is ready after about 4 s
constexpr const char* kZeroTiers =
    R"({"AchievementsStates":[{"ID":"kills_10","Progress":[0]},{"ID":"kills_50","Progress":[0]},)"
    R"({"ID":"kills_100","Progress":[0]},{"ID":"vehicles_1","Progress":[0]},{"ID":"vehicles_5","Progress":[0]},)"
    R"({"ID":"upgrades_1","Progress":[0]},{"ID":"spend_500","Progress":[0]},{"ID":"spend_2000","Progress":[0]},)"
    R"({"ID":"puzzles_1","Progress":[0]},{"ID":"fire_10","Progress":[0]},{"ID":"fire_50","Progress":[0]}]})";

class QuestsFirstRunTest : public AppRunTest {
protected:
    int RunSeconds() {
        AppOptions o;
        o.seconds = kSeconds;
        return Run(o);
    }
    // The "group" of each "quest_group_abc" in the journal.
    std::vector<int> GroupDraws() const {
        std::vector<int> out;
        for (const nlohmann::json& e : JournalEvents(dir / AnalyticsJournal::kFileName))
            if (e["event"] == "quest_group_abc") out.push_back(e["params"][0]["value"]);
        return out;
    }
};

TEST_F(QuestsFirstRunTest, AFirstRunStoresZeroTiersAndDrawsTheGroupOnce) {
    Store("PlayerConsent", 1);
    ASSERT_EQ(RunSeconds(), 0);
    EXPECT_EQ(PlayerPrefs::GetString("achievementsState", ""), kZeroTiers);
    EXPECT_EQ(PlayerPrefs::GetInt("totalQuestCount", -1), 0);
    const int branch = PlayerPrefs::GetInt("abTestUpdateQuest2", -1);
    EXPECT_TRUE(branch == 0 || branch == 1) << branch;
    EXPECT_EQ(GroupDraws(), std::vector<int>{branch});
    EXPECT_EQ(FileText(dir / "skycaster.log").find("[error]"), std::string::npos) << FileText(dir / "skycaster.log");

    PlayerPrefs::Close();
    ASSERT_EQ(RunSeconds(), 0);
    EXPECT_EQ(GroupDraws(), std::vector<int>{branch}) << "the second run reuses the stored branch";
    EXPECT_EQ(PlayerPrefs::GetInt("abTestUpdateQuest2", -1), branch);
}

TEST_F(QuestsFirstRunTest, AnUnreadableAchievementsRecordIsKeptAsideAndTiersStartAgain) {
    Store("PlayerConsent", 1);
    PlayerPrefs::Open(dir);
    PlayerPrefs::SetString("achievementsState", "{");
    PlayerPrefs::Close();
    ASSERT_EQ(RunSeconds(), 0);
    EXPECT_EQ(PlayerPrefs::GetString("achievementsState.bak", ""), "{");
    EXPECT_EQ(PlayerPrefs::GetString("achievementsState", ""), kZeroTiers);
    const std::string log = FileText(dir / "skycaster.log");
    EXPECT_NE(log.find("[error]"), std::string::npos);
    EXPECT_NE(log.find("\"achievementsState\""), std::string::npos) << log;
}

}  // namespace
}  // namespace sky::test
