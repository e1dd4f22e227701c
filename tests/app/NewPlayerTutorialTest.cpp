// A new player's way into the tutorial, headless from the consent scene with
// the policy accepted: the skin selector (no hero, no tutorial phase), the
// choice reported and the hub 2 s later at level 1, the first-launch intro
// playing to its end and handing over to the first phase, and the first
// move moving the tutorial on a tenth of a second later, the first look
// after it.
#include <functional>

#include "engine/core/SceneManager.h"
#include "engine/core/World.h"
#include "engine/core/WorldFind.h"
#include "engine/storage/JsonRecord.h"
#include "engine/ui/Button.h"
#include "flow/GameController.h"
#include "flow/ShopSliderController.h"
#include "flow/StartIntroHolder.h"
#include "framework/InputManager.h"
#include "hero/PlayerController.h"
#include "sdk/analytics/AnalyticsJournal.h"
#include "tests/app/ShippedAssetsTestSupport.h"
#include "tests/support/AnalyticsText.h"

namespace sky::test {
namespace {

class NewPlayerTutorialTest : public ShippedAssetsTest {
protected:
    static constexpr float kFrame = 1.0f / 60.0f;

    // Steps until `done` holds, at most `seconds` of game time; the seconds it took.
    float StepUntil(World& world, float seconds, const std::function<bool()>& done) {
        float t = 0.0f;
        while (!done() && t < seconds) {
            world.Step();
            t += kFrame;
        }
        return t;
    }
    void StepFor(World& world, float seconds) {
        StepUntil(world, seconds, [] { return false; });
    }
    static int Stored(const char* key) { return PlayerPrefs::GetInt(key, -1); }
};

TEST_F(NewPlayerTutorialTest, FromTheSkinSelectorThroughTheIntroToTheFirstMove) {
    PlayerPrefs::SetInt("PlayerConsent", 1);
    ScopedAnalyticsRecording recording;
    {
        World world;
        world.SetFrameDelta(kFrame);
        ASSERT_NE(world.System<SceneManager>().LoadScene("Consent"), nullptr);
        GameController* game = nullptr;
        auto levelUp = [&](const char* name) {
            return [&, name] {
                game = world.FindObjectOfType<GameController>();
                return game && game->GetCurrentLevelName() == name && !game->IsLevelLoadingStarted();
            };
        };

        // The skin selector: level 0, no hero, no tutorial phase.
        StepUntil(world, 20.0f, levelUp("Start_Scene"));
        ASSERT_TRUE(levelUp("Start_Scene")());
        EXPECT_FALSE(world.FindObjectOfType<PlayerController>(true));
        EXPECT_EQ(Stored("lastTutorialPhase"), -1);
        Button* select = nullptr;
        for (Button* b : world.FindObjectsOfType<Button>())
            if (b->gameObject().name() == "Select") select = b;
        ASSERT_NE(select, nullptr) << "the selector's screen is up";

        recording.Clear();
        select->Press();
        std::vector<std::string> picks;
        for (const AnalyticsRecord& r : recording.records(AnalyticsService::EventAnalytics))
            if (r.eventName == "PersonSelect") picks.push_back(RecordText(r));
        ASSERT_EQ(picks.size(), 1u);
        EXPECT_NE(picks[0].find("selected_skin:string="), std::string::npos) << picks[0];

        // The hub 2 s later, stored as level 1.
        StepFor(world, 1.9f);
        EXPECT_EQ(game->GetCurrentLevelName(), "Start_Scene");
        StepFor(world, 0.2f);
        EXPECT_EQ(game->GetCurrentLevelName(), "Hub_Scene_New");
        EXPECT_EQ(game->GetCurrentLevelNumber(), 1);
        PlayerSaves saves;
        ASSERT_TRUE(FromJson(PlayerPrefs::GetString("playerSaves", ""), saves));
        EXPECT_EQ(saves.currentLevelNumber, 1);

        // The intro plays with the hero hidden, then hands over to the first phase.
        StepUntil(world, 20.0f, levelUp("Hub_Scene_New"));
        ASSERT_TRUE(levelUp("Hub_Scene_New")());
        ASSERT_TRUE(world.FindObjectOfType<StartIntroHolder>());
        PlayerController* hero = world.FindObjectOfType<PlayerController>(true);
        ASSERT_NE(hero, nullptr);
        EXPECT_FALSE(hero->gameObject().activeInHierarchy());
        EXPECT_EQ(Stored("PlayedIntroKey"), -1);
        const float played = StepUntil(world, 10.0f, [] { return PlayerPrefs::GetInt("PlayedIntroKey", 0) == 1; });
        EXPECT_NEAR(played, 5.0f, 0.2f) << "the timeline's length";
        EXPECT_TRUE(hero->gameObject().activeInHierarchy());
        EXPECT_EQ(Stored("lastTutorialPhase"), 10);
        EXPECT_EQ(Stored("LastTutorialPhaseCompletion"), 0);
        world.Step();
        EXPECT_FALSE(world.FindObjectOfType<StartIntroHolder>(true));

        // The first move: the next phase a tenth of a second later.
        auto* input = world.FindObjectOfType<InputManager>();
        ASSERT_NE(input, nullptr);
        input->RaiseInputEvent(InputType::HorizontalMove, 0.5f);
        StepFor(world, 0.05f);
        EXPECT_EQ(Stored("lastTutorialPhase"), 10);
        const float moved = StepUntil(world, 1.0f, [] { return PlayerPrefs::GetInt("lastTutorialPhase", 0) == 20; });
        EXPECT_EQ(Stored("lastTutorialPhase"), 20);
        EXPECT_NEAR(0.05f + moved, 0.1f, 0.04f);

        // Looking around moves it on to the guards' pointers.
        input->RaiseInputEvent(InputType::Horizontal, 0.5f);
        StepFor(world, 0.2f);
        EXPECT_EQ(Stored("lastTutorialPhase"), 30);
    }
}

}  // namespace
}  // namespace sky::test
