// A new player's first minute in the city, played headless by the game's own
// run loop from a timed input script (fixtures/CityPlaythrough.json): the
// skin selector's button tapped, the intro, a walk with a jump and a look
// around to the square, frost cast from its skill button, the guards' quest
// started from its button and the three guards beaten with kicks and fire,
// poison cast and an interaction, the walk through the lumber yard and the
// stone pile (either branch of the gathering quest), lightning cast. The
// first three quests start and end in the analytics journal, their rewards
// are in "playerSaves", and the next run resumes at the fourth quest.
#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "engine/storage/JsonRecord.h"
#include "flow/DropType.h"
#include "flow/PlayerSaves.h"
#include "flow/QuestsManager.h"
#include "hero/MagicSchool.h"
#include "sdk/analytics/AnalyticsJournal.h"
#include "tests/app/AppTestSupport.h"

namespace sky::test {
namespace {

constexpr std::int64_t kScriptFrames = 3420;  // the script's last event, and the lightning cast it starts

using QuestEvent = std::pair<std::string, std::string>;  // event name, quest title

class CityPlaythroughTest : public AppRunTest {
protected:
    // The quest events of the journal from line `from` on.
    std::vector<QuestEvent> QuestEvents(std::size_t from = 0) const {
        std::vector<QuestEvent> out;
        const std::vector<nlohmann::json> events = JournalEvents(dir / AnalyticsJournal::kFileName);
        for (std::size_t i = from; i < events.size(); ++i) {
            const nlohmann::json& e = events[i];
            if (e["event"] != "quest_started" && e["event"] != "quest_ended") continue;
            std::string title;
            for (const nlohmann::json& p : e["params"])
                if (p["key"] == "description") title = p["value"];
            out.emplace_back(e["event"], title);
        }
        return out;
    }
    std::size_t JournalEventCount() const { return JournalEvents(dir / AnalyticsJournal::kFileName).size(); }
    static PlayerSaves StoredSaves() {
        PlayerSaves saves;
        EXPECT_TRUE(FromJson(PlayerPrefs::GetString("playerSaves", ""), saves));
        return saves;
    }
    static bool Collected(const PlayerSaves& s, DropType type) {
        return std::find(s.collectedDropTypes.begin(), s.collectedDropTypes.end(), type) != s.collectedDropTypes.end();
    }
};

TEST_F(CityPlaythroughTest, AScriptedNewPlayerCompletesTheFirstThreeQuestsAndTheNextRunResumes) {
    Store("PlayerConsent", 1);
    AppOptions o;
    o.frames = kScriptFrames;
    o.inputScript = std::string(SKYCASTER_SOURCE_DIR) + "/tests/app/fixtures/CityPlaythrough.json";
    ASSERT_EQ(Run(o), 0) << out.str();
    const std::string log = FileText(dir / "skycaster.log");
    EXPECT_EQ(log.find("to tap"), std::string::npos) << "every tap found its object\n" << log;

    // The gathering quest is the branch the run drew; the walk passes both piles.
    const int branch = PlayerPrefs::GetInt("abTestUpdateQuest2", -1);
    ASSERT_TRUE(branch == 0 || branch == 1) << branch;
    const std::string gather = branch == 0 ? "Gather wood" : "Gather stones";
    const std::vector<QuestEvent> expected = {
        {"quest_started", "Reach the square"},     {"quest_ended", "Reach the square"},
        {"quest_started", "Clear the guard post"}, {"quest_ended", "Clear the guard post"},
        {"quest_started", gather},                 {"quest_ended", gather},
        {"quest_started", "Solve a puzzle"},
    };
    EXPECT_EQ(QuestEvents(), expected) << FileText(dir / AnalyticsJournal::kFileName);
    EXPECT_EQ(PlayerPrefs::GetInt(std::string(QuestsManager::QuestPrefsKey), -1), 3);
    const int questCount = PlayerPrefs::GetInt(std::string(QuestsManager::TotalQuestPrefsKey), -1);
    EXPECT_EQ(questCount, 3);

    // The rewards: 50, 100 and 80 coins with what the guards dropped, a star,
    // and a school for each quest; the hero last cast lightning.
    const PlayerSaves first = StoredSaves();
    EXPECT_GE(first.softCurrencyAmount, 50 + 100 + 80);
    for (DropType school : {DropType::FrostSpell, DropType::PoisonSpell, DropType::LightningSpell, DropType::Stars})
        EXPECT_TRUE(Collected(first, school)) << EnumName(school);
    EXPECT_EQ(first.currentWeapon, MagicSchool::Electricity);
    EXPECT_EQ(first.currentLevelNumber, 1) << "past the skin selector, in the city";
    EXPECT_NE(PlayerPrefs::GetString("achievementsState", "").find(R"({"ID":"kills_10","Progress":[3]})"),
              std::string::npos)
        << PlayerPrefs::GetString("achievementsState", "");

    // The next run goes straight to the city and on with the fourth quest;
    // nothing of the first three comes back and no progress is lost.
    PlayerPrefs::Close();
    const std::size_t firstRunEvents = JournalEventCount();
    AppOptions again;
    again.frames = 900;
    ASSERT_EQ(Run(again), 0) << out.str();
    EXPECT_EQ(QuestEvents(firstRunEvents), (std::vector<QuestEvent>{{"quest_started", "Solve a puzzle"}}));
    EXPECT_EQ(PlayerPrefs::GetInt(std::string(QuestsManager::QuestPrefsKey), -1), 3);
    EXPECT_EQ(PlayerPrefs::GetInt(std::string(QuestsManager::TotalQuestPrefsKey), -1), questCount);
    const PlayerSaves second = StoredSaves();
    EXPECT_GE(second.softCurrencyAmount, first.softCurrencyAmount);
    EXPECT_EQ(second.collectedDropTypes, first.collectedDropTypes);
    EXPECT_EQ(second.sessionNumber, first.sessionNumber + 1);
}

}  // namespace
}  // namespace sky::test
