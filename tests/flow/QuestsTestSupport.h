/*
 * Boots a QuestsManager on a chain of quests built in code and lets tests read back what it did.
 * Quest makes the assets and the fixture owns them; Boot adds the services and the quest service
 * and runs one frame; EnterLevel then starts the level, and BootAndStart does all of this plus one
 * more frame. What the service does shows up in three places: the fakes, the analytics recording
 * read through Events and EventsNamed, and PlayerPrefs read through the Stored helpers. The
 * service pointers are filled by Boot, so a test must boot before it uses them.
 */
#pragma once
// The flow world (FlowWorldTestSupport.h) for the quest service: recording
// fakes of every service it calls (game controller, hub, tutorial,
// achievements, drops, enemies, terraforming, level entities), the real
// analytics service, quests made in code, and a level-ready channel to
// announce the level.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "bots/PatrollingBot.h"
#include "engine/core/GameObject.h"
#include "engine/storage/PlayerPrefs.h"
#include "flow/QuestInfo.h"
#include "flow/QuestsManager.h"
#include "framework/EventSO.h"
#include "framework/SystemsManager.h"
#include "sdk/analytics/AnalyticsJournal.h"
#include "services/AnalyticsManager.h"
#include "tests/flow/FlowWorldTestSupport.h"
#include "tests/support/AnalyticsText.h"
#include "tests/support/FakeAchievementManager.h"
#include "tests/support/FakeDropManager.h"
#include "tests/support/FakeEnemiesManager.h"
#include "tests/support/FakeGameController.h"
#include "tests/support/FakeGameUIController.h"
#include "tests/support/FakeLevelEntitiesManager.h"
#include "tests/support/FakeTerrainPartsManager.h"
#include "tests/support/FakeTutorialManager.h"
#include "tests/support/TestCameraController.h"

namespace sky::test {

// A task of a kind with its needed amount; `detail` fills the kind's name field.
inline QuestTask Task(QuestTaskType type, int needed, const std::string& detail = "") {
    // The kind decides which field receives the detail, so one string serves all kinds. A
    // KillEnemies task with detail "Wolf" gets enemyName "Wolf" and a questTaskName that ends in "
    // Wolf"; the other name fields keep their defaults.
    QuestTask t;
    t.questTaskType = type;
    t.neededAmount = needed;
    t.questTaskName = EnumToString(type) + (detail.empty() ? "" : " " + detail);
    switch (type) {
        case QuestTaskType::KillEnemies: t.enemyName = detail; break;
        case QuestTaskType::BotGetUp: t.botName = detail; break;
        case QuestTaskType::DestroyEnvironment: t.envName = detail; break;
        case QuestTaskType::SolvePuzzle: t.puzzleType = detail; break;
        case QuestTaskType::DestroyVehicle: t.vehicleType = detail; break;
        case QuestTaskType::HoldObject: t.holdableObjectName = detail; break;
        case QuestTaskType::GiveObject: t.holdableObjectHolderName = detail; break;
        case QuestTaskType::MoveToArea: t.areaName = detail; break;
        // For the remaining kinds the detail lives on only in questTaskName.
        default: break;
    }
    return t;
}

// The resource is an enum and not text, so it is set after Task has run. It does not enter
// questTaskName: two resource tasks of different types carry the same name.
inline QuestTask ResourceTask(DropType type, int needed) {
    QuestTask t = Task(QuestTaskType::GetResource, needed);
    t.resourceType = type;
    return t;
}

class QuestsTest : public FlowWorldTest {
protected:
    void SetUp() override {
        FlowWorldTest::SetUp();
        // The channels exist before Boot, which hands their addresses to the quest service.
        levelReady = std::make_unique<EventSO>();
        wiped = std::make_unique<EventSO>();
    }

    // A quest made in code; not a completion-screen quest unless asked.
    QuestInfo& Quest(const std::string& id, std::vector<QuestTask> tasks, std::vector<DropUnit> rewards = {}) {
        auto q = std::make_unique<QuestInfo>();
        q->id = id;
        q->questName = id + " name";
        q->questTasks = std::move(tasks);
        q->rewardsList = std::move(rewards);
        q->showCompletionScreen = false;
        // Moving the unique_ptr into assets, or a later growth of that vector, does not move the
        // quest itself, so the returned reference stays valid for the whole test.
        QuestInfo& ref = *q;
        assets.push_back(std::move(q));
        return ref;
    }

    // The services, then the quest service (configured before it starts),
    // then the registry; one frame runs the start steps.
    QuestsManager& Boot(const std::vector<QuestInfo*>& chain,
                        const std::function<void(QuestsManager&)>& configure = {}) {
        game = &Add<FakeGameController>("Game");
        ui = &Add<FakeGameUIController>("UI");
        // Set withTutorial to false before calling Boot to run without this service; tutorial then
        // stays null.
        if (withTutorial) tutorial = &Add<FakeTutorialManager>("Tutorial");
        achievements = &Add<FakeAchievementManager>("Achievements");
        drops = &Add<FakeDropManager>("Drops");
        enemies = &Add<FakeEnemiesManager>("Enemies");
        terrain = &Add<FakeTerrainPartsManager>("Terrain");
        entities = &Add<FakeLevelEntitiesManager>("Entities");
        analytics = &Add<AnalyticsManager>("Analytics");
        GameObject& go = GameObject::Create("Quests");
        // Inactive while its fields are filled, so the component does not wake up with an empty
        // chain and no channels.
        go.SetActive(false);
        quests = &go.AddComponent<QuestsManager>();
        for (QuestInfo* q : chain) quests->questsChain.emplace_back(q);
        quests->levelLoadEvent = Ref<EventSO>(levelReady.get());
        quests->progressWipedEvent = Ref<EventSO>(wiped.get());
        // Runs after the chain and the channels are set, so a test can replace those too. An empty
        // function is skipped.
        if (configure) configure(*quests);
        go.SetActive(true);
        Add<SystemsManager>("SystemsManager");
        world->Step();
        // Drops what the boot frame recorded, so tests see only the events that come after Boot.
        recording.Clear();
        return *quests;
    }

    // Level start, then the level announces itself.
    void EnterLevel() {
        quests->Init();
        levelReady->Invoke();
    }

    TestCameraController& AddCamera() { return Add<TestCameraController>("Camera"); }

    // Boots with the chain, enters the level and lets the first quest start.
    QuestsManager& BootAndStart(const std::vector<QuestInfo*>& chain,
                                const std::function<void(QuestsManager&)>& configure = {}) {
        // The recording is cleared inside Boot only, so the events of entering the level and of
        // the first quest's start are still there when this returns.
        Boot(chain, configure);
        EnterLevel();
        world->Step();
        return *quests;
    }

    // The title serves both as the name of the game object and as the bot's own title.
    PatrollingBot& Bot(const std::string& title) {
        PatrollingBot& bot = Add<PatrollingBot>(title);
        bot.title = title;
        return bot;
    }

    // Events of the event-analytics service as "name(params)".
    std::vector<std::string> Events() const {
        std::vector<std::string> out;
        for (const AnalyticsRecord& r : recording.records(AnalyticsService::EventAnalytics)) out.push_back(RecordText(r));
        return out;
    }
    std::vector<std::string> EventsNamed(const std::string& name) const {
        std::vector<std::string> out;
        for (const AnalyticsRecord& r : recording.records(AnalyticsService::EventAnalytics))
            if (r.eventName == name) out.push_back(RecordText(r));
        return out;
    }

    static std::string StoredProgress() { return PlayerPrefs::GetString(QuestsManager::QuestProgressPrefsKey, "<none>"); }
    static int StoredIndex() { return PlayerPrefs::GetInt(QuestsManager::QuestPrefsKey, -100); }
    static int StoredCount() { return PlayerPrefs::GetInt(QuestsManager::TotalQuestPrefsKey, -100); }

    bool withTutorial = true;
    // Owned here and passed on as plain addresses, like the quests in assets.
    std::unique_ptr<EventSO> levelReady, wiped;
    std::vector<std::unique_ptr<QuestInfo>> assets;
    FakeGameController* game = nullptr;
    FakeGameUIController* ui = nullptr;
    FakeTutorialManager* tutorial = nullptr;
    FakeAchievementManager* achievements = nullptr;
    FakeDropManager* drops = nullptr;
    FakeEnemiesManager* enemies = nullptr;
    FakeTerrainPartsManager* terrain = nullptr;
    FakeLevelEntitiesManager* entities = nullptr;
    AnalyticsManager* analytics = nullptr;
    QuestsManager* quests = nullptr;
};

}  // namespace sky::test
