// Instantiate: copies of live objects (fields, reference remapping, name,
// hooks inside the call, inactive originals, parents) and prefab instances.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Instantiate.h"
#include "engine/core/ObjectTable.h"
#include "engine/core/SceneLoader.h"
#include "engine/log/Log.h"
#include "tests/engine/core/scene_test_types.h"

namespace sky::scenetest {
namespace {

using Lines = std::vector<std::string>;

class InstantiateTest : public SceneFixture {
protected:
    // A fatal failure in SetUp makes gtest skip the test body, so the tests can use hero and
    // sidekick without checking them for null.
    void SetUp() override {
        SceneFixture::SetUp();
        std::string error;
        scene = SceneLoader::LoadSceneFile(*world, "scenes/Basic.json", "Basic", error);
        ASSERT_NE(scene, nullptr) << error;
        // Roots keep the order of the file: Hero is 0 and Sidekick is 1.
        hero = scene->roots()[0].get();
        sidekick = scene->roots()[1].get();
        world->Step();  // the originals have started
        // Drops what the load and the first frame wrote, so a test sees just the hooks its own
        // calls cause.
        Journal().clear();
    }
    // These are plain pointers into objects the scene owns, so they hold only while the scene and
    // those objects exist.
    Scene* scene = nullptr;
    GameObject* hero = nullptr;
    GameObject* sidekick = nullptr;
};

TEST_F(InstantiateTest, CopyKeepsNameFieldsAndPoseAsANewRootOfTheActiveScene) {
    // The original lives in "Basic", so a different active scene shows that the copy goes to the
    // active scene and not to that of its original.
    Scene& active = world->CreateScene("Active");
    world->SetActiveScene(active);
    GameObject* copy = Instantiate(*hero);
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy, hero);
    EXPECT_EQ(copy->name(), "Hero");
    EXPECT_EQ(&copy->scene(), &active);
    EXPECT_EQ(copy->parent(), nullptr);
    EXPECT_EQ(copy->tag(), "Player");
    EXPECT_EQ(copy->layer(), 8);
    EXPECT_TRUE(Vector3::Distance(copy->transform().position(), hero->transform().position()) < 1e-5f);
    ASSERT_EQ(copy->children().size(), 2u);
    EXPECT_EQ(copy->children()[1]->name(), "Backpack");
    // A child's own inactive flag is copied too; Backpack must not come back switched on.
    EXPECT_FALSE(copy->children()[1]->activeSelf());

    Probe* p = copy->GetComponent<Probe>();
    Probe* original = hero->GetComponent<Probe>();
    ASSERT_NE(p, nullptr);
    EXPECT_NE(p, original);
    EXPECT_FLOAT_EQ(p->speed, 4.5f);
    EXPECT_EQ(p->label, "hero");
    EXPECT_EQ(p->team, Team::Blue);
    EXPECT_EQ(p->drops.size(), 2u);
    EXPECT_EQ(copy->GetComponent<Marker>()->value, 42);
}

// References are remapped by target. One that points into the copied tree moves to the matching
// object of the copy, and one that points outside it stays as it was. Without the first rule a
// copy would steer the original's Hand.
TEST_F(InstantiateTest, RefsInsideTheTreeFollowTheCopyAndRefsOutsideKeepTheirTarget) {
    GameObject* copy = Instantiate(*hero);
    ASSERT_NE(copy, nullptr);
    Probe* p = copy->GetComponent<Probe>();
    GameObject& hand = *copy->children()[0];
    EXPECT_EQ(p->target.Get(), &hand.transform());
    EXPECT_EQ(p->other.Get(), &hand);
    EXPECT_EQ(p->drops[0].spot.Get(), &hand.transform());
    // The third friend is the Probe itself, so the copy has to point to itself and not back to the
    // original.
    EXPECT_EQ(p->friends[2].Get(), p);
    // Sidekick is outside the copied tree, the sword is an asset.
    EXPECT_EQ(p->buddy.Get(), sidekick->GetComponent<Probe>());
    EXPECT_EQ(p->friends[0].Get(), sidekick->GetComponent<Probe>());
    EXPECT_EQ(p->weapon.Get(), hero->GetComponent<Probe>()->weapon.Get());
}

TEST_F(InstantiateTest, ActiveCopyAwakesAndEnablesInsideTheCallAfterAfterLoad) {
    GameObject* copy = Instantiate(*hero);
    // AfterLoad runs for the whole tree before the first Awake, so an Awake can rely on fields and
    // references throughout the copy.
    ASSERT_NE(copy, nullptr);
    // Potion sits under the inactive Backpack: loaded, not awoken.
    EXPECT_EQ(Journal(), (Lines{"Hero:AfterLoad", "Potion:AfterLoad", "Hero:Awake", "Hero:OnEnable"}));
    Journal().clear();
    world->Step();
    // Start waits for the next frame. The originals started in SetUp, so a second "Hero:Start"
    // here would mean one of them had started twice.
    EXPECT_EQ(JournalWith(":Start"), Lines{"Hero:Start"});
}

TEST_F(InstantiateTest, InactiveOriginalGivesInactiveCopyWithoutHooks) {
    hero->SetActive(false);
    // Deactivating hero may write entries of its own, and those must not be mistaken for hooks of
    // the copy.
    Journal().clear();
    GameObject* copy = Instantiate(*hero);
    ASSERT_NE(copy, nullptr);
    EXPECT_FALSE(copy->activeSelf());
    EXPECT_EQ(JournalWith(":Awake"), Lines{});
    EXPECT_EQ(JournalWith(":OnEnable"), Lines{});
    // The Awake held back by the inactive state has to come with the first activation, inside this
    // call.
    copy->SetActive(true);
    EXPECT_EQ(JournalWith(":Awake"), Lines{"Hero:Awake"});
}

TEST_F(InstantiateTest, DisabledComponentStaysDisabledInTheCopy) {
    GameObject* copy = Instantiate(*sidekick);
    ASSERT_NE(copy, nullptr);
    Probe* p = copy->GetComponent<Probe>();
    EXPECT_FALSE(p->enabled());
    EXPECT_EQ(p->team, Team::Green);
    // Disabled is not the same as inactive: the component still gets Awake, but OnEnable is left
    // out.
    EXPECT_EQ(Journal(), (Lines{"Sidekick:AfterLoad", "Sidekick:Awake"}));
    // Its target (Hero, outside the copied tree) is kept.
    EXPECT_EQ(p->target.Get(), &hero->transform());
}

// Holder stands at (10, 0, 0) and Hero at (1, 2, 3). Without a flag the copy keeps its local pose,
// so it ends up at (11, 2, 3) in the world.
TEST_F(InstantiateTest, UnderAParentKeepsLocalPoseOrWorldPose) {
    GameObject& holder = GameObject::Create("Holder");
    holder.transform().SetPosition(Vector3(10, 0, 0));
    GameObject* local = Instantiate(*hero, &holder.transform());
    ASSERT_NE(local, nullptr);
    EXPECT_EQ(local->parent(), &holder);
    EXPECT_TRUE(Vector3::Distance(local->transform().localPosition(), Vector3(1, 2, 3)) < 1e-5f);
    EXPECT_TRUE(Vector3::Distance(local->transform().position(), Vector3(11, 2, 3)) < 1e-5f);

    // With true the world pose is kept instead. The copy stays at (1, 2, 3), which under this
    // holder means a local position of (-9, 2, 3).
    GameObject* world_ = Instantiate(*hero, &holder.transform(), true);
    ASSERT_NE(world_, nullptr);
    EXPECT_TRUE(Vector3::Distance(world_->transform().position(), Vector3(1, 2, 3)) < 1e-5f);
    EXPECT_TRUE(Vector3::Distance(world_->transform().lossyScale(), Vector3(2, 2, 2)) < 1e-5f);

    // An explicit position is meant in world space even when a parent is given. Read as local, (0,
    // 5, 0) would land at (10, 5, 0).
    GameObject* posed = Instantiate(*hero, Vector3(0, 5, 0), Quaternion::identity(), &holder.transform());
    ASSERT_NE(posed, nullptr);
    EXPECT_EQ(posed->parent(), &holder);
    EXPECT_TRUE(Vector3::Distance(posed->transform().position(), Vector3(0, 5, 0)) < 1e-5f);
}

TEST_F(InstantiateTest, UnderAnInactiveParentRunsNoHookUntilTheParentActivates) {
    GameObject& holder = GameObject::Create("Holder");
    holder.SetActive(false);
    GameObject* copy = Instantiate(*hero, &holder.transform());
    ASSERT_NE(copy, nullptr);
    EXPECT_TRUE(copy->activeSelf());
    EXPECT_FALSE(copy->activeInHierarchy());
    EXPECT_EQ(JournalWith(":Awake"), Lines{});
    // AfterLoad belongs to loading and does not wait for activation, so Hero and Potion have both
    // had it under the inactive holder.
    EXPECT_EQ(JournalWith(":AfterLoad").size(), 2u);
    holder.SetActive(true);
    // Potion is still missing here, because its own parent Backpack stays inactive after the
    // holder is switched on.
    EXPECT_EQ(JournalWith(":Awake"), Lines{"Hero:Awake"});
}

TEST_F(InstantiateTest, AtPositionAndRotation) {
    const Quaternion r = Quaternion::Euler(0, 45, 0);
    GameObject* copy = Instantiate(*hero, Vector3(-4, 0, 7), r);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->parent(), nullptr);
    EXPECT_TRUE(Vector3::Distance(copy->transform().position(), Vector3(-4, 0, 7)) < 1e-5f);
    EXPECT_LT(Quaternion::Angle(copy->transform().rotation(), r), 1e-2f);
}

TEST_F(InstantiateTest, OfAComponentReturnsTheCopysMatchingComponent) {
    Marker* m = hero->GetComponent<Marker>();
    // Copying a component copies the whole object it sits on, and the call returns the counterpart
    // of the one passed in. The name and the differing owner below check both.
    Marker* copy = Instantiate(*m);
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy, m);
    EXPECT_EQ(copy->value, 42);
    EXPECT_EQ(copy->gameObject().name(), "Hero");
    EXPECT_NE(&copy->gameObject(), hero);

    Probe* child = Instantiate(*hero->GetComponent<Probe>(), Vector3(1, 1, 1), Quaternion::identity());
    ASSERT_NE(child, nullptr);
    EXPECT_FLOAT_EQ(child->speed, 4.5f);
}

TEST_F(InstantiateTest, CopyOfACopyIsIndependent) {
    GameObject* a = Instantiate(*hero);
    // Changes the first copy after it was made, so the next copy shows whether values come from
    // the live object or from the scene file.
    a->GetComponent<Probe>()->speed = 9;
    GameObject* b = Instantiate(*a);
    ASSERT_NE(b, nullptr);
    EXPECT_FLOAT_EQ(b->GetComponent<Probe>()->speed, 9.0f);
    EXPECT_FLOAT_EQ(hero->GetComponent<Probe>()->speed, 4.5f);
    // Remapping has to work again on an object that is itself a copy: the target is b's own Hand,
    // not that of a.
    EXPECT_EQ(b->GetComponent<Probe>()->target.Get(), &b->children()[0]->transform());
}

// Two crates point at each other through an interface. With several base classes the interface
// part can sit at another address than the object part, so copying and remapping must adjust the
// pointer and not reuse the raw address.
TEST_F(InstantiateTest, InterfaceRefsAndClassesWhoseObjectPartIsNotFirst) {
    GameObject& a = GameObject::Create("A");
    Crate& first = a.AddComponent<Crate>();
    GameObject& b = GameObject::Create("B", &a.transform());
    Crate& second = b.AddComponent<Crate>();
    first.health = 3;
    first.next = Ref<IDamageable>(&second);
    second.health = 5;
    second.next = Ref<IDamageable>(&first);

    GameObject* copy = Instantiate(a);
    ASSERT_NE(copy, nullptr);
    Crate* c1 = copy->GetComponent<Crate>();
    Crate* c2 = copy->children()[0]->GetComponent<Crate>();
    EXPECT_EQ(c1->health, 3);
    EXPECT_EQ(c2->health, 5);
    // This test does not set the value, so 7 has to come from Crate itself. A copy that wrote
    // through a wrongly shifted pointer could overwrite it.
    EXPECT_EQ(c1->interfaceData, 7);
    // The cast gives both sides the same pointer type, and the compiler applies the same address
    // shift that the Ref has to hold.
    EXPECT_EQ(c1->next.Get(), static_cast<IDamageable*>(c2));
    EXPECT_EQ(c2->next.Get(), static_cast<IDamageable*>(c1));
}

TEST_F(InstantiateTest, UnregisteredComponentFailsCleanly) {
    GameObject& odd = GameObject::Create("Odd");
    odd.AddComponent<Unregistered>();
    LogCapture log;
    // Counted after Odd and its component exist, so an equal count at the end means no half-built
    // copy remained.
    const std::size_t live = ObjectTable::LiveCount();
    EXPECT_EQ(Instantiate(odd), nullptr);
    EXPECT_TRUE(log.Contains("Unregistered"));
    EXPECT_EQ(ObjectTable::LiveCount(), live);
}

// Covers three ways to name a prefab: by path, through a Ref with a pose, and by the asset itself
// with a parent. They must build the same content and differ just in placement.
TEST_F(InstantiateTest, PrefabInstancesByPathRefAndAsset) {
    GameObject* a = Instantiate("scenes/prefabs/Bot.json");
    ASSERT_NE(a, nullptr);
    Ref<Prefab> prefab = AssetDatabase::Load<Prefab>("scenes/prefabs/Bot.json");
    GameObject* b = Instantiate(prefab, Vector3(3, 0, 0), Quaternion::identity());
    GameObject* c = Instantiate(*prefab, &a->transform());
    ASSERT_NE(b, nullptr);
    ASSERT_NE(c, nullptr);
    for (GameObject* g : {a, b, c}) {
        EXPECT_EQ(g->name(), "Bot");
        EXPECT_EQ(g->tag(), "Enemy");
        Probe* p = g->GetComponent<Probe>();
        ASSERT_NE(p, nullptr);
        EXPECT_FLOAT_EQ(p->speed, 3.0f);
        // Each instance has its own Hand-like child as target, while the weapon below is one
        // shared asset for all three.
        EXPECT_EQ(p->target.Get(), &g->children()[0]->transform());
        EXPECT_EQ(p->weapon.Get(), AssetDatabase::Load<WeaponInfo>("scenes/data/Sword.json").Get());
    }
    EXPECT_NE(a->GetComponent<Probe>(), b->GetComponent<Probe>());
    EXPECT_TRUE(Vector3::Distance(a->transform().position(), Vector3(0, 1, 0)) < 1e-5f);  // authored pose
    EXPECT_TRUE(Vector3::Distance(b->transform().position(), Vector3(3, 0, 0)) < 1e-5f);
    EXPECT_EQ(c->parent(), a);
    // c keeps its authored local position (0, 1, 0) under a, which itself stands at (0, 1, 0), so
    // the sum is (0, 2, 0).
    EXPECT_TRUE(Vector3::Distance(c->transform().position(), Vector3(0, 2, 0)) < 1e-5f);
    // The journal was cleared in SetUp, so three entries mean one Awake for each of the three
    // instances.
    EXPECT_EQ(JournalWith(":Awake").size(), 3u);
}

// A field of the wrong type, a missing file and an empty Ref must end alike: null is returned, no
// root is added and no hook runs, AfterLoad included.
TEST_F(InstantiateTest, BrokenPrefabLogsAndLeavesNothing) {
    LogCapture log;
    const std::size_t roots = world->activeScene()->roots().size();
    EXPECT_EQ(Instantiate("scenes/prefabs/BrokenBot.json"), nullptr);
    EXPECT_TRUE(log.Contains("BrokenBot.json: $.components[0].fields.speed: expected a number"));
    EXPECT_EQ(Instantiate("scenes/prefabs/NoSuch.json"), nullptr);
    EXPECT_TRUE(log.Contains("NoSuch.json: cannot open the file"));
    EXPECT_EQ(Instantiate(Ref<Prefab>()), nullptr);
    EXPECT_EQ(world->activeScene()->roots().size(), roots);
    EXPECT_EQ(Journal(), Lines{});
}

TEST_F(InstantiateTest, PrefabInstancesInASceneKeepPrivateIdsAndTakeOverrides) {
    std::string error;
    Scene* s = SceneLoader::LoadSceneFile(*world, "scenes/Instances.json", "Instances", error);
    ASSERT_NE(s, nullptr) << error;
    // Two bots, the spawner and the squad, in file order.
    ASSERT_EQ(s->roots().size(), 4u);
    GameObject& botA = *s->roots()[0];
    GameObject& botB = *s->roots()[1];
    EXPECT_EQ(botA.name(), "Bot A");
    EXPECT_TRUE(Vector3::Distance(botA.transform().position(), Vector3(5, 0, 0)) < 1e-5f);
    // Bot B overrides its active flag but not its name, so the name still comes from the prefab.
    // Overrides apply one by one and do not replace the rest.
    EXPECT_EQ(botB.name(), "Bot");
    EXPECT_FALSE(botB.activeSelf());
    // Each instance's internal ref points into that instance.
    EXPECT_EQ(botA.GetComponent<Probe>()->target.Get(), &botA.children()[0]->transform());
    EXPECT_EQ(botB.GetComponent<Probe>()->target.Get(), &botB.children()[0]->transform());
    // The scene refers to an instance by the instance's id.
    Probe* spawner = s->roots()[2]->GetComponent<Probe>();
    // The field wants a Probe and the id names an instance, so the reference has to end at the
    // Probe on that instance's root.
    EXPECT_EQ(spawner->buddy.Get(), botA.GetComponent<Probe>());
    // A prefab with nested instances.
    GameObject& squad = *s->roots()[3];
    ASSERT_EQ(squad.children().size(), 2u);
    EXPECT_EQ(squad.children()[0]->name(), "Leader");
    EXPECT_EQ(squad.children()[1]->name(), "Wing");
    // The squad's own reference points to its first nested instance, so ids must also resolve
    // across a nested prefab's border.
    EXPECT_EQ(squad.GetComponent<Probe>()->buddy.Get(), squad.children()[0]->GetComponent<Probe>());
    // A Ref<Prefab> field spawns more.
    ASSERT_TRUE(spawner->spawn);
    GameObject* more = Instantiate(spawner->spawn);
    ASSERT_NE(more, nullptr);
    // The spawned bot has the authored name and not "Bot A": overrides in the scene belong to that
    // instance and must not change the shared prefab.
    EXPECT_EQ(more->name(), "Bot");
}

}  // namespace
}  // namespace sky::scenetest
