#pragma once
// A headless world holding the hub fixture (tests/ui/fixtures/HubScene.json):
// the hub on a small canvas with one of each widget it drives, recording
// fakes for the game controller, quests, tutorial, ads, sound and drops, the real
// pause, input and analytics services, an in-memory preference store and a
// stepped clock.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/AssetDatabase.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneLoader.h"
#include "engine/core/Time.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/core/WorldFind.h"
#include "engine/input/InputSystem.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/ui/Text.h"
#include "engine/ui/UISystem.h"
#include "framework/PoolSystem.h"
#include "framework/SoundManager.h"
#include "framework/SystemsManager.h"
#include "sdk/analytics/AnalyticsJournal.h"
#include "tests/support/UiTestTypes.h"
#include "ui/GameUIController.h"

namespace sky::test {

inline std::filesystem::path SourcePath(const std::string& relative) {
    return std::filesystem::path(SKYCASTER_SOURCE_DIR) / relative;
}

class HubTest : public ::testing::Test {
protected:
    static constexpr float kFrame = 0.05f;

    void SetUp() override {
        RegisterUiTestTypes();
        PlayerPrefs::OpenInMemory();
        SystemsManager::ResetRegistry();
        previousRoot_ = AssetDatabase::root();
        AssetDatabase::SetRoot(SourcePath("assets"));
        previousAxes_ = InputSystem::defaultAxesFile();
        InputSystem::SetDefaultAxesFile(SourcePath("assets/input/axes.json"));
        world = std::make_unique<World>();
        world->SetFrameDelta(kFrame);
        world->System<UISystem>().SetScreenSizeOverride(1920, 1080);
    }
    void TearDown() override {
        world.reset();
        SystemsManager::ResetRegistry();
        PlayerPrefs::Close();
        AssetDatabase::UnloadAll();
        AssetDatabase::SetRoot(previousRoot_);
        InputSystem::SetDefaultAxesFile(previousAxes_);
    }

    // Loads a scene file holding the hub and its fakes, and finds them.
    void Load(const std::string& fixture = "tests/ui/fixtures/HubScene.json") {
        std::ifstream in(SourcePath(fixture));
        StagedObjects staged;
        std::string error;
        Scene* scene = SceneLoader::BuildSceneDocument(*world, Json::parse(in), fixture, "LoadingScene", staged, error);
        ASSERT_NE(scene, nullptr) << error;
        world->SetActiveScene(*scene);
        SceneLoader::Activate(*world, staged);
        hub = world->FindObjectOfType<GameUIController>(true);
        game = world->FindObjectOfType<FakeGameController>(true);
        quests = world->FindObjectOfType<FakeQuestsManager>(true);
        tutorial = world->FindObjectOfType<FakeTutorialManager>(true);
        ads = world->FindObjectOfType<FakeAdsManager>(true);
        sound = world->FindObjectOfType<FakeSoundManager>(true);
        drops = world->FindObjectOfType<FakeDropManager>(true);
        // A scene may hold the real sound service instead of the fake.
        ASSERT_TRUE(hub && game && quests && tutorial && ads && drops);
        ASSERT_TRUE(sound || world->FindObjectOfType<SoundManager>(true));
        analytics.Clear();  // the analytics service's own start-up events
        ads->adAvailable = true;
        ads->holdRewards = true;
    }

    // A hero in the scene, as a level would bring one.
    TestPlayerController& AddHero(const Vector3& at = Vector3(0, 0, 0)) {
        GameObject& go = GameObject::Create("Hero");
        go.transform().SetPosition(at);
        auto& hero = go.AddComponent<TestPlayerController>();
        game->hero = Ref<PlayerController>(&hero);
        return hero;
    }

    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) world->Step();
    }
    // Steps until `seconds` of frame time have passed.
    void StepSeconds(float seconds) { Step(static_cast<int>(seconds / kFrame + 0.5f)); }

    GameObject& Find(const std::string& path) const {
        GameObject* go = FindPath(path);
        EXPECT_NE(go, nullptr) << path;
        return *go;
    }
    GameObject* FindPath(const std::string& path) const {
        GameObject* at = &hub->gameObject();
        std::stringstream parts(path);
        std::string part;
        while (std::getline(parts, part, '/')) {
            GameObject* next = nullptr;
            for (const auto& child : at->children())
                if (child->name() == part) next = child.get();
            if (!next) return nullptr;
            at = next;
        }
        return at;
    }
    bool Shown(const std::string& path) const { return Find(path).activeSelf(); }
    std::string TextOf(const std::string& path) const {
        const Text* label = Find(path).GetComponent<Text>();
        return label ? label->text() : "<no text>";
    }
    std::vector<std::string> EventNames() const {
        std::vector<std::string> out;
        for (const AnalyticsRecord& r : analytics.records(AnalyticsService::EventAnalytics))
            out.push_back(r.eventName);
        return out;
    }

    ScopedAnalyticsRecording analytics;
    std::unique_ptr<World> world;
    GameUIController* hub = nullptr;
    FakeGameController* game = nullptr;
    FakeQuestsManager* quests = nullptr;
    FakeTutorialManager* tutorial = nullptr;
    FakeAdsManager* ads = nullptr;
    FakeSoundManager* sound = nullptr;
    FakeDropManager* drops = nullptr;

private:
    std::filesystem::path previousRoot_;
    std::filesystem::path previousAxes_;
};

}  // namespace sky::test
