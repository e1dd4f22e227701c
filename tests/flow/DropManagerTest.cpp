// The drop service: table and single throws (scatter, landing, extras, owned
// spells, missing catalogue entries), the tracked list, the stored one-time
// ids (order, repeats, unreadable text, wiped progress) and the respawn queue
// (due time, several at once, a pickup destroyed by the pool reset).
#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/WorldFind.h"
#include "engine/log/Log.h"
#include "engine/render/ParticleSystem.h"
#include "flow/DropInfo.h"
#include "flow/RespawningLootObject.h"
#include "framework/EventSO.h"
#include "tests/flow/LootTestSupport.h"

namespace sky::test {
namespace {

// Starts the drop service in a small world and follows pickups from the throw, through collection,
// to the stored ids and the respawn queue. Table makes its rows certain and their amounts fixed,
// so counts are exact and only the scatter is random. Thrown units are tracked at once but can be
// gathered only when their arc has ended. Stored ids are read during Boot, so a test that needs
// earlier progress writes it to PlayerPrefs first. RespawnTest adds nodes that are parked when
// collected and brought back later by the service.
std::unique_ptr<DropInfo> Table(std::vector<std::pair<DropType, int>> rows) {
    auto table = std::make_unique<DropInfo>();
    for (const auto& [type, amount] : rows) table->possibleDrop.push_back({type, 1.0f, amount, amount});
    return table;
}

// Empty references are left out, so a destroyed pickup lowers the count instead of being
// dereferenced.
std::map<DropType, int> CountByType(const std::vector<Ref<LootObject>>& thrown) {
    std::map<DropType, int> out;
    for (const Ref<LootObject>& r : thrown)
        if (r) ++out[r->GetLootType()];
    return out;
}

class DropManagerTest : public LootTest {};

// --- Throws ------------------------------------------------------------------

TEST_F(DropManagerTest, TableThrowsLandScatteredAroundThePointHalfAUnitAboveTheGround) {
    struct Case {
        const char* what;
        Vector3 point;
        float landingY;
    };
    const Case cases[] = {
        {"over the ground", {2, 3, -1}, 0.5f},
        {"over empty space: at the ray's start", {100, 3, 100}, 3.5f},
    };
    Boot();
    // The ground lies at height 0 and does not reach the second point. The first case therefore
    // lands at 0 + 0.5 and the second, whose ray hits nothing, at 3 + 0.5.
    Ground();
    const auto table = Table({{DropType::Stars, 2}, {DropType::Wood, 3}});
    for (const Case& c : cases) {
        const auto thrown = drops->SpawnLootOnPoint(table.get(), c.point, 0);
        // A unit is a pickup of its own: 2 stars and 3 wood make 5 objects.
        ASSERT_EQ(thrown.size(), 5u) << c.what;
        EXPECT_EQ(CountByType(thrown), (std::map<DropType, int>{{DropType::Stars, 2}, {DropType::Wood, 3}})) << c.what;
        for (const Ref<LootObject>& loot : thrown) {
            EXPECT_TRUE(drops->IsTracked(loot.Get())) << c.what;
            EXPECT_FALSE(loot->CanBeGathered()) << c.what << ": not during its arc";
        }
        // Long enough for the arcs to end, so the positions read below are resting places.
        StepSeconds(0.5f);
        std::vector<float> spread;
        for (const Ref<LootObject>& loot : thrown) {
            const Vector3 p = loot->transform().position();
            EXPECT_TRUE(loot->CanBeGathered()) << c.what;
            EXPECT_NEAR(p.y, c.landingY, 1e-4f) << c.what;
            const float d = std::hypot(p.x - c.point.x, p.z - c.point.z);
            EXPECT_LE(d, drops->dropSpreadRadius + 1e-4f) << c.what;
            spread.push_back(d);
        }
        // A scatter stuck at zero would also satisfy the radius limit, so at least one pickup has
        // to lie off the centre.
        EXPECT_GT(*std::max_element(spread.begin(), spread.end()), 0.0f) << c.what << ": scattered, not piled";
    }
}

// The 25 extras asked for are cut to 10 and then divided, rounding down, among the units that take
// them. Two such units get 5 each, so each type counts 1 + 5 = 6. Three get 3 each and the
// remainder of 1 is lost: coins come to 1 + 3 = 4 and the two wood units to 2 + 6 = 8.
TEST_F(DropManagerTest, ExtrasAreSharedInWholeNumbersAmongUnitsWhoseEntryAllowsThem) {
    struct Case {
        const char* what;
        std::vector<std::pair<DropType, int>> rows;
        std::map<DropType, int> expected;
    };
    // Coins and wood take extras, stars do not; 25 asked for, 10 at most.
    const Case cases[] = {
        {"two of three units", {{DropType::SoftCurrency, 1}, {DropType::Wood, 1}, {DropType::Stars, 1}},
         {{DropType::SoftCurrency, 6}, {DropType::Wood, 6}, {DropType::Stars, 1}}},
        {"one unit", {{DropType::SoftCurrency, 1}, {DropType::Stars, 1}},
         {{DropType::SoftCurrency, 11}, {DropType::Stars, 1}}},
        {"three units of two types: 10 / 3", {{DropType::SoftCurrency, 1}, {DropType::Wood, 1}, {DropType::Wood, 1}},
         {{DropType::SoftCurrency, 4}, {DropType::Wood, 8}}},
    };
    Boot();
    for (const Case& c : cases) {
        const auto table = Table(c.rows);
        EXPECT_EQ(CountByType(drops->SpawnLootOnPoint(table.get(), {}, 25)), c.expected) << c.what;
    }
}

TEST_F(DropManagerTest, OnlyThePickupSpellsTheHeroOwnsAreLeftOutOfATableThrow) {
    Boot();
    const auto table = Table({{DropType::FireSpell, 1}, {DropType::BlinkSpell, 1}});
    // No hero to ask: nothing is skipped.
    EXPECT_EQ(CountByType(drops->SpawnLootOnPoint(table.get(), {}, 0)),
              (std::map<DropType, int>{{DropType::FireSpell, 1}, {DropType::BlinkSpell, 1}}));
    // Both spells are owned, yet only Fire is left out below, so ownership alone does not keep a
    // spell from being thrown. The hero is created only now because the first throw needs a world
    // without one.
    Hero().ownedSpells = {MagicSchool::Fire, MagicSchool::Blink};
    EXPECT_EQ(CountByType(drops->SpawnLootOnPoint(table.get(), {}, 0)),
              (std::map<DropType, int>{{DropType::BlinkSpell, 1}}));
    // A single throw never skips.
    EXPECT_EQ(drops->SpawnSingleLootOnPoint(DropType::FireSpell, {}, 1, 0).size(), 1u);
}

TEST_F(DropManagerTest, SingleThrowsLandAboveTheirScatteredSpotWithoutAGroundRay) {
    struct Case {
        const char* what;
        DropType type;
        int amount;
        int additional;
        std::size_t expected;
    };
    // Here the extras are added once to the whole amount: 3 coins and 10 extras make 13, without
    // the rounding loss of a table throw. An amount of zero or less gives an empty list.
    const Case cases[] = {
        {"nothing asked for", DropType::SoftCurrency, 0, 0, 0},
        {"a negative amount", DropType::Stars, -2, 0, 0},
        {"stars take no extras", DropType::Stars, 2, 25, 2},
        {"coins take at most 10 extras", DropType::SoftCurrency, 3, 25, 13},
    };
    Boot();
    // The ground is there to expose a ray: with one, pickups would land near 0.5 instead of 4 +
    // 1.25 = 5.25.
    Ground();
    const Vector3 point{1, 4, 1};
    for (const Case& c : cases) {
        const auto thrown = drops->SpawnSingleLootOnPoint(c.type, point, c.amount, c.additional);
        ASSERT_EQ(thrown.size(), c.expected) << c.what;
        StepSeconds(0.5f);
        for (const Ref<LootObject>& loot : thrown) {
            const Vector3 p = loot->transform().position();
            EXPECT_NEAR(p.y, point.y + 1.25f, 1e-4f) << c.what;
            EXPECT_LE(std::hypot(p.x - point.x, p.z - point.z), drops->dropSpreadRadius + 1e-4f) << c.what;
        }
    }
}

TEST_F(DropManagerTest, ATypeWithoutCatalogueEntryThrowsNothingAndIsLoggedOnce) {
    Boot([](DropManager& d) {
        // Coal gets an entry without a prefab while Iron has no entry; both have to count as
        // missing.
        WorldLootInfo noTemplate;
        noTemplate.dropType = DropType::Coal;
        d.worldLootInfos.push_back(noTemplate);
    });
    const auto table = Table({{DropType::Iron, 2}, {DropType::Stars, 1}});
    LogCapture log;
    // Logging on every failed throw would give at least six errors over three passes; two are
    // expected, one for each type.
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(CountByType(drops->SpawnLootOnPoint(table.get(), {}, 0)), (std::map<DropType, int>{{DropType::Stars, 1}}));
        EXPECT_TRUE(drops->SpawnSingleLootOnPoint(DropType::Coal, {}, 2, 0).empty());
    }
    EXPECT_EQ(log.Count(LogLevel::Error), 2u);
    EXPECT_TRUE(log.Contains("Iron"));
    EXPECT_TRUE(log.Contains("Coal"));
    // The empty record has the same type as a real coin entry, so a caller has to test
    // lootObjectPrefab, not dropType, to learn whether an entry was found.
    EXPECT_EQ(drops->GetWorldLootInfo(DropType::Iron).dropType, DropType::SoftCurrency) << "the empty record";
    EXPECT_FALSE(drops->GetWorldLootInfo(DropType::Iron).lootObjectPrefab);
}

// --- Tracking and the stored ids ---------------------------------------------------

TEST_F(DropManagerTest, DeletingAllSpawnedLootParksEveryTrackedPickupAndForgetsThem) {
    Boot();
    const auto table = Table({{DropType::SoftCurrency, 4}, {DropType::Wood, 2}});
    const auto thrown = drops->SpawnLootOnPoint(table.get(), {}, 0);
    ASSERT_EQ(drops->TrackedCount(), 6u);
    drops->DeleteAllSpawnedLoot();
    EXPECT_EQ(drops->TrackedCount(), 0u);
    for (const Ref<LootObject>& loot : thrown) {
        // Parking must not destroy a pickup, so the references taken at the throw still have to be
        // set.
        ASSERT_TRUE(loot);
        EXPECT_TRUE(PoolSystem::Instance()->IsParked(*loot)) << "every one, while each leaves the list";
    }
}

TEST_F(DropManagerTest, CollectedIdsAreStoredInCollectionOrderWithRepeats) {
    Boot();
    LootObject& a = Placed<LootObject>("A", DropType::Stars, {}, [](LootObject& l) { l.id = "star-a"; });
    LootObject& b = Placed<LootObject>("B", DropType::Stars, {}, [](LootObject& l) { l.id = "star-b"; });
    LootObject& plain = Placed<LootObject>("Plain", DropType::Stars, {});
    drops->OnLootObjectPickedUp(&a);
    // This one has no id, so its collection must leave no entry, not even an empty string.
    drops->OnLootObjectPickedUp(&plain);
    drops->OnLootObjectPickedUp(&b);
    EXPECT_EQ(StoredDropState(), R"({"DroppedIDs":["star-a","star-b"]})");
    // Reporting the same pickup again appends its id again: the list is a history, not a set.
    drops->OnLootObjectPickedUp(&a);
    EXPECT_EQ(StoredDropState(), R"({"DroppedIDs":["star-a","star-b","star-a"]})");
}

TEST_F(DropManagerTest, AOneTimePickupWhoseIdIsStoredGoesStraightBackUntracked) {
    PlayerPrefs::SetString(DropManager::DropStatePrefsKey, R"({"DroppedIDs":["star-a"]})");
    Boot();
    const auto oneTime = [](const std::string& id, bool byId) {
        // The inner lambda copies id and byId because it is called after oneTime has returned,
        // when the parameters are gone.
        return [id, byId](LootObject& l) {
            l.id = id;
            l.spawnOnceByID = byId;
        };
    };
    LootObject& collected = Placed<LootObject>("Collected", DropType::Stars, {}, oneTime("star-a", true));
    LootObject& fresh = Placed<LootObject>("Fresh", DropType::Stars, {}, oneTime("star-b", true));
    // A stored id alone does not hold a pickup back: without spawnOnceByID it stays in the world.
    LootObject& notOneTime = Placed<LootObject>("Same id", DropType::Stars, {}, oneTime("star-a", false));
    EXPECT_FALSE(collected.gameObject().activeSelf());
    EXPECT_FALSE(drops->IsTracked(&collected));
    EXPECT_TRUE(fresh.gameObject().activeSelf());
    EXPECT_TRUE(drops->IsTracked(&fresh));
    EXPECT_TRUE(notOneTime.gameObject().activeSelf());
    world->Step();
    EXPECT_FALSE(collected.gameObject().activeSelf()) << "its start does not bring it back";
}

TEST_F(DropManagerTest, AnUnreadableStoredStateIsLoggedKeptAsideAndReadsAsNoIds) {
    struct Case {
        std::string stored;
        bool unreadable;
    };
    // The unreadable texts cover broken syntax, a number beyond the range of a double, nesting
    // deep enough to exhaust the stack of a recursive reader, and JSON of the wrong shape. One bad
    // part rejects the whole text, so star-a in the second case is not kept. The last two are
    // readable: a missing list means no ids, and an unknown key is ignored.
    const Case cases[] = {
        {"{", true},
        {R"({"DroppedIDs":["star-a"],"n":1e400})", true},
        {R"({"DroppedIDs":)" + std::string(100000, '[') + std::string(100000, ']') + "}", true},
        {"[\"star-a\"]", true},
        {R"({"DroppedIDs":"star-a"})", true},
        {R"({"DroppedIDs":[1,2]})", true},
        {"{}", false},
        {R"({"DroppedIDs":["star-a"],"later":1})", false},
    };
    for (const Case& c : cases) {
        FreshWorld();
        // Also removes the DropState.bak of the case before; otherwise the readable cases, which
        // come last, would find it.
        PlayerPrefs::DeleteAll();
        PlayerPrefs::SetString(DropManager::DropStatePrefsKey, c.stored);
        // Opened before Boot, because the text is read and the error logged while Boot runs.
        LogCapture log;
        Boot();
        EXPECT_EQ(log.Count(LogLevel::Error), c.unreadable ? 1u : 0u) << c.stored;
        if (c.unreadable) {
            EXPECT_TRUE(log.Contains("\"DropState\"")) << c.stored;
            EXPECT_EQ(PlayerPrefs::GetString("DropState.bak", ""), c.stored);
            EXPECT_TRUE(drops->GetDropState().DroppedIDs.empty()) << c.stored;
        } else {
            EXPECT_FALSE(PlayerPrefs::HasKey("DropState.bak")) << c.stored;
        }
    }
}

TEST_F(DropManagerTest, AWipedProgressEmptiesTheIds) {
    PlayerPrefs::SetString(DropManager::DropStatePrefsKey, R"({"DroppedIDs":["star-a"]})");
    EventSO wiped;
    Boot([&](DropManager& d) { d.progressWipedEvent = Ref<EventSO>(&wiped); });
    world->Step();
    ASSERT_EQ(drops->GetDropState().DroppedIDs.size(), 1u);
    // The store is emptied before the event is raised, the same order as in the cheat panel's
    // reset. Emptying the store alone is not enough: the service holds its own copy of the ids,
    // which would still turn star-a away.
    PlayerPrefs::DeleteAll();
    wiped.Invoke();
    EXPECT_TRUE(drops->GetDropState().DroppedIDs.empty());
    LootObject& again = Placed<LootObject>("Again", DropType::Stars, {}, [](LootObject& l) {
        l.id = "star-a";
        l.spawnOnceByID = true;
    });
    EXPECT_TRUE(again.gameObject().activeSelf()) << "a new game offers it again";
}

// --- Respawns ------------------------------------------------------------------------

class RespawnTest : public DropManagerTest {
protected:
    // A wood node with two looks and an emerge effect.
    RespawningLootObject& Node(const std::string& name, const Vector3& at) {
        return Placed<RespawningLootObject>(name, DropType::Wood, at, [&](RespawningLootObject& node) {
            node.respawnTime = 30.0f;
            node.forcedPickup = true;
            node.collider = Ref<Collider>(node.gameObject().GetComponent<Collider>());
            // With two looks a test can tell whether a node comes back with the look it had or
            // with the other.
            for (const char* look : {"Log", "Stump"}) {
                GameObject& child = GameObject::Create(look, &node.transform());
                node.visualVariations.emplace_back(&child);
            }
            GameObject& effect = GameObject::Create("Emerge", &node.transform());
            node.emergeEffect = Ref<ParticleSystem>(&effect.AddComponent<ParticleSystem>());
        });
    }
    // Gives the name of the first active look, or "none" if no look is active.
    static std::string Look(const RespawningLootObject& node) {
        for (const Ref<GameObject>& look : node.visualVariations)
            if (look->activeSelf()) return look->name();
        return "none";
    }
    // Interacts and steps until the node is parked; the time of collection.
    float Collect(RespawningLootObject& node) {
        node.Interact();
        // Collection may take several frames after Interact. The limit of 40 turns a node that is
        // never parked into a failure instead of an endless loop.
        for (int i = 0; i < 40 && node.gameObject().activeSelf(); ++i) world->Step();
        // EXPECT, because ASSERT leaves through a plain return and cannot be used in a function
        // that returns a value.
        EXPECT_FALSE(node.gameObject().activeSelf()) << node.gameObject().name();
        return Time::time();
    }
};

TEST_F(RespawnTest, ACollectedNodeComesBackAtItsFirstSpotWithItsLookAfterItsRespawnTime) {
    Boot();
    Hero({10, 0, 10});
    RespawningLootObject& node = Node("Wood node", {3, 0, 3});
    world->Step();
    const std::string look = Look(node);
    ASSERT_NE(look, "none");
    // Collecting near 100 seconds shows where the delay starts: counted from the node's placement,
    // its 30 seconds would be long over.
    StepSeconds(99.7f);
    const float collectedAt = Collect(node);
    ASSERT_NEAR(collectedAt, 100.0f, 0.1f);
    EXPECT_EQ(game->addedResources.size(), 1u);
    node.transform().SetPosition({50, 0, 50});  // where the pool left it means nothing

    // With collection at 100.0 the node is due at 130.0. This stretch ends at 129.9, just before,
    // and the next at 130.1, just after.
    StepSeconds(130.0f - collectedAt - 0.1f);
    EXPECT_FALSE(node.gameObject().activeSelf()) << "not due before " << collectedAt + 30;
    StepSeconds(0.2f);
    ASSERT_TRUE(node.gameObject().activeSelf()) << "due at " << collectedAt + 30 << ", now " << Time::time();
    EXPECT_EQ(node.transform().position(), Vector3(3, 0, 3));
    EXPECT_EQ(Look(node), look);
    EXPECT_TRUE(node.emergeEffect->isPlaying());
    EXPECT_TRUE(node.CanBeGathered()) << "re-armed";
    EXPECT_TRUE(node.collider->enabled());
    EXPECT_EQ(drops->RespawnQueueLength(), 0u);
}

TEST_F(RespawnTest, NodesDueInOneFrameAllComeBackInThatFrame) {
    Boot();
    Hero({10, 0, 10});
    RespawningLootObject& first = Node("First node", {3, 0, 3});
    RespawningLootObject& second = Node("Second node", {-3, 0, 3});
    world->Step();
    // No frame passes between the two calls, so both nodes are collected alike and fall due
    // together.
    first.Interact();
    second.Interact();
    for (int i = 0; i < 40 && (first.gameObject().activeSelf() || second.gameObject().activeSelf()); ++i) world->Step();
    ASSERT_EQ(drops->RespawnQueueLength(), 2u);
    // The loop below stops at the first frame in which either node is active, so both checks after
    // it pass only if the other came back in that same frame. The cap of 1000 frames keeps a node
    // that never returns from hanging the test.
    int frames = 0;
    while (!first.gameObject().activeSelf() && !second.gameObject().activeSelf() && frames++ < 1000) world->Step();
    EXPECT_TRUE(first.gameObject().activeSelf());
    EXPECT_TRUE(second.gameObject().activeSelf());
    EXPECT_EQ(drops->RespawnQueueLength(), 0u);
}

TEST_F(RespawnTest, ANodeDestroyedByThePoolResetIsDroppedFromTheQueue) {
    Boot();
    Hero({10, 0, 10});
    RespawningLootObject& node = Node("Wood node", {3, 0, 3});
    world->Step();
    Collect(node);
    // The node is parked by now, so the reset destroys it while the queue still holds its entry.
    PoolSystem::ResetPools();  // a level load
    world->Step();
    LogCapture log;
    // This passes the respawn time of 30, so the service has to reach the entry, find its node
    // gone and drop it without an error.
    StepSeconds(31.0f);
    EXPECT_EQ(drops->RespawnQueueLength(), 0u);
    // The argument true includes inactive objects, so a node that was still parked would be found
    // too.
    EXPECT_EQ(world->FindObjectsOfType<RespawningLootObject>(true).size(), 0u);
    EXPECT_EQ(log.Count(LogLevel::Error), 0u);
}

}  // namespace
}  // namespace sky::test
