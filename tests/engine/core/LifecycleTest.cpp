/*
 * Checks the order in which a World runs component hooks, and when destroyed objects go away.
 * Recorder components append "label.hook" to a shared log through g_log, which the fixture points
 * at its own vector during a test. The ordering tests build objects, often clear the log to drop
 * the creation entries, step the world and compare the whole log. Other tests cover references,
 * searches, pending destruction and phase callbacks.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/World.h"

namespace sky {
namespace {

// While this is null, Recorder hooks record nothing.
std::vector<std::string>* g_log = nullptr;

class Recorder : public MonoBehaviour {
public:
    std::string label = "r";
    void Say(const std::string& what) { if (g_log) g_log->push_back(label + "." + what); }

protected:
    void Awake() override { Say("Awake"); }
    void OnEnable() override { Say("OnEnable"); }
    void Start() override { Say("Start"); }
    void Update() override { Say("Update"); }
    void LateUpdate() override { Say("LateUpdate"); }
    void OnDisable() override { Say("OnDisable"); }
    void OnDestroy() override { Say("OnDestroy"); }
};

class Silent : public MonoBehaviour {};

class LifecycleTest : public ::testing::Test {
protected:
    void SetUp() override { g_log = &log; }
    // Members are destroyed in reverse order, so log goes before world. Clearing the pointer keeps
    // a hook that runs while the world is torn down from writing to a dead vector.
    void TearDown() override { g_log = nullptr; }
    // AddComponent runs Awake and OnEnable before the label is assigned, so on an active object
    // those two are logged as "r." and later hooks under the given label.
    Recorder& Make(const std::string& label, Transform* parent = nullptr) {
        auto& go = GameObject::Create(label, parent);
        auto& r = go.AddComponent<Recorder>();
        r.label = label;
        return r;
    }
    World world;
    std::vector<std::string> log;
};

using Log = std::vector<std::string>;

TEST_F(LifecycleTest, AddComponentRunsAwakeAndEnableInsideTheCallThenStartBeforeFirstUpdate) {
    auto& go = GameObject::Create("a");
    go.AddComponent<Recorder>().label = "a";
    // The label is set after Awake ran inside AddComponent.
    EXPECT_EQ(log, (Log{"r.Awake", "r.OnEnable"}));
    log.clear();
    world.Step();
    EXPECT_EQ(log, (Log{"a.Start", "a.Update", "a.LateUpdate"}));
}

TEST_F(LifecycleTest, AllPendingStartsRunBeforeAnyUpdate) {
    Make("a");
    Make("b");
    log.clear();
    world.Step();
    // Hooks run in passes: one hook for both components, in creation order, and then the next
    // hook.
    EXPECT_EQ(log, (Log{"a.Start", "b.Start", "a.Update", "b.Update", "a.LateUpdate", "b.LateUpdate"}));
}

TEST_F(LifecycleTest, DeactivationAndActivationAcrossTheHierarchy) {
    auto& parent = Make("p");
    Make("c", &parent.transform());
    // Gets Start out of the way, so the later log holds only what activation causes.
    world.Step();
    log.clear();
    parent.gameObject().SetActive(false);
    EXPECT_EQ(log, (Log{"p.OnDisable", "c.OnDisable"}));
    log.clear();
    world.Step();
    EXPECT_TRUE(log.empty());
    parent.gameObject().SetActive(true);
    // Coming back runs only OnEnable; Awake and Start are not repeated.
    EXPECT_EQ(log, (Log{"p.OnEnable", "c.OnEnable"}));
}

TEST_F(LifecycleTest, InactiveObjectAwakesOnFirstActivation) {
    auto& go = GameObject::Create("x");
    go.SetActive(false);
    // Awake waits for activation, so the label is already set when it runs and the log reads
    // "x.Awake", not "r.Awake".
    go.AddComponent<Recorder>().label = "x";
    EXPECT_TRUE(log.empty());
    go.SetActive(true);
    EXPECT_EQ(log, (Log{"x.Awake", "x.OnEnable"}));
    log.clear();
    world.Step();
    EXPECT_EQ(log.front(), "x.Start");
}

TEST_F(LifecycleTest, DisabledComponentSkipsUpdateAndStartsWhenEnabled) {
    auto& r = Make("a");
    // Disabled before the first step, so Start is still pending and has to wait until the
    // component is enabled again.
    r.SetEnabled(false);
    log.clear();
    world.Step();
    EXPECT_TRUE(log.empty());
    r.SetEnabled(true);
    world.Step();
    EXPECT_EQ(log, (Log{"a.OnEnable", "a.Start", "a.Update", "a.LateUpdate"}));
}

TEST_F(LifecycleTest, DestroyIsDeferredToEndOfFrameAndHandlesGoEmpty) {
    auto& parent = Make("p");
    auto& child = Make("c", &parent.transform());
    Ref<GameObject> p(&parent.gameObject());
    Ref<Recorder> c(&child);
    world.Step();
    log.clear();
    Destroy(&parent.gameObject());
    EXPECT_TRUE(p);  // still alive until the end of the frame
    EXPECT_TRUE(log.empty());
    world.Step();
    EXPECT_FALSE(p);
    EXPECT_FALSE(c);
    // Both objects finish the frame's updates first. OnDisable then runs for parent and child
    // before OnDestroy runs for either.
    EXPECT_EQ(log, (Log{"p.Update", "c.Update", "p.LateUpdate", "c.LateUpdate", "p.OnDisable", "c.OnDisable",
                        "p.OnDestroy", "c.OnDestroy"}));
}

TEST_F(LifecycleTest, DestroyedObjectInTheMiddleOfAFrameStillFinishesTheFrame) {
    class Killer : public MonoBehaviour {
    public:
        Ref<GameObject> victim;
    protected:
        void Update() override { Destroy(victim.Get()); }
    };
    // Created before the victim, so its Update comes first and the victim's own Update runs when
    // the destroy has already been requested.
    auto& killer = GameObject::Create("k").AddComponent<Killer>();
    auto& victim = Make("v");
    killer.victim = Ref<GameObject>(&victim.gameObject());
    world.Step();
    // The victim runs its Update and LateUpdate in the frame it was destroyed in
    // (its label is set after Awake and OnEnable ran inside AddComponent).
    EXPECT_EQ(log, (Log{"r.Awake", "r.OnEnable", "v.Start", "v.Update", "v.LateUpdate", "v.OnDisable", "v.OnDestroy"}));
}

TEST_F(LifecycleTest, DestroyWithDelayCountsGameTime) {
    auto& r = Make("a");
    Ref<Recorder> ref(&r);
    world.SetFrameDelta(0.1f);
    // Three frames of 0.1 reach 0.3, short of 0.35, so the object is still alive; the fourth
    // reaches 0.4 and it is gone.
    Destroy(&r.gameObject(), 0.35f);
    world.StepFrames(3);
    EXPECT_TRUE(ref);
    world.Step();
    EXPECT_FALSE(ref);
}

TEST_F(LifecycleTest, DestroyingOneComponentKeepsTheObject) {
    auto& r = Make("a");
    auto& go = r.gameObject();
    Ref<Recorder> ref(&r);
    Destroy(&r);
    EXPECT_EQ(go.GetComponent<Recorder>(), nullptr);  // pending components are not found
    world.Step();
    EXPECT_FALSE(ref);
    EXPECT_NE(go.GetComponent<Transform>(), nullptr);
}

TEST_F(LifecycleTest, QuitRunsOnApplicationQuitOnEveryLiveComponent) {
    class Quitter : public MonoBehaviour {
    public:
        int* count = nullptr;
    protected:
        void OnApplicationQuit() override { ++*count; }
    };
    int count = 0;
    GameObject::Create("a").AddComponent<Quitter>().count = &count;
    auto& b = GameObject::Create("b");
    b.AddComponent<Quitter>().count = &count;
    // Being inactive does not keep an object from the quit hook, so the count is 2 and not 1.
    b.SetActive(false);
    world.Quit();
    EXPECT_EQ(count, 2);
}

TEST_F(LifecycleTest, ComponentsThatOverrideNoHookAreNotDispatched) {
    auto& go = GameObject::Create("s");
    auto& s = go.AddComponent<Silent>();
    EXPECT_EQ(s.hookMask(), 0u);
    auto& r = go.AddComponent<Recorder>();
    // Recorder also overrides Awake, Start and others, yet only its two per-frame hooks appear in
    // the mask.
    EXPECT_EQ(r.hookMask(), hook::Update | hook::LateUpdate);
}

TEST_F(LifecycleTest, ObjectIdsAreNeverReusedAndRefsOfDeadObjectsStayEmpty) {
    auto& a = GameObject::Create("a");
    const auto id = a.GetInstanceID();
    Ref<GameObject> ra(&a);
    DestroyImmediate(&a);
    auto& b = GameObject::Create("b");
    // Greater, not merely different: ids keep growing, so an old reference cannot come to mean an
    // object created later.
    EXPECT_GT(b.GetInstanceID(), id);
    EXPECT_FALSE(ra);
    EXPECT_EQ(ra.Get(), nullptr);
    EXPECT_TRUE(Ref<GameObject>(&b));
}

TEST_F(LifecycleTest, RefThroughAnInterface) {
    // Not derived from an engine class, so this shows that a Ref can notice the object's death
    // through a plain interface too.
    struct IThing {
        virtual ~IThing() = default;
        virtual int Value() const = 0;
    };
    class Thing : public MonoBehaviour, public IThing {
    public:
        int Value() const override { return 7; }
    };
    auto& go = GameObject::Create("t");
    auto& t = go.AddComponent<Thing>();
    Ref<IThing> ref(go.GetComponent<IThing>());
    ASSERT_TRUE(ref);
    EXPECT_EQ(ref->Value(), 7);
    // Converts back from the interface to the concrete class and must arrive at the same object.
    EXPECT_EQ(ref.As<Thing>().Get(), &t);
    DestroyImmediate(&go);
    EXPECT_FALSE(ref);
}

TEST_F(LifecycleTest, FindsIncludeInactiveOnRequest) {
    auto& a = Make("a");
    auto& b = Make("b");
    b.gameObject().SetActive(false);
    a.gameObject().SetTag("Player");
    // Without the argument only the active "a" is found; passing true adds the inactive "b". Find
    // by name below skips inactive objects as well.
    EXPECT_EQ(FindObjectsOfType<Recorder>().size(), 1u);
    EXPECT_EQ(FindObjectsOfType<Recorder>(true).size(), 2u);
    EXPECT_EQ(GameObject::FindWithTag("Player"), &a.gameObject());
    EXPECT_EQ(GameObject::Find("b"), nullptr);
    EXPECT_EQ(a.transform().childCount(), 0);
}

TEST_F(LifecycleTest, GetComponentInChildrenAndParentHonourInactive) {
    auto& root = GameObject::Create("root");
    auto& mid = GameObject::Create("mid", &root.transform());
    auto& leaf = GameObject::Create("leaf", &mid.transform());
    auto& r = leaf.AddComponent<Recorder>();
    mid.SetActive(false);
    // The leaf was not deactivated itself; it is hidden because mid, between it and the root, is
    // inactive.
    EXPECT_EQ(root.GetComponentInChildren<Recorder>(), nullptr);
    EXPECT_EQ(root.GetComponentInChildren<Recorder>(true), &r);
    auto& top = root.AddComponent<Silent>();
    EXPECT_EQ(leaf.GetComponentInParent<Silent>(true), &top);
}

}  // namespace
}  // namespace sky

namespace sky {
namespace {

TEST(DestroyPendingTest, ObjectAndItsChildrenReadAsPendingUntilTheFrameEnds) {
    World world;
    auto& parent = GameObject::Create("p");
    auto& child = GameObject::Create("c", &parent.transform());
    EXPECT_FALSE(child.isDestroyPending());
    // The world is not stepped afterwards, so the destroy stays pending. Only the parent is passed
    // in, and the child must still read as pending.
    Destroy(&parent);
    EXPECT_TRUE(parent.isDestroyPending());
    EXPECT_TRUE(child.isDestroyPending());
}

}  // namespace
}  // namespace sky

namespace sky {
namespace {

TEST(PhaseCallbackTest, CallbacksAddedOrRemovedDuringAPhaseDoNotRerunOrSkipOthers) {
    World world;
    std::vector<std::string> calls;
    // Captured by reference, because the first callback is added before the id it removes exists.
    // It reads the id when it runs.
    int removable = 0;
    world.AddPhaseCallback(WorldPhase::Input, [&] {
        calls.push_back("a");
        // True only in the first frame: in the second, "early" has already been pushed, so the
        // size is 2 when this runs. Order -10 places the new callback before the running one,
        // where it must wait for the next frame and not make "a" run twice.
        if (calls.size() == 1) world.AddPhaseCallback(WorldPhase::Input, [&] { calls.push_back("early"); }, -10);
        world.RemovePhaseCallback(removable);
    }, 0);
    removable = world.AddPhaseCallback(WorldPhase::Input, [&] { calls.push_back("removed"); }, 5);
    world.AddPhaseCallback(WorldPhase::Input, [&] { calls.push_back("c"); }, 10);
    world.Step();
    // The callback at order 5 is removed before its turn and does not run, and "c" behind it is
    // not skipped.
    EXPECT_EQ(calls, (std::vector<std::string>{"a", "c"}));
    calls.clear();
    world.Step();
    EXPECT_EQ(calls, (std::vector<std::string>{"early", "a", "c"}));
}

}  // namespace
}  // namespace sky
