// The level entity registry: one entry per entity in registration order,
// name and type queries (nearest by distance to the entity, answered with
// its pointer anchor), the stealth reveal over a snapshot, entities that die
// without unregistering; the plain entity and the quest markers.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "tests/world/WorldTestSupport.h"
#include "world/BarrelDestructibleProps.h"
#include "world/HookQuestPoint.h"
#include "world/LevelEntityBase.h"
#include "world/MoveQuestPoint.h"
#include "world/WoodenBlock.h"

namespace sky::test {
namespace {

// An entity that does not register itself; SetVisibleForPlayer records the
// call and runs `onShown` (to register or unregister others mid-walk).
class TestEntity : public MonoBehaviour, public IEntity {
public:
    // Names the base type for the registry; the fixture registers the class before any object adds
    // it.
    static void Describe(TypeBuilder<TestEntity>& t) { t.Base<MonoBehaviour>(); }
    std::string entityName;
    // Points at the fixture's shared list, so the calls of several entities form one ordered log;
    // null records nothing.
    std::vector<std::string>* visits = nullptr;
    std::function<void()> onShown;

    void SetVisibleForPlayer(bool visible) override {
        // Recorded before the callback runs, so the log keeps the order of the walk. A shown
        // entity A writes A+, a hidden one A-.
        if (visits) visits->push_back(entityName + (visible ? "+" : "-"));
        if (onShown) onShown();
    }
    bool IsVisibleForPlayer() const override { return true; }
    Transform* GetTransform() const override { return &transform(); }
    Transform* GetPointerAnchor() const override { return &transform(); }
    std::string GetEntityName() const override { return entityName; }
};

// Gives the tests a booted world and a query origin that stays at (0, 0, 0), so an entity's
// distance is simply the length of its position.
class LevelEntitiesManagerTest : public WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        TypeRegistry::Global().Register<TestEntity>("Test.TestEntity");
        BootWorld();
        origin = &GameObject::Create("Camera").transform();
    }

    // The object and the entity get the same name, so the name of an answered transform tells
    // which entity was chosen. With registered set to false the entity is created but not listed.
    TestEntity& Entity(const std::string& name, const Vector3& at, bool registered = true) {
        TestEntity& e = GameObject::Create(name).AddComponent<TestEntity>();
        e.entityName = name;
        e.visits = &visits;
        e.transform().SetPosition(at);
        if (registered) entities->RegisterLevelEntity(&e);
        return e;
    }

    // Answers with the name of the object that owns the returned transform, which is the anchor's
    // object when an entity has one apart from itself, or "none" when nothing matches.
    std::string ClosestByName(const std::string& name) const {
        const Ref<Transform> t = entities->GetClosestEntityTransformByName(origin, name);
        return t ? t->gameObject().name() : "none";
    }
    template <class T>
    std::string ClosestByType() const {
        const Ref<Transform> t = entities->GetClosestEntityTransformByType<T>(origin);
        return t ? t->gameObject().name() : "none";
    }

    Transform* origin = nullptr;
    std::vector<std::string> visits;
};

// "Gate" is contained in three names at 10, 5 and 3 m, so Old Gate wins; the lower-case gate at 1
// m does not match it. The empty query is contained in every name and so answers the nearest
// entity of all.
TEST_F(LevelEntitiesManagerTest, NameQueriesMatchAnOrdinalCaseSensitiveSubstringAndAnswerTheNearest) {
    Entity("Gate", Vector3(0, 0, 10));
    Entity("Gate 2", Vector3(0, 0, 5));
    Entity("Old Gate", Vector3(0, 0, 3));
    Entity("gate", Vector3(0, 0, 1));
    struct Case {
        std::string query, expected;
    };
    for (const Case& c : std::vector<Case>{{"Gate", "Old Gate"},
                                           {"Gate 2", "Gate 2"},
                                           {"gate", "gate"},
                                           {"", "gate"},
                                           {"GATE", "none"},
                                           {"Door", "none"}})
        EXPECT_EQ(ClosestByName(c.query), c.expected) << "query \"" << c.query << "\"";
}

TEST_F(LevelEntitiesManagerTest, TypeQueriesCountDerivedTypesAndOnlyRegisteredEntities) {
    // A barrel registers itself; a wooden block nearer to the camera is a
    // destructible prop too, but no entity.
    Make<BarrelDestructibleProps>("Barrel", Vector3(0, 0, 8));
    Make<WoodenBlock>("Block", Vector3(0, 0, 2));
    Step();
    EXPECT_EQ(ClosestByType<BaseDestructibleProps>(), "Barrel");
    EXPECT_EQ(ClosestByType<BarrelDestructibleProps>(), "Barrel");
    // The block exists and is nearest, yet a type query searches the list and not the world.
    EXPECT_EQ(ClosestByType<WoodenBlock>(), "none");
    EXPECT_EQ(ClosestByType<MoveQuestPoint>(), "none");
}

TEST_F(LevelEntitiesManagerTest, DistanceIsMeasuredToTheEntityWhileTheAnswerIsItsAnchor) {
    // The far entity's anchor hangs right beside the camera; the near one still wins.
    GameObject& anchor = GameObject::Create("Anchor of far");
    // Measured to the anchor, the far entity would win with 0.5 m against 6; measured to the
    // entity it loses with 20.
    anchor.transform().SetPosition(Vector3(0, 0, 0.5f));
    LevelEntityBase& far = Make<LevelEntityBase>(
        "Far", Vector3(0, 0, 20), [&](LevelEntityBase& e) { e.pointerAnchor = Ref<Transform>(&anchor.transform()); },
        false);
    Step();
    EXPECT_EQ(ClosestByName(""), "Anchor of far") << "alone, the anchor is the answer";
    Entity("Near", Vector3(0, 0, 6));
    EXPECT_EQ(ClosestByName(""), "Near");
    EXPECT_EQ(far.GetPointerAnchor(), &anchor.transform());
}

// Both lie 3 m away, so the earlier in the list wins. Registering First again must neither add an
// entry nor move it; only leaving and coming back puts it behind Second.
TEST_F(LevelEntitiesManagerTest, EqualDistancesKeepListOrderAndAnEntityIsListedOnce) {
    TestEntity& first = Entity("First", Vector3(3, 0, 0));
    Entity("Second", Vector3(-3, 0, 0));
    entities->RegisterLevelEntity(&first);
    EXPECT_EQ(entities->Entities().size(), 2u);
    EXPECT_EQ(ClosestByName(""), "First");
    entities->UnregisterLevelEntity(&first);
    entities->UnregisterLevelEntity(&first);  // not listed: nothing
    EXPECT_EQ(ClosestByName(""), "Second");
    entities->RegisterLevelEntity(&first);
    EXPECT_EQ(ClosestByName(""), "Second") << "re-registered at the end of the list";
}

TEST_F(LevelEntitiesManagerTest, ShowAndHideWalkTheEntitiesListedWhenTheWalkBegins) {
    TestEntity& a = Entity("A", Vector3(0, 0, 1));
    TestEntity& b = Entity("B", Vector3(0, 0, 2));
    TestEntity& late = Entity("Late", Vector3(0, 0, 3), false);
    TestEntity& c = Entity("C", Vector3(0, 0, 4));
    // A registers a newcomer and drops B during the walk; B was listed when it began.
    a.onShown = [&] {
        entities->RegisterLevelEntity(&late);
        entities->UnregisterLevelEntity(&b);
    };
    entities->ShowHiddenObjects();
    // The walk uses a copy of the list: B is visited although A just removed it, and Late, added
    // meanwhile, is not.
    EXPECT_EQ(visits, (std::vector<std::string>{"A+", "B+", "C+"}));
    visits.clear();
    // The callback runs on hiding too, so it is cleared to let the second walk only record.
    a.onShown = {};
    entities->HideHiddenObjects();
    EXPECT_EQ(visits, (std::vector<std::string>{"A-", "C-", "Late-"}));
    (void)c;
}

TEST_F(LevelEntitiesManagerTest, AnEntityDestroyedWithoutUnregisteringIsSkippedAndDropped) {
    TestEntity& gone = Entity("Gone", Vector3(0, 0, 1));
    // TestEntity does not react to being disabled or destroyed, so the registry keeps its entry
    // and has to notice the dead object itself.
    gone.gameObject().SetActive(false);
    Entity("Kept", Vector3(0, 0, 9));
    Destroy(&gone.gameObject());
    Step();
    EXPECT_EQ(ClosestByName(""), "Kept");
    entities->ShowHiddenObjects();
    EXPECT_EQ(visits, (std::vector<std::string>{"Kept+"}));
    // The dead entry is removed and not just passed over.
    EXPECT_EQ(entities->Entities().size(), 1u);
}

// A barrel with isVisible off is deactivated at its start and must stay listed all the same, or
// the stealth walk could not find it to show it. Switching off a visible barrel does take it off
// the list.
TEST_F(LevelEntitiesManagerTest, TheHiddenBarrelStaysListedSoStealthRevealsAndHidesItUntilItIsDestroyed) {
    BarrelDestructibleProps& barrel =
        Make<BarrelDestructibleProps>("Hidden Barrel", Vector3(0, 0, 4), [](BarrelDestructibleProps& b) { b.isVisible = false; });
    Step();
    GameObject& go = barrel.gameObject();
    EXPECT_FALSE(go.activeSelf()) << "hidden from its start";
    EXPECT_EQ(ClosestByName("Hidden"), "Hidden Barrel") << "listed while hidden";
    entities->ShowHiddenObjects();
    EXPECT_TRUE(go.activeSelf());
    EXPECT_TRUE(barrel.IsVisibleForPlayer());
    entities->HideHiddenObjects();
    EXPECT_FALSE(go.activeSelf());
    EXPECT_EQ(entities->Entities().size(), 1u);
    Destroy(&go);
    Step();
    EXPECT_TRUE(entities->Entities().empty());

    // A visible barrel leaves the registry when switched off and ignores the stealth.
    BarrelDestructibleProps& shown = Make<BarrelDestructibleProps>("Shown Barrel", Vector3(0, 0, 4));
    Step();
    entities->HideHiddenObjects();
    EXPECT_TRUE(shown.gameObject().activeSelf());
    EXPECT_TRUE(shown.IsVisibleForPlayer());
    shown.gameObject().SetActive(false);
    // No step is needed: the barrel leaves the list as soon as it is switched off.
    EXPECT_TRUE(entities->Entities().empty());
}

// Registration belongs to the start, which happens once, while leaving belongs to being disabled.
// Switching an entity off and on therefore removes it and does not list it again.
TEST_F(LevelEntitiesManagerTest, ThePlainEntityRegistersOnceAtStartAndLeavesForGoodWhenDisabled) {
    LevelEntityBase& named = Make<LevelEntityBase>(
        "Crate spot", Vector3(0, 0, 2), [](LevelEntityBase& e) { e.entityName = std::string("Delivery"); }, false);
    LevelEntityBase& unnamed = Make<LevelEntityBase>("Drop zone", Vector3(0, 0, 5), {}, false);
    // The name is set to an empty string here, which differs from leaving it unset: there is no
    // fallback to the object's name.
    LevelEntityBase& empty = Make<LevelEntityBase>(
        "Blank", Vector3(0, 0, 7), [](LevelEntityBase& e) { e.entityName = std::string(); }, false);
    EXPECT_TRUE(entities->Entities().empty()) << "not before it starts";
    Step();
    EXPECT_EQ(entities->Entities().size(), 3u);
    EXPECT_EQ(named.GetEntityName(), "Delivery");
    EXPECT_EQ(unnamed.GetEntityName(), "Drop zone") << "unset: the object's name";
    EXPECT_EQ(empty.GetEntityName(), "") << "an empty name is a name";
    EXPECT_EQ(ClosestByName("Drop"), "Drop zone");
    EXPECT_EQ(ClosestByName("Blank"), "none");
    EXPECT_EQ(named.GetPointerAnchor(), &named.transform());

    named.gameObject().SetActive(false);
    named.gameObject().SetActive(true);
    Step();
    EXPECT_EQ(ClosestByName("Delivery"), "none") << "enabled again, it stays out";
}

// No frame is stepped in this test: the markers enter and leave the list at the moment their
// object is switched. Unlike the plain entity they come back when enabled again.
TEST_F(LevelEntitiesManagerTest, QuestMarkersCountExactlyWhileTheirObjectIsActive) {
    MoveQuestPoint& move = Make<MoveQuestPoint>("Square", Vector3(0, 0, 3), {}, false);
    HookQuestPoint& hook = Make<HookQuestPoint>("Hook spot", Vector3(0, 0, 9), {}, false);
    EXPECT_EQ(ClosestByType<MoveQuestPoint>(), "Square");
    EXPECT_EQ(ClosestByType<HookQuestPoint>(), "Hook spot");
    move.gameObject().SetActive(false);
    EXPECT_EQ(ClosestByType<MoveQuestPoint>(), "none");
    EXPECT_FALSE(move.IsVisibleForPlayer());
    move.gameObject().SetActive(true);
    EXPECT_EQ(ClosestByType<MoveQuestPoint>(), "Square");
    EXPECT_TRUE(hook.IsVisibleForPlayer());
}

}  // namespace
}  // namespace sky::test
