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
#include "framework/RegisterFrameworkIoTypes.h"
#include "framework/SystemsManager.h"
#include "sdk/ads/Reachability.h"
#include "sdk/analytics/AnalyticsJournal.h"
#include "sdk/social/SocialPlatform.h"
#include "services/ConsentStatus.h"
#include "services/RegisterServicesTypes.h"
#include "tests/support/FakeGameController.h"

namespace sky::test {

// "key:type=value" per entry, a map as "key:map={...}".
inline std::string ParamsText(const AnalyticsParams& params) {
    std::string out;
    for (const AnalyticsParam& p : params.entries()) {
        if (!out.empty()) out += ", ";
        out += p.key + ":" + std::string(AnalyticsTypeName(p.value)) + "=";
        std::visit(
            [&](const auto& v) {
                using T = std::decay_t<decltype(v)>;
                if constexpr (std::is_same_v<T, AnalyticsParams>) {
                    out += "{" + ParamsText(v) + "}";
                } else {
                    out += fmt::format("{}", v);
                }
            },
            p.value);
    }
    return out;
}

// "name(params)" of an event-analytics record; "attribution:name[k,v]" of an
// attribution event.
inline std::string RecordText(const AnalyticsRecord& r) {
    if (r.service == AnalyticsService::EventAnalytics) return r.eventName + "(" + ParamsText(r.params) + ")";
    if (r.adRevenue) return "attribution:revenue";
    return "attribution:" + r.eventName + "[" + fmt::format("{}", fmt::join(r.values, ",")) + "]";
}

class ServicesTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The shipped services scene also holds the input, sound and pause services.
        RegisterServicesTypes(TypeRegistry::Global());
        RegisterAudioTypes(TypeRegistry::Global());
        RegisterFrameworkIoTypes(TypeRegistry::Global());
        TypeRegistry::Global().Register<FakeGameController>("Test.FakeGameController");
        PlayerPrefs::OpenInMemory();
        SystemsManager::ResetRegistry();
        ConsentStatus::ResetForTesting();
        SocialPlatform::ResetForTesting();
        Reachability::SetReachabilityForTesting(NetworkReachability::ReachableViaLocalAreaNetwork);
        world = std::make_unique<World>();
        world->SetFrameDelta(0.25f);
    }
    void TearDown() override {
        world.reset();
        SystemsManager::ResetRegistry();
        ConsentStatus::ResetForTesting();
        Reachability::SetReachabilityForTesting(std::nullopt);
        WallClock::UseSystemClock();
        PlayerPrefs::Close();
    }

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
    std::vector<std::string> EventNames() const {
        std::vector<std::string> out;
        for (const AnalyticsRecord& r : analytics.records(AnalyticsService::EventAnalytics)) out.push_back(r.eventName);
        return out;
    }

    ScopedAnalyticsRecording analytics;
    std::unique_ptr<World> world;
};

}  // namespace sky::test
