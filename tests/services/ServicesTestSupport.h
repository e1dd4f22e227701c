/*
 * The fixture gives each test a fresh world on top of process-wide state: the type registry,
 * preferences, systems registry, consent, reachability and clock. SetUp puts that state in a known
 * condition before it creates the world, and TearDown destroys the world before it takes the state
 * away again. Between the two, tests add components by name, start the registry, step the world
 * and read what the analytics recording has collected.
 */
#pragma once
// A headless world with the services' types registered, an in-memory
// preference store, recorded analytics and a reachable network; helpers to
// read the recorded events as compact text.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/WallClock.h"
#include "engine/core/World.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/audio/AudioTypes.h"
#include "engine/physics/PhysicsTypes.h"
#include "bots/RegisterBotsTypes.h"
#include "flow/RegisterFlowTypes.h"
#include "framework/RegisterFrameworkIoTypes.h"
#include "framework/SystemsManager.h"
#include "hero/RegisterHeroTypes.h"
#include "sdk/ads/Reachability.h"
#include "sdk/analytics/AnalyticsJournal.h"
#include "sdk/social/SocialPlatform.h"
#include "services/ConsentStatus.h"
#include "services/RegisterServicesTypes.h"
#include "ui/RegisterGameUiTypes.h"
#include "world/RegisterWorldTypes.h"
#include "tests/support/AnalyticsText.h"
#include "tests/support/FakeGameController.h"

namespace sky::test {

class ServicesTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The shipped services scene also holds the input, sound and pause
        // services and the game controller, which loads the first level.
        RegisterServicesTypes(TypeRegistry::Global());
        RegisterAudioTypes(TypeRegistry::Global());
        RegisterFrameworkIoTypes(TypeRegistry::Global());
        RegisterPhysicsTypes(TypeRegistry::Global());
        RegisterFlowTypes(TypeRegistry::Global());
        RegisterHeroTypes(TypeRegistry::Global());
        RegisterBotsTypes(TypeRegistry::Global());
        RegisterWorldTypes(TypeRegistry::Global());
        RegisterGameUiTypes(TypeRegistry::Global());
        TypeRegistry::Global().Register<FakeGameController>("Test.FakeGameController");
        // Opened before the world exists, so components that read preferences as they start find
        // this store.
        PlayerPrefs::OpenInMemory();
        SystemsManager::ResetRegistry();
        ConsentStatus::ResetForTesting();
        SocialPlatform::ResetForTesting();
        Reachability::SetReachabilityForTesting(NetworkReachability::ReachableViaLocalAreaNetwork);
        world = std::make_unique<World>();
        // A quarter second is exact in binary, so frame times add up without rounding: eight
        // frames make exactly 2 s.
        world->SetFrameDelta(0.25f);
    }
    void TearDown() override {
        // The world goes first, while the registry and the preference store are still there for
        // components being destroyed. A derived fixture may have reset it already; a second reset
        // does nothing.
        world.reset();
        SystemsManager::ResetRegistry();
        ConsentStatus::ResetForTesting();
        // The empty optional withdraws the network state forced in SetUp.
        Reachability::SetReachabilityForTesting(std::nullopt);
        WallClock::UseSystemClock();
        PlayerPrefs::Close();
    }

    // Puts the component on a new object of its own. Call it only while the world exists, and
    // don't use the reference after the world is reset.
    template <class T>
    T& Add(const std::string& name) {
        return GameObject::Create(name).AddComponent<T>();
    }
    // The registry's start-up pass over everything created so far.
    void StartRegistry() { Add<SystemsManager>("SystemsManager"); }

    std::vector<std::string> Events() const {
        std::vector<std::string> out;
        for (const AnalyticsRecord& r : analytics.records()) out.push_back(RecordText(r));
        return out;
    }
    // Unlike Events, this leaves out attribution records and parameters.
    std::vector<std::string> EventNames() const {
        std::vector<std::string> out;
        for (const AnalyticsRecord& r : analytics.records(AnalyticsService::EventAnalytics)) out.push_back(r.eventName);
        return out;
    }

    // Recording begins when the fixture is constructed, so events sent during start-up are
    // included unless a test clears them.
    ScopedAnalyticsRecording analytics;
    std::unique_ptr<World> world;
};

}  // namespace sky::test
