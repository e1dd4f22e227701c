#pragma once
// A headless world for the bots' body and services: recording fakes of the
// game controller, the hub, the quest service and the level-entity
// registry, the real enemies manager and analytics service with the
// registry, bots, walls and a test hero made in code, the real assets
// folder, and a clock of one physics step a frame.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/GameApp.h"
#include "bots/EnemiesManager.h"
#include "bots/PatrollingBot.h"
#include "engine/core/AssetDatabase.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/LayerMask.h"
#include "engine/storage/PlayerPrefs.h"
#include "framework/SystemsManager.h"
#include "tests/support/GameWorldTest.h"
#include "sdk/analytics/AnalyticsJournal.h"
#include "services/AnalyticsManager.h"
#include "tests/support/AnalyticsText.h"
#include "tests/support/FakeGameController.h"
#include "tests/support/FakeGameUIController.h"
#include "tests/support/FakeLevelEntitiesManager.h"
#include "tests/support/FakeQuestsManager.h"
#include "tests/support/TestHittable.h"
#include "tests/support/TestPlayerController.h"

namespace sky::test {

inline void RegisterBotsTestTypes() {
    RegisterAllTypes();
    TypeRegistry& r = TypeRegistry::Global();
    r.Register<FakeGameController>("Test.FakeGameController");
    r.Register<FakeGameUIController>("Test.FakeGameUIController");
    r.Register<FakeQuestsManager>("Test.FakeQuestsManager");
    r.Register<FakeLevelEntitiesManager>("Test.FakeLevelEntitiesManager");
    r.Register<TestPlayerController>("Test.TestPlayerController");
    r.Register<TestHittable>("Test.TestHittable");
}

class BotsTest : public GameWorldTest {
protected:
    void RegisterTypes() override { RegisterBotsTestTypes(); }

    template <class T>
    T& Add(const std::string& name) {
        return GameObject::Create(name).AddComponent<T>();
    }

    // The fakes, the enemies manager and the analytics service, then the
    // registry, so everything made later is injected at once.
    void Boot() {
        game = &Add<FakeGameController>("Game");
        ui = &Add<FakeGameUIController>("UI");
        quests = &Add<FakeQuestsManager>("Quests");
        entities = &Add<FakeLevelEntitiesManager>("Entities");
        analytics = &Add<AnalyticsManager>("Analytics");
        enemies = &Add<EnemiesManager>("Enemies");
        Add<SystemsManager>("SystemsManager");
        Step();
        recording.Clear();
    }

    // A bot tagged "Enemy", configured before it wakes.
    PatrollingBot& Bot(const std::string& title, const Vector3& at = Vector3::zero(),
                       const std::function<void(PatrollingBot&)>& configure = {}) {
        GameObject& go = GameObject::Create(title);
        go.SetActive(false);
        go.SetTag("Enemy");
        go.transform().SetPosition(at);
        PatrollingBot& bot = go.AddComponent<PatrollingBot>();
        bot.title = title;
        if (configure) configure(bot);
        go.SetActive(true);
        return bot;
    }

    // A static box on a layer.
    GameObject& Block(const std::string& name, const Vector3& center, const Vector3& size,
                      const std::string& layer = "Wall") {
        GameObject& go = GameObject::Create(name);
        go.SetLayer(LayerMask::NameToLayer(layer));
        go.transform().SetPosition(center);
        go.AddComponent<BoxCollider>().SetSize(size);
        return go;
    }

    // The hero on "Player" with a character collider, handed out by the game controller.
    TestPlayerController& Hero(const Vector3& at = Vector3::zero()) {
        GameObject& go = GameObject::Create("Hero");
        go.SetTag("Player");
        go.SetLayer(LayerMask::NameToLayer("Player"));
        go.transform().SetPosition(at);
        go.AddComponent<CharacterController>();
        TestPlayerController& hero = go.AddComponent<TestPlayerController>();
        if (game) game->hero = Ref<PlayerController>(&hero);
        return hero;
    }

    // Event-analytics events of that name as "name(params)".
    std::vector<std::string> Events(const std::string& name) const {
        std::vector<std::string> out;
        for (const AnalyticsRecord& r : recording.records(AnalyticsService::EventAnalytics))
            if (r.eventName == name) out.push_back(RecordText(r));
        return out;
    }
    static int StoredKills() { return PlayerPrefs::GetInt(EnemiesManager::KilledEnemyCountName, -100); }

    ScopedAnalyticsRecording recording;
    FakeGameController* game = nullptr;
    FakeGameUIController* ui = nullptr;
    FakeQuestsManager* quests = nullptr;
    FakeLevelEntitiesManager* entities = nullptr;
    AnalyticsManager* analytics = nullptr;
    EnemiesManager* enemies = nullptr;

};

}  // namespace sky::test
