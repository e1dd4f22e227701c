#pragma once
// The flow world (FlowWorldTestSupport.h) for the game controller: recording
// fakes of the services it calls (hub, quests, enemies, drops, ads,
// terraforming), the real pause and analytics services, and the fixture
// scenes of tests/flow/fixtures (levels A, B, C, R1, R2 and a portal target
// with a test hero and two hint objects, a bare scene, a scene of bots with
// drop tables, a broken scene).
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/storage/PlayerPrefs.h"
#include "flow/GameController.h"
#include "flow/LevelSequence.h"
#include "framework/EventSO.h"
#include "framework/PauseManager.h"
#include "framework/SystemsManager.h"
#include "services/AnalyticsManager.h"
#include "tests/flow/FlowWorldTestSupport.h"
#include "tests/support/FakeAdsManager.h"
#include "tests/support/FakeDropManager.h"
#include "tests/support/FakeEnemiesManager.h"
#include "tests/support/FakeGameUIController.h"
#include "tests/support/FakeQuestsManager.h"
#include "tests/support/FakeTerrainPartsManager.h"
#include "tests/support/TestPlayerController.h"
#include "ui/FloatingText.h"

namespace sky::test {

// Counts the raises of an event channel.
class ChannelCounter : public MonoBehaviour {
public:
    static void Describe(TypeBuilder<ChannelCounter>& t) { t.Base<MonoBehaviour>(); }
    void Listen(EventSO& channel) { channel.Subscribe(this, &ChannelCounter::OnRaised); }
    void OnRaised() { ++raised; }
    int raised = 0;
};

class GameControllerTest : public FlowWorldTest {
protected:
    void SetUp() override {
        FlowWorldTest::SetUp();
        TypeRegistry::Global().Register<ChannelCounter>("Test.ChannelCounter");
        levelsAsset = std::make_unique<LevelSequence>();
        for (const char* name : {"LevelA", "LevelB", "LevelC"}) levelsAsset->levelsList.push_back(Level(name));
        levelsAsset->repeatingLevelsList = {"R1", "R2"};
        coins = std::make_unique<EventSO>();
        stars = std::make_unique<EventSO>();
        levelReady = std::make_unique<EventSO>();
        wiped = std::make_unique<EventSO>();
    }

    void TearDown() override {
        TestPlayerController::mirrorNewHeroesTo = nullptr;
        FlowWorldTest::TearDown();
    }

    static LevelInfo Level(const std::string& name, const std::string& title = "") {
        LevelInfo info;
        info.levelName = name;
        info.levelTitle = title.empty() ? name + " title" : title;
        return info;
    }

    // The services, then the controller (configured before it awakes), then
    // the registry. The controller's first frame (its first level load) comes
    // with the first step.
    GameController& Boot(const std::function<void(GameController&)>& configure = {}) {
        ui = &Add<FakeGameUIController>("UI");
        ui->levelLoaded = Ref<EventSO>(levelReady.get());
        quests = &Add<FakeQuestsManager>("Quests");
        enemies = &Add<FakeEnemiesManager>("Enemies");
        drops = &Add<FakeDropManager>("Drops");
        ads = &Add<FakeAdsManager>("Ads");
        terrain = &Add<FakeTerrainPartsManager>("Terrain");
        pause = &Add<PauseManager>("Pause");
        analytics = &Add<AnalyticsManager>("Analytics");
        for (CallLog* log : {&ui->log, &quests->log, &enemies->log, &drops->log, &ads->log, &terrain->log}) log->Clear();

        GameObject& go = GameObject::Create("GameController");
        go.SetActive(false);
        game = &go.AddComponent<GameController>();
        game->levels = Ref<LevelSequence>(levelsAsset.get());
        game->goldPickupEventSO = Ref<EventSO>(coins.get());
        game->staEventSo = Ref<EventSO>(stars.get());
        game->progressWipedEvent = Ref<EventSO>(wiped.get());
        if (configure) configure(*game);
        go.SetActive(true);
        Add<SystemsManager>("SystemsManager");
        return *game;
    }

    // Steps until the running level load has handed the screen back.
    void RunUntilLoaded(int maxFrames = 400) {
        world->Step();
        for (int i = 0; i < maxFrames && game->IsLevelLoadingStarted(); ++i) world->Step();
        ASSERT_FALSE(game->IsLevelLoadingStarted()) << "the level load did not finish";
    }

    GameController& BootAndLoad(const std::function<void(GameController&)>& configure = {}) {
        Boot(configure);
        RunUntilLoaded();
        return *game;
    }

    TestPlayerController* Hero() const { return dynamic_cast<TestPlayerController*>(game->GetPlayerController().Get()); }

    static std::string Stored() { return PlayerPrefs::GetString(GameController::PlayerSavesPrefsKey, ""); }
    static void Store(const std::string& text) { PlayerPrefs::SetString(GameController::PlayerSavesPrefsKey, text); }

    std::vector<std::string> EventNames() const {
        std::vector<std::string> out;
        for (const AnalyticsRecord& rec : recording.records(AnalyticsService::EventAnalytics))
            out.push_back(rec.eventName);
        return out;
    }

    std::unique_ptr<LevelSequence> levelsAsset;
    std::unique_ptr<EventSO> coins, stars, levelReady, wiped;
    FakeGameUIController* ui = nullptr;
    FakeQuestsManager* quests = nullptr;
    FakeEnemiesManager* enemies = nullptr;
    FakeDropManager* drops = nullptr;
    FakeAdsManager* ads = nullptr;
    FakeTerrainPartsManager* terrain = nullptr;
    PauseManager* pause = nullptr;
    AnalyticsManager* analytics = nullptr;
    GameController* game = nullptr;
};

}  // namespace sky::test
