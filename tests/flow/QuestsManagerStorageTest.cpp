// What the quest service stores and reads back: the progress text, the
// quest count, the completed list, A/B groups, the forced choice and the
// stored values it refuses.
#include "engine/core/SceneManager.h"
#include "engine/log/Log.h"
#include "tests/flow/QuestsTestSupport.h"

namespace sky::test {
namespace {

// Runs a test's function when the channel it listens to is raised.
class ChannelListener : public MonoBehaviour {
public:
    static void Describe(TypeBuilder<ChannelListener>& t) { t.Base<MonoBehaviour>(); }
    // Must be set before the channel is raised: calling an empty std::function throws
    // std::bad_function_call.
    std::function<void()> call;
    void OnRaised() { call(); }
};

class QuestsManagerStorageTest : public QuestsTest {
protected:
    void SetUp() override {
        QuestsTest::SetUp();
        TypeRegistry::Global().Register<ChannelListener>("Test.ChannelListener");
    }
    // The key carries the chain index the group replaces, not the group's position in the list:
    // the group at position 0 below sits on index 3, so its key is "abTestUpdateQuest3".
    static std::string GroupKey(int index) { return "abTestUpdateQuest" + std::to_string(index); }
};

TEST_F(QuestsManagerStorageTest, ProgressIsStoredAsCommaSeparatedNumbers) {
    QuestInfo& three = Quest("three", {ResourceTask(DropType::Wood, 5), ResourceTask(DropType::Stones, 5),
                                       ResourceTask(DropType::Iron, 5)});
    QuestInfo& one = Quest("one", {ResourceTask(DropType::Coal, 5)});
    QuestInfo& none = Quest("none", {});
    QuestInfo& after = Quest("after", {ResourceTask(DropType::Coal, 5)});
    BootAndStart({&three, &one, &none, &after});
    // Wood is left alone so that a zero in the first place has to be written out as well; 3 stones
    // and 1 iron give "0,3,1".
    quests->OnResourceGathered(DropType::Stones, 3);
    quests->OnResourceGathered(DropType::Iron, 1);
    EXPECT_EQ(StoredProgress(), "0,3,1");
    EXPECT_EQ(StoredIndex(), 0);

    quests->CompleteQuestForced();
    // Completing a quest moves the index at once, but the next quest starts a little later.
    // Without this wait the coal below would arrive before there is an active quest to count it.
    StepSeconds(0.4f);
    quests->OnResourceGathered(DropType::Coal, 2);
    EXPECT_EQ(StoredProgress(), "2");

    // The next quest has no tasks: its empty list stores nothing, the last
    // text stays, and it is not taken for the task-less quest's progress.
    quests->OnResourceGathered(DropType::Coal, 3);
    // The 2 coal from before plus these 3 reach the 5 needed, so the quest completes and the index
    // moves from 1 to 2 before any time passes.
    EXPECT_EQ(StoredIndex(), 2);
    EXPECT_EQ(StoredProgress(), "2");
    StepSeconds(0.4f);
    EXPECT_EQ(quests->CurrentQuestIdx(), 3) << "the task-less quest completes as it starts";
    // The quest after the task-less one has a single task, and its fresh list replaces the old "2"
    // with "0".
    EXPECT_EQ(StoredProgress(), "0");
}

struct StoredTextCase {
    // An empty text means the key is not written at all, so that row covers a first run.
    std::string text;
    std::vector<int> progress;
    bool logged;  // an error naming the key, the text kept as "currentQuestProgress.bak"
};

// Needed amounts 5, 5 and 2.
TEST_F(QuestsManagerStorageTest, AStoredProgressTextIsReadBackOrReplacedByZeros) {
    const std::vector<StoredTextCase> cases = {
        {"0,3,1", {0, 3, 1}, false},
        {"", {0, 0, 0}, false},
        {"9,-2,2", {5, 0, 2}, false},   // clamped into each task's range
        {"1,2", {0, 0, 0}, false},      // another quest's list
        {"1,2,0,4", {0, 0, 0}, false},
        {"1,x,2", {0, 0, 0}, true},     // not numbers
        {"1,,2", {0, 0, 0}, true},
        {" 1,2,3", {0, 0, 0}, true},
        {"99999999999,1,1", {0, 0, 0}, true},
    };
    for (const StoredTextCase& c : cases) {
        SCOPED_TRACE("\"" + c.text + "\"");
        // The fixture is already set up when the test body begins, so each case tears it down
        // first and builds a fresh one; the last one is left for the framework to tear down.
        // Without this, quests and stored values of one case would leak into the next.
        TearDown();
        SetUp();
        if (!c.text.empty()) PlayerPrefs::SetString(QuestsManager::QuestProgressPrefsKey, c.text);
        QuestInfo& q = Quest("q", {ResourceTask(DropType::Wood, 5), ResourceTask(DropType::Stones, 5),
                                   ResourceTask(DropType::Iron, 2)});
        // Created before the boot, because the stored text is read, and its error logged, while
        // the service starts.
        LogCapture log;
        BootAndStart({&q});
        EXPECT_EQ(quests->GetCurrentQuestProgress(), c.progress);
        EXPECT_EQ(log.Count(LogLevel::Error), c.logged ? 1u : 0u);
        EXPECT_EQ(log.Contains("\"currentQuestProgress\""), c.logged);
        EXPECT_EQ(PlayerPrefs::GetString("currentQuestProgress.bak", "<none>"), c.logged ? c.text : "<none>");
        // The write rule is unchanged: the next change stores the list.
        quests->OnResourceGathered(DropType::Stones, 1);
        // Stones never start above 3 of 5 here, so the extra one is not clamped. For "9,-2,2" the
        // list was read as 5, 0, 2 and is now stored as "5,1,2"; after a refused text it is
        // "0,1,0".
        EXPECT_EQ(StoredProgress(), std::to_string(c.progress[0]) + "," + std::to_string(c.progress[1] + 1) + "," +
                                        std::to_string(c.progress[2]));
    }
}

struct CountCase {
    std::string name;
    int storedIndex;
    int steps;      // quests completed after the start
    int expected;   // "totalQuestCount", starting from 10
};

// One more for each step forward, one more again over a skipped quest,
// none for the jump back to the repeat index; the start counts one only
// from a stored index of exactly 1.
TEST_F(QuestsManagerStorageTest, TheQuestCountFollowsTheIndexSetter) {
    // In the skip case, 3 to 4 counts one and 4 to 5 another, giving 12. A full pass takes five
    // completions for six quests: three single steps, one double step over index 4, and the step
    // past index 5. That is 6 more, hence 16.
    const std::vector<CountCase> cases = {
        {"start at 0", 0, 0, 10},    {"start at 1", 1, 0, 11},   {"start at 5", 5, 0, 10},
        {"0 to 1", 0, 1, 11},        {"3 to 5 over a skip", 3, 1, 12},
        {"5 to the end, then back to 1", 5, 1, 11},  // the step counts, the jump back does not
        {"a pass of the chain", 0, 5, 16},
    };
    for (const CountCase& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        PlayerPrefs::SetInt(QuestsManager::TotalQuestPrefsKey, 10);
        PlayerPrefs::SetInt(QuestsManager::QuestPrefsKey, c.storedIndex);
        // Together with the loopable flag cleared below, this makes the chain step over the quest
        // at index 4.
        PlayerPrefs::SetString(QuestsManager::NonLoopedCompletedQuestsKey, "four");
        std::vector<QuestInfo*> chain;
        for (const char* id : {"zero", "one", "two", "three", "four", "five"})
            chain.push_back(&Quest(id, {Task(QuestTaskType::KillByBarrel, 1)}));
        chain[4]->isLoopable = false;
        BootAndStart(chain);
        for (int i = 0; i < c.steps; ++i) {
            quests->OnKillByBarrel();
            // Gives the next quest time to start, so that the next barrel kill counts for it.
            StepSeconds(0.4f);
        }
        EXPECT_EQ(StoredCount(), c.expected);
    }
}

TEST_F(QuestsManagerStorageTest, AStoredIndexOutsideTheChainStartsItAgain) {
    // The chain has three quests. These values lie below it, just past its length and far beyond
    // it; 3 itself is left out because the length is an accepted index.
    for (int stored : {-1, 4, 1000}) {
        SCOPED_TRACE(stored);
        TearDown();
        SetUp();
        PlayerPrefs::SetInt(QuestsManager::QuestPrefsKey, stored);
        QuestInfo& a = Quest("a", {Task(QuestTaskType::KillByBarrel, 1)});
        QuestInfo& b = Quest("b", {Task(QuestTaskType::KillByBarrel, 1)});
        QuestInfo& c = Quest("c", {Task(QuestTaskType::KillByBarrel, 1)});
        LogCapture log;
        BootAndStart({&a, &b, &c});
        EXPECT_EQ(quests->CurrentQuestIdx(), 0);
        EXPECT_TRUE(quests->IsQuestActive());
        EXPECT_EQ(log.Count(LogLevel::Error), 1u);
        EXPECT_TRUE(log.Contains("\"currentQuest\""));
        // The default of -100 differs from every stored value tried, -1 included, so a missing
        // copy cannot pass for a kept one.
        EXPECT_EQ(PlayerPrefs::GetInt("currentQuest.bak", -100), stored);
    }
    // The length itself is where skipping every quest leaves the chain.
    TearDown();
    SetUp();
    PlayerPrefs::SetInt(QuestsManager::QuestPrefsKey, 1);
    QuestInfo& only = Quest("only", {Task(QuestTaskType::KillByBarrel, 1)});
    LogCapture log;
    BootAndStart({&only});
    // The index stays at 1 in a chain of one quest instead of being reset to 0, and nothing is
    // logged.
    EXPECT_EQ(quests->CurrentQuestIdx(), 1);
    EXPECT_EQ(log.Count(LogLevel::Error), 0u);
}

TEST_F(QuestsManagerStorageTest, TheCompletedListIsReadWithItsEmptyParts) {
    PlayerPrefs::SetString(QuestsManager::NonLoopedCompletedQuestsKey, "a;;b");
    QuestInfo& q = Quest("q", {Task(QuestTaskType::KillByBarrel, 1)});
    // Booting is enough here: the list can be read before the level announces itself and without
    // an active quest.
    Boot({&q});
    EXPECT_EQ(quests->GetNonLoopedCompletedQuestsIds(), (std::vector<std::string>{"a", "", "b"}));
}

class AbGroupsTest : public QuestsManagerStorageTest {
protected:
    // A chain of five with a group of two alternatives on index 3.
    void BootWithGroup(int storedChoice) {
        // -100 stands for no stored choice, and the tests use it as the read default too; any
        // other value is stored as it is, even one the group does not offer.
        if (storedChoice != -100) PlayerPrefs::SetInt(GroupKey(3), storedChoice);
        for (const char* id : {"q0", "q1", "q2", "q3", "q4"})
            chain.push_back(&Quest(id, {Task(QuestTaskType::KillByBarrel, 1)}));
        // The alternatives are not part of the chain; one of them appears in it only once a choice
        // has been applied.
        alternatives = {&Quest("q3a", {Task(QuestTaskType::KillByBarrel, 1)}),
                        &Quest("q3b", {Task(QuestTaskType::KillByBarrel, 1)})};
        Boot(chain, [this](QuestsManager& m) {
            AbTestBranchingQuests group;
            group.Name = "Third";
            group.IndexUpdatedQuest = 3;
            for (QuestInfo* q : alternatives) group.BranchingQuests.emplace_back(q);
            m.branchingQuestsForAbTest.push_back(group);
            AbTestBranchingQuests outside;  // beyond the chain: skipped
            outside.IndexUpdatedQuest = 9;
            outside.BranchingQuests.emplace_back(alternatives[0]);
            m.branchingQuestsForAbTest.push_back(outside);
            // This group names an index inside the chain but offers no quests. The list is now the
            // usable group at 0, the one beyond the chain at 1 and this one at 2, and the
            // forced-choice tests rely on these positions.
            m.branchingQuestsForAbTest.push_back(AbTestBranchingQuests{"empty", 1, {}, -1});
        });
    }
    std::string Chosen() const { return quests->GetAllQuestsList()[3]->id; }

    std::vector<QuestInfo*> chain;
    std::vector<QuestInfo*> alternatives;
};

TEST_F(AbGroupsTest, TheFirstDrawIsStoredAndReportedAndLaterLoadsReuseIt) {
    BootWithGroup(-100);
    EXPECT_EQ(Chosen(), "q3") << "the authored entry until the level announces itself";
    EnterLevel();
    const int drawn = PlayerPrefs::GetInt(GroupKey(3), -100);
    // The draw is random, so the test accepts either branch and then checks that the chain, the
    // group and the event all agree with the stored number.
    ASSERT_TRUE(drawn == 0 || drawn == 1);
    EXPECT_EQ(Chosen(), alternatives[static_cast<std::size_t>(drawn)]->id);
    EXPECT_EQ(quests->GetBranchingQuestsForAbTest()[0].IndexAbTestQuest, drawn);
    EXPECT_EQ(Events(), std::vector<std::string>{"quest_group_abc(group:int=" + std::to_string(drawn) + ")"});
    // Neither the group beyond the chain nor the empty one gets a draw, so no key is left for
    // them.
    EXPECT_FALSE(PlayerPrefs::HasKey(GroupKey(9)));
    EXPECT_FALSE(PlayerPrefs::HasKey(GroupKey(1)));

    recording.Clear();
    // A second announcement finds the stored choice and applies it again; no event means no new
    // draw.
    levelReady->Invoke();
    EXPECT_EQ(Chosen(), alternatives[static_cast<std::size_t>(drawn)]->id);
    EXPECT_TRUE(Events().empty());
}

TEST_F(AbGroupsTest, AStoredChoiceIsAppliedWithoutADraw) {
    BootWithGroup(1);
    EnterLevel();
    EXPECT_EQ(Chosen(), "q3b");
    EXPECT_TRUE(Events().empty());
}

TEST_F(AbGroupsTest, AChoiceTheGroupNoLongerOffersIsDrawnAgain) {
    // Two branches allow 0 and 1, so 2 is the first value past the end.
    BootWithGroup(2);
    EnterLevel();
    const int drawn = PlayerPrefs::GetInt(GroupKey(3), -100);
    ASSERT_TRUE(drawn == 0 || drawn == 1);
    EXPECT_EQ(Chosen(), alternatives[static_cast<std::size_t>(drawn)]->id);
    EXPECT_EQ(Events().size(), 1u);
}

// A forced choice deletes the whole store; everyone resets on the wipe
// channel before the branch is stored; the new game the controller starts
// replaces the restart.
TEST_F(AbGroupsTest, AForcedChoiceWipesTheStoreAndKeepsOnlyTheBranch) {
    BootWithGroup(0);
    EnterLevel();
    world->Step();
    // Completes q0, so there is an index beyond the start for the wipe to reset.
    quests->OnKillByBarrel();
    PlayerPrefs::SetString("playerSaves", "{\"softCurrencyAmount\":500}");
    PlayerPrefs::SetInt("SoundState", 1);
    PlayerPrefs::SetString(QuestsManager::NonLoopedCompletedQuestsKey, "q0");
    int raised = 0;
    // Starts as true so that the check below also fails if the listener never runs.
    bool storedWhenRaised = true;
    ChannelListener& listener = Add<ChannelListener>("Listener");
    // The function holds references to this test's local variables, so the channel may only be
    // raised while the test body runs.
    listener.call = [&] {
        ++raised;
        storedWhenRaised = PlayerPrefs::HasKey("playerSaves") || PlayerPrefs::HasKey(GroupKey(3));
    };
    wiped->Subscribe(&listener, &ChannelListener::OnRaised);

    // The first argument is the group's position in the list and the second the branch within it:
    // group 0 with branch 1 puts q3b on index 3.
    quests->ForceAbTestQuestsUpdate(0, 1);
    EXPECT_EQ(raised, 1);
    EXPECT_FALSE(storedWhenRaised);
    EXPECT_FALSE(PlayerPrefs::HasKey("playerSaves"));
    EXPECT_FALSE(PlayerPrefs::HasKey("SoundState"));
    EXPECT_FALSE(PlayerPrefs::HasKey(QuestsManager::QuestPrefsKey));
    EXPECT_FALSE(PlayerPrefs::HasKey(QuestsManager::NonLoopedCompletedQuestsKey));
    EXPECT_EQ(PlayerPrefs::GetInt(GroupKey(3), -100), 1);
    EXPECT_EQ(StoredCount(), 0);
    // Only the last event is compared, so whatever the earlier steps reported does not matter.
    EXPECT_EQ(Events().back(), "quest_group_abc(group:int=1)");
    EXPECT_EQ(Chosen(), "q3b");
    EXPECT_EQ(quests->CurrentQuestIdx(), 0);
    EXPECT_EQ(quests->GetCurrentQuestInfo()->id, "q0");
    // The chain is back at q0 but stays idle until a level announces itself.
    EXPECT_FALSE(quests->IsQuestActive());
    EXPECT_TRUE(quests->GetNonLoopedCompletedQuestsIds().empty());
    EXPECT_EQ(game->log.Count("RestartLevel"), 0);

    // The next level's announcement keeps the forced branch and starts the chain again.
    levelReady->Invoke();
    StepSeconds(0.4f);
    EXPECT_TRUE(quests->IsQuestActive());
    EXPECT_EQ(Chosen(), "q3b");
}

TEST_F(AbGroupsTest, WithoutTheWipeChannelAForcedChoiceRestartsTheLevel) {
    BootWithGroup(0);
    quests->progressWipedEvent = {};
    quests->ForceAbTestQuestsUpdate(0, 1);
    // With no channel to raise, the service asks the game controller for the restart itself.
    EXPECT_EQ(game->log.Named("RestartLevel"), std::vector<std::string>{"RestartLevel(true)"});
}

TEST_F(AbGroupsTest, AForcedChoiceOutOfRangeDoesNothing) {
    BootWithGroup(0);
    PlayerPrefs::SetInt("SoundState", 1);
    // In turn: a group before and after the list of three, a branch after and before the two on
    // offer, the group beyond the chain, and the group without quests.
    for (auto [group, branch] : std::vector<std::pair<int, int>>{{-1, 0}, {3, 0}, {0, 2}, {0, -1}, {1, 0}, {2, 0}})
        quests->ForceAbTestQuestsUpdate(group, branch);
    // A surviving unrelated key shows that the store was not wiped. The level never announced
    // itself, so no draw could have added an event either.
    EXPECT_TRUE(PlayerPrefs::HasKey("SoundState"));
    EXPECT_TRUE(Events().empty());
}

// Does not use the quest fixture, because here the service comes from a scene file instead of
// being put together in code.
class QuestsManagerLoadTest : public FlowWorldTest {};

TEST_F(QuestsManagerLoadTest, ARepeatIndexOutsideTheChainIsALoadError) {
    LogCapture log;
    SceneManager& sm = world->System<SceneManager>();
    EXPECT_EQ(sm.LoadScene("BadRepeat"), nullptr);
    // The message has to name the file, the path of the field within it and the allowed range,
    // which for this scene's chain is 0 to 1.
    EXPECT_NE(sm.lastError().find("BadRepeat.json: $.objects[0].components[0].fields.repeatingChainStartIdx: "
                                  "must be an index of questsChain (0 to 1)"),
              std::string::npos)
        << sm.lastError();
}

TEST_F(QuestsManagerStorageTest, ARepeatIndexSetOutsideTheChainAtRunTimeRepeatsFromTheStart) {
    QuestInfo& a = Quest("a", {Task(QuestTaskType::KillByBarrel, 1)});
    QuestInfo& b = Quest("b", {Task(QuestTaskType::KillByBarrel, 1)});
    // Setting the field in code does not pass through the scene loader, so its range check does
    // not apply and the service has to cope with the 7 itself.
    BootAndStart({&a, &b}, [](QuestsManager& m) { m.repeatingChainStartIdx = 7; });
    quests->OnKillByBarrel();
    StepSeconds(0.4f);
    quests->OnKillByBarrel();
    // The second completion leaves the chain of two at index 2; 7 is no valid place to repeat
    // from, so the index becomes 0. No wait is needed, as the index moves at once.
    EXPECT_EQ(quests->CurrentQuestIdx(), 0);
}

}  // namespace
}  // namespace sky::test
