// The pickup family: start tests and touch collection by state, the drop
// arc, the flight that homes in on a moving hero and its hand-over order,
// refusals that leave the pickup takeable later, flights of no length,
// interactable and respawning kinds, and the bag.
#include <cmath>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Instantiate.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/log/Log.h"
#include "engine/physics/Collider.h"
#include "flow/InteractableLootObject.h"
#include "flow/InventoryPickup.h"
#include "flow/RespawningLootObject.h"
#include "tests/flow/LootTestSupport.h"

namespace sky::test {
namespace {

// Notes what had happened when the resource arrived.
class GrantProbeGame : public FakeGameController {
public:
    static void Describe(TypeBuilder<GrantProbeGame>& t) { t.Base<FakeGameController>(); }
    void AddResource(DropType type, int amount) override {
        // Both samples are taken before the base call, so they show what was already stored and
        // tapped when the grant came in.
        storedStateAtGrant = PlayerPrefs::GetString(DropManager::DropStatePrefsKey, "");
        tapsAtGrant = Haptics::lightImpactCount();
        FakeGameController::AddResource(type, amount);
    }
    std::string storedStateAtGrant;
    // Stays -1 if no grant arrives, which keeps that apart from a grant that came before any tap
    // (0).
    int tapsAtGrant = -1;
};

class LootObjectTest : public LootTest {
protected:
    static int LootLayer() { return LayerMask::NameToLayer("Loot"); }
    // Gives false when there is no pool system, so it can be asked in any world.
    bool Parked(const Component& c) const { return PoolSystem::Instance() && PoolSystem::Instance()->IsParked(c); }
    // Overlapping the hero's capsule at the origin.
    static constexpr Vector3 kAtHero{0, 1, 0.3f};
};

// Each row places one pickup inside the hero and looks twice: after one frame for the start tests,
// and after a further second for the touch. The row's three flags say whether it was parked by its
// start, collected, or turned away with the full-inventory text.
TEST_F(LootObjectTest, StartTestsAndTouchCollectionByState) {
    struct Case {
        const char* what;
        DropType type;
        int amount;
        bool forced;
        bool spawnOnce;
        int neededLevel;
        int freeSlots;
        int levelNumber;
        bool typeCollectedBefore;
        bool parkedAtStart;
        bool collected;
        bool fullText;
    };
    const Case cases[] = {
        {"placed without forcedPickup: the touch does nothing", DropType::Stars, 1, false, false, 0, 100, 0, false,
         false, false, false},
        {"forcedPickup: the touch collects", DropType::Stars, 1, true, false, 0, 100, 0, false, false, true, false},
        {"3 free slots, amount 5: refused", DropType::Wood, 5, true, false, 0, 3, 0, false, false, false, true},
        {"a bag is taken with no free slot", DropType::Bag, 5, true, false, 0, 0, 0, false, false, true, false},
        {"one-time, its type collected before", DropType::Stars, 1, true, true, 0, 100, 0, true, true, false, false},
        {"one-time, its type never collected", DropType::Stars, 1, true, true, 0, 100, 0, false, false, true, false},
        {"one-time collected, whatever its needed level", DropType::Stars, 1, true, true, 3, 100, 5, true, true, false,
         false},
        {"needed level 3 on level 2", DropType::Stars, 1, true, false, 3, 100, 2, false, true, false, false},
        {"needed level 3 on level 3", DropType::Stars, 1, true, false, 3, 100, 3, false, false, true, false},
        {"needed level 0 on level 0", DropType::Stars, 1, true, false, 0, 100, 0, false, false, true, false},
    };
    for (const Case& c : cases) {
        // A new world and new services per row keep addedResources and the call log free of
        // earlier rows.
        FreshWorld();
        Boot();
        game->freeSlots = c.freeSlots;
        game->levelNumber = c.levelNumber;
        if (c.typeCollectedBefore) game->collectedTypes.insert(c.type);
        Hero({0, 0, 0});
        // The pickup's sphere (radius 0.5) sits 0.3 from the axis of the hero's capsule (radius
        // 0.5), so they overlap from the first frame without anyone moving.
        LootObject& loot = Placed<LootObject>("Pickup", c.type, kAtHero, [&](LootObject& l) {
            l.amount = c.amount;
            l.forcedPickup = c.forced;
            l.spawnOnce = c.spawnOnce;
            l.neededLevel = c.neededLevel;
        });
        // One frame is enough for the start tests to park a pickup but too short for a flight to
        // end, so being parked here can only come from the start.
        world->Step();
        EXPECT_EQ(Parked(loot), c.parkedAtStart) << c.what;
        StepSeconds(1.0f);
        EXPECT_EQ(game->addedResources.size(), c.collected ? 1u : 0u) << c.what;
        // A pickup ends up parked by either route, a failed start test or a finished collection; a
        // refused or untouched one stays in the level.
        EXPECT_EQ(Parked(loot), c.parkedAtStart || c.collected) << c.what;
        EXPECT_EQ(game->log.Count("SpawnInfoFloatingText") > 0, c.fullText) << c.what;
        if (c.fullText) {
            EXPECT_EQ(game->log.Named("SpawnInfoFloatingText").front(), "SpawnInfoFloatingText(INVENTORY FULL!, false)");
        }
        // A flight takes the pickup off the "Loot" layer, so one that remains must be back on it
        // or it could not be touched again.
        if (!Parked(loot)) {
            EXPECT_EQ(loot.gameObject().layer(), LootLayer()) << c.what;
        }
    }
}

TEST_F(LootObjectTest, AThrownPickupBecomesGatherableTheFrameItsArcLands) {
    Boot();
    LootObject& loot = Placed<LootObject>("Thrown", DropType::Stars, {0, 3, 0}, [](LootObject& l) { l.dropPosOffsetY = 0.2f; });
    world->Step();
    // The arc ends at the launch target raised by dropPosOffsetY: 0.5 + 0.2 = 0.7.
    const Vector3 end{2, 0.7f, 1};
    loot.Launch({2, 0.5f, 1});
    int frames = 0;
    bool peaked = false;
    // The bound of 20 frames is one second at 0.05 s a frame, so an arc that never lands fails the
    // checks below instead of hanging the test.
    while (!loot.CanBeGathered() && frames < 20) {
        // While the pickup is not gatherable it must not be at its end point yet, which ties
        // landing and becoming gatherable to the same frame.
        EXPECT_NE(loot.transform().position(), end) << "frame " << frames;
        // The start height is 3, so exceeding it once proves a rise before the fall.
        peaked = peaked || loot.transform().position().y > 3.0f;
        world->Step();
        ++frames;
    }
    EXPECT_TRUE(loot.CanBeGathered());
    EXPECT_EQ(loot.transform().position(), end);
    EXPECT_TRUE(peaked) << "the arc rises by flyHeight";
    // Time advances in whole frames, so the landing may miss flyTime by up to one frame; the extra
    // 1e-4 absorbs float rounding.
    EXPECT_NEAR(frames * kFrame, loot.flyTime, kFrame + 1e-4f);
}

TEST_F(LootObjectTest, TheFlightHomesInOnTheMovingHeroThenTapsGrantsPlaysAndParks) {
    Boot<GrantProbeGame>();
    // Boot keeps the game as a FakeGameController pointer, so the probe's own fields need the
    // cast.
    auto* probe = dynamic_cast<GrantProbeGame*>(game);
    Hero({0, 0, 0});
    LootObject& loot = Placed<LootObject>("Star", DropType::Stars, kAtHero, [](LootObject& l) {
        l.forcedPickup = true;
        l.id = "hub-star";
        l.amount = 2;
    });
    world->Step();
    // The overlap alone started the flight; nothing called the pickup directly.
    ASSERT_TRUE(loot.IsGathering());
    EXPECT_EQ(loot.gameObject().layer(), LayerMask::NameToLayer("NoCollision"));
    const float startX = loot.transform().position().x;
    int frames = 0;
    while (!Parked(loot) && frames < 20) {
        // The hero runs 1 unit per 0.05 s frame, faster than any fixed aim could allow for: a
        // flight towards the hero's first position would end near x = 0.
        hero->transform().SetPosition(hero->transform().position() + Vector3(1, 0, 0));
        world->Step();
        ++frames;
    }
    ASSERT_TRUE(Parked(loot));
    // The frame in which the touch began the flight is not counted, and one frame of slack covers
    // the step that ends it.
    EXPECT_LE(frames * kFrame, loot.flyTime + kFrame + 1e-4f);
    // The pickup must cover more than half the hero's run: with startX at 0 and the hero at x = 8,
    // it has to be past x = 4.
    EXPECT_GT(loot.transform().position().x - startX, 0.5f * (hero->transform().position().x - startX))
        << "it followed the hero";
    EXPECT_EQ(game->addedResources.size(), 1u);
    EXPECT_EQ(game->addedResources.front().DropType, DropType::Stars);
    EXPECT_EQ(game->addedResources.front().Amount, 2);
    EXPECT_EQ(probe->tapsAtGrant, 1) << "the tap comes first";
    EXPECT_EQ(probe->storedStateAtGrant, R"({"DroppedIDs":["hub-star"]})") << "the id is recorded before the grant";
    // Comparing the whole call list also fails on a second clip or on one played through another
    // channel.
    EXPECT_EQ(sound->log.calls, std::vector<std::string>{"PlayClip(PickupSound, Effects)"});
    // A collected pickup must leave the drop service's tracking as well as the level, since the
    // pool may hand the same object out again.
    EXPECT_FALSE(drops->IsTracked(&loot));
}

// Each row blocks the pickup for one reason, checks that it is idle and touchable again, then
// lifts the block without moving anything.
TEST_F(LootObjectTest, ARefusedPickupGoesBackToItsLayerAndIsTakenOnceTheReasonIsGone) {
    struct Case {
        const char* what;
        bool hero;
        int freeSlots;
    };
    const Case cases[] = {{"no hero", false, 100}, {"no room", true, 0}};
    for (const Case& c : cases) {
        FreshWorld();
        Boot();
        game->freeSlots = c.freeSlots;
        TestPlayerController& h = Hero({0, 0, 0});
        // Only the controller's reference is cleared. The hero object still stands in the pickup,
        // so the touch happens but finds no hero to fly to.
        if (!c.hero) game->hero = {};
        LootObject& loot = Placed<LootObject>("Wood", DropType::Wood, kAtHero, [](LootObject& l) { l.forcedPickup = true; });
        StepSeconds(0.5f);
        EXPECT_TRUE(game->addedResources.empty()) << c.what;
        EXPECT_FALSE(loot.IsGathering()) << c.what;
        EXPECT_EQ(loot.gameObject().layer(), LootLayer()) << c.what;
        // Both conditions are restored whichever one the row had removed, so the rows share one
        // ending.
        game->hero = Ref<PlayerController>(&h);
        game->freeSlots = 100;
        StepSeconds(0.5f);
        // The hero never left the trigger, so a pickup that reacted only to a new entry would stay
        // here for good.
        EXPECT_EQ(game->addedResources.size(), 1u) << c.what << ": the hero still standing in it";
        EXPECT_TRUE(Parked(loot)) << c.what;
    }
}

TEST_F(LootObjectTest, AZeroFlightTimeIsRefusedAtLoadAndEndsAFlightSetInCodeAtOnce) {
    const char* refusal = "prefabs/loot/ZeroFlightTime.json: $.components[1].fields.flyTime: must be greater than 0";
    {
        // The capture opens before Boot because the refusal is logged while the services are being
        // set up.
        LogCapture log;
        Boot([](DropManager& d) { d.worldLootInfos.push_back(Entry(DropType::Stones, "ZeroFlightTime")); });
        EXPECT_TRUE(log.Contains(refusal)) << "reported when the drop service starts";
        // Clearing makes the next check depend on a fresh message from Instantiate, not on the one
        // already captured.
        log.Clear();
        EXPECT_EQ(Instantiate("prefabs/loot/ZeroFlightTime.json"), nullptr) << "nor placed in a level";
        EXPECT_TRUE(log.Contains(refusal));
        // The refused entry yields no pickups: a spawn of its type returns an empty list.
        EXPECT_TRUE(drops->SpawnSingleLootOnPoint(DropType::Stones, {}, 1, 0).empty());
    }

    Hero({0, 0, 0});
    // Setting flyTime on the component bypasses the check made when a prefab loads. This pickup is
    // placed away from the hero so that only Launch moves it.
    LootObject& arc = Placed<LootObject>("Arc", DropType::Stars, {5, 3, 5}, [](LootObject& l) { l.flyTime = 0; });
    LootObject& touched = Placed<LootObject>("Touched", DropType::Stars, kAtHero, [](LootObject& l) {
        l.flyTime = 0;
        l.forcedPickup = true;
    });
    world->Step();  // the touch
    EXPECT_TRUE(Parked(touched)) << "collected in the frame of the touch";
    EXPECT_EQ(game->addedResources.size(), 1u);
    arc.Launch({6, 0, 6});
    // No frame is stepped after Launch, so an arc of no length has to land within the call itself.
    EXPECT_TRUE(arc.CanBeGathered());
    EXPECT_EQ(arc.transform().position(), Vector3(6, 0, 6));
    // Elapsed time over a zero flight time would be 0 / 0, and the resulting NaN would spread to
    // the position; NaN compares unequal to everything, hence isnan.
    const Vector3 p = touched.transform().position();
    EXPECT_FALSE(std::isnan(p.x) || std::isnan(p.y) || std::isnan(p.z));
}

// Follows the collider through a whole use: on while waiting, off once Interact is accepted, on
// again after parking. A second pickup covers an Interact that is refused.
TEST_F(LootObjectTest, InteractablePickupsAreCollectedOnlyThroughInteractAndReArmedOnReturn) {
    Boot();
    Hero({0, 0, 0});
    InteractableLootObject& loot = Placed<InteractableLootObject>("Crystal", DropType::Stones, kAtHero,
                                                                  [](InteractableLootObject& l) {
                                                                      // With this flag a plain pickup would be collected
                                                                      // by the touch, so the empty result below shows that
                                                                      // this kind ignores touches even when it is set.
                                                                      l.forcedPickup = true;
                                                                      l.collider = Ref<Collider>(l.GetComponent<Collider>());
                                                                  });
    StepSeconds(0.5f);
    EXPECT_TRUE(game->addedResources.empty()) << "touching does nothing";
    loot.Interact();
    // Checked before any step: the collider goes off inside Interact, not when the flight ends.
    EXPECT_FALSE(loot.collider->enabled());
    StepSeconds(0.5f);
    ASSERT_EQ(game->addedResources.size(), 1u);
    EXPECT_TRUE(Parked(loot));
    // Parking also resets the gather state; otherwise a reused pickup would come out of the pool
    // unable to be collected.
    EXPECT_TRUE(loot.CanBeGathered());
    EXPECT_TRUE(loot.collider->enabled()) << "ready for its next use";

    // Refused for want of room: the collider comes back at once.
    game->freeSlots = 0;
    // Placed out of the hero's reach, so Interact is the only thing that can start a collection.
    InteractableLootObject& full = Placed<InteractableLootObject>("Crystal 2", DropType::Stones, {4, 1, 4},
                                                                  [](InteractableLootObject& l) {
                                                                      l.collider = Ref<Collider>(l.GetComponent<Collider>());
                                                                  });
    world->Step();
    full.Interact();
    // No frame passes between the call and this check, so the refusal restores the collider within
    // Interact.
    EXPECT_TRUE(full.collider->enabled());
    EXPECT_FALSE(full.IsGathering());
}

// No looks are assigned to the node, so its start has nothing to swap in and must leave both the
// node and its existing child active.
TEST_F(LootObjectTest, ARespawningPickupWithoutLooksKeepsItsOwn) {
    Boot();
    RespawningLootObject& node = Placed<RespawningLootObject>("Bare node", DropType::Wood, {3, 0, 3});
    // Parented before the first step, so the child is already there when the node starts.
    GameObject& own = GameObject::Create("Own look", &node.transform());
    LogCapture log;
    world->Step();
    EXPECT_TRUE(own.activeSelf());
    EXPECT_TRUE(node.gameObject().activeSelf());
    EXPECT_EQ(log.Count(LogLevel::Error), 0u);
}

TEST_F(LootObjectTest, ABagRaisesTheCapacityAndNamesTheSlotsGained) {
    struct Case {
        int capacity;
        std::vector<std::string> texts;
    };
    // The text names the gain, not the new size: a bag of 100 over a capacity of 40 gives 100 - 40
    // = 60 slots. At 1000000 the bag gains nothing, so no text appears, though it is still granted
    // and equipped.
    const Case cases[] = {{40, {"SpawnInfoFloatingText(+60 SLOTS, false)"}}, {1000000, {}}};
    for (const Case& c : cases) {
        FreshWorld();
        Boot();
        game->inventorySize = c.capacity;
        Hero({0, 0, 0});
        // Wood is passed on purpose: the grant checked below must be a Bag whatever type was set
        // on the pickup.
        Placed<InventoryPickup>("Bag", DropType::Wood, kAtHero, [](InventoryPickup& bag) { bag.forcedPickup = true; });
        StepSeconds(0.5f);
        ASSERT_EQ(game->addedResources.size(), 1u) << c.capacity;
        EXPECT_EQ(game->addedResources.front().DropType, DropType::Bag) << "always a bag";
        EXPECT_EQ(game->log.Named("EquipBag"), std::vector<std::string>{"EquipBag(100)"});
        EXPECT_EQ(game->log.Named("SpawnInfoFloatingText"), c.texts) << c.capacity;
    }
    // Its start has the one-time test and no level test.
    game->collectedTypes.insert(DropType::Bag);
    // These two join the last row's world, away from the hero, so only their start tests can park
    // them.
    InventoryPickup& once = Placed<InventoryPickup>("Bag 2", DropType::Bag, {5, 0, 5}, [](InventoryPickup& bag) { bag.spawnOnce = true; });
    InventoryPickup& levelled = Placed<InventoryPickup>("Bag 3", DropType::Bag, {-5, 0, 5}, [](InventoryPickup& bag) { bag.neededLevel = 9; });
    world->Step();
    EXPECT_TRUE(Parked(once));
    // A plain pickup below its needed level is parked at its start; a bag with the same field set
    // stays.
    EXPECT_FALSE(Parked(levelled));
}

}  // namespace
}  // namespace sky::test
