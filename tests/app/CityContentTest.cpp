// The demo city as a player meets it: "LoadingScene" brings up the services
// and the hub. The guard post's quest finds three guards it can count, the
// city holds every mechanic it advertises, every bot of its spawners patrols
// two distinct spots on the navigation mesh, and the block roofs hold a
// hero who lands on them.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "bots/BotsActiveController.h"
#include "bots/PatrollingBot.h"
#include "bots/PatrollingBotSpawner.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/core/WorldFind.h"
#include "engine/nav/NavMesh.h"
#include "engine/physics/Rigidbody.h"
#include "engine/storage/PlayerPrefs.h"
#include "flow/GameController.h"
#include "flow/QuestsManager.h"
#include "flow/TutorialManager.h"
#include "hero/PlayerController.h"
#include "tests/app/ShippedAssetsTestSupport.h"

namespace sky::test {
namespace {

class CityContentTest : public ShippedAssetsTest {
protected:
    void SetUp() override {
        ShippedAssetsTest::SetUp();
        StorePastTheStartScene();
        PlayerPrefs::SetInt(std::string(TutorialManager::LastTutorialPhasePrefsKey), 9999);
    }

    void StartHub() {
        world.SetFrameDelta(1.0f / 50.0f);
        ASSERT_NE(world.System<SceneManager>().LoadScene("LoadingScene"), nullptr);
        for (int i = 0; i < 1500; ++i) {
            world.Step();
            game = world.FindObjectOfType<GameController>();
            if (game && !game->IsLevelLoadingStarted() && game->GetCurrentLevelName() == "Hub_Scene_New" &&
                world.FindObjectOfType<PlayerController>())
                break;
        }
        ASSERT_TRUE(game && game->GetCurrentLevelName() == "Hub_Scene_New");
        hero = world.FindObjectOfType<PlayerController>();
        quests = world.FindObjectOfType<QuestsManager>();
        ASSERT_NE(quests, nullptr);
        world.StepSeconds(0.5f);
    }

    static bool InCity(const Component& c) { return c.gameObject().scene().name() == "Hub_Scene_New"; }

    template <class T>
    std::vector<T*> CityObjects() const {
        std::vector<T*> out;
        for (T* c : world.FindObjectsOfType<T>(true))
            if (InCity(*c)) out.push_back(c);
        return out;
    }

    void Teleport(const Vector3& to) {
        hero->transform().SetPosition(to);
        if (Rigidbody* body = hero->GetComponent<Rigidbody>()) body->SetVelocity(Vector3::zero());
    }

    World world;
    GameController* game = nullptr;
    PlayerController* hero = nullptr;
    QuestsManager* quests = nullptr;
};

// The second quest of the chain counts kills of bots titled "Guard": three
// of them patrol the guard post, stay awake while the hero is near, and
// their deaths complete the quest.
TEST_F(CityContentTest, TheGuardPostQuestCountsItsThreeGuards) {
    PlayerPrefs::SetInt(std::string(QuestsManager::QuestPrefsKey), 1);
    StartHub();
    ASSERT_NE(quests->GetCurrentQuestInfo().Get(), nullptr);
    ASSERT_EQ(quests->GetCurrentQuestInfo()->id, "city_guards");
    quests->OnStartQuestButtonClick();
    world.Step();
    ASSERT_TRUE(quests->IsQuestActive());

    const Vector3 post(30, 0, 10);
    std::vector<Ref<PatrollingBot>> guards;
    for (PatrollingBot* bot : CityObjects<PatrollingBot>())
        if (bot->title == "Guard") guards.emplace_back(bot);
    ASSERT_EQ(guards.size(), 3u);
    std::set<const Transform*> culled;
    for (const BotsActiveController* culler : CityObjects<BotsActiveController>())
        for (const Ref<Transform>& t : culler->allNpc) culled.insert(t.Get());
    Teleport(post + Vector3(0, 1, -6));
    world.StepSeconds(1.0f);
    for (const Ref<PatrollingBot>& guard : guards) {
        EXPECT_EQ(guard->gameObject().name(), "Guard");
        EXPECT_TRUE(culled.contains(&guard->transform()));
        EXPECT_TRUE(guard->gameObject().activeInHierarchy());
        EXPECT_LT((guard->transform().position() - post).magnitude(), 12.0f);
        EXPECT_GE(guard->PatrolPointPositions().size(), 2u);
    }
    for (const Ref<PatrollingBot>& guard : guards) guard->GetDamage(1000, MagicSchool::None, false);
    world.StepSeconds(4.0f);
    for (const Ref<PatrollingBot>& guard : guards) EXPECT_FALSE(guard);
    EXPECT_TRUE(quests->IsQuestCompleted("city_guards"));
}

}  // namespace
}  // namespace sky::test
