#pragma once
// A headless world for the world objects: the combat fixture (game
// controller, hub and enemies fakes, a hero with a Telekinesis rig, debuff
// assets, one physics step a frame) plus recording fakes of the quest,
// sound and drop services, the real entity registry and analytics service,
// recording bots (the bot's own life cycle runs), and props built in code: each configured on an inactive
// object before it wakes.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsLayers.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Mesh.h"
#include "engine/ui/Image.h"
#include "sdk/analytics/AnalyticsJournal.h"
#include "services/AnalyticsManager.h"
#include "tests/hero/CombatTestSupport.h"
#include "tests/support/AnalyticsText.h"
#include "tests/support/FakeDropManager.h"
#include "tests/support/FakeQuestsManager.h"
#include "tests/support/FakeSoundManager.h"
#include "tests/support/TestBot.h"
#include "world/LevelEntitiesManager.h"

namespace sky::test {

class WorldTest : public CombatTest {
protected:
    static constexpr int kEnemyLayer = 9;
    static constexpr int kGlassLayer = 16;

    void SetUp() override {
        CombatTest::SetUp();
        TypeRegistry& r = TypeRegistry::Global();
        r.Register<FakeQuestsManager>("Test.FakeQuestsManager");
        r.Register<FakeSoundManager>("Test.FakeSoundManager");
        r.Register<FakeDropManager>("Test.FakeDropManager");
        r.Register<TestBot>("Test.TestBot");
    }

    // The shipped layer names (prefabs name their masks by layer).
    static void LoadLayerTable() {
        PhysicsLayers::Global().LoadFile(
            (std::filesystem::path(SKYCASTER_SOURCE_DIR) / "assets/physics/layers.json").string());
    }

    // The services, then the registry: everything made later is injected.
    void BootWorld() {
        game = &GameObject::Create("Game").AddComponent<FakeGameController>();
        ui = &GameObject::Create("UI").AddComponent<FakeGameUIController>();
        enemies = &GameObject::Create("Enemies").AddComponent<FakeEnemiesManager>();
        quests = &GameObject::Create("Quests").AddComponent<FakeQuestsManager>();
        sound = &GameObject::Create("Sound").AddComponent<FakeSoundManager>();
        drops = &GameObject::Create("Drops").AddComponent<FakeDropManager>();
        entities = &GameObject::Create("Entities").AddComponent<LevelEntitiesManager>();
        analytics = &GameObject::Create("Analytics").AddComponent<AnalyticsManager>();
        GameObject::Create("SystemsManager").AddComponent<SystemsManager>();
        Step();
        recording.Clear();
    }

    // A component of type T on a fresh inactive object (a unit box collider
    // first), configured, then switched on.
    template <class T>
    T& Make(const std::string& name, const Vector3& at, const std::function<void(T&)>& configure = {},
            bool withCollider = true) {
        GameObject& go = GameObject::Create(name);
        go.SetActive(false);
        go.transform().SetPosition(at);
        if (withCollider) go.AddComponent<BoxCollider>();
        T& component = go.AddComponent<T>();
        if (configure) configure(component);
        go.SetActive(true);
        return component;
    }

    // A bot on the enemy layer with a kinematic body.
    TestBot& Bot(const std::string& title, const Vector3& at, float health = 100.0f) {
        GameObject& go = GameObject::Create(title);
        go.SetLayer(kEnemyLayer);
        go.transform().SetPosition(at);
        go.AddComponent<BoxCollider>();
        go.AddComponent<Rigidbody>().SetIsKinematic(true);
        TestBot& bot = go.AddComponent<TestBot>();
        bot.title = title;
        bot.currentHealth = health;
        return bot;
    }

    // A cube renderer under `parent` with a material of its own colour.
    MeshRenderer& AddMesh(Transform& parent, const Color& color = Color(0.5f, 0.5f, 0.5f, 1.0f)) {
        GameObject& go = GameObject::Create("Mesh", &parent);
        go.AddComponent<MeshFilter>().SetSharedMesh(sky::Mesh::Primitive(PrimitiveType::Cube));
        MeshRenderer& renderer = go.AddComponent<MeshRenderer>();
        auto material = Material::Create("Lit");
        material->SetColor(color);
        renderer.SetSharedMaterial(material);
        return renderer;
    }

    // A filled health bar inside its own container under `parent`.
    Image& HealthBar(Transform& parent) {
        GameObject& container = GameObject::Create("Bar", &parent);
        GameObject& fill = GameObject::Create("Fill", &container.transform());
        return fill.AddComponent<Image>();
    }

    // Events of the event-analytics service as "name(params)".
    std::vector<std::string> EventsNamed(const std::string& name) const {
        std::vector<std::string> out;
        for (const AnalyticsRecord& rec : recording.records(AnalyticsService::EventAnalytics))
            if (rec.eventName == name) out.push_back(RecordText(rec));
        return out;
    }

    std::vector<std::string> StatusTexts() const {
        std::vector<std::string> out;
        for (const auto& s : ui->statusTexts) out.push_back(s.text);
        return out;
    }
    std::vector<std::string> CombatTexts() const {
        std::vector<std::string> out;
        for (const auto& s : ui->combatTexts) out.push_back(s.text);
        return out;
    }

    FakeQuestsManager* quests = nullptr;
    FakeSoundManager* sound = nullptr;
    FakeDropManager* drops = nullptr;
    LevelEntitiesManager* entities = nullptr;
    AnalyticsManager* analytics = nullptr;
    ScopedAnalyticsRecording recording;
};

}  // namespace sky::test
