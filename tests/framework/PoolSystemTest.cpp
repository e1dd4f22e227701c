// Object pool: queue order, activation before placement, preload, reset,
// double return, scale under a parent, pooled particle effects, copies of
// prefab templates, and taking that never refuses.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <vector>

#include "engine/core/AssetDatabase.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/core/PrefabTemplate.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "engine/render/ParticleSystem.h"
#include "framework/ParticlePooledObject.h"
#include "framework/PoolSystem.h"
#include "framework/PooledObject.h"
#include "framework/RegisterFrameworkTypes.h"

namespace sky {
namespace {

// Records the pose its object has when it is enabled.
class PoseRecorder : public MonoBehaviour {
public:
    static void Describe(TypeBuilder<PoseRecorder>& t) { t.Base<MonoBehaviour>(); }
    std::vector<Vector3> enabledAt;
    // Parent at each enabling, null for a root; entries line up with those of enabledAt.
    std::vector<Transform*> enabledUnder;
    int disables = 0;

protected:
    // Runs inside the activation, so it captures the pose before the pool has applied the
    // requested one. Reading the transform after GetInstanceAtPosition returns could not show that
    // order.
    void OnEnable() override {
        enabledAt.push_back(transform().position());
        enabledUnder.push_back(transform().parent());
    }
    void OnDisable() override { ++disables; }
};

// Hands its object back to the pool whenever it is switched off.
class ReturnsWhenDisabled : public MonoBehaviour {
public:
    static void Describe(TypeBuilder<ReturnsWhenDisabled>& t) { t.Base<MonoBehaviour>(); }

protected:
    // This calls into the pool from the middle of a deactivation. It can run because ReturnToPool
    // itself switches the object off, because someone else did, or because the tree or the world
    // is being destroyed, and the pool has to cope with each of these.
    void OnDisable() override { PoolSystem::ReturnToPool(GetComponent<PooledObject>()); }
};

// Gives each test a fresh world with one scene, a pool and an inactive "Bullet" template. The
// world is a member, so it exists before SetUp runs and is destroyed after the test body, which is
// when pointers to its objects end.
class PoolTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Classes must be registered before a template is copied, since a template carrying an
        // unregistered class yields no copy. The registry is global and SetUp runs for each test,
        // so the same registrations are repeated within one process.
        RegisterFrameworkTypes(TypeRegistry::Global());
        TypeRegistry::Global().Register<PoseRecorder>("Test.PoseRecorder");
        TypeRegistry::Global().Register<ReturnsWhenDisabled>("Test.ReturnsWhenDisabled");
        world.CreateScene("Level");
        GameObject::Create("Pool").AddComponent<PoolSystem>();
        GameObject& t = GameObject::Create("Bullet");
        // A scale other than 1 lets the tests tell whether a copy took the template's scale and
        // how it combined with the parent's.
        t.transform().SetLocalScale(Vector3(3, 3, 3));
        prefab = &t.AddComponent<PooledObject>();
        t.AddComponent<PoseRecorder>();
        // The template stays inactive in the scene and acts as a pattern; GetInstance switches on
        // the copies it hands out.
        t.SetActive(false);
    }

    World world;
    PooledObject* prefab = nullptr;
};

TEST_F(PoolTest, NewCopyCarriesTheTemplateNameAndPoolName) {
    PooledObject* a = PoolSystem::GetInstance(*prefab, "Bullet");
    ASSERT_NE(a, nullptr);
    EXPECT_NE(a, prefab);
    EXPECT_EQ(a->gameObject().name(), "Bullet");
    EXPECT_EQ(a->GetName(), "Bullet");
    // The template is inactive, so the pool must have activated the copy itself.
    EXPECT_TRUE(a->gameObject().activeSelf());
}

TEST_F(PoolTest, ParkedObjectsComeBackInTheOrderTheyWereReturned) {
    std::vector<PooledObject*> out;
    for (int i = 0; i < 3; ++i) out.push_back(PoolSystem::GetInstance(*prefab, "Bullet"));
    // The return order 1, 0, 2 differs from the order of taking and from its own reverse. A stack
    // would hand out out[2] first, so the checks below pass for a first-in, first-out queue.
    PoolSystem::ReturnToPool(out[1]);
    PoolSystem::ReturnToPool(out[0]);
    PoolSystem::ReturnToPool(out[2]);
    EXPECT_EQ(PoolSystem::Instance()->ParkedCount("Bullet"), 3u);
    EXPECT_FALSE(out[0]->gameObject().activeSelf());
    EXPECT_EQ(PoolSystem::GetInstance(*prefab, "Bullet"), out[1]);
    EXPECT_EQ(PoolSystem::GetInstance(*prefab, "Bullet"), out[0]);
    EXPECT_EQ(PoolSystem::GetInstance(*prefab, "Bullet"), out[2]);
    // Without a name the count covers the parked objects of all pools.
    EXPECT_EQ(PoolSystem::Instance()->ParkedCount(), 0u);
}

TEST_F(PoolTest, TakenObjectIsEnabledBeforeItIsPlaced) {
    // The first use leaves the object at (1, 2, 3). Returning it does not reset the pose, and this
    // is what the enable hook sees on the second use.
    PooledObject* a = PoolSystem::GetInstanceAtPosition(*prefab, "Bullet", Vector3(1, 2, 3));
    PoolSystem::ReturnToPool(a);
    GameObject& parent = GameObject::Create("Parent");
    PooledObject* b = PoolSystem::GetInstanceAtPosition(*prefab, "Bullet", Vector3(7, 0, 0), &parent.transform());
    // The same object must come back, or the recorder read below would belong to a new copy with
    // no earlier pose.
    ASSERT_EQ(a, b);
    auto* rec = b->GetComponent<PoseRecorder>();
    ASSERT_FALSE(rec->enabledAt.empty());
    // The enable hook saw the pose of the previous use, unparented.
    EXPECT_EQ(rec->enabledAt.back(), Vector3(1, 2, 3));
    EXPECT_EQ(rec->enabledUnder.back(), nullptr);
    EXPECT_EQ(b->transform().position(), Vector3(7, 0, 0));
    EXPECT_EQ(b->transform().parent(), &parent.transform());
}

TEST_F(PoolTest, TemplateScaleIsAppliedRelativeToTheNewParent) {
    GameObject& parent = GameObject::Create("Big");
    parent.transform().SetLocalScale(Vector3(2, 2, 2));
    PooledObject* under = PoolSystem::GetInstanceAtPosition(*prefab, "Bullet", Vector3(0, 1, 0), &parent.transform());
    // The template's scale is kept as the local scale: 3 under a parent of 2 gives 6 in the world.
    // Keeping the world scale on attaching would give 3 instead.
    EXPECT_EQ(under->transform().lossyScale(), Vector3(6, 6, 6));
    PooledObject* loose = PoolSystem::GetInstanceAtPosition(*prefab, "Bullet", Vector3(0, 1, 0),
                                                            Quaternion::Euler(Vector3(0, 90, 0)));
    EXPECT_EQ(loose->transform().parent(), nullptr);
    EXPECT_EQ(loose->transform().lossyScale(), Vector3(3, 3, 3));
    // Rotations are compared by the angle between them, since float rounding can make equal turns
    // differ in their last digits.
    EXPECT_LT(Quaternion::Angle(loose->transform().rotation(), Quaternion::Euler(Vector3(0, 90, 0))), 0.01f);
}

TEST_F(PoolTest, ReturnDetachesDeactivatesAndParksAsARoot) {
    GameObject& parent = GameObject::Create("Parent");
    PooledObject* a = PoolSystem::GetInstanceAtPosition(*prefab, "Bullet", Vector3(1, 0, 0), &parent.transform());
    // Compared as a difference, so the check does not depend on disables counted before the
    // return.
    const int disablesBefore = a->GetComponent<PoseRecorder>()->disables;
    PoolSystem::ReturnToPool(a);
    EXPECT_EQ(a->transform().parent(), nullptr);
    // Detaching leaves the object where it was last used; the position is not reset on return.
    EXPECT_EQ(a->transform().position(), Vector3(1, 0, 0));
    EXPECT_EQ(a->GetComponent<PoseRecorder>()->disables, disablesBefore + 1);
    EXPECT_TRUE(PoolSystem::Instance()->IsParked(*a));
}

TEST_F(PoolTest, ReturningAParkedObjectAgainIsANoOp) {
    PooledObject* a = PoolSystem::GetInstance(*prefab, "Bullet");
    PoolSystem::ReturnToPool(a);
    // A second entry in the queue would give the same object to two callers at once. The two takes
    // below would expose that: the first gets the parked object, and the second finds the queue
    // empty and gets a new copy.
    PoolSystem::ReturnToPool(a);
    EXPECT_EQ(PoolSystem::Instance()->ParkedCount("Bullet"), 1u);
    PooledObject* first = PoolSystem::GetInstance(*prefab, "Bullet");
    PooledObject* second = PoolSystem::GetInstance(*prefab, "Bullet");
    EXPECT_EQ(first, a);
    EXPECT_NE(second, a);  // never handed out twice
}

TEST_F(PoolTest, MissingOrDestroyedObjectsAreIgnored) {
    PoolSystem::ReturnToPool(nullptr);
    PooledObject* a = PoolSystem::GetInstance(*prefab, "Bullet");
    // Destruction is carried out during the next frame step, so the pointer can still be passed to
    // the pool until then. The return has to come before StepFrames, after which the pointer would
    // dangle.
    Destroy(&a->gameObject());
    PoolSystem::ReturnToPool(a);  // destroy pending
    world.StepFrames(1);
    EXPECT_EQ(PoolSystem::Instance()->ParkedCount(), 0u);
}

TEST_F(PoolTest, PreloadTopsUpToTheCountReusingParkedObjectsFirst) {
    PooledObject* a = PoolSystem::GetInstance(*prefab, "Bullet");
    PooledObject* b = PoolSystem::GetInstance(*prefab, "Bullet");
    PoolSystem::ReturnToPool(a);
    PoolSystem::ReturnToPool(b);
    // The number is a target for the queue, not an amount to add: with two parked and five asked
    // for, three new copies are made.
    PoolSystem::PreloadInstances(*prefab, "Bullet", 5);
    EXPECT_EQ(PoolSystem::Instance()->ParkedCount("Bullet"), 5u);
    // Reused ones first, in the order taken (and then returned).
    EXPECT_EQ(PoolSystem::GetInstance(*prefab, "Bullet"), a);
    EXPECT_EQ(PoolSystem::GetInstance(*prefab, "Bullet"), b);
}

TEST_F(PoolTest, ResetDestroysParkedObjectsAndLetsOutstandingOnesParkLater) {
    PooledObject* parkedObj = PoolSystem::GetInstance(*prefab, "Bullet");
    PooledObject* outObj = PoolSystem::GetInstance(*prefab, "Bullet");
    PoolSystem::ReturnToPool(parkedObj);
    // After the reset and a frame the parked object is gone and its raw pointer must not be used.
    // A Ref turns false when its object is destroyed, so both outcomes can be tested.
    Ref<PooledObject> parkedRef(parkedObj), outRef(outObj);
    PoolSystem::ResetPools();
    world.StepFrames(1);
    EXPECT_FALSE(parkedRef);
    EXPECT_TRUE(outRef);
    PooledObject* fresh = PoolSystem::GetInstance(*prefab, "Bullet");
    // The reset left nothing parked under the name, so a new copy is made although outObj is still
    // in use elsewhere.
    EXPECT_NE(fresh, outObj);
    PoolSystem::ReturnToPool(outObj);
    // An object taken before the reset still knows its pool name and is parked under it
    // afterwards. It is the one parked object, because fresh is still out.
    EXPECT_EQ(PoolSystem::Instance()->ParkedCount("Bullet"), 1u);
    EXPECT_EQ(PoolSystem::GetInstance(*prefab, "Bullet"), outObj);
}

TEST_F(PoolTest, PoolsAreKeyedByExactName) {
    PooledObject* a = PoolSystem::GetInstance(*prefab, "Bullet");
    PoolSystem::ReturnToPool(a);
    // The name differs from the parked one in the case of one letter, which makes it a separate
    // pool.
    PooledObject* other = PoolSystem::GetInstance(*prefab, "bullet");
    EXPECT_NE(other, a);
    EXPECT_EQ(other->GetName(), "bullet");
}

TEST_F(PoolTest, ALaterPoolComponentIsIgnored) {
    PoolSystem* first = PoolSystem::Instance();
    // Adding a second pool must not replace the first one, which holds the parked objects.
    GameObject::Create("Pool2").AddComponent<PoolSystem>();
    EXPECT_EQ(PoolSystem::Instance(), first);
    // The pool was created while "Level" was the active scene, so it was moved out of it to
    // survive scene unloads.
    EXPECT_EQ(&first->gameObject().scene(), &world.persistentScene());
}

TEST_F(PoolTest, ParticleEffectReturnsItselfInTheFirstFrameAfterItDied) {
    GameObject& t = GameObject::Create("Sparks");
    auto& templ = t.AddComponent<ParticlePooledObject>();
    t.SetActive(false);
    ParticlePooledObject* fx = PoolSystem::GetInstance(templ, "Sparks");
    // The effect is added to the copy and handed over through SetParticleSystem, since the
    // template has none for the copy to inherit.
    auto& effect = fx->gameObject().AddComponent<ParticleSystem>();
    // Looping keeps the effect alive through the three frames below, so an early return to the
    // pool would show as a failure.
    effect.loop = true;
    effect.Play();
    fx->SetParticleSystem(&effect);
    world.StepFrames(3);
    EXPECT_TRUE(fx->gameObject().activeSelf());
    // Clearing ends the effect at once, yet the object stays active until a frame runs: the return
    // happens in the frame update, not inside Stop.
    effect.Stop(true, ParticleStopBehavior::StopEmittingAndClear);
    ASSERT_FALSE(effect.IsAlive());
    EXPECT_TRUE(fx->gameObject().activeSelf());
    world.StepFrames(1);
    EXPECT_FALSE(fx->gameObject().activeSelf());
    EXPECT_TRUE(PoolSystem::Instance()->IsParked(*fx));
    EXPECT_EQ(PoolSystem::GetInstance(templ, "Sparks"), fx);
}

// Counts the hooks run on its own instance.
class HookCounter : public MonoBehaviour {
public:
    // Only power is described as a field, so it is loaded from the prefab and carried into copies.
    // The counters are left out and start at zero in a new copy, which ties each count to its own
    // instance.
    static void Describe(TypeBuilder<HookCounter>& t) {
        t.Base<MonoBehaviour>();
        t.Field("power", &HookCounter::power);
    }
    int power = 0;
    int awakes = 0, enables = 0, starts = 0, updates = 0, disables = 0, destroys = 0;
    // The counters only grow, so a sum of zero proves that no hook has run on this instance.
    int Total() const { return awakes + enables + starts + updates + disables + destroys; }

protected:
    void Awake() override { ++awakes; }
    void OnEnable() override { ++enables; }
    void Start() override { ++starts; }
    void Update() override { ++updates; }
    void OnDisable() override { ++disables; }
    void OnDestroy() override { ++destroys; }
};

// Never registered: objects carrying it cannot be copied.
class UnregisteredPart : public MonoBehaviour {};

// Adds a template loaded from a prefab file to the pool fixture. The asset root and the loaded
// assets are shared by the whole process, so they are replaced in SetUp and put back in TearDown.
class PoolTemplateTest : public PoolTest {
protected:
    void SetUp() override {
        PoolTest::SetUp();
        TypeRegistry::Global().Register<HookCounter>("Test.HookCounter");
        previousRoot = AssetDatabase::root();
        AssetDatabase::SetRoot(std::filesystem::path(SKYCASTER_SOURCE_DIR) / "tests/framework/fixtures");
        // Assets loaded earlier are dropped after the root has changed, so the load below reads
        // the fixture file and not one kept from another test.
        AssetDatabase::UnloadAll();
        spark = PrefabTemplate<PooledObject>(AssetDatabase::Load<Prefab>("prefabs/SparkEffect.json"));
        // Stops the test here when the prefab did not load; the tests below dereference the
        // template.
        ASSERT_TRUE(spark);
    }
    void TearDown() override {
        AssetDatabase::UnloadAll();
        AssetDatabase::SetRoot(previousRoot);
    }
    // Reads the counter on the template itself, not on a copy, to show that using the template
    // leaves it untouched.
    const HookCounter& TemplateCounter() const { return *spark->GetComponent<HookCounter>(); }

    std::filesystem::path previousRoot;
    PrefabTemplate<PooledObject> spark;
};

TEST_F(PoolTemplateTest, CopiesArePooledUnderTheTemplateRootName) {
    PooledObject* a = PoolSystem::GetInstance(spark);
    ASSERT_NE(a, nullptr);
    EXPECT_NE(a, spark.Get());
    EXPECT_EQ(a->GetName(), "Spark");  // the root object's name, not the file's
    EXPECT_EQ(a->gameObject().name(), "Spark");
    EXPECT_TRUE(a->gameObject().activeInHierarchy());
    // A new copy joins the active scene, not the persistent scene of the pool, so it goes away
    // when that scene is unloaded.
    EXPECT_EQ(&a->gameObject().scene(), world.activeScene());
    EXPECT_EQ(a->GetComponent<HookCounter>()->power, 5);
    PoolSystem::ReturnToPool(a);
    EXPECT_EQ(PoolSystem::Instance()->ParkedCount("Spark"), 1u);
    EXPECT_EQ(PoolSystem::GetInstance(spark), a);
    // Live templates of that name share the queue.
    PoolSystem::ReturnToPool(a);
    EXPECT_EQ(PoolSystem::GetInstance(*spark, "Spark"), a);

    PoolSystem::PreloadInstances(spark, 3);
    // The copy taken above is still out and nothing was parked, so the preload makes three new
    // ones.
    EXPECT_EQ(PoolSystem::Instance()->ParkedCount("Spark"), 3u);
    GameObject& parent = GameObject::Create("Parent");
    parent.transform().SetLocalScale(Vector3(2, 2, 2));
    PooledObject* placed = PoolSystem::GetInstanceAtPosition(spark, Vector3(1, 2, 3), &parent.transform());
    ASSERT_NE(placed, nullptr);
    EXPECT_EQ(placed->transform().position(), Vector3(1, 2, 3));
    EXPECT_EQ(placed->transform().lossyScale(), Vector3(4, 4, 4));  // the template's scale under the parent
    PooledObject* turned = PoolSystem::GetInstanceAtPosition(spark, Vector3(0, 1, 0), Quaternion::Euler(Vector3(0, 90, 0)));
    ASSERT_NE(turned, nullptr);
    EXPECT_LT(Quaternion::Angle(turned->transform().rotation(), Quaternion::Euler(Vector3(0, 90, 0))), 0.01f);
}

TEST_F(PoolTemplateTest, ACopyRunsItsHooksAndTheTemplateNone) {
    PooledObject* a = PoolSystem::GetInstance(spark);
    ASSERT_NE(a, nullptr);
    world.StepFrames(2);
    // The return is what triggers the single disable counted below. A parked object still exists,
    // so its counters can be read.
    PoolSystem::ReturnToPool(a);
    const HookCounter& copy = *a->GetComponent<HookCounter>();
    EXPECT_EQ(copy.awakes, 1);  // woken once, when taken
    EXPECT_EQ(copy.enables, 1);
    EXPECT_EQ(copy.starts, 1);
    EXPECT_EQ(copy.updates, 2);
    EXPECT_EQ(copy.disables, 1);

    // The template sleeps through taking, frames, resets and scene loads.
    PoolSystem::ResetPools();
    world.StepFrames(1);
    world.UnloadSceneNow(*world.activeScene());
    world.CreateScene("Next");
    PooledObject* b = PoolSystem::GetInstance(spark);
    ASSERT_NE(b, nullptr);
    world.StepFrames(2);
    EXPECT_EQ(TemplateCounter().Total(), 0);
    EXPECT_EQ(TemplateCounter().power, 5);
}

TEST_F(PoolTemplateTest, TakingMakesACopyWhateverIsParked) {
    // Parked copies that went with their scene.
    Scene& level = *world.activeScene();
    Scene& other = world.CreateScene("Other");
    world.SetActiveScene(other);
    PooledObject* gone = PoolSystem::GetInstance(spark);
    PoolSystem::ReturnToPool(gone);
    // The copy was made while "Other" was active and belongs to that scene, while its queue entry
    // lives in the persistent pool. Taking must skip such a dead entry and make a new copy instead
    // of returning it or null.
    world.UnloadSceneNow(other);
    world.SetActiveScene(level);
    PooledObject* fresh = PoolSystem::GetInstance(spark);
    ASSERT_NE(fresh, nullptr);
    EXPECT_TRUE(fresh->gameObject().activeInHierarchy());

    // A parked object of another class under the name stays parked.
    GameObject& fx = GameObject::Create("Spark");
    auto& effect = fx.AddComponent<ParticlePooledObject>();
    fx.SetActive(false);
    PoolSystem::ReturnToPool(PoolSystem::GetInstance(effect, "Spark"));
    // A ParticlePooledObject converts to PooledObject and waits under the same name, but it does
    // not match the class of this template. It stays in the queue, so the count below is still 1.
    PooledObject* plain = PoolSystem::GetInstance(spark);
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(PoolSystem::Instance()->ParkedCount("Spark"), 1u);
}

TEST(PoolOnDemandTest, APoolIsMadeOnFirstUseAndOutlivesSceneLoads) {
    RegisterFrameworkTypes(TypeRegistry::Global());
    World world;
    world.CreateScene("Level");
    GameObject& t = GameObject::Create("Bullet");
    auto& templ = t.AddComponent<PooledObject>();
    t.SetActive(false);
    // No PoolSystem was added in this test, so this call has to create one before it can hand out
    // a copy.
    PooledObject* a = PoolSystem::GetInstance(templ, "Bullet");
    ASSERT_NE(a, nullptr);
    ASSERT_NE(PoolSystem::Instance(), nullptr);
    PoolSystem* pool = PoolSystem::Instance();
    EXPECT_EQ(&pool->gameObject().scene(), &world.persistentScene());
    PoolSystem::ReturnToPool(a);
    EXPECT_EQ(pool->ParkedCount("Bullet"), 1u);
    // The pool sits in the persistent scene and survives, while the parked bullet belongs to
    // "Level" and goes with it.
    world.UnloadSceneNow(*world.FindSceneByName("Level"));
    EXPECT_EQ(PoolSystem::Instance(), pool);
}

// The take is stored as a function, so it runs inside the log capture of its own case and not
// while the table is built.
struct NoCopyCase {
    const char* name;
    std::function<PooledObject*()> take;
    const char* message;
};

TEST_F(PoolTemplateTest, OnlyATemplateThatCannotBeCopiedGivesNothing) {
    GameObject& odd = GameObject::Create("Odd");
    auto& oddTemplate = odd.AddComponent<PooledObject>();
    odd.AddComponent<UnregisteredPart>();
    const std::vector<NoCopyCase> cases = {
        {"unregistered class", [&] { return PoolSystem::GetInstance(oddTemplate, "Odd"); }, "is not registered"},
        {"empty template", [] { return PoolSystem::GetInstance(PrefabTemplate<PooledObject>()); }, "names no prefab"},
        {"prefab that does not build",
         [] {
             // The prefab is loaded inside the function as well, so an error reported while
             // loading is captured too.
             return PoolSystem::GetInstance(
                 PrefabTemplate<PooledObject>(AssetDatabase::Load<Prefab>("prefabs/BrokenSpark.json")));
         },
         "BrokenSpark.json: $.components[1].fields.power: expected a whole number"},
        {"root without the class",
         [] {
             return PoolSystem::GetInstance(
                 PrefabTemplate<PooledObject>(AssetDatabase::Load<Prefab>("prefabs/Unpooled.json")));
         },
         "prefab \"prefabs/Unpooled.json\" has no PooledObject on its root object"},
    };
    for (const NoCopyCase& c : cases) {
        // A new capture per case keeps a message logged by an earlier case from satisfying this
        // one.
        LogCapture log;
        EXPECT_EQ(c.take(), nullptr) << c.name;
        EXPECT_TRUE(log.Contains(c.message)) << c.name << ": " << (log.Lines().empty() ? "" : log.Lines().back().text);
    }
    EXPECT_EQ(PoolSystem::Instance()->ParkedCount(), 0u);
}

}  // namespace
}  // namespace sky

namespace sky {
namespace {

// Destroying the carrier disables the held object, whose hook then returns it to the pool. An
// ordinary return would detach it from the dying tree and leave it parked; here it must be
// destroyed with its parent and the queue must stay empty.
TEST_F(PoolTest, AnObjectReturnedWhileItsTreeIsDestroyedGoesDownWithIt) {
    PooledObject* held = PoolSystem::GetInstance(*prefab, "Bullet");
    ASSERT_NE(held, nullptr);
    held->gameObject().AddComponent<ReturnsWhenDisabled>();
    GameObject& carrier = GameObject::Create("Carrier");
    held->transform().SetParent(&carrier.transform(), false);
    // The raw pointer dangles once the frame has run, so the check uses a Ref.
    const Ref<GameObject> copy(&held->gameObject());

    Destroy(&carrier);
    world.StepFrames(1);
    EXPECT_FALSE(copy);
    EXPECT_EQ(PoolSystem::Instance()->ParkedCount("Bullet"), 0u);

    // Switched off on its own, it is parked as usual.
    PooledObject* free = PoolSystem::GetInstance(*prefab, "Bullet");
    free->gameObject().AddComponent<ReturnsWhenDisabled>();
    // The hook alone does the parking here: switching the object off calls ReturnToPool, and with
    // no destruction under way the object joins the queue.
    free->gameObject().SetActive(false);
    EXPECT_EQ(PoolSystem::Instance()->ParkedCount("Bullet"), 1u);
}

TEST(PoolTeardownTest, AWorldWithObjectsReturningThemselvesWhenDisabledShutsDown) {
    RegisterFrameworkTypes(TypeRegistry::Global());
    TypeRegistry::Global().Register<ReturnsWhenDisabled>("Test.ReturnsWhenDisabled");
    {
        // The inner scope makes the world's destructor run before the test ends. While it tears
        // down its objects, the three cages call ReturnToPool from their disable hooks, at a time
        // when the pool or their parent may already be going away.
        World world;
        world.CreateScene("Level");
        GameObject::Create("Pool").AddComponent<PoolSystem>();
        GameObject& t = GameObject::Create("Cage");
        PooledObject& tmpl = t.AddComponent<PooledObject>();
        t.SetActive(false);
        GameObject& body = GameObject::Create("Body");
        for (int i = 0; i < 3; ++i) {
            PooledObject* cage = PoolSystem::GetInstance(tmpl, "Cage");
            ASSERT_NE(cage, nullptr);
            cage->gameObject().AddComponent<ReturnsWhenDisabled>();
            cage->transform().SetParent(&body.transform(), false);
        }
        world.StepFrames(1);
    }  // the world's teardown ends
    // Nothing is left to inspect once the world is gone; getting here without a crash or a hang is
    // the result.
    SUCCEED();
}

}  // namespace
}  // namespace sky
