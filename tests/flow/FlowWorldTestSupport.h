#pragma once
// The start every flow test shares, the same whatever ran before it in the
// process: the game's own type table (with the test stand-ins the fixture
// scenes name), the shipped input axes and layer table, tests/flow/fixtures
// as the asset root, an in-memory preference store, a fresh services
// registry, consent, social and haptics state cleared, reachable network, a
// fixed random seed, recorded analytics and a headless world stepping fixed
// frames.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "app/GameApp.h"
#include "engine/core/AssetDatabase.h"
#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/input/InputSystem.h"
#include "engine/math/Random.h"
#include "engine/physics/PhysicsLayers.h"
#include "engine/storage/PlayerPrefs.h"
#include "framework/SystemsManager.h"
#include "sdk/ads/Reachability.h"
#include "sdk/analytics/AnalyticsJournal.h"
#include "sdk/haptics/Haptics.h"
#include "sdk/social/SocialPlatform.h"
#include "services/ConsentStatus.h"
#include "tests/support/FakeDropManager.h"
#include "tests/support/FakeGameUIController.h"
#include "tests/support/TestCameraController.h"
#include "tests/support/TestPlayerController.h"

namespace sky::test {

class FlowWorldTest : public ::testing::Test {
protected:
    static constexpr float kFrame = 0.1f;

    explicit FlowWorldTest(float frame = kFrame) : frame_(frame) {}

    void SetUp() override {
        RegisterAllTypes();
        TypeRegistry& r = TypeRegistry::Global();
        r.Register<TestPlayerController>("Test.PlayerController");
        r.Register<TestCameraController>("Test.CameraController");
        r.Register<FakeGameUIController>("Test.GameUIController");
        r.Register<FakeDropManager>("Test.DropManager");
        const std::filesystem::path source(SKYCASTER_SOURCE_DIR);
        previousRoot_ = AssetDatabase::root();
        AssetDatabase::SetRoot(source / "tests/flow/fixtures");
        previousAxes_ = InputSystem::defaultAxesFile();
        InputSystem::SetDefaultAxesFile(source / "assets/input/axes.json");
        PhysicsLayers::Global().LoadFile((source / "assets/physics/layers.json").string());
        PlayerPrefs::OpenInMemory();
        SystemsManager::ResetRegistry();
        ConsentStatus::ResetForTesting();
        SocialPlatform::ResetForTesting();
        Haptics::ResetForTesting();
        Reachability::SetReachabilityForTesting(NetworkReachability::ReachableViaLocalAreaNetwork);
        Random::InitState(7);
        NewWorld();
    }

    void TearDown() override {
        world.reset();
        SystemsManager::ResetRegistry();
        ConsentStatus::ResetForTesting();
        Reachability::SetReachabilityForTesting(std::nullopt);
        PlayerPrefs::Close();
        AssetDatabase::UnloadAll();
        AssetDatabase::SetRoot(previousRoot_);
        InputSystem::SetDefaultAxesFile(previousAxes_);
    }

    // A new world and services registry and no recorded analytics, for the
    // next case of a table; the store keeps what the last case left.
    void FreshWorld() {
        world.reset();
        SystemsManager::ResetRegistry();
        NewWorld();
        recording.Clear();
    }

    template <class T>
    T& Add(const std::string& name, bool active = true) {
        GameObject& go = GameObject::Create(name);
        if (!active) go.SetActive(false);
        return go.AddComponent<T>();
    }

    void StepSeconds(float seconds) { world->StepFrames(static_cast<int>(seconds / frame_ + 0.5f)); }

    std::unique_ptr<World> world;
    ScopedAnalyticsRecording recording;

private:
    void NewWorld() {
        world = std::make_unique<World>();
        world->SetFrameDelta(frame_);
    }

    float frame_;
    std::filesystem::path previousRoot_;
    std::filesystem::path previousAxes_;
};

}  // namespace sky::test
