// The quest chain: the start gate, the start button, starting and
// completing quests, rewards, the completion view, the next quest, the end
// of the chain, offers, the hint, skipping, loot and pointers.
#include "engine/render/Camera.h"
#include "flow/LootObject.h"
#include "tests/flow/QuestsTestSupport.h"
#include "world/MoveQuestPoint.h"

namespace sky::test {
namespace {

// Runs the real quest manager through whole chains while fakes around it record what it asks of
// the game, the screen, the tutorial and the other systems. A test builds its quests, seeds stored
// progress before the boot where it needs some, and then boots with Boot or BootAndStart. From
// there it reports player actions, mostly OnKillByBarrel, which completes a quest whose single
// task has amount 1. Stepping the world lets the manager's delays pass. Results are read from the
// fakes' logs, the stored values and the recorded events, so the order of steps and reads matters.
class QuestsManagerChainTest : public QuestsTest {};

struct GateCase {
    std::string name;
    std::function<void()> close;  // in place of entering the level
};

// Every part of the gate holds the next quest back; with all of them open it starts.
TEST_F(QuestsManagerChainTest, TheStartGateWaitsForEachOfItsConditions) {
    // The first row only initialises the manager, so the level-ready signal never comes. The
    // others enter the level and close one condition before any step runs, so the gate is already
    // shut when it is first tried.
    const std::vector<GateCase> cases = {
        {"level not announced", [this] { quests->Init(); }},
        {"tutorial not there yet", [this] { EnterLevel(), tutorial->conditionFulfilled = false; }},
        {"result screen up", [this] { EnterLevel(), game->SetIsResultScreenInProgress(true); }},
        {"level loading", [this] { EnterLevel(), game->levelLoading = true; }},
    };
    for (const GateCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The fixture is rebuilt for each row, since a leftover quest or flag would blur the next
        // one. The lambdas capture this and not the fakes, so they reach the objects of the new
        // SetUp.
        TearDown();
        SetUp();
        QuestInfo& q = Quest("first", {Task(QuestTaskType::KillByBarrel, 1)});
        Boot({&q});
        c.close();
        // Well beyond the 0.3 s a quest normally waits before it starts, so an inactive quest here
        // means it is held back and not merely late.
        StepSeconds(1.0f);
        EXPECT_FALSE(quests->IsQuestActive());
        EXPECT_TRUE(EventsNamed("quest_started").empty());
    }
}

TEST_F(QuestsManagerChainTest, AStartButtonQuestShowsTheButtonEachFrameAndStartsWhenPressed) {
    QuestInfo& q = Quest("button", {Task(QuestTaskType::KillByBarrel, 1)});
    // This activation type makes the quest pending once the gate is open: it counts for
    // HasActiveQuest but not for IsQuestActive until the button is pressed.
    q.meansOfActivation = ActivationType::UIActivation;
    BootAndStart({&q});
    StepSeconds(0.3f);
    EXPECT_FALSE(quests->IsQuestActive());
    EXPECT_GE(ui->log.Count("SetStartQuestButtonState"), 3);
    EXPECT_EQ(ui->log.Named("SetStartQuestButtonState").back(), "SetStartQuestButtonState(true)");
    EXPECT_TRUE(quests->HasActiveQuest()) << "a pending quest counts";

    // The click starts the quest and hides the button within the call; no step is needed.
    quests->OnStartQuestButtonClick();
    EXPECT_TRUE(quests->IsQuestActive());
    EXPECT_EQ(ui->log.Named("SetStartQuestButtonState").back(), "SetStartQuestButtonState(false)");
    ui->log.Clear();
    world->Step();
    EXPECT_EQ(ui->log.Count("SetStartQuestButtonState"), 0) << "no button while the quest runs";
    quests->OnStartQuestButtonClick();
    EXPECT_EQ(EventsNamed("quest_started").size(), 1u) << "a running quest is not started again";
}

TEST_F(QuestsManagerChainTest, AStartedQuestReportsItsNumberNameAndWhetherThePlayerCanPay) {
    // The reported number comes from this running total and not from the place in the chain: the
    // quests at 0, 1 and 2 are reported as 6, 7 and 8.
    PlayerPrefs::SetInt(QuestsManager::TotalQuestPrefsKey, 6);
    QuestInfo& plain = Quest("plain", {Task(QuestTaskType::KillByBarrel, 1)});
    QuestInfo& shop = Quest("shop", {Task(QuestTaskType::KillByBarrel, 1)});
    QuestInfo& shop2 = Quest("shop2", {Task(QuestTaskType::KillByBarrel, 1)});
    // A check amount adds enough_money to the start event. The plain quest has none, and its event
    // lacks the parameter altogether.
    shop.currencyCheckAmount = 100;
    shop2.currencyCheckAmount = 100;
    BootAndStart({&plain, &shop, &shop2});
    // The money is set before the next quest starts, because it is compared at that moment: 99
    // against 100 reports 0, and exactly 100 reports 1.
    game->softCurrency = 99;
    quests->OnKillByBarrel();
    // Long enough for the wait between two quests, so the next kill falls on a running quest.
    StepSeconds(0.5f);
    game->softCurrency = 100;
    quests->OnKillByBarrel();
    StepSeconds(0.5f);
    EXPECT_EQ(EventsNamed("quest_started"),
              (std::vector<std::string>{
                  "quest_started(quest_number:int=6, description:string=plain name)",
                  "quest_started(quest_number:int=7, description:string=shop name, enough_money:string=0)",
                  "quest_started(quest_number:int=8, description:string=shop2 name, enough_money:string=1)"}));
    EXPECT_EQ(tutorial->log.Named("OnQuestStarted"),
              (std::vector<std::string>{"OnQuestStarted(plain)", "OnQuestStarted(shop)", "OnQuestStarted(shop2)"}));
}

TEST_F(QuestsManagerChainTest, TheQuestClockIsReportedInCoarseSteps) {
    // The clock is always cut down, never rounded: 59.9 becomes 50 in steps of ten, while 599
    // becomes 540 in whole minutes.
    const std::vector<std::pair<float, float>> cases = {
        {0.0f, 0.0f}, {9.9f, 0.0f}, {59.9f, 50.0f}, {61.0f, 60.0f}, {599.0f, 540.0f}, {601.0f, 600.0f}, {1250.0f, 1200.0f}};
    for (const auto& [seconds, reported] : cases) EXPECT_FLOAT_EQ(QuestsManager::CutQuestTime(seconds), reported) << seconds;

    QuestInfo& q = Quest("timed", {Task(QuestTaskType::KillByBarrel, 1)});
    BootAndStart({&q});
    // Twelve seconds of play fall in the steps of ten, so the event carries 10.
    StepSeconds(12.0f);
    quests->OnKillByBarrel();
    EXPECT_EQ(EventsNamed("quest_ended"),
              std::vector<std::string>{
                  "quest_ended(quest_number:int=0, description:string=timed name, completion_time:float=10)"});
}

// One reward payment with its expected split. The granted list is compared in the order of
// payment, and the dropped list as exact log text with the hero's position in it.
struct RewardCase {
    std::string name;
    int freeSlots;
    std::vector<DropUnit> rewards;
    std::vector<std::pair<DropType, int>> granted;
    std::vector<std::string> dropped;  // SpawnSingleLootOnPoint calls
    int inventoryFull;                 // "INVENTORY FULL!" texts
};

// The free room is read once; beyond it a non-currency reward grants what
// fits and drops the rest at the hero; currencies are always whole.
TEST_F(QuestsManagerChainTest, RewardsBeyondTheFreeRoomLieAtTheHero) {
    // In the first row 3 of 5 Wood fit and the other 2 are dropped in one call at (4, 0, 2). In
    // the third row 3 and 3 are both granted whole with 4 free, as each is measured against the
    // same 4. With no room there is no grant at all, not one of zero.
    const std::vector<RewardCase> cases = {
        {"5 Wood, 3 free", 3, {{DropType::Wood, 5}}, {{DropType::Wood, 3}},
         {"SpawnSingleLootOnPoint(Wood, 4, 0, 2, 2, 0)"}, 1},
        {"500 coins, 3 free", 3, {{DropType::SoftCurrency, 500}, {DropType::HardCurrency, 20}},
         {{DropType::SoftCurrency, 500}, {DropType::HardCurrency, 20}}, {}, 0},
        {"3 and 3, 4 free", 4, {{DropType::Wood, 3}, {DropType::Stones, 3}}, {{DropType::Wood, 3}, {DropType::Stones, 3}},
         {}, 0},
        {"no room", 0, {{DropType::Stars, 2}}, {}, {"SpawnSingleLootOnPoint(Stars, 4, 0, 2, 2, 0)"}, 1},
    };
    for (const RewardCase& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        QuestInfo& q = Quest("paid", {Task(QuestTaskType::KillByBarrel, 1)}, c.rewards);
        BootAndStart({&q});
        GameObject& heroObject = GameObject::Create("Hero");
        heroObject.transform().SetPosition({4, 0, 2});
        game->hero = Ref<PlayerController>(&heroObject.AddComponent<PlayerController>());
        // Room and hero must be in place before the kill, because the rewards are paid inside that
        // call.
        game->freeSlots = c.freeSlots;
        quests->OnKillByBarrel();
        std::vector<std::pair<DropType, int>> granted;
        for (const DropUnit& u : game->addedResources) granted.emplace_back(u.DropType, u.Amount);
        EXPECT_EQ(granted, c.granted);
        EXPECT_EQ(drops->log.Named("SpawnSingleLootOnPoint"), c.dropped);
        EXPECT_EQ(game->log.Count("SpawnInfoFloatingText"), c.inventoryFull);
        if (c.inventoryFull > 0) {
            EXPECT_EQ(game->log.Named("SpawnInfoFloatingText")[0], "SpawnInfoFloatingText(INVENTORY FULL!, true)");
        }
    }
}

// Completing a quest: helpers and tutorial told, the clock reported, rewards,
// power scale, unlocked screen elements, the result screen told; a
// completion-screen quest then wins the level.
TEST_F(QuestsManagerChainTest, ACompletedQuestPaysUnlocksAndWinsWhenItShowsTheScreen) {
    QuestInfo& q = Quest("win", {Task(QuestTaskType::KillByBarrel, 1)}, {{DropType::Stars, 1}});
    q.showCompletionScreen = true;
    q.newDifficultyScale = 1.5f;
    q.uiElementToUnlock = {UIElementName::upgradesButton};
    QuestInfo& next = Quest("next", {Task(QuestTaskType::Build, 1)});
    // The callback changes the manager before the chain starts. The conflicting element is hidden
    // when the quest starts and shown again when it completes, ahead of the newly unlocked one.
    BootAndStart({&q, &next}, [](QuestsManager& m) { m.conflictingUIElements = {UIElementName::theWayButton}; });
    EXPECT_EQ(ui->log.Named("ChangeUIElementStates"), std::vector<std::string>{"ChangeUIElementStates(theWayButton, false)"});
    // Drops the calls made at the start, so the screen log below holds only those of the
    // completion.
    ui->log.Clear();

    // Everything checked below happens inside this one call. With no camera in the scene there is
    // no completion view to wait for, so the index has already moved on.
    quests->OnKillByBarrel();
    EXPECT_EQ(tutorial->log.Named("OnQuestComplete"), std::vector<std::string>{"OnQuestComplete(win)"});
    EXPECT_EQ(terrain->log.Count("OnQuestCompleted"), 2) << "at the start and at the end";
    EXPECT_EQ(enemies->log.Named("ScaleHittablesPower"), std::vector<std::string>{"ScaleHittablesPower(1.5)"});
    EXPECT_EQ(ui->log.Named("ChangeUIElementStates"),
              (std::vector<std::string>{"ChangeUIElementStates(theWayButton, true)",
                                        "ChangeUIElementStates(upgradesButton, true)"}));
    EXPECT_EQ(ui->log.Named("SetQuestInfo"), std::vector<std::string>{"SetQuestInfo(win)"});
    EXPECT_EQ(ui->log.Count("HideQuestPopups"), 1);
    ASSERT_EQ(game->addedResources.size(), 1u);
    EXPECT_EQ(game->log.Named("OnQuestCompleted").size(), 1u);
    EXPECT_FALSE(quests->IsQuestActive());
    EXPECT_EQ(quests->CurrentQuestIdx(), 1);
}

TEST_F(QuestsManagerChainTest, WithACameraTheNextQuestStartsAfterTheCompletionView) {
    QuestInfo& q = Quest("first", {Task(QuestTaskType::KillByBarrel, 1)});
    QuestInfo& next = Quest("second", {Task(QuestTaskType::Build, 1)});
    TestCameraController& camera = AddCamera();
    BootAndStart({&q, &next});
    quests->OnKillByBarrel();
    EXPECT_EQ(camera.log.calls, std::vector<std::string>{"ShowPlayerBigViewState()"});
    EXPECT_EQ(quests->CurrentQuestIdx(), 0) << "still the finished quest during the view";
    EXPECT_EQ(StoredProgress(), "1") << "a stop now finds the finished quest complete";

    // The view lasts about 1.5 s: at 1.4 s the finished quest is still current, and at 1.6 s the
    // index has moved and the camera follows the player again.
    StepSeconds(1.4f);
    EXPECT_EQ(quests->CurrentQuestIdx(), 0);
    StepSeconds(0.2f);
    EXPECT_EQ(quests->CurrentQuestIdx(), 1);
    EXPECT_EQ(camera.log.calls.back(), "SetFollowPlayerState()");
    StepSeconds(0.1f);
    EXPECT_FALSE(quests->IsQuestActive()) << "0.3 s after the view at the earliest";
    // The total is now 2.0 s, past the view and the 0.3 s wait that follows it.
    StepSeconds(0.3f);
    EXPECT_TRUE(quests->IsQuestActive());
    EXPECT_EQ(quests->GetCurrentQuestInfo()->id, "second");
}

TEST_F(QuestsManagerChainTest, WithoutACameraTheNextQuestFollowsAtOnce) {
    QuestInfo& q = Quest("first", {Task(QuestTaskType::KillByBarrel, 1)});
    QuestInfo& next = Quest("second", {Task(QuestTaskType::Build, 1)});
    BootAndStart({&q, &next});
    quests->OnKillByBarrel();
    EXPECT_EQ(quests->CurrentQuestIdx(), 1);
    EXPECT_EQ(StoredIndex(), 1);
    // The stored progress starts again at zero for the new quest's single task, and the new index
    // is stored along with it.
    EXPECT_EQ(StoredProgress(), "0");
    // Checks either side of the 0.3 s wait: nothing runs at 0.2 s, and the second quest does at
    // 0.4 s.
    StepSeconds(0.2f);
    EXPECT_FALSE(quests->IsQuestActive());
    StepSeconds(0.2f);
    EXPECT_TRUE(quests->IsQuestActive());
}

// A completed quest that does not repeat is skipped on later passes, once:
// a second such quest right after it is not.
TEST_F(QuestsManagerChainTest, ACompletedNonLoopableQuestIsSkippedOnce) {
    // The ids of completed quests that do not repeat are stored as one text, separated by
    // semicolons.
    PlayerPrefs::SetString(QuestsManager::NonLoopedCompletedQuestsKey, "two;three");
    std::vector<QuestInfo*> chain;
    for (const char* id : {"zero", "one", "two", "three", "four"})
        chain.push_back(&Quest(id, {Task(QuestTaskType::KillByBarrel, 1)}));
    chain[2]->isLoopable = false;
    chain[3]->isLoopable = false;
    // Starting at index 1, the next would be 2. "two" is stored as done and does not repeat, so
    // the index goes to 3. "three" meets the same test but is not passed over, and it is played
    // again.
    PlayerPrefs::SetInt(QuestsManager::QuestPrefsKey, 1);
    BootAndStart(chain);
    quests->OnKillByBarrel();
    EXPECT_EQ(quests->CurrentQuestIdx(), 3);
    StepSeconds(0.4f);
    quests->OnKillByBarrel();
    EXPECT_EQ(quests->CurrentQuestIdx(), 4);
    EXPECT_EQ(PlayerPrefs::GetString(QuestsManager::NonLoopedCompletedQuestsKey, ""), "two;three;three")
        << "appended without a duplicate test";
}

TEST_F(QuestsManagerChainTest, PastTheLastQuestTheChainRepeatsAndTheLevelRestartsLater) {
    std::vector<QuestInfo*> chain;
    for (const char* id : {"zero", "one", "two"}) chain.push_back(&Quest(id, {Task(QuestTaskType::KillByBarrel, 1)}));
    // Starts on the last of three quests, so completing it runs past the end. The chain then
    // continues at index 1 and not at 0.
    PlayerPrefs::SetInt(QuestsManager::QuestPrefsKey, 2);
    BootAndStart(chain);
    quests->OnKillByBarrel();
    EXPECT_EQ(quests->CurrentQuestIdx(), 1);
    EXPECT_EQ(StoredIndex(), 1);
    EXPECT_EQ(game->log.Count("RestartLevel"), 0);
    // The restart comes about 2.5 s after the completion: none at 2.4 s, one at 2.6 s. The new
    // index is already stored by then, so the restarted level can pick it up.
    StepSeconds(2.4f);
    EXPECT_EQ(game->log.Count("RestartLevel"), 0);
    StepSeconds(0.2f);
    EXPECT_EQ(game->log.Named("RestartLevel"), std::vector<std::string>{"RestartLevel(true)"});
}

TEST_F(QuestsManagerChainTest, AnArrivingQuestWhoseIdHoldsAnOffersIdOpensItLater) {
    // These two are never part of the chain. Only their ids matter: "q1_offer_hammer" contains
    // "offer_hammer", so that quest's arrival opens the first offer.
    QuestInfo& thor = Quest("offer_hammer", {});
    QuestInfo& cap = Quest("offer_shield", {});
    QuestInfo& empty = Quest("", {});
    QuestInfo& q0 = Quest("q0", {Task(QuestTaskType::KillByBarrel, 1)});
    QuestInfo& q1 = Quest("q1_offer_hammer", {Task(QuestTaskType::KillByBarrel, 1)});
    QuestInfo& q2 = Quest("q2_offer_shield", {Task(QuestTaskType::KillByBarrel, 1)});
    QuestInfo& q3 = Quest("q3", {Task(QuestTaskType::KillByBarrel, 1)});
    BootAndStart({&q0, &q1, &q2, &q3}, [&](QuestsManager& m) {
        m.questThorHammerOffer = Ref<QuestInfo>(&thor);
        m.questCapAmericaShieldOffer = Ref<QuestInfo>(&cap);
    });
    quests->OnKillByBarrel();  // q1 arrives
    // The delay is 3 s from the arrival: nothing at 2.9 s, the screen at 3.1 s.
    StepSeconds(2.9f);
    EXPECT_EQ(ui->log.Count("ShowThorWeaponOfferScreen"), 0);
    StepSeconds(0.2f);
    EXPECT_EQ(ui->log.Count("ShowThorWeaponOfferScreen"), 1);
    quests->OnKillByBarrel();  // q2 arrives
    StepSeconds(3.1f);
    EXPECT_EQ(ui->log.Count("ShowCapAmericaWeaponOfferScreen"), 1);
    EXPECT_EQ(ui->log.Count("ShowThorWeaponOfferScreen"), 1);

    // An offer quest with an empty id would be contained in every id: it matches none.
    quests->questThorHammerOffer = Ref<QuestInfo>(&empty);
    // Clearing the other offer leaves the empty id as the only candidate. Both are replaced while
    // the chain runs, so the manager has to look at them again at the next arrival.
    quests->questCapAmericaShieldOffer = {};
    quests->OnKillByBarrel();  // q3 arrives
    StepSeconds(3.5f);
    EXPECT_EQ(ui->log.Count("ShowThorWeaponOfferScreen"), 1);
    EXPECT_EQ(ui->log.Count("ShowCapAmericaWeaponOfferScreen"), 1);
}

TEST_F(QuestsManagerChainTest, TheHintAsksTheTutorialThenShowsTheTargetForTwoSeconds) {
    QuestInfo& q = Quest("hint", {Task(QuestTaskType::KillByBarrel, 1)});
    q.cameraHintMovePosition = {10, 2, -3};
    TestCameraController& camera = AddCamera();
    BootAndStart({&q});
    // Puts the camera in the follow state and then clears the log, so only calls caused by the
    // hint are counted.
    camera.SetFollowPlayerState();
    camera.log.Clear();

    // The tutorial is asked first and by default declines, so the camera goes to the quest's own
    // hint position.
    quests->PointAtQuestTarget();
    EXPECT_EQ(tutorial->log.Named("TryPointAtQuestTarget"), std::vector<std::string>{"TryPointAtQuestTarget(hint)"});
    EXPECT_EQ(camera.log.calls, std::vector<std::string>{"SetQuestTargetCoords(10, 2, -3)"});
    // A hint while one runs changes nothing, and the tutorial is not asked with the camera away.
    StepSeconds(1.0f);
    quests->PointAtQuestTarget();
    EXPECT_EQ(camera.log.calls.size(), 1u);
    EXPECT_EQ(tutorial->log.Count("TryPointAtQuestTarget"), 1);
    // Now 1.9 s after the first hint, and 0.2 s later 2.1 s. The camera returns on the first
    // hint's clock, so the second call has not extended it.
    StepSeconds(0.9f);
    EXPECT_EQ(camera.log.calls.size(), 1u);
    StepSeconds(0.2f);
    EXPECT_EQ(camera.log.calls.back(), "SetFollowPlayerState()");

    // A hint the tutorial takes leaves the camera alone.
    tutorial->takesHint = true;
    camera.log.Clear();
    quests->PointAtQuestTarget();
    EXPECT_TRUE(camera.log.calls.empty());
}

TEST_F(QuestsManagerChainTest, WithoutACameraTheHintIsTheTutorials) {
    QuestInfo& q = Quest("hint", {Task(QuestTaskType::KillByBarrel, 1)});
    BootAndStart({&q});
    // No camera was added, so the request to the tutorial is the only thing the manager can do
    // here.
    quests->PointAtQuestTarget();
    EXPECT_EQ(tutorial->log.Named("TryPointAtQuestTarget"), std::vector<std::string>{"TryPointAtQuestTarget(hint)"});
}

TEST_F(QuestsManagerChainTest, SkippingAllQuestsCompletesTheChainWithoutRewards) {
    std::vector<QuestInfo*> chain;
    for (const char* id : {"zero", "one", "two"})
        chain.push_back(&Quest(id, {Task(QuestTaskType::KillByBarrel, 1)}, {{DropType::Wood, 1}}));
    chain[2]->resourcesToUnlock = {DropType::Stones};
    LootObject& stones = Add<LootObject>("Stones");
    stones.lootType = DropType::Stones;
    BootAndStart(chain);
    EXPECT_FALSE(stones.gameObject().activeSelf()) << "hidden until its quest is done";
    EXPECT_FALSE(quests->IsQuestCompleted("zero"));
    // At index 0 of three the list holds the two quests still to come; the current one is not in
    // it.
    EXPECT_EQ(quests->GetFutureQuestsList().size(), 2u);

    // Completes all three quests in one call. Their unlocks are applied, but the Wood rewards are
    // not paid, and the stored index becomes 3, the chain's length, which leaves no current quest.
    quests->SkipAllQuests();
    for (const char* id : {"zero", "one", "two"}) EXPECT_TRUE(quests->IsQuestCompleted(id)) << id;
    EXPECT_FALSE(quests->HasActiveQuest());
    EXPECT_FALSE(quests->GetCurrentQuestInfo());
    EXPECT_TRUE(stones.gameObject().activeSelf());
    EXPECT_TRUE(game->addedResources.empty());
    EXPECT_EQ(StoredIndex(), 3);
    EXPECT_EQ(ui->log.Named("ShowQuestInfo").back(), "ShowQuestInfo(null)");
    EXPECT_EQ(quests->GetFutureQuestsList().size(), 3u) << "beyond the end: the whole chain";
    // Longer than the wait before a start, so a quest that was still to begin would show here.
    StepSeconds(1.0f);
    EXPECT_FALSE(quests->IsQuestActive());
}

// Placed loot of a type a quest unlocks shows when that quest is behind the
// current one; a type two quests list follows the later one.
TEST_F(QuestsManagerChainTest, PlacedLootShowsByTheQuestsAlreadyDone) {
    QuestInfo& a = Quest("a", {Task(QuestTaskType::KillByBarrel, 1)});
    QuestInfo& b = Quest("b", {Task(QuestTaskType::KillByBarrel, 1)});
    QuestInfo& c = Quest("c", {Task(QuestTaskType::KillByBarrel, 1)});
    // Iron is listed by both a and c, and Wood by a alone. With the stored index at 2, a and b are
    // done and c is current, so Wood shows and Iron does not.
    a.resourcesToUnlock = {DropType::Wood, DropType::Iron};
    c.resourcesToUnlock = {DropType::Iron};
    LootObject& wood = Add<LootObject>("Wood");
    wood.lootType = DropType::Wood;
    LootObject& iron = Add<LootObject>("Iron");
    iron.lootType = DropType::Iron;
    // Starts hidden, so the last check passes only if completing c switches it on.
    iron.gameObject().SetActive(false);
    LootObject& coins = Add<LootObject>("Coins");
    PlayerPrefs::SetInt(QuestsManager::QuestPrefsKey, 2);
    Boot({&a, &b, &c});
    // Only Init has run at this point, so the loot is sorted out before the level is announced or
    // a quest starts.
    quests->Init();
    EXPECT_TRUE(wood.gameObject().activeSelf());
    EXPECT_FALSE(iron.gameObject().activeSelf()) << "the later listing (quest c, not done) wins";
    EXPECT_TRUE(coins.gameObject().activeSelf()) << "listed by no quest";
    levelReady->Invoke();
    world->Step();
    quests->OnKillByBarrel();
    EXPECT_TRUE(iron.gameObject().activeSelf()) << "unlocked with quest c's rewards";
}

TEST_F(QuestsManagerChainTest, AQuestStoredCompleteIsPaidAndLeftAsSoonAsItStarts) {
    PlayerPrefs::SetInt(QuestsManager::QuestPrefsKey, 1);
    // One task of amount 1 with progress 1 is a complete quest. The test reports no action itself,
    // so the payment and the move to index 2 come from the start alone.
    PlayerPrefs::SetString(QuestsManager::QuestProgressPrefsKey, "1");
    QuestInfo& a = Quest("a", {Task(QuestTaskType::KillByBarrel, 1)});
    QuestInfo& b = Quest("b", {Task(QuestTaskType::KillByBarrel, 1)}, {{DropType::Stars, 2}});
    QuestInfo& c = Quest("c", {Task(QuestTaskType::Build, 1)});
    BootAndStart({&a, &b, &c});
    ASSERT_EQ(game->addedResources.size(), 1u);
    EXPECT_EQ(game->addedResources[0].Amount, 2);
    EXPECT_EQ(quests->CurrentQuestIdx(), 2);
    EXPECT_EQ(EventsNamed("quest_started").size(), 0u) << "completed before it was shown";
    EXPECT_EQ(EventsNamed("quest_ended").size(), 1u);
}

TEST_F(QuestsManagerChainTest, OpenTasksGetAPointerEverySecondAtTheirTargets) {
    // The pointers are numbered by a task's place in this list: MoveToPoint is 0 and KillEnemies
    // is 1. The Build task gets no pointer.
    QuestInfo& q = Quest("point", {Task(QuestTaskType::MoveToPoint, 1), Task(QuestTaskType::KillEnemies, 2, "Guard"),
                                   Task(QuestTaskType::SolvePuzzle, 1), Task(QuestTaskType::HookPoint, 1),
                                   Task(QuestTaskType::Build, 1)});
    GameObject& cam = GameObject::Create("Main Camera");
    cam.SetTag("MainCamera");
    cam.AddComponent<Camera>();
    BootAndStart({&q});
    // The targets are created after the quest has started, so they are found only because the
    // manager looks them up again at a refresh.
    GameObject& square = GameObject::Create("Square");
    entities->RegisterLevelEntity(&square.AddComponent<MoveQuestPoint>());
    GameObject& guard = GameObject::Create("Guard anchor");
    entities->anchorsByName["Guard"] = Ref<Transform>(&guard.transform());

    // The first refresh comes a second after the start: none at 0.9 s, one at 1.1 s.
    StepSeconds(0.9f);
    EXPECT_EQ(ui->log.Count("SetQuestTaskPointer"), 0);
    StepSeconds(0.2f);
    EXPECT_EQ(ui->log.Named("SetQuestTaskPointer"),
              (std::vector<std::string>{"SetQuestTaskPointer(0, Square, Info)", "SetQuestTaskPointer(1, Guard anchor, Enemy)"}));
    // A puzzle without a name has no target; a hook point with none registered finds none.
    EXPECT_EQ(entities->log.Named("GetClosestEntityTransformByName"),
              std::vector<std::string>{"GetClosestEntityTransformByName(Guard)"});

    // One step completes task 0, and its pointer is removed within the call. The next refresh
    // renews only task 1, which still keeps its own number.
    quests->OnMoveToPointQuestIncrease(1);
    EXPECT_EQ(ui->log.Named("RemoveQuestTaskPointer"), std::vector<std::string>{"RemoveQuestTaskPointer(0)"});
    ui->log.Clear();
    StepSeconds(1.0f);
    EXPECT_EQ(ui->log.Named("SetQuestTaskPointer"),
              std::vector<std::string>{"SetQuestTaskPointer(1, Guard anchor, Enemy)"});
    // No refresh while a level loads.
    game->levelLoading = true;
    ui->log.Clear();
    // Two seconds would hold at least one refresh, so an empty log means they are held back.
    StepSeconds(2.0f);
    EXPECT_EQ(ui->log.Count("SetQuestTaskPointer"), 0);
}

// The level-ended channel holds everything back until the next level is
// ready and injected again: authored on the wrong channel, it stops the chain.
TEST_F(QuestsManagerChainTest, TheLevelEndedChannelStopsTheChain) {
    EventSO ended;
    QuestInfo& a = Quest("a", {Task(QuestTaskType::KillByBarrel, 1)});
    QuestInfo& b = Quest("b", {Task(QuestTaskType::KillByBarrel, 1)});
    // The channel is bound before the start, so the manager is already listening when the test
    // raises it.
    BootAndStart({&a, &b}, [&](QuestsManager& m) { m.levelEndEvent = Ref<EventSO>(&ended); });
    ended.Invoke();
    quests->OnKillByBarrel();
    // Announcing the level again is not enough to reopen the chain, and after two seconds no quest
    // runs.
    levelReady->Invoke();
    StepSeconds(2.0f);
    EXPECT_FALSE(quests->IsQuestActive());
}

TEST_F(QuestsManagerChainTest, WithoutATutorialNothingHoldsTheChainBack) {
    // Set before the boot, so the chain starts with no tutorial to ask. The tutorial's part of the
    // start gate then counts as open.
    withTutorial = false;
    QuestInfo& q = Quest("alone", {Task(QuestTaskType::KillByBarrel, 1)});
    BootAndStart({&q});
    EXPECT_TRUE(quests->IsQuestActive());
}

}  // namespace
}  // namespace sky::test
