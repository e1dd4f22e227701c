// Quest events: which slot feeds which task with what, the first matching
// task, clamps and HUD updates, task-complete reactions, taking back.
#include <functional>

#include "flow/QuestHelper.h"
#include "tests/flow/QuestsTestSupport.h"

namespace sky::test {
namespace {

// A helper that writes the task completions it hears into a shared log.
class RecordingHelper : public QuestHelper {
public:
    static void Describe(TypeBuilder<RecordingHelper>& t) { t.Base<QuestHelper>(); }
    CallLog* shared = nullptr;
    void OnTaskCompleted(QuestInfo* quest, const QuestTask& task) override {
        if (shared) shared->Add("helper.OnTaskCompleted", quest ? quest->id : "null", task.questTaskName);
    }
};

class QuestsManagerProgressTest : public QuestsTest {
protected:
    void SetUp() override {
        QuestsTest::SetUp();
        TypeRegistry::Global().Register<RecordingHelper>("Test.RecordingQuestHelper");
    }
};

struct SlotCase {
    std::string name;
    QuestTask task;
    std::function<void(QuestsManager&, PatrollingBot&)> call;
    int progress;             // the task's progress after the call, starting at 0
    std::string achievement;  // what the achievements hear; empty: nothing
};

QuestTask With(QuestTask t, const std::function<void(QuestTask&)>& set) {
    set(t);
    return t;
}

std::vector<SlotCase> SlotCases() {
    using T = QuestTaskType;
    auto a = [](const std::string& text) { return "IncrementAchievementProgress(" + text + ")"; };
    return {
        {"OnEnemyKilled", Task(T::KillEnemies, 5, "Guard"), [](QuestsManager& q, PatrollingBot& b) { q.OnEnemyKilled(&b); },
         1, a("KillEnemies, 1, Guard Captain")},
        {"OnBotGetUp", Task(T::BotGetUp, 5, "Captain"), [](QuestsManager& q, PatrollingBot& b) { q.OnBotGetUp(&b); }, 1,
         a("BotGetUp, 1, Guard Captain")},
        {"OnEnvironmentDestroyed", Task(T::DestroyEnvironment, 5, "Barrel"),
         [](QuestsManager& q, PatrollingBot&) { q.OnEnvironmentDestroyed("Barrel (2)"); }, 1,
         a("DestroyEnvironment, 1, Barrel (2)")},
        {"OnVehicleDestroyed", Task(T::DestroyVehicle, 5, "Taxi"),
         [](QuestsManager& q, PatrollingBot&) { q.OnVehicleDestroyed("Taxi"); }, 1, a("DestroyVehicle, 1, Taxi")},
        {"OnResourceGathered", ResourceTask(DropType::Wood, 5),
         [](QuestsManager& q, PatrollingBot&) { q.OnResourceGathered(DropType::Wood, 3); }, 3, a("GetResource, 3, Wood")},
        {"OnResourceTraded", With(Task(T::TradeResource, 5), [](QuestTask& t) { t.tradeResourceType = DropType::Iron; }),
         [](QuestsManager& q, PatrollingBot&) { q.OnResourceTraded(DropType::Iron, 2); }, 2, a("TradeResource, 2, Iron")},
        {"OnTerrainCleared", Task(T::ClearTerrain, 5), [](QuestsManager& q, PatrollingBot&) { q.OnTerrainCleared(); }, 1,
         a("ClearTerrain, 1, -")},
        {"OnBuildingBuilt", Task(T::Build, 5), [](QuestsManager& q, PatrollingBot&) { q.OnBuildingBuilt(); }, 1,
         a("Build, 1, -")},
        {"OnPlayerUpgraded", Task(T::UpgradePlayer, 5), [](QuestsManager& q, PatrollingBot&) { q.OnPlayerUpgraded(); },
         1, a("UpgradePlayer, 1, -")},
        {"OnPuzleSolved", Task(T::SolvePuzzle, 5, "FillCube"),
         [](QuestsManager& q, PatrollingBot&) { q.OnPuzleSolved("FillCube"); }, 1, a("SolvePuzzle, 1, FillCube")},
        {"OnHookPointReached", Task(T::HookPoint, 5), [](QuestsManager& q, PatrollingBot&) { q.OnHookPointReached(); },
         1, a("HookPoint, 1, -")},
        {"OnAchievementsScreenOpened", Task(T::OpenAchievements, 5),
         [](QuestsManager& q, PatrollingBot&) { q.OnAchievementsScreenOpened(); }, 1, a("OpenAchievements, 1, -")},
        {"OnUpgradesScreenOpened", Task(T::OpenUpgrades, 5),
         [](QuestsManager& q, PatrollingBot&) { q.OnUpgradesScreenOpened(); }, 1, a("OpenUpgrades, 1, -")},
        {"OnAreaReached", Task(T::MoveToArea, 5, "Hub"), [](QuestsManager& q, PatrollingBot&) { q.OnAreaReached("Hub"); },
         1, a("MoveToArea, 1, Hub")},
        {"OnToolEarned", With(Task(T::GetTool, 5), [](QuestTask& t) { t.toolType = MagicSchool::Fire; }),
         [](QuestsManager& q, PatrollingBot&) { q.OnToolEarned(MagicSchool::Fire); }, 1, a("GetTool, 1, Fire")},
        {"OnToolEquipped", With(Task(T::EquipTool, 5), [](QuestTask& t) { t.equipToolType = MagicSchool::Frost; }),
         [](QuestsManager& q, PatrollingBot&) { q.OnToolEquipped(MagicSchool::Frost); }, 1, a("EquipTool, 1, Frost")},
        {"OnToolUsed", With(Task(T::UseTool, 5), [](QuestTask& t) { t.useToolType = MagicSchool::Poison; }),
         [](QuestsManager& q, PatrollingBot&) { q.OnToolUsed(MagicSchool::Poison); }, 1, a("UseTool, 1, Poison")},
        {"OnStealthTimePassed", Task(T::HideInStealth, 5),
         [](QuestsManager& q, PatrollingBot&) { q.OnStealthTimePassed(2); }, 2, a("HideInStealth, 2, -")},
        {"OnKillByBarrel", Task(T::KillByBarrel, 5), [](QuestsManager& q, PatrollingBot&) { q.OnKillByBarrel(); }, 1,
         a("KillByBarrel, 1, -")},
        {"OnMoneySpent", Task(T::SpendMoney, 5), [](QuestsManager& q, PatrollingBot&) { q.OnMoneySpent(4); }, 4,
         a("SpendMoney, 4, -")},
        {"OnHeldObject", Task(T::HoldObject, 5, "Box"), [](QuestsManager& q, PatrollingBot&) { q.OnHeldObject("Box"); },
         1, a("HoldObject, 1, Box")},
        {"OnGiveObject", Task(T::GiveObject, 5, "Desk"), [](QuestsManager& q, PatrollingBot&) { q.OnGiveObject("Desk"); },
         1, a("GiveObject, 1, Desk")},
        // The scene's reporters: whatever they pass counts 1, and no detail goes on.
        {"OnMoveToPointQuestIncrease", Task(T::MoveToPoint, 5),
         [](QuestsManager& q, PatrollingBot&) { q.OnMoveToPointQuestIncrease(7); }, 1, a("MoveToPoint, 1, -")},
        {"OnInteractQuestIncrease", Task(T::InteractTask, 5),
         [](QuestsManager& q, PatrollingBot&) { q.OnInteractQuestIncrease(7); }, 1, a("InteractTask, 1, -")},
        {"OnCubeMoveQuestIncrease", Task(T::MoveTheCube, 5),
         [](QuestsManager& q, PatrollingBot&) { q.OnCubeMoveQuestIncrease(9); }, 1, a("MoveTheCube, 1, -")},
        // A kill without a bot carries no title: only the achievements hear it, and they drop it.
        {"OnEnemyKilled(none)", Task(T::KillEnemies, 5), [](QuestsManager& q, PatrollingBot&) { q.OnEnemyKilled(nullptr); },
         0, a("KillEnemies, 1, -")},
    };
}

// One quest holds a task for every slot; each event advances its own task
// only, and reaches the achievements with its amount and detail, whether a
// quest is active or not.
TEST_F(QuestsManagerProgressTest, EverySlotFeedsItsTaskAndTheAchievements) {
    const std::vector<SlotCase> cases = SlotCases();
    std::vector<QuestTask> tasks;
    for (const SlotCase& c : cases) tasks.push_back(c.task);
    QuestInfo& all = Quest("all", tasks);
    Boot({&all});
    PatrollingBot& bot = Bot("Guard Captain");

    // No quest started yet (the level has not announced itself).
    for (const SlotCase& c : cases) c.call(*quests, bot);
    EXPECT_EQ(StoredProgress(), "<none>");
    std::vector<std::string> expected;
    for (const SlotCase& c : cases) expected.push_back(c.achievement);
    EXPECT_EQ(achievements->log.calls, expected);

    EnterLevel();
    world->Step();
    ASSERT_TRUE(quests->IsQuestActive());
    achievements->log.Clear();
    for (const SlotCase& c : cases) c.call(*quests, bot);
    EXPECT_EQ(achievements->log.calls, expected);
    ASSERT_EQ(quests->GetCurrentQuestProgress().size(), cases.size());
    for (std::size_t i = 0; i < cases.size(); ++i)
        EXPECT_EQ(quests->GetCurrentQuestProgress()[i], cases[i].progress) << cases[i].name;

    // A thrown object takes back from the quest only.
    achievements->log.Clear();
    quests->OnThrownObject("Box");
    const auto held = std::find_if(cases.begin(), cases.end(), [](const SlotCase& c) { return c.name == "OnHeldObject"; });
    EXPECT_EQ(quests->GetCurrentQuestProgress()[static_cast<std::size_t>(held - cases.begin())], 0);
    EXPECT_TRUE(achievements->log.calls.empty());
}

TEST_F(QuestsManagerProgressTest, OnlyTheFirstMatchingTaskAdvancesAndAFullOneBlocksTheRest) {
    QuestInfo& q = Quest("guards", {Task(QuestTaskType::KillEnemies, 1, "Guard"), Task(QuestTaskType::KillEnemies, 3)});
    BootAndStart({&q});
    PatrollingBot& guard = Bot("Guard A");
    PatrollingBot& thug = Bot("Thug");

    quests->OnEnemyKilled(&guard);
    EXPECT_EQ(quests->GetCurrentQuestProgress(), (std::vector<int>{1, 0}));
    EXPECT_EQ(StoredProgress(), "1,0");

    // The first task matches and is full: the open second one is never reached, nothing is stored.
    PlayerPrefs::SetString(QuestsManager::QuestProgressPrefsKey, "marker");
    ui->log.Clear();
    quests->OnEnemyKilled(&guard);
    EXPECT_EQ(quests->GetCurrentQuestProgress(), (std::vector<int>{1, 0}));
    EXPECT_EQ(StoredProgress(), "marker");
    EXPECT_TRUE(ui->log.calls.empty());

    quests->OnEnemyKilled(&thug);
    EXPECT_EQ(quests->GetCurrentQuestProgress(), (std::vector<int>{1, 1}));
    EXPECT_EQ(StoredProgress(), "1,1");
}

struct ClampCase {
    std::string name;
    int tasks;       // 1: a one-task quest, 2: a second task is added
    int before;      // wood gathered first
    int amount;      // then this much
    int progress;    // the task's progress after it
    std::string hud; // the HUD call of the second event
};

// Progress stays within 0..needed; a one-task quest shows the whole quest
// again, a longer one is told the task and the amount before clamping.
TEST_F(QuestsManagerProgressTest, ProgressIsClampedAndTheHudToldTheAmountAsItCame) {
    const std::vector<ClampCase> cases = {
        {"+4 at 3 of 5", 2, 3, 4, 5, "UpdateQuestInfoVisual(0, 4)"},
        {"+1 at 3 of 5", 2, 3, 1, 4, "UpdateQuestInfoVisual(0, 1)"},
        {"+25 at 0 of 5", 2, 0, 25, 5, "UpdateQuestInfoVisual(0, 25)"},
        {"one task", 1, 3, 4, 5, "ShowQuestInfo(wood)"},
    };
    for (const ClampCase& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        std::vector<QuestTask> tasks = {ResourceTask(DropType::Wood, 5)};
        if (c.tasks == 2) tasks.push_back(Task(QuestTaskType::KillByBarrel, 1));
        QuestInfo& q = Quest("wood", tasks);
        BootAndStart({&q});
        if (c.before > 0) quests->OnResourceGathered(DropType::Wood, c.before);
        ui->log.Clear();
        quests->OnResourceGathered(DropType::Wood, c.amount);
        // The quest's own view: a one-task quest has moved on by now.
        EXPECT_EQ(q.CurrentQuestProgress[0], c.progress);
        const auto hud = ui->log.Named(c.tasks == 2 ? "UpdateQuestInfoVisual" : "ShowQuestInfo");
        ASSERT_EQ(hud.size(), 1u);
        EXPECT_EQ(hud[0], c.hud);
    }
}

// A task reaching its amount: its pointer goes, the HUD's effect plays, the
// tutorial hears the detail, a named task reports its activation, the
// helpers hear it; then the HUD is updated, and the last task completes the
// quest before the state is stored.
TEST_F(QuestsManagerProgressTest, ATaskThatCompletesRunsItsReactionsInOrder) {
    QuestInfo& q = Quest("gather", {ResourceTask(DropType::Wood, 2), Task(QuestTaskType::KillByBarrel, 1)});
    q.questTasks[0].useQuestTaskName = true;
    q.questTasks[0].questTaskName = "Chop wood";
    QuestInfo& next = Quest("next", {Task(QuestTaskType::Build, 1)});
    GameObject& helperObject = GameObject::Create("Helper");
    RecordingHelper& helper = helperObject.AddComponent<RecordingHelper>();
    helper.questInfo = Ref<QuestInfo>(&q);
    CallLog shared;
    helper.shared = &shared;
    BootAndStart({&q, &next});
    ui->log.MirrorTo(shared, "ui.");
    tutorial->log.MirrorTo(shared, "tutorial.");

    quests->OnResourceGathered(DropType::Wood, 1);
    EXPECT_TRUE(shared.Named("ui.OnTastComplete").empty());
    shared.Clear();
    recording.Clear();
    quests->OnResourceGathered(DropType::Wood, 1);
    EXPECT_EQ(shared.calls, (std::vector<std::string>{"ui.RemoveQuestTaskPointer(0)", "ui.OnTastComplete(Chop wood)",
                                                      "tutorial.OnTaskComplete(Wood)",
                                                      "helper.OnTaskCompleted(gather, Chop wood)",
                                                      "ui.UpdateQuestInfoVisual(0, 1)"}));
    EXPECT_EQ(Events(), std::vector<std::string>{"environment_activation(description:string=Chop wood)"});
    EXPECT_EQ(StoredProgress(), "2,0");

    shared.Clear();
    quests->OnKillByBarrel();
    EXPECT_TRUE(quests->IsCurrentQuestEnded());
    // Completed without a camera: the next quest's fresh list is what is stored.
    EXPECT_EQ(StoredIndex(), 1);
    EXPECT_EQ(StoredProgress(), "0");
}

TEST_F(QuestsManagerProgressTest, AThrownObjectTakesOneBackDownToZero) {
    QuestInfo& q = Quest("carry", {Task(QuestTaskType::HoldObject, 2, "Box"), Task(QuestTaskType::KillByBarrel, 1)});
    BootAndStart({&q});
    quests->OnHeldObject("Box");
    EXPECT_EQ(quests->GetCurrentQuestProgress()[0], 1);
    ui->log.Clear();
    quests->OnThrownObject("Box");
    EXPECT_EQ(quests->GetCurrentQuestProgress()[0], 0);
    EXPECT_EQ(ui->log.Named("UpdateQuestInfoVisual"), std::vector<std::string>{"UpdateQuestInfoVisual(0, -1)"});
    EXPECT_EQ(StoredProgress(), "0,0");

    PlayerPrefs::SetString(QuestsManager::QuestProgressPrefsKey, "marker");
    quests->OnThrownObject("Box");
    EXPECT_EQ(quests->GetCurrentQuestProgress()[0], 0);
    EXPECT_EQ(StoredProgress(), "marker");
    // Another object's name takes nothing.
    quests->OnHeldObject("Box");
    quests->OnThrownObject("Crate");
    EXPECT_EQ(quests->GetCurrentQuestProgress()[0], 1);
}

TEST_F(QuestsManagerProgressTest, StartingAQuestWithAHeldObjectTakesOneBack) {
    // The hero put the object down while the game was away: what was stored as held counts one less.
    PlayerPrefs::SetString(QuestsManager::QuestProgressPrefsKey, "2,0");
    QuestInfo& q = Quest("carry", {Task(QuestTaskType::HoldObject, 3, "Box"), Task(QuestTaskType::KillByBarrel, 1)});
    BootAndStart({&q});
    EXPECT_EQ(quests->GetCurrentQuestProgress(), (std::vector<int>{1, 0}));
}

TEST_F(QuestsManagerProgressTest, TheCurrentQuestAnswersWhetherATaskKindIsDone) {
    QuestInfo& q = Quest("hook", {Task(QuestTaskType::KillByBarrel, 1), Task(QuestTaskType::HookPoint, 2)});
    BootAndStart({&q});
    EXPECT_FALSE(quests->IsCurrentQuestTaskCompleted(QuestTaskType::HookPoint));
    EXPECT_FALSE(quests->IsCurrentQuestTaskCompleted(QuestTaskType::Build));
    quests->OnHookPointReached();
    quests->OnHookPointReached();
    EXPECT_TRUE(quests->IsCurrentQuestTaskCompleted(QuestTaskType::HookPoint));
    EXPECT_EQ(q.CurrentQuestProgress, (std::vector<int>{0, 2}));
}

}  // namespace
}  // namespace sky::test
