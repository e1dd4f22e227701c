// A new player's first runs, headless from the consent scene with the privacy
// policy accepted: the services scene loads the first level (the skin
// selector, no hero, no tutorial phase) behind the loading screen, reports
// the loading events in order and stores a sound save record; a second run
// counts one more session; an unreadable record is kept aside and a new game
// starts; a save at level 1 starts in the hub. Then, in a world stepped here
// from a save at level 1, the hero is respawned with its inputs on and a
// restart reloads the one level.
#include <fstream>
#include <iterator>

#include <nlohmann/json.hpp>

#include "engine/core/AssetDatabase.h"
#include "engine/core/SceneManager.h"
#include "engine/core/World.h"
#include "engine/core/WorldFind.h"
#include "engine/input/InputSystem.h"
#include "engine/physics/PhysicsLayers.h"
#include "flow/GameController.h"
#include "hero/PlayerController.h"
#include "sdk/analytics/AnalyticsJournal.h"
#include "engine/storage/JsonRecord.h"
#include "tests/app/AppTestSupport.h"
#include "tests/support/AnalyticsText.h"

namespace sky::test {
namespace {

constexpr double kSeconds = 10;  // the first level is up after about 4 s

class FirstLevelTest : public AppRunTest {
protected:
    int RunSeconds() {
        AppOptions o;
        o.seconds = kSeconds;
        return Run(o);
    }
    // A record of a game that has reached the level of this number.
    void StoreSaveAtLevel(int levelNumber) {
        PlayerSaves saves;
        saves.currentLevelNumber = levelNumber;
        PlayerPrefs::Open(dir);
        PlayerPrefs::SetString("playerSaves", ToJson(saves));
        PlayerPrefs::Close();
    }
    PlayerSaves StoredRecord() const {
        PlayerSaves saves;
        EXPECT_TRUE(FromJson(PlayerPrefs::GetString("playerSaves", ""), saves));
        return saves;
    }
};

TEST_F(FirstLevelTest, AcceptedPolicyLeadsIntoTheStartSceneAndStoresTheRecord) {
    Store("PlayerConsent", 1);
    ASSERT_EQ(RunSeconds(), 0);

    std::vector<std::string> flow;
    int sessionReported = -1;
    for (const nlohmann::json& e : JournalEvents(dir / AnalyticsJournal::kFileName)) {
        const std::string name = e["event"];
        if (name == "loading_start" || name == "level_started" || name == "loading_finish" || name == "session_start")
            flow.push_back(name);
        if (name == "level_started") {
            EXPECT_NE(e.dump().find("Start_Scene"), std::string::npos) << e.dump();
        }
        if (name == "session_start") sessionReported = e["params"][0]["value"];
    }
    EXPECT_EQ(flow, (std::vector<std::string>{"loading_start", "level_started", "loading_finish", "session_start"}));
    EXPECT_EQ(sessionReported, 1);

    const std::string text = PlayerPrefs::GetString("playerSaves", "");
    EXPECT_EQ(text, ToJson(StoredRecord())) << "compact, the fourteen keys in order";
    EXPECT_EQ(StoredRecord().currentInventorySize, 1000000);
    EXPECT_EQ(StoredRecord().sessionNumber, 2);
    EXPECT_EQ(StoredRecord().currentWeapon, MagicSchool::Fire);
    EXPECT_NE(text.find(R"("currentWeapon":10,)"), std::string::npos);
    EXPECT_EQ(StoredRecord().currentLevelNumber, 0);
    EXPECT_FALSE(PlayerPrefs::HasKey("lastTutorialPhase")) << "no tutorial phase before the hub";
    EXPECT_EQ(FileText(dir / "skycaster.log").find("[error]"), std::string::npos) << FileText(dir / "skycaster.log");

    PlayerPrefs::Close();
    ASSERT_EQ(RunSeconds(), 0);
    EXPECT_EQ(StoredRecord().sessionNumber, 3);
    EXPECT_EQ(FileText(dir / "skycaster.log").find("[error]"), std::string::npos) << FileText(dir / "skycaster.log");
}

TEST_F(FirstLevelTest, AnUnreadableRecordIsKeptAsideAndANewGameStarts) {
    Store("PlayerConsent", 1);
    PlayerPrefs::Open(dir);
    PlayerPrefs::SetString("playerSaves", "not json");
    PlayerPrefs::Close();
    ASSERT_EQ(RunSeconds(), 0);
    EXPECT_EQ(PlayerPrefs::GetString("playerSaves.bak", ""), "not json");
    EXPECT_EQ(StoredRecord().currentLevelNumber, 0);
    EXPECT_EQ(StoredRecord().sessionNumber, 2);
    const std::string log = FileText(dir / "skycaster.log");
    EXPECT_NE(log.find("[error]"), std::string::npos);
    EXPECT_NE(log.find("\"playerSaves\""), std::string::npos) << log;
}

TEST_F(FirstLevelTest, ASaveAtLevelOneStartsInTheHub) {
    Store("PlayerConsent", 1);
    StoreSaveAtLevel(1);
    ASSERT_EQ(RunSeconds(), 0);
    std::vector<std::string> levels;
    for (const nlohmann::json& e : JournalEvents(dir / AnalyticsJournal::kFileName))
        if (e["event"] == "level_started") levels.push_back(e["params"][0]["value"]);
    EXPECT_EQ(levels, std::vector<std::string>{"Hub_Scene_New"});
    EXPECT_EQ(StoredRecord().currentLevelNumber, 1);
}

TEST_F(FirstLevelTest, TheHeroIsRespawnedAndARestartReloadsTheOneLevel) {
    Store("PlayerConsent", 1);
    Store("PlayedIntroKey", 1);  // the intro hides the hero while it plays
    StoreSaveAtLevel(1);
    PlayerPrefs::Open(dir);
    SystemsManager::ResetRegistry();
    ConsentStatus::ResetForTesting();
    RegisterAllTypes();
    const auto previousRoot = AssetDatabase::root();
    AssetDatabase::SetRoot(std::filesystem::path(SKYCASTER_SOURCE_DIR) / "assets");
    InputSystem::SetDefaultAxesFile(std::filesystem::path(SKYCASTER_SOURCE_DIR) / "assets/input/axes.json");
    PhysicsLayers::Global().LoadFile(std::string(SKYCASTER_SOURCE_DIR) + "/assets/physics/layers.json");
    ScopedAnalyticsRecording recording;
    {
        World world;
        world.SetFrameDelta(1.0f / 60.0f);
        SceneManager& scenes = world.System<SceneManager>();
        ASSERT_NE(scenes.LoadScene("Consent"), nullptr);
        GameController* game = nullptr;
        auto levelUp = [&] {
            game = world.FindObjectOfType<GameController>();
            return game && game->GetCurrentLevelName() == "Hub_Scene_New" && !game->IsLevelLoadingStarted();
        };
        for (int i = 0; i < 1200 && !levelUp(); ++i) world.Step();
        ASSERT_TRUE(levelUp());
        PlayerController* hero = game->GetPlayerController().Get();
        ASSERT_NE(hero, nullptr);
        EXPECT_TRUE(hero->AreInputsActive());
        EXPECT_EQ(hero->gameObject().tag(), "Player");

        recording.Clear();
        game->RestartLevel(true);
        for (int i = 0; i < 1200 && game->IsLevelLoadingStarted(); ++i) world.Step();
        ASSERT_FALSE(game->IsLevelLoadingStarted());
        int copies = 0;
        for (int i = 0; i < scenes.sceneCount(); ++i) copies += scenes.GetSceneAt(i)->name() == "Hub_Scene_New";
        EXPECT_EQ(copies, 1);
        EXPECT_EQ(world.FindObjectsOfType<PlayerController>().size(), 1u);
        EXPECT_EQ(StoredRecord().deathsCounter, 1);
        const auto events = recording.records(AnalyticsService::EventAnalytics);
        ASSERT_FALSE(events.empty());
        EXPECT_EQ(events.front().eventName, "level_restart");
        EXPECT_NE(RecordText(events.front()).find("restart_count:int=1"), std::string::npos)
            << RecordText(events.front());
        ASSERT_TRUE(game->GetPlayerController());
        EXPECT_TRUE(game->GetPlayerController()->AreInputsActive());
    }
    AssetDatabase::UnloadAll();
    AssetDatabase::SetRoot(previousRoot);
}

}  // namespace
}  // namespace sky::test
