// SceneManager: index, single and additive loads, async progress and
// activation, unload by handle, kept-alive objects, listeners, failures.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/ObjectTable.h"
#include "engine/core/SceneManager.h"
#include "engine/log/Log.h"
#include "tests/engine/core/scene_test_types.h"

namespace sky::scenetest {
namespace {

using Lines = std::vector<std::string>;

class SceneManagerTest : public SceneFixture {
protected:
    // The manager is fetched from this test's own world, so the pointer is good for as long as
    // that world exists.
    void SetUp() override {
        SceneFixture::SetUp();
        sm = &world->System<SceneManager>();
    }
    SceneManager* sm = nullptr;
};

// Awaits an operation and notes when it resumes.
class Waiter : public MonoBehaviour {
public:
    // Has to be set before Wait is started, because the condition dereferences it. The shared
    // pointer keeps the operation alive while the routine waits on it.
    std::shared_ptr<AsyncOperation> op;
    Routine Wait() {
        // The condition captures this, so the component must outlive the wait. A test that
        // replaces scenes has to keep its holder object alive.
        co_await WaitUntil([this] { return op->isDone(); });
        Journal().push_back("Waiter:resumed");
    }
};

TEST_F(SceneManagerTest, ReadsTheIndex) {
    const auto& index = sm->sceneIndex();
    // A lower bound lets the index grow, and as a fatal check it guards the access to entry 0
    // below.
    ASSERT_GE(index.size(), 3u);
    EXPECT_EQ(index[0].name, "Basic");
    EXPECT_EQ(index[0].path, "scenes/Basic.json");
}

// A single load goes in a fixed order: the old scene's objects are destroyed, the new ones awake
// and are enabled, and then the loaded listeners run. The test reads this from the shared journal
// and from two listeners.
TEST_F(SceneManagerTest, SingleLoadActivatesTheSceneAndReplacesTheOthers) {
    std::vector<std::pair<std::string, LoadSceneMode>> loaded;
    Lines unloaded;
    sm->AddSceneLoadedListener([&](Scene& s, LoadSceneMode m) {
        // Listeners run after Awake and OnEnable of the new objects.
        EXPECT_FALSE(JournalWith(s.name() == "Order" ? "A:OnEnable" : "Level:OnEnable").empty());
        loaded.emplace_back(s.name(), m);
    });
    sm->AddSceneUnloadedListener([&](int, const std::string& name) { unloaded.push_back(name); });

    // No mode is given here, and the listener records Single for it below, so that is the default.
    Scene* order = sm->LoadScene("Order");
    ASSERT_NE(order, nullptr);
    EXPECT_EQ(sm->GetActiveScene(), order);
    EXPECT_EQ(sm->sceneCount(), 1);
    Journal().clear();
    Scene* second = sm->LoadScene("Second", LoadSceneMode::Single);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(sm->sceneCount(), 1);
    EXPECT_EQ(sm->GetSceneAt(0), second);
    EXPECT_EQ(sm->GetActiveScene(), second);
    EXPECT_EQ(sm->GetSceneByName("Order"), nullptr);
    EXPECT_EQ(loaded, (std::vector<std::pair<std::string, LoadSceneMode>>{{"Order", LoadSceneMode::Single},
                                                                           {"Second", LoadSceneMode::Single}}));
    // Just the replaced scene is reported as unloaded; Second is still there.
    EXPECT_EQ(unloaded, Lines{"Order"});
    // The old scene's objects were destroyed before the new ones awoke.
    const auto& j = Journal();
    auto destroyed = std::find(j.begin(), j.end(), "A:OnDestroy");
    auto awoke = std::find(j.begin(), j.end(), "Level:Awake");
    ASSERT_NE(destroyed, j.end());
    ASSERT_NE(awoke, j.end());
    // Both iterators point into the same vector, so the smaller one is the earlier entry. find
    // stops at the first match, which makes this the first destruction against the first Awake.
    EXPECT_LT(destroyed, awoke);
}

TEST_F(SceneManagerTest, SingleLoadKeepsDontDestroyOnLoadObjects) {
    ASSERT_NE(sm->LoadScene("Order"), nullptr);
    GameObject& keeper = GameObject::Create("Keeper");
    keeper.AddComponent<Probe>();
    // Moves the keeper out of the Order scene, which the next single load destroys together with
    // its contents.
    world->DontDestroyOnLoad(keeper);
    // A Ref turns empty when its target is destroyed, so it can tell whether the object survived
    // where a plain pointer could not.
    Ref<GameObject> kept(&keeper);
    Journal().clear();
    ASSERT_NE(sm->LoadScene("Second"), nullptr);
    EXPECT_TRUE(kept);
    // Surviving is not enough: the keeper must not be disabled, destroyed or awoken again on the
    // way.
    EXPECT_EQ(JournalWith("Keeper:"), Lines{});
    EXPECT_EQ(&kept->scene(), &world->persistentScene());
    EXPECT_EQ(sm->sceneCount(), 1);  // the kept-alive scene is not listed
    EXPECT_FALSE(sm->SetActiveScene(world->persistentScene()));
    // A refused unload still returns an operation, already failed without a frame having run, so
    // the caller has no null to handle.
    EXPECT_TRUE(sm->UnloadSceneAsync(world->persistentScene())->failed());
}

TEST_F(SceneManagerTest, AsyncLoadStallsAtNineTenthsUntilActivationIsAllowed) {
    const std::size_t live = ObjectTable::LiveCount();
    auto op = sm->LoadSceneAsync("Second", LoadSceneMode::Additive);
    // Has to be set before the first Step, since otherwise that frame would activate the scene.
    op->SetAllowSceneActivation(false);
    EXPECT_FLOAT_EQ(op->progress(), 0.0f);
    EXPECT_FALSE(op->isDone());
    for (int i = 0; i < 5; ++i) {
        world->Step();
        // Progress goes from 0 to 0.9 in the first frame and then holds, because the last tenth
        // stands for activation. Code that waits for 1.0 before allowing activation would
        // therefore wait for ever.
        EXPECT_FLOAT_EQ(op->progress(), 0.9f);
        EXPECT_FALSE(op->isDone());
    }
    EXPECT_EQ(sm->GetSceneByName("Second"), nullptr);
    // While the load is held back nothing of it can be seen from outside: no scene by that name,
    // no additional live objects and no hooks.
    EXPECT_EQ(ObjectTable::LiveCount(), live);
    EXPECT_EQ(Journal(), Lines{});

    op->SetAllowSceneActivation(true);
    world->Step();
    EXPECT_TRUE(op->isDone());
    EXPECT_FALSE(op->failed());
    EXPECT_FLOAT_EQ(op->progress(), 1.0f);
    Scene* s = sm->GetSceneByName("Second");
    ASSERT_NE(s, nullptr);
    // The operation carries the handle of the new scene, which tells it apart from another scene
    // with the same name.
    EXPECT_EQ(op->sceneHandle(), s->handle());
    // Activated at the start of the frame: Start and the first Update in that same frame, in order.
    Probe* p = s->roots()[0]->GetComponent<Probe>();
    EXPECT_EQ(p->startFrame, Time::frameCount());
    EXPECT_EQ(p->firstUpdateFrame, Time::frameCount());
    EXPECT_EQ(Journal(), (Lines{"Level:AfterLoad", "Level:Awake", "Level:OnEnable", "Level:Start", "Level:Update"}));
}

TEST_F(SceneManagerTest, RoutineAwaitingTheLoadResumesAfterTheNewObjectsStarted) {
    GameObject& holder = GameObject::Create("Holder");
    // The load below uses the default single mode and would otherwise destroy the holder, and with
    // it the routine that is waiting.
    world->DontDestroyOnLoad(holder);
    Waiter& w = holder.AddComponent<Waiter>();
    // The operation is stored before the routine starts, because its condition reads op.
    w.op = sm->LoadSceneAsync("Second");
    w.StartRoutine(w.Wait());
    world->Step();
    EXPECT_TRUE(w.op->isDone());
    // The routine resumes in the same frame, but after the new objects had their Start and first
    // Update, so code after the wait finds a running scene.
    EXPECT_EQ(Journal(), (Lines{"Level:AfterLoad", "Level:Awake", "Level:OnEnable", "Level:Start", "Level:Update",
                                "Waiter:resumed"}));
}

// Loads finish in the order they were asked for. The second one is free to activate, yet waits
// behind the first; overtaking it would make the scene order depend on timing.
TEST_F(SceneManagerTest, WaitingLoadHoldsBackLaterLoads) {
    auto first = sm->LoadSceneAsync("Order", LoadSceneMode::Additive);
    first->SetAllowSceneActivation(false);
    auto second = sm->LoadSceneAsync("Second", LoadSceneMode::Additive);
    world->StepFrames(3);
    EXPECT_FALSE(first->isDone());
    EXPECT_FALSE(second->isDone());
    first->SetAllowSceneActivation(true);
    // One frame is enough for both once the first is released: the queue moves on without a frame
    // for each load.
    world->Step();
    EXPECT_TRUE(first->isDone());
    EXPECT_TRUE(second->isDone());
    EXPECT_EQ(sm->sceneCount(), 2);
    EXPECT_EQ(sm->GetSceneAt(0)->name(), "Order");
    EXPECT_EQ(sm->GetSceneAt(1)->name(), "Second");
}

TEST_F(SceneManagerTest, AdditiveLoadAndUnloadByHandle) {
    Scene* order = sm->LoadScene("Order");
    ASSERT_NE(order, nullptr);
    Scene* second = sm->LoadScene("Second", LoadSceneMode::Additive);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(sm->sceneCount(), 2);
    EXPECT_EQ(sm->GetActiveScene(), order);  // additive loads leave the active scene
    // The handle is copied while the scene exists. After the unload the pointer must not be used,
    // but the number can still be passed to the manager.
    const int handle = second->handle();
    Lines unloaded;
    int unloadedHandle = 0;
    sm->AddSceneUnloadedListener([&](int h, const std::string& name) {
        unloadedHandle = h;
        unloaded.push_back(name);
    });
    Journal().clear();

    auto op = sm->UnloadSceneAsync(handle);
    // An unload takes effect in two steps. At once the scene counts as unloading and drops out of
    // the name lookup and the count; its objects and the listener call follow with the next frame.
    EXPECT_FALSE(op->isDone());
    EXPECT_TRUE(sm->IsUnloading(handle));
    EXPECT_EQ(sm->GetSceneByName("Second"), nullptr);
    EXPECT_EQ(sm->sceneCount(), 1);
    world->Step();
    EXPECT_TRUE(op->isDone());
    EXPECT_FALSE(op->failed());
    EXPECT_EQ(sm->GetSceneByHandle(handle), nullptr);
    EXPECT_EQ(unloaded, Lines{"Second"});
    EXPECT_EQ(unloadedHandle, handle);
    // The objects are disabled before they are destroyed, as in any regular teardown.
    EXPECT_EQ(JournalWith("Level:"), (Lines{"Level:OnDisable", "Level:OnDestroy"}));
    EXPECT_EQ(sm->GetActiveScene(), order);
    // A handle of a scene that is gone gives a failed operation and does not hit another scene.
    EXPECT_TRUE(sm->UnloadSceneAsync(handle)->failed());  // gone
}

TEST_F(SceneManagerTest, UnloadingTheActiveScenePassesActivityOnAtOnce) {
    Scene* order = sm->LoadScene("Order");
    Scene* second = sm->LoadScene("Second", LoadSceneMode::Additive);
    ASSERT_TRUE(order && second);
    sm->UnloadSceneAsync(*order);
    // No frame has run yet. If the role passed on only when the unload finished, Fresh would be
    // created in the dying scene and destroyed with it.
    EXPECT_EQ(sm->GetActiveScene(), second);
    GameObject& fresh = GameObject::Create("Fresh");
    EXPECT_EQ(&fresh.scene(), second);
}

TEST_F(SceneManagerTest, LoadingASceneOfTheSameNameWhileTheOldCopyUnloads) {
    Scene* first = sm->LoadScene("Second", LoadSceneMode::Additive);
    ASSERT_NE(first, nullptr);
    const int oldHandle = first->handle();
    Ref<GameObject> oldLevel(first->roots()[0].get());

    // Both requests are made in the same frame, so the old and the new "Second" overlap. They have
    // to be told apart by handle, because the name fits both.
    auto unload = sm->UnloadSceneAsync(oldHandle);
    auto load = sm->LoadSceneAsync("Second", LoadSceneMode::Additive);
    world->Step();
    ASSERT_TRUE(unload->isDone());
    ASSERT_TRUE(load->isDone());
    EXPECT_FALSE(load->failed());
    EXPECT_NE(load->sceneHandle(), oldHandle);
    // The old level object is gone while a new one of the same name exists, so the unload hit the
    // right copy.
    EXPECT_FALSE(oldLevel);
    EXPECT_EQ(sm->GetSceneByHandle(oldHandle), nullptr);
    Scene* now = sm->GetSceneByName("Second");
    ASSERT_NE(now, nullptr);
    EXPECT_EQ(now->handle(), load->sceneHandle());
    // One root means the new scene has just its own object and was not merged with the old copy's.
    EXPECT_EQ(now->roots().size(), 1u);

    // Also when the new copy loads first and the old one is still there meanwhile.
    auto load2 = sm->LoadSceneAsync("Second", LoadSceneMode::Additive);
    // Holds the new copy back so that its load is already under way when the unload of the old one
    // is requested, the reverse of the order above.
    load2->SetAllowSceneActivation(false);
    world->Step();
    auto unload2 = sm->UnloadSceneAsync(*now);
    load2->SetAllowSceneActivation(true);
    world->Step();
    EXPECT_TRUE(unload2->isDone());
    ASSERT_TRUE(load2->isDone());
    EXPECT_EQ(sm->sceneCount(), 1);
    // The name must lead to the new copy; its handle shows that the old one was not the survivor.
    EXPECT_EQ(sm->GetSceneByName("Second")->handle(), load2->sceneHandle());
}

TEST_F(SceneManagerTest, ListenersCanBeRemoved) {
    int calls = 0;
    const int id = sm->AddSceneLoadedListener([&](Scene&, LoadSceneMode) { ++calls; });
    sm->LoadScene("Second");
    sm->RemoveListener(id);
    // The same load as before, now without the listener. If the removal had no effect, the count
    // would be 2.
    sm->LoadScene("Second");
    EXPECT_EQ(calls, 1);
}

struct FailCase {
    const char* scene;
    const char* message;
};

class SceneManagerFailTest : public SceneManagerTest, public ::testing::WithParamInterface<FailCase> {};

// The failing load is in single mode, which would normally replace Order. The error must therefore
// be found before the old scene is touched, and the test tries this with the immediate and the
// async call.
TEST_P(SceneManagerFailTest, FailedLoadReportsAndLeavesTheWorldUnchanged) {
    Scene* current = sm->LoadScene("Order");
    ASSERT_NE(current, nullptr);
    Journal().clear();
    // Counted with Order already loaded, so the comparison also shows that the current scene lost
    // nothing.
    const std::size_t live = ObjectTable::LiveCount();
    const std::size_t scenes = world->scenes().size();
    LogCapture log;

    EXPECT_EQ(sm->LoadScene(GetParam().scene), nullptr);
    // The immediate call has just a pointer to return, so the reason is kept in lastError and
    // logged; the async call hands it over in its operation.
    EXPECT_NE(sm->lastError().find(GetParam().message), std::string::npos) << sm->lastError();
    EXPECT_TRUE(log.Contains(GetParam().message));

    auto op = sm->LoadSceneAsync(GetParam().scene);
    world->StepFrames(2);
    // A failed operation must count as done as well, or a routine waiting on isDone would never
    // resume.
    EXPECT_TRUE(op->isDone());
    EXPECT_TRUE(op->failed());
    EXPECT_NE(op->error().find(GetParam().message), std::string::npos) << op->error();

    EXPECT_EQ(ObjectTable::LiveCount(), live);
    EXPECT_EQ(world->scenes().size(), scenes);
    EXPECT_EQ(sm->GetActiveScene(), current);
    EXPECT_EQ(JournalWith("OnDestroy"), Lines{});
    EXPECT_EQ(JournalWith("Awake"), Lines{});
}

// The names are looked up in the index: Broken and Missing are listed there but lead to a bad and
// an absent file, while Nowhere has no entry. The scene names consist of letters, so they can
// serve as test names unchanged.
INSTANTIATE_TEST_SUITE_P(
    Kinds, SceneManagerFailTest,
    ::testing::Values(FailCase{"Broken", "WrongJsonType.json: $.objects[1].components[0].fields.speed: expected a number"},
                      FailCase{"Missing", "NoSuchFile.json: cannot open the file"},
                      FailCase{"Nowhere", "no scene named \"Nowhere\""}),
    [](const ::testing::TestParamInfo<FailCase>& info) { return std::string(info.param.scene); });

// Runs without the fixture, so it registers the test types and sets the asset root itself.
TEST(SceneManagerIndexTest, MissingIndexIsAnError) {
    RegisterSceneTestTypes();
    // The root is shared by the whole process. It is put back at the end, since later tests would
    // otherwise look for their files in the errors folder.
    const auto previous = AssetDatabase::root();
    AssetDatabase::SetRoot(std::string(SKYCASTER_TEST_FIXTURES) + "/scenes/errors");
    {
        // The inner block ends the world's life before the root is switched back.
        World w;
        LogCapture log;
        // The checks here are not fatal on purpose of control flow: a fatal one would return at
        // once and skip restoring the root.
        EXPECT_EQ(w.System<SceneManager>().LoadScene("Any"), nullptr);
        EXPECT_TRUE(log.Contains("index.json: cannot open the file"));
    }
    AssetDatabase::SetRoot(previous);
}

}  // namespace
}  // namespace sky::scenetest
