// A services scene like "LoadingScene" (the real game controller, quest and
// achievement services, a hub that raises the level-ready channel when the
// loading screen goes) over a level with a test hero and a scripted camera:
// a three-quest chain repeating from its second quest runs from the start
// gate through a start button, events, rewards beyond the free room, the
// completion views and the wrap that restarts the level.
#include <gtest/gtest.h>

#include <functional>

#include "engine/core/SceneManager.h"
#include "engine/core/World.h"
#include "engine/core/WorldFind.h"
#include "engine/log/Log.h"
#include "engine/storage/JsonRecord.h"
#include "engine/ui/TextMesh3D.h"
#include "flow/GameController.h"
#include "flow/PlayerSaves.h"
#include "flow/QuestsManager.h"
#include "tests/flow/QuestsTestSupport.h"
#include "tests/support/TestPlayerController.h"
#include "ui/FloatingText.h"

namespace sky::test {
namespace {

class QuestChainScenarioTest : public QuestsTest {
protected:
    float Now() const { return world->time().time; }
    // Steps until the condition holds; the game seconds it took.
    float StepUntil(const std::function<bool()>& done, float maxSeconds = 20.0f) {
        const float start = Now();
        while (!done() && Now() - start < maxSeconds) world->Step();
        EXPECT_TRUE(done()) << "not reached within " << maxSeconds << " s";
        return Now() - start;
    }
    std::vector<std::string> InfoTexts() const {
        std::vector<std::string> out;
        for (FloatingText* t : world->FindObjectsOfType<FloatingText>())
            if (TextMesh3D* text = t->gameObject().GetComponent<TextMesh3D>()) out.push_back(text->text());
        return out;
    }
    std::string Keys() const {
        return "currentQuest=" + std::to_string(StoredIndex()) + " progress=" + StoredProgress() +
               " total=" + std::to_string(StoredCount());
    }
};

TEST_F(QuestChainScenarioTest, AThreeQuestChainRunsThroughTheServicesScene) {
    // 999,997 stones held: 3 free inventory slots.
    PlayerSaves saves;
    saves.resourcesCollected = {{DropType::Stones, 999997}};
    PlayerPrefs::SetString("playerSaves", ToJson(saves));
    LogCapture log;
    ASSERT_NE(world->System<SceneManager>().LoadScene("QuestServices"), nullptr);
    QuestsManager* chain = world->FindObjectOfType<QuestsManager>();
    GameController* controller = world->FindObjectOfType<GameController>();
    FakeGameUIController* hub = world->FindObjectOfType<FakeGameUIController>();
    FakeDropManager* drops = world->FindObjectOfType<FakeDropManager>();
    ASSERT_TRUE(chain && controller && hub && drops);

    // The level loads behind the loading screen; the first quest starts by itself once it is announced.
    StepUntil([&] { return chain->IsQuestActive(); });
    EXPECT_FALSE(controller->IsLevelLoadingStarted());
    TestCameraController* camera = world->FindObjectOfType<TestCameraController>();
    ASSERT_NE(camera, nullptr);
    EXPECT_EQ(EventsNamed("quest_started"),
              std::vector<std::string>{"quest_started(quest_number:int=0, description:string=Reach the spot)"});
    EXPECT_EQ(StoredCount(), 0);

    // Reached: the completion view, then the start-button quest 1.8 s after the rewards.
    chain->OnMoveToPointQuestIncrease(1);
    EXPECT_EQ(camera->log.calls.back(), "ShowPlayerBigViewState()");
    EXPECT_EQ(controller->GetSoftCurrencyAmount(), 10);
    EXPECT_EQ(Keys(), "currentQuest=0 progress=1 total=0");
    const float view = StepUntil([&] { return chain->CurrentQuestIdx() == 1; });
    EXPECT_NEAR(view, 1.5f, 0.11f);
    EXPECT_EQ(Keys(), "currentQuest=1 progress=0 total=1");
    hub->log.Clear();
    const float button = view + StepUntil([&] { return hub->log.Count("SetStartQuestButtonState") > 0; });
    EXPECT_NEAR(button, 1.8f, 0.11f);
    EXPECT_FALSE(chain->IsQuestActive()) << "it waits for the button";
    StepSeconds(1.0f);
    EXPECT_FALSE(chain->IsQuestActive());
    chain->OnStartQuestButtonClick();
    ASSERT_TRUE(chain->IsQuestActive());
    EXPECT_EQ(EventsNamed("quest_started").back(),
              "quest_started(quest_number:int=1, description:string=Gather wood)");

    // Gathered: 5 wood as the reward, 3 fit, 2 lie at the hero, whom the
    // level start put on the quest's respawn point.
    chain->OnResourceGathered(DropType::Wood, 5);
    EXPECT_EQ(controller->GetResourceCount(DropType::Wood), 3);
    EXPECT_EQ(drops->log.Named("SpawnSingleLootOnPoint"),
              std::vector<std::string>{"SpawnSingleLootOnPoint(Wood, 0, 0, 0, 2, 0)"});
    const std::vector<std::string> texts = InfoTexts();
    EXPECT_NE(std::find(texts.begin(), texts.end(), "INVENTORY FULL!"), texts.end());
    EXPECT_EQ(Keys(), "currentQuest=1 progress=5 total=1");
    StepUntil([&] { return chain->IsQuestActive(); });
    EXPECT_EQ(chain->CurrentQuestIdx(), 2);
    EXPECT_EQ(Keys(), "currentQuest=2 progress=0 total=2");

    // The last quest: the chain wraps to its second quest, and the level restarts 2.5 s later.
    recording.Clear();
    chain->OnKillByBarrel();
    StepUntil([&] { return chain->CurrentQuestIdx() == 1; });
    EXPECT_EQ(Keys(), "currentQuest=1 progress=0 total=3");
    const float restart = StepUntil([&] { return !EventsNamed("level_restart").empty(); });
    EXPECT_NEAR(restart, 2.5f, 0.11f);
    EXPECT_EQ(EventsNamed("quest_ended").size(), 1u);

    // The reloaded level is announced again: the second quest waits for its button once more.
    hub->log.Clear();
    StepUntil([&] { return hub->log.Count("SetStartQuestButtonState") > 0; });
    EXPECT_EQ(chain->CurrentQuestIdx(), 1);
    EXPECT_EQ(log.Count(LogLevel::Error), 0u);
}

}  // namespace
}  // namespace sky::test
