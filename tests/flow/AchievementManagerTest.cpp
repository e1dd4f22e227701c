// Achievements: chains of tiers counting the same events at once, one
// completion per tier, the tier queries, the stored record and the records
// it refuses.
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/AssetDatabase.h"
#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "engine/storage/PlayerPrefs.h"
#include "flow/AchievementInfo.h"
#include "flow/AchievementManager.h"
#include "flow/RegisterFlowTypes.h"
#include "framework/EventSO.h"
#include "framework/SystemsManager.h"
#include "sdk/analytics/AnalyticsJournal.h"
#include "sdk/social/SocialPlatform.h"
#include "services/AnalyticsManager.h"
#include "services/ConsentStatus.h"
#include "services/RegisterServicesTypes.h"
#include "tests/flow/QuestsTestSupport.h"
#include "tests/support/AnalyticsText.h"
#include "tests/support/FakeGameUIController.h"

namespace sky::test {
namespace {

// Builds a task from its type and amount. The optional callback runs last and fills in the fields
// that only some kinds use, such as the vehicle or the resource.
QuestTask TierTask(QuestTaskType type, int needed, const std::function<void(QuestTask&)>& set = {}) {
    QuestTask t;
    t.questTaskType = type;
    t.neededAmount = needed;
    if (set) set(t);
    return t;
}

// Runs a real manager against a fake UI and recorded analytics. A test makes its tiers, calls Boot
// once, sends progress events, then reads the outcome from the stored text, the recorded events
// and the UI log.
class AchievementManagerTest : public FlowWorldTest {
protected:
    AchievementInfo& Tier(const std::string& id, std::vector<QuestTask> tasks, AchievementInfo* next = nullptr) {
        // Each tier sits in its own heap allocation, so references and next-tier links stay valid
        // when the vector grows.
        tiers.push_back(std::make_unique<AchievementInfo>());
        AchievementInfo& t = *tiers.back();
        t.id = id;
        t.title = id + " title";
        t.tasks = std::move(tasks);
        t.nextTierAchievement = Ref<AchievementInfo>(next);
        return t;
    }
    // Kill tiers of 10, 50 and 100 in one chain.
    AchievementInfo& KillChain() {
        // Built from the last tier back, because each one needs the address of the tier after it.
        // The first tier is returned; the others are reached through their links.
        AchievementInfo& t3 = Tier("kills100", {TierTask(QuestTaskType::KillEnemies, 100)});
        AchievementInfo& t2 = Tier("kills50", {TierTask(QuestTaskType::KillEnemies, 50)}, &t3);
        return Tier("kills10", {TierTask(QuestTaskType::KillEnemies, 10)}, &t2);
    }

    // Must be called before Kill or any use of the manager pointer, which is null until then. It
    // takes the first tier of each chain only.
    AchievementManager& Boot(const std::vector<AchievementInfo*>& firstTiers) {
        ui = &GameObject::Create("UI").AddComponent<FakeGameUIController>();
        GameObject::Create("Analytics").AddComponent<AnalyticsManager>();
        GameObject& go = GameObject::Create("Achievements");
        // The object stays inactive while its fields are filled, so the manager does not come to
        // life with an empty list or without its wipe event.
        go.SetActive(false);
        manager = &go.AddComponent<AchievementManager>();
        for (AchievementInfo* t : firstTiers) manager->availableAchievements.emplace_back(t);
        manager->progressWipedEvent = Ref<EventSO>(&wiped);
        go.SetActive(true);
        GameObject::Create("SystemsManager").AddComponent<SystemsManager>();
        world->Step();
        // Drops what was recorded during start-up, so Events() returns just what the test itself
        // causes.
        recording.Clear();
        return *manager;
    }

    // Sends single kills, not one event of a large amount, so each threshold is reached exactly
    // and the events come in tier order.
    void Kill(int times = 1) {
        for (int i = 0; i < times; ++i) manager->IncrementAchievementProgress(QuestTaskType::KillEnemies, 1, std::string("Guard"));
    }

    // The fallback text makes a missing record differ from an empty one.
    static std::string Stored() { return PlayerPrefs::GetString(AchievementManager::AchievementsSavesPrefsKey, "<none>"); }
    // Gives the recorded events as text, oldest first, so tests can compare names, parameters and
    // order together.
    std::vector<std::string> Events() const {
        std::vector<std::string> out;
        for (const AnalyticsRecord& r : recording.records(AnalyticsService::EventAnalytics)) out.push_back(RecordText(r));
        return out;
    }

    std::vector<std::unique_ptr<AchievementInfo>> tiers;
    // Stands in for the event raised after a wipe of the saved data; a test invokes it by hand.
    EventSO wiped;
    FakeGameUIController* ui = nullptr;
    AchievementManager* manager = nullptr;
};

TEST_F(AchievementManagerTest, EveryTierOfAChainCountsAndCompletesOnce) {
    AchievementInfo& first = KillChain();
    Boot({&first});
    // Booting without a record writes one at once, with a zero for each task of each tier, though
    // only the first tier was handed over.
    EXPECT_EQ(Stored(), R"({"AchievementsStates":[{"ID":"kills10","Progress":[0]},{"ID":"kills50","Progress":[0]},)"
                        R"({"ID":"kills100","Progress":[0]}]})");

    // Nine kills are one short of the first tier; the tenth completes it and no other.
    Kill(9);
    EXPECT_TRUE(Events().empty());
    Kill();
    EXPECT_EQ(ui->log.Named("ShowNewAchievementsIndicator"),
              std::vector<std::string>{"ShowNewAchievementsIndicator(kills10)"});
    EXPECT_EQ(Events(), std::vector<std::string>{"achievement_get(name:string=kills10 title)"});
    // 10 + 40 = 50 completes the second tier and 50 + 50 = 100 the third. Kills made for an
    // earlier tier count for the later ones too.
    Kill(40);
    Kill(50);
    EXPECT_EQ(Events(), (std::vector<std::string>{"achievement_get(name:string=kills10 title)",
                                                  "achievement_get(name:string=kills50 title)",
                                                  "achievement_get(name:string=kills100 title)"}));
    // With 105 kills sent, progress stays at what each tier needs (10, 50, 100), and no completion
    // is reported again.
    Kill(5);
    EXPECT_EQ(Events().size(), 3u);
    EXPECT_EQ(Stored(), R"({"AchievementsStates":[{"ID":"kills10","Progress":[10]},{"ID":"kills50","Progress":[50]},)"
                        R"({"ID":"kills100","Progress":[100]}]})");
}

TEST_F(AchievementManagerTest, TheTierToShowIsThePastTheCompleteAndRewardedOnes) {
    AchievementInfo& first = KillChain();
    AchievementInfo& single = Tier("single", {TierTask(QuestTaskType::Build, 1)});
    Boot({&first, &single});
    AchievementInfo& second = *first.nextTierAchievement;
    AchievementInfo& third = *second.nextTierAchievement;
    Ref<AchievementInfo> shown;

    // The count runs from the given tier to the end of its chain, so the third tier gives 1 and
    // not 3.
    EXPECT_EQ(manager->GetAchievementTiersCount(&single), 1);
    EXPECT_EQ(manager->GetAchievementTiersCount(&first), 3);
    EXPECT_EQ(manager->GetAchievementTiersCount(&third), 1);

    // Ten kills complete the first tier, but it remains the one to show until its reward is taken.
    // The index returned counts from 0 and the tier itself comes back through the second argument.
    Kill(10);
    EXPECT_EQ(manager->GetCurrentAchievementTier(&first, shown), 0);
    EXPECT_EQ(shown.Get(), &first) << "complete, reward not taken";
    first.RewardTaken = true;
    EXPECT_EQ(manager->GetCurrentAchievementTier(&first, shown), 1);
    EXPECT_EQ(shown.Get(), &second);
    // This brings the kills to 100, completing the second and third tiers together.
    Kill(90);
    second.RewardTaken = true;
    third.RewardTaken = true;
    EXPECT_EQ(manager->GetCurrentAchievementTier(&first, shown), 2);
    EXPECT_EQ(shown.Get(), &third) << "every tier passed: the last one";
}

TEST_F(AchievementManagerTest, ProgressIsReadAsAShareOfWhatTheTierNeeds) {
    AchievementInfo& tier = Tier("mixed", {TierTask(QuestTaskType::Build, 100), TierTask(QuestTaskType::KillByBarrel, 20)});
    AchievementInfo& nothing = Tier("nothing", {});
    Boot({&tier, &nothing});
    for (int i = 0; i < 25; ++i) manager->IncrementAchievementProgress(QuestTaskType::Build, 1, {});
    manager->IncrementAchievementProgress(QuestTaskType::KillByBarrel, 5, {});
    // 25 + 5 = 30 units of the 100 + 20 needed give 30 / 120 = 0.25. Each task is also a quarter
    // done on its own, so the number would be the same as an average of the two.
    EXPECT_EQ(manager->GetAchievementFullProgress(&tier), 30);
    EXPECT_FLOAT_EQ(manager->GetAchievementProgressPercentage(&tier), 0.25f);
    EXPECT_FALSE(manager->CheckAchievementCompletion(&tier));
    EXPECT_FLOAT_EQ(manager->GetAchievementProgressPercentage(&nothing), 1.0f) << "a tier that needs nothing is done";
    // Made after Boot and not in the manager's list, so it has no state: it reads as zero progress
    // and not complete.
    AchievementInfo& unseen = Tier("unseen", {TierTask(QuestTaskType::Build, 1)});
    EXPECT_EQ(manager->GetAchievementFullProgress(&unseen), 0);
    EXPECT_FALSE(manager->CheckAchievementCompletion(&unseen));
}

// Achievements ignore vehicle names and count no named puzzle with an
// empty puzzle field; events without a detail count only for the kinds
// that take none.
TEST_F(AchievementManagerTest, TiersMatchByTheAchievementRules) {
    AchievementInfo& cars = Tier("cars", {TierTask(QuestTaskType::DestroyVehicle, 5, [](QuestTask& t) { t.vehicleType = "Taxi"; })});
    AchievementInfo& puzzles = Tier("puzzles", {TierTask(QuestTaskType::SolvePuzzle, 5)});
    AchievementInfo& wood = Tier("wood", {TierTask(QuestTaskType::GetResource, 50, [](QuestTask& t) { t.resourceType = DropType::Wood; })});
    Boot({&cars, &puzzles, &wood});
    // The task names Taxi, yet the bus counts as well, giving 2.
    manager->IncrementAchievementProgress(QuestTaskType::DestroyVehicle, 1, std::string("Bus"));
    manager->IncrementAchievementProgress(QuestTaskType::DestroyVehicle, 1, std::string("Taxi"));
    // With no puzzle named in the task, FillCube does not count and the event with an empty name
    // does, giving 1.
    manager->IncrementAchievementProgress(QuestTaskType::SolvePuzzle, 1, std::string("FillCube"));
    manager->IncrementAchievementProgress(QuestTaskType::SolvePuzzle, 1, std::string(""));
    manager->IncrementAchievementProgress(QuestTaskType::GetResource, 25, DropType::Wood);
    manager->IncrementAchievementProgress(QuestTaskType::GetResource, 25, DropType::Stones);
    // Resource events need a detail: this one has none and is ignored, like the stones before it,
    // so 25 remains.
    manager->IncrementAchievementProgress(QuestTaskType::GetResource, 25, {});
    EXPECT_EQ(manager->GetAchievementFullProgress(&cars), 2);
    EXPECT_EQ(manager->GetAchievementFullProgress(&puzzles), 1);
    EXPECT_EQ(manager->GetAchievementFullProgress(&wood), 25);
}

TEST_F(AchievementManagerTest, AnEventIsStoredWhenItFindsATaskEvenAFullOne) {
    AchievementInfo& tier = Tier("barrels", {TierTask(QuestTaskType::KillByBarrel, 1)});
    Boot({&tier});
    manager->IncrementAchievementProgress(QuestTaskType::KillByBarrel, 1, {});
    const std::string full = Stored();
    // Overwriting the record by hand makes any later write visible. The marker survives an event
    // that finds no task, and is replaced when the barrel task is found, even though that task is
    // already full.
    PlayerPrefs::SetString(AchievementManager::AchievementsSavesPrefsKey, "marker");
    manager->IncrementAchievementProgress(QuestTaskType::Build, 1, {});
    EXPECT_EQ(Stored(), "marker") << "no tier has the task";
    manager->IncrementAchievementProgress(QuestTaskType::KillByBarrel, 1, {});
    EXPECT_EQ(Stored(), full) << "rewritten, unchanged";
    EXPECT_EQ(Events().size(), 1u);
}

// States are kept as stored; ids no tier has are carried along; a list of
// another length than the tier's tasks is fitted to them.
TEST_F(AchievementManagerTest, AStoredRecordIsUsedAndFittedToTheTiers) {
    PlayerPrefs::SetString(AchievementManager::AchievementsSavesPrefsKey,
                           R"({"AchievementsStates":[{"ID":"gone","Progress":[3]},{"ID":"two","Progress":[1]},)"
                           R"({"ID":"one","Progress":[4,9]}]})");
    // The stored [1] is shorter than the two tasks here and is padded to [1,0]; the [4,9] of the
    // next tier is cut to [4]. The third tier has no entry and is added at the end.
    AchievementInfo& two = Tier("two", {TierTask(QuestTaskType::Build, 5), TierTask(QuestTaskType::KillByBarrel, 5)});
    AchievementInfo& one = Tier("one", {TierTask(QuestTaskType::Build, 5)});
    AchievementInfo& fresh = Tier("fresh", {TierTask(QuestTaskType::Build, 5)});
    LogCapture log;
    Boot({&two, &one, &fresh});
    EXPECT_EQ(log.Count(LogLevel::Error), 0u);
    EXPECT_EQ(Stored(), R"({"AchievementsStates":[{"ID":"gone","Progress":[3]},{"ID":"two","Progress":[1,0]},)"
                        R"({"ID":"one","Progress":[4]},{"ID":"fresh","Progress":[0]}]})");
    // The kept 1 of the first task and the new 2 of the second add up to 3, so the fitted list is
    // what the manager goes on counting in.
    manager->IncrementAchievementProgress(QuestTaskType::KillByBarrel, 2, {});
    EXPECT_EQ(manager->GetAchievementFullProgress(&two), 3);
}

TEST_F(AchievementManagerTest, AnUnreadableRecordIsKeptAsideAndEveryTierStartsAgain) {
    // In turn: broken JSON, an array at the top, a list that is a number, a record without the
    // list, and progress holding text.
    for (const char* text : {"{", "[1,2]", R"({"AchievementsStates":5})", R"({"states":[]})",
                             R"({"AchievementsStates":[{"ID":"kills10","Progress":["a"]}]})"}) {
        SCOPED_TRACE(text);
        // Restarts the fixture by hand for each text, so no pass sees the record or backup of the
        // one before. The test framework itself makes the first SetUp and the last TearDown, which
        // keeps the calls paired.
        TearDown();
        SetUp();
        tiers.clear();
        PlayerPrefs::SetString(AchievementManager::AchievementsSavesPrefsKey, text);
        AchievementInfo& first = KillChain();
        // Capturing has to begin before Boot, since the record is read and the error logged there.
        LogCapture log;
        Boot({&first});
        EXPECT_EQ(log.Count(LogLevel::Error), 1u);
        EXPECT_TRUE(log.Contains("\"achievementsState\""));
        // The refused text is kept unchanged under a second key, while the main key gets a new
        // record of zeros.
        EXPECT_EQ(PlayerPrefs::GetString("achievementsState.bak", ""), text);
        EXPECT_EQ(Stored(), R"({"AchievementsStates":[{"ID":"kills10","Progress":[0]},{"ID":"kills50","Progress":[0]},)"
                            R"({"ID":"kills100","Progress":[0]}]})");
    }
}

TEST_F(AchievementManagerTest, AfterAWipeEveryTierStartsAgainAndIsStored) {
    AchievementInfo& first = KillChain();
    Boot({&first});
    Kill(12);
    first.RewardTaken = true;
    // The stored data goes first and the event follows, so the record found afterwards must have
    // been written by the manager in answer to the event. Progress in memory and the reward flag
    // are reset too.
    PlayerPrefs::DeleteAll();
    wiped.Invoke();
    EXPECT_FALSE(first.RewardTaken);
    EXPECT_EQ(manager->GetAchievementFullProgress(&first), 0);
    EXPECT_EQ(Stored(), R"({"AchievementsStates":[{"ID":"kills10","Progress":[0]},{"ID":"kills50","Progress":[0]},)"
                        R"({"ID":"kills100","Progress":[0]}]})");
}

class AchievementInfoLoadTest : public FlowWorldTest {};

// Loading one tier also follows its link to the next, so a ring of tiers has to be caught while
// loading. The message names the file and the field at fault.
TEST_F(AchievementInfoLoadTest, AChainThatComesBackToATierIsALoadError) {
    LogCapture log;
    std::string error;
    EXPECT_FALSE(AssetDatabase::TryLoad<AchievementInfo>("data/achievements/CycleA.json", error));
    EXPECT_NE(error.find("CycleA.json: $.fields.nextTierAchievement: must not lead back to a tier of the same chain"),
              std::string::npos)
        << error;
    // The other tier of the ring must not be left behind as loaded. A sound tier still loads after
    // the failure.
    EXPECT_FALSE(AssetDatabase::IsLoaded("data/achievements/CycleB.json"));
    EXPECT_TRUE(AssetDatabase::TryLoad<AchievementInfo>("data/achievements/Last.json", error)) << error;
}

}  // namespace
}  // namespace sky::test
