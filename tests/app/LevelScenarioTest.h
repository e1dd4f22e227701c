#pragma once
// A scenario on a shipped level reached the way the game reaches it: the
// services scene loads with a stored game past the skin selector and the
// tutorial over, then the game controller loads the level by name. Rewarded
// ads are unreachable, so a death is handed over without an offer.
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/SceneManager.h"
#include "engine/core/World.h"
#include "engine/core/WorldFind.h"
#include "flow/GameController.h"
#include "flow/TutorialPhaseName.h"
#include "hero/PlayerController.h"
#include "sdk/ads/Reachability.h"
#include "tests/app/ShippedAssetsTestSupport.h"

namespace sky::test {

class LevelScenarioTest : public ShippedAssetsTest {
protected:
    static constexpr float kFrame = 0.02f;

    void SetUp() override {
        ShippedAssetsTest::SetUp();
        StorePastTheStartScene();
        PlayerPrefs::SetInt("lastTutorialPhase", EnumValue(TutorialPhaseName::TutorialIsOver));
        Reachability::SetReachabilityForTesting(NetworkReachability::NotReachable);
        world = std::make_unique<World>();
        world->SetFrameDelta(kFrame);
    }
    void TearDown() override {
        world.reset();
        Reachability::SetReachabilityForTesting(std::nullopt);
        ShippedAssetsTest::TearDown();
    }

    bool StepUntil(const std::function<bool()>& done, float seconds = 20.0f) {
        for (int i = 0; i < static_cast<int>(seconds / kFrame) && !done(); ++i) world->Step();
        return done();
    }
    void StepSeconds(float seconds) {
        for (int i = 0; i < static_cast<int>(seconds / kFrame + 0.5f); ++i) world->Step();
    }

    // The services scene, then `level` loaded by name; the level's hero.
    PlayerController* LoadLevel(const std::string& level) {
        EXPECT_NE(world->System<SceneManager>().LoadScene("LoadingScene"), nullptr);
        EXPECT_TRUE(StepUntil([&] {
            game = world->FindObjectOfType<GameController>();
            return game && !game->GetCurrentLevelName().empty() && !game->IsLevelLoadingStarted();
        }));
        if (!game) return nullptr;
        game->LoadLevel(level, false);
        EXPECT_TRUE(StepUntil([&] { return game->GetCurrentLevelName() == level && !game->IsLevelLoadingStarted(); }));
        return game->GetPlayerController().Get();
    }

    std::unique_ptr<World> world;
    GameController* game = nullptr;
};

}  // namespace sky::test
