// The shipped quest chain: long enough, with an A/B slot and a tail that
// repeats, and every quest of it, branches included, playable in the hub:
// the hero respawns on open ground, and every task has something in the
// city that reports it under the name the task asks for.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "bots/PatrollingBot.h"
#include "engine/core/SceneManager.h"
#include "engine/core/World.h"
#include "engine/core/WorldFind.h"
#include "engine/physics/Physics.h"
#include "flow/GameController.h"
#include "flow/LootObject.h"
#include "flow/MoveToPointQuestHelper.h"
#include "flow/QuestInfo.h"
#include "flow/QuestsManager.h"
#include "tests/app/ShippedAssetsTestSupport.h"
#include "world/CumulativeTrigger.h"
#include "world/DamageActivator.h"
#include "world/HookQuestPoint.h"
#include "world/VehicleProps.h"

namespace sky::test {
namespace {

// Whether some component of type T in the world, switched off or on, matches.
template <typename T, typename Match>
bool Any(const World& world, Match match) {
    // Gives false when the world holds no T at all, so even a match that accepts everything needs
    // one component to exist.
    for (const T* c : world.FindObjectsOfType<T>(true))
        if (match(*c)) return true;
    return false;
}

class QuestChainContentTest : public ShippedAssetsTest {
protected:
    // Every quest the chain can hold: its entries, then the branches'.
    static std::vector<Ref<QuestInfo>> AllQuests(const QuestsManager& quests) {
        // A copy, so appending the branches leaves the manager's own chain alone. A quest that is
        // both a chain entry and a branch comes up twice.
        std::vector<Ref<QuestInfo>> all = quests.questsChain;
        for (const AbTestBranchingQuests& g : quests.branchingQuestsForAbTest)
            all.insert(all.end(), g.BranchingQuests.begin(), g.BranchingQuests.end());
        return all;
    }
    // Loads the services scene into the hub; the quest service, or null.
    QuestsManager* LoadTheHub(World& world) {
        StorePastTheStartScene();
        world.SetFrameDelta(1.0f / 50.0f);
        if (!world.System<SceneManager>().LoadScene("LoadingScene")) return nullptr;
        // 1500 frames of 1/50 s allow 30 s of game time. The controller is looked up afresh each
        // frame and may not be there yet; the level name alone is not enough, as a load can still
        // be running under it.
        for (int i = 0; i < 1500; ++i) {
            world.Step();
            auto* game = world.FindObjectOfType<GameController>();
            if (game && !game->IsLevelLoadingStarted() && game->GetCurrentLevelName() == "Hub_Scene_New")
                return world.FindObjectOfType<QuestsManager>();
        }
        return nullptr;
    }
};

TEST_F(QuestChainContentTest, TheChainHasSixSlotsABranchAndARepeatingTail) {
    World world;
    ASSERT_NE(world.System<SceneManager>().LoadScene("LoadingScene"), nullptr);
    auto* quests = world.FindObjectOfType<QuestsManager>(true);
    ASSERT_NE(quests, nullptr);
    const auto& chain = quests->questsChain;
    ASSERT_GE(chain.size(), 6u);

    // Sets, because AllQuests can list one quest twice: a repeated asset adds one pointer and one
    // id, and the sizes still agree. Two different assets sharing an id would give, say, 7 ids for
    // 8 assets.
    std::set<const QuestInfo*> assets;
    std::set<std::string> ids;
    for (const Ref<QuestInfo>& q : AllQuests(*quests)) {
        ASSERT_TRUE(q);
        EXPECT_FALSE(q->questTasks.empty()) << q->id;
        EXPECT_FALSE(q->rewardsList.empty()) << q->id;
        assets.insert(q.Get());
        ids.insert(q->id);
    }
    EXPECT_EQ(ids.size(), assets.size()) << "every quest has an id of its own";

    ASSERT_EQ(quests->branchingQuestsForAbTest.size(), 1u);
    const AbTestBranchingQuests& group = quests->branchingQuestsForAbTest[0];
    ASSERT_GE(group.BranchingQuests.size(), 2u);
    // The index is signed and is cast for the lookup below, so both ends are checked first; a
    // negative one would turn into a huge subscript.
    ASSERT_GE(group.IndexUpdatedQuest, 0);
    ASSERT_LT(group.IndexUpdatedQuest, static_cast<int>(chain.size()));
    EXPECT_EQ(chain[static_cast<std::size_t>(group.IndexUpdatedQuest)]->id, group.BranchingQuests[0]->id)
        << "the authored entry is the first branch";

    // The tail: from the repeat index on, the chain holds quests that come
    // back, and the first pass's opening quest does not.
    const int repeat = quests->repeatingChainStartIdx;
    ASSERT_GT(repeat, 0);
    ASSERT_LT(repeat, static_cast<int>(chain.size()));
    EXPECT_FALSE(chain[0]->IsLoopable()) << chain[0]->id;
    int loopable = 0;
    // Each true adds 1. With six entries and a repeat index of 2 the tail is entries 2 to 5, and
    // at least three of those four must be loopable.
    for (std::size_t i = static_cast<std::size_t>(repeat); i < chain.size(); ++i) loopable += chain[i]->IsLoopable();
    EXPECT_GE(loopable, 3);
    // AllQuests does not read these two fields, so here it is only checked that they are set.
    ASSERT_TRUE(quests->questThorHammerOffer);
    ASSERT_TRUE(quests->questCapAmericaShieldOffer);
}

TEST_F(QuestChainContentTest, EveryQuestIsPlayableInTheHub) {
    World world;
    QuestsManager* quests = LoadTheHub(world);
    ASSERT_NE(quests, nullptr) << "the hub did not load";
    // The queries below look at the physics state, so pending transform changes are pushed into it
    // first.
    Physics::SyncTransforms();

    // The numbers are layer indexes shifted into bits, while IgnoreRaycastLayer goes in as a mask.
    // Inverted, the mask keeps the other layers, so a bot or pickup on the spot passes neither for
    // ground nor for an obstacle.
    const int solid = ~((1 << 10) | (1 << 9) | (1 << 14) | Physics::IgnoreRaycastLayer);  // not hero, bots, loot
    const QuestInfo defaults;
    for (const Ref<QuestInfo>& q : AllQuests(*quests)) {
        const Vector3 spot = q->GetPlayerSpawnPoint();
        SCOPED_TRACE(q->id + " respawning at (" + std::to_string(spot.x) + ", " + std::to_string(spot.y) + ", " +
                     std::to_string(spot.z) + ")");
        EXPECT_NE(spot, defaults.playerRespawnPosition) << "the quest sets its respawn position";
        // The ray starts 2 above the spot and is 4 long, so ground counts down to 2 below it: for
        // a spot at y = 1, from y = 3 to y = -1.
        EXPECT_TRUE(Physics::Raycast(spot + Vector3(0, 2, 0), Vector3(0, -1, 0), 4.0f, solid,
                                     QueryTriggerInteraction::Ignore))
            << "ground under the respawn position";
        // The sphere spans 0.6 to 1.4 above the spot, so level ground at the spot's own height
        // does not count as an obstacle.
        EXPECT_FALSE(Physics::CheckSphere(spot + Vector3(0, 1, 0), 0.4f, solid, QueryTriggerInteraction::Ignore))
            << "room for the hero";

        for (const QuestTask& t : q->questTasks) {
            SCOPED_TRACE(t.questTaskName);
            // Starts true so that a task type with no case fails once, in the default branch, and
            // not again after the switch.
            bool reported = true;
            switch (t.questTaskType) {
                case QuestTaskType::MoveToPoint:
                    reported = Any<MoveToPointQuestHelper>(world, [&](const MoveToPointQuestHelper& h) {
                        return h.questInfo && h.questInfo->id == q->id;
                    });
                    break;
                case QuestTaskType::KillEnemies:
                    // A substring match: the name may be part of a longer title, and an empty name
                    // accepts any bot.
                    reported = Any<PatrollingBot>(world, [&](const PatrollingBot& b) {
                        return b.GetTitle().find(t.enemyName) != std::string::npos;
                    });
                    break;
                case QuestTaskType::GetResource:
                    reported = Any<LootObject>(world, 
                        [&](const LootObject& l) { return l.lootType == t.resourceType; });
                    break;
                // Either kind of component can report a puzzle, one matched by puzzleName, the
                // other by title; an empty puzzleType takes any of them.
                case QuestTaskType::SolvePuzzle:
                    reported = Any<CumulativeTrigger>(world, [&](const CumulativeTrigger& c) {
                        return t.puzzleType.empty() || c.puzzleName == t.puzzleType;
                    }) || Any<DamageActivator>(world, [&](const DamageActivator& d) {
                        return t.puzzleType.empty() || d.title == t.puzzleType;
                    });
                    break;
                case QuestTaskType::HookPoint:
                    reported = Any<HookQuestPoint>(world, [](const HookQuestPoint&) { return true; });
                    break;
                case QuestTaskType::DestroyVehicle:
                    reported = Any<VehicleProps>(world, [&](const VehicleProps& v) {
                        return t.vehicleType.empty() || v.gameObject().name() == t.vehicleType;
                    });
                    break;
                // No world object is searched for here; it is enough that upgrade settings exist.
                // The controller can be dereferenced because LoadTheHub gives a quest service only
                // after finding one.
                case QuestTaskType::UpgradePlayer:
                    reported = !world.FindObjectOfType<GameController>()->GetPlayerUpgradesSettings().empty();
                    break;
                default:
                    ADD_FAILURE() << "no check for this task type yet";
            }
            EXPECT_TRUE(reported) << "nothing in the hub reports the task";
        }
    }
}

}  // namespace
}  // namespace sky::test
