// Services registry: start-up order, first-fit injection over the class
// chain, post-injection once per object, late registration and dead beans.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "framework/IBean.h"
#include "framework/RegisterFrameworkTypes.h"
#include "framework/SystemsManager.h"

namespace sky {
namespace {

// Exercises SystemsManager, a static registry that fills marked fields of components with
// registered beans and then runs their marked methods once. Most tests stage objects in a loading
// scene, add a SystemsManager component and call Activate; the registry then gathers the beans,
// serves the objects that asked early and after them the remaining beans. Once it has started,
// requests and registrations are handled inside the call. The test classes append to g_events when
// their marked methods run, so the order can be compared as a list.
std::vector<std::string> g_events;

// Virtual inheritance gives a class that takes on several services a single IBean part.
class ISoundService : public virtual IBean {};
class IPauseService : public virtual IBean {};

// A bean that asks nothing.
class SoundBean : public MonoBehaviour, public ISoundService {
public:
    static void Describe(TypeBuilder<SoundBean>& t) { t.Base<MonoBehaviour>(); }
};
// Fits both a field of the service type and one of its own class, which the first-fit test relies
// on.
class LoudSoundBean : public SoundBean {
public:
    static void Describe(TypeBuilder<LoudSoundBean>& t) { t.Base<SoundBean>(); }
};

class PauseBean : public MonoBehaviour, public IPauseService {
public:
    // Inject marks a field for the registry to fill and PostInject a method to run afterwards.
    // Describe is a member of the class, so it can name private ones such as Ready.
    static void Describe(TypeBuilder<PauseBean>& t) {
        t.Base<MonoBehaviour>();
        t.Inject("sound", &PauseBean::sound);
        t.PostInject("Ready", &PauseBean::Ready);
    }
    Ref<ISoundService> sound;
    // Set by a test before activation, so that the bean asks for itself instead of waiting for the
    // registry to reach it.
    bool askInAwake = false;

protected:
    void Awake() override {
        // Before the registry has started this only queues the object; afterwards it fills the
        // fields at once.
        if (askInAwake) SystemsManager::InjectSystemsTo(this);
    }

private:
    void Ready() { g_events.push_back("pause:" + gameObject().name()); }
};

// A bean asking for the pause service (to see late registration refresh beans).
class HudBean : public MonoBehaviour, public IBean {
public:
    static void Describe(TypeBuilder<HudBean>& t) {
        t.Base<MonoBehaviour>();
        t.Inject("pause", &HudBean::pause);
        t.PostInject("Ready", &HudBean::Ready);
    }
    Ref<IPauseService> pause;

private:
    void Ready() { g_events.push_back("hud:" + gameObject().name()); }
};

// Base and derived classes with protected and private marked fields and
// post-inject methods at both levels.
class ClientBase : public MonoBehaviour {
public:
    static void Describe(TypeBuilder<ClientBase>& t) {
        t.Base<MonoBehaviour>();
        t.Inject("sound", &ClientBase::sound);
        t.PostInject("BaseReady", &ClientBase::BaseReady);
    }
    Ref<ISoundService> Sound() const { return sound; }
    // Lets a test put a bean in place by hand, to see whether injection overwrites it.
    void SetSound(ISoundService* s) { sound = Ref<ISoundService>(s); }
    int baseReadyCount = 0;
    bool askInAwake = false;
    // Filled by the post-inject step: what the other beans held at that moment.
    std::vector<bool> seenFilled;
    // Beans whose sound field First looks at, set by the test before activation.
    std::vector<Ref<PauseBean>> watch;

protected:
    void Awake() override {
        if (askInAwake) SystemsManager::InjectSystemsTo(this);
    }
    Ref<ISoundService> sound;

private:
    void BaseReady() {
        ++baseReadyCount;
        g_events.push_back("base:" + gameObject().name());
    }
};

class Client : public ClientBase {
public:
    // The methods listed here run in the order given and ahead of BaseReady from the base class,
    // as the expected event lists show.
    static void Describe(TypeBuilder<Client>& t) {
        t.Base<ClientBase>();
        t.Inject("pause", &Client::pause);
        t.Inject("loud", &Client::loud);
        t.PostInject("First", &Client::First);
        t.PostInject("Second", &Client::Second);
    }
    Ref<IPauseService> Pause() const { return pause; }
    Ref<LoudSoundBean> Loud() const { return loud; }
    int firstCount = 0;

private:
    void First() {
        ++firstCount;
        g_events.push_back("first:" + gameObject().name());
        // An entry is true only if the watched bean exists and its sound was already filled at
        // this moment.
        for (auto& w : watch) seenFilled.push_back(w && w->sound);
    }
    void Second() { g_events.push_back("second:" + gameObject().name()); }

    Ref<IPauseService> pause;
    // A concrete class rather than a service interface, so only a LoudSoundBean or something
    // derived from it fits.
    Ref<LoudSoundBean> loud;
};

class RegistryTest : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterFrameworkTypes(TypeRegistry::Global());
        auto& r = TypeRegistry::Global();
        r.Register<SoundBean>("Test.SoundBean");
        r.Register<LoudSoundBean>("Test.LoudSoundBean");
        r.Register<PauseBean>("Test.PauseBean");
        r.Register<HudBean>("Test.HudBean");
        r.Register<ClientBase>("Test.ClientBase");
        r.Register<Client>("Test.Client");
        // The registry is static and outlives any one world, so each test has to start from an
        // empty one.
        SystemsManager::ResetRegistry();
        g_events.clear();
        loading = &world.CreateScene("LoadingScene");
        world.SetActiveScene(*loading);
    }
    // Runs before the world member is destroyed, so the registry is emptied while its objects
    // still exist.
    void TearDown() override { SystemsManager::ResetRegistry(); }

    // A staged root of the loading scene (no hook runs until Activate).
    GameObject& Staged(const std::string& name) {
        GameObject& go = GameObject::CreateIn(*loading, name, true);
        roots.push_back(&go);
        return go;
    }
    void Activate() { world.ActivateLoadedObjects(roots); }

    World world;
    Scene* loading = nullptr;
    std::vector<GameObject*> roots;
};

TEST_F(RegistryTest, StartupCollectsEveryBeanInSceneOrderInactiveOnesIncluded) {
    GameObject& a = Staged("A");
    auto& soundA = a.AddComponent<SoundBean>();
    // Created directly rather than through Staged, since it is reached through its parent and is
    // not a root itself.
    GameObject& child = GameObject::CreateIn(*loading, "Child", true);
    child.transform().SetParent(&a.transform(), false);
    auto& pauseChild = child.AddComponent<PauseBean>();
    GameObject& off = Staged("Off");
    off.SetActive(false);
    auto& hudOff = off.AddComponent<HudBean>();
    Staged("Registry").AddComponent<SystemsManager>();
    Activate();

    ASSERT_TRUE(SystemsManager::IsInitialized());
    const auto beans = SystemsManager::Beans();
    ASSERT_EQ(beans.size(), 3u);
    // The order is parent before child, then the next root: A, its Child, then Off.
    EXPECT_EQ(beans[0].Get(), &soundA);
    EXPECT_EQ(beans[1].Get(), &pauseChild);
    EXPECT_EQ(beans[2].Get(), &hudOff);
    // The inactive bean is injected and post-injected like an active one.
    EXPECT_EQ(hudOff.pause.Get(), static_cast<IPauseService*>(&pauseChild));
    EXPECT_TRUE(SystemsManager::IsPostInjected(hudOff));
    // The service part may lie at another address than the component itself, so both sides are
    // compared as the service type.
    EXPECT_EQ(pauseChild.sound.Get(), static_cast<ISoundService*>(&soundA));
}

// Requester and Y ask in their Awake and queue up in that order. The registry then adds the beans
// that did not ask, which are X, Z's pause bean and Z's sound bean, for a waiting list of five.
// Each entry is filled and has its methods run before the next one is touched.
TEST_F(RegistryTest, EarlyRequestersAreServedFirstAndPostInjectSeesLaterObjectsUninjected) {
    GameObject& x = Staged("X");
    auto& pauseX = x.AddComponent<PauseBean>();  // does not ask
    GameObject& r = Staged("Requester");
    auto& client = r.AddComponent<Client>();
    client.askInAwake = true;
    GameObject& y = Staged("Y");
    auto& pauseY = y.AddComponent<PauseBean>();
    pauseY.askInAwake = true;
    Staged("Registry").AddComponent<SystemsManager>();
    GameObject& z = Staged("Z");
    auto& pauseZ = z.AddComponent<PauseBean>();  // after the registry in authored order
    auto& soundZ = z.AddComponent<SoundBean>();
    client.watch = {Ref<PauseBean>(&pauseX), Ref<PauseBean>(&pauseZ)};
    Activate();

    // Z's sound bean is served as well but leaves no event, because SoundBean has no marked
    // method.
    const std::vector<std::string> expected = {"first:Requester", "second:Requester", "base:Requester",
                                               "pause:Y", "pause:X", "pause:Z"};
    EXPECT_EQ(g_events, expected);
    // While the requester ran, X and Z were registered but not yet injected.
    EXPECT_EQ(client.seenFilled, (std::vector<bool>{false, false}));
    // X precedes Y among the beans by scene order, although Y asked and X did not. Asking early
    // decides who is served first, not which bean is handed out.
    EXPECT_EQ(client.Pause().Get(), static_cast<IPauseService*>(&pauseX));
    const auto waiting = SystemsManager::Waiting();
    ASSERT_EQ(waiting.size(), 5u);
    EXPECT_EQ(waiting[0].Get(), &client);
    EXPECT_EQ(waiting[1].Get(), &pauseY);
    EXPECT_EQ(waiting[2].Get(), &pauseX);
    EXPECT_EQ(waiting[3].Get(), &pauseZ);
    EXPECT_EQ(waiting[4].Get(), &soundZ);
    // Every filled field holds the first fitting bean.
    EXPECT_TRUE(pauseX.sound && pauseY.sound && pauseZ.sound);
}

TEST_F(RegistryTest, CollectedBeansAndEarlyRequestersSurviveTheirSceneUnload) {
    GameObject& r = Staged("Requester");
    r.AddComponent<Client>().askInAwake = true;
    auto& sound = Staged("Sound").AddComponent<SoundBean>();
    GameObject& plain = Staged("Plain");
    Staged("Registry").AddComponent<SystemsManager>();
    Activate();
    Ref<GameObject> requester(&r), plainRef(&plain);
    Ref<SoundBean> soundRef(&sound);
    // By now the bean and the early requester no longer belong to this scene, so unloading it
    // destroys only Plain.
    world.UnloadSceneNow(*loading);
    EXPECT_TRUE(requester);
    EXPECT_TRUE(soundRef);
    EXPECT_FALSE(plainRef);
    ASSERT_NE(SystemsManager::Beans().size(), 0u);
    // Client is not a bean, so the sound comes first in the list although the requester was
    // created earlier.
    EXPECT_EQ(SystemsManager::Beans()[0].Get(), &sound);
}

struct FitCase {
    const char* name;
    bool loudFirst;
};

class FirstFitTest : public RegistryTest, public ::testing::WithParamInterface<FitCase> {};

TEST_P(FirstFitTest, FieldGetsTheFirstRegisteredBeanThatIsAnInstanceOfItsType) {
    // Two beans fit ISoundService; only the loud one fits the concrete field.
    SoundBean* plainSound;
    LoudSoundBean* loudSound;
    // Both cases hold the same two beans, and only their order in the scene changes.
    if (GetParam().loudFirst) {
        loudSound = &Staged("Loud").AddComponent<LoudSoundBean>();
        plainSound = &Staged("Plain").AddComponent<SoundBean>();
    } else {
        plainSound = &Staged("Plain").AddComponent<SoundBean>();
        loudSound = &Staged("Loud").AddComponent<LoudSoundBean>();
    }
    Staged("Registry").AddComponent<SystemsManager>();
    Activate();
    auto& client = GameObject::Create("Client").AddComponent<Client>();
    SystemsManager::InjectSystemsTo(client);
    ISoundService* first = GetParam().loudFirst ? static_cast<ISoundService*>(loudSound) : plainSound;
    EXPECT_EQ(client.Sound().Get(), first);
    // The concrete field passes over the plain bean even when that one is registered first.
    EXPECT_EQ(client.Loud().Get(), loudSound);
    EXPECT_FALSE(client.Pause());  // no pause bean: empty
}

INSTANTIATE_TEST_SUITE_P(Orders, FirstFitTest,
                         ::testing::Values(FitCase{"LoudFirst", true}, FitCase{"PlainFirst", false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(RegistryTest, FieldWithoutFittingBeanIsEmptiedAndDoubleInjectionPostInjectsOnce) {
    auto& pause = Staged("Pause").AddComponent<PauseBean>();
    Staged("Registry").AddComponent<SystemsManager>();
    Activate();
    GameObject& go = GameObject::Create("Client");
    auto& client = go.AddComponent<Client>();
    auto& stray = GameObject::Create("Stray").AddComponent<SoundBean>();  // never registered
    // The stray bean is not in the registry, so it has to vanish rather than stay behind as if it
    // had been injected.
    client.SetSound(&stray);
    SystemsManager::InjectSystemsTo(client);
    EXPECT_FALSE(client.Sound());
    EXPECT_EQ(client.Pause().Get(), static_cast<IPauseService*>(&pause));
    EXPECT_EQ(client.firstCount, 1);
    EXPECT_EQ(client.baseReadyCount, 1);

    client.SetSound(&stray);
    // A second request fills the fields anew but does not run the methods again, so both counts
    // stay at one.
    SystemsManager::InjectSystemsTo(client);
    EXPECT_FALSE(client.Sound());  // written again
    EXPECT_EQ(client.firstCount, 1);
    EXPECT_EQ(client.baseReadyCount, 1);
}

TEST_F(RegistryTest, AfterStartARequestIsServedWithinTheCall) {
    auto& sound = Staged("Sound").AddComponent<SoundBean>();
    Staged("Registry").AddComponent<SystemsManager>();
    Activate();
    g_events.clear();
    GameObject& go = GameObject::CreateIn(world.CreateScene("Level"), "LevelClient", true);
    auto& client = go.AddComponent<Client>();
    client.askInAwake = true;
    // Awake runs within this call and makes the request there, so on return the fields are filled
    // and the methods have run.
    world.ActivateLoadedObjects({&go});
    EXPECT_EQ(client.Sound().Get(), static_cast<ISoundService*>(&sound));
    EXPECT_EQ(g_events, (std::vector<std::string>{"first:LevelClient", "second:LevelClient", "base:LevelClient"}));
}

TEST_F(RegistryTest, RegisterAfterStartRefreshesBeansOnlyAndNeverDisplacesAnEarlierBean) {
    auto& firstSound = Staged("Sound").AddComponent<SoundBean>();
    auto& hud = Staged("Hud").AddComponent<HudBean>();
    Staged("Registry").AddComponent<SystemsManager>();
    Activate();
    auto& client = GameObject::Create("Client").AddComponent<Client>();
    SystemsManager::InjectSystemsTo(client);
    // No pause bean exists yet, so both fields are empty and a later value can only come from the
    // registration below.
    ASSERT_FALSE(hud.pause);
    ASSERT_FALSE(client.Pause());
    // The hud's own method already ran during start-up; clearing the list leaves only what the
    // registration causes.
    g_events.clear();

    GameObject& level = GameObject::CreateIn(world.CreateScene("Level"), "LevelPause");
    auto& pause = level.AddComponent<PauseBean>();
    SystemsManager::Register(pause);
    EXPECT_EQ(hud.pause.Get(), static_cast<IPauseService*>(&pause));  // a bean: refreshed
    EXPECT_FALSE(client.Pause());                                    // not a bean: until it asks
    EXPECT_EQ(g_events, (std::vector<std::string>{"pause:LevelPause"}));  // only the new bean
    EXPECT_EQ(pause.sound.Get(), static_cast<ISoundService*>(&firstSound));
    SystemsManager::InjectSystemsTo(client);
    EXPECT_EQ(client.Pause().Get(), static_cast<IPauseService*>(&pause));

    // A second fitting bean never displaces the first; registering twice does nothing.
    auto& secondSound = GameObject::Create("Sound2").AddComponent<SoundBean>();
    SystemsManager::Register(secondSound);
    SystemsManager::Register(secondSound);
    SystemsManager::InjectSystemsTo(client);
    EXPECT_EQ(client.Sound().Get(), static_cast<ISoundService*>(&firstSound));
    // The four are the first sound, the hud, the late pause bean and the second sound, counted
    // once in spite of two registrations.
    EXPECT_EQ(SystemsManager::Beans().size(), 4u);
    // The late bean is not kept alive across scene loads.
    EXPECT_NE(&level.scene(), &world.persistentScene());
}

TEST_F(RegistryTest, DestroyedLateBeanIsDroppedSoTheNextLevelsBeanIsFound) {
    auto& hud = Staged("Hud").AddComponent<HudBean>();
    Staged("Registry").AddComponent<SystemsManager>();
    Activate();
    auto& client = GameObject::Create("Client").AddComponent<Client>();

    Scene& level1 = world.CreateScene("Level1");
    auto& pause1 = GameObject::CreateIn(level1, "Pause1").AddComponent<PauseBean>();
    SystemsManager::Register(pause1);
    SystemsManager::InjectSystemsTo(client);
    ASSERT_EQ(hud.pause.Get(), static_cast<IPauseService*>(&pause1));
    // Destroys pause1 with its scene, since a bean registered after the start stays in the scene
    // it was made in.
    world.UnloadSceneNow(level1);
    EXPECT_FALSE(hud.pause);  // the handle reads empty, never dangles
    EXPECT_FALSE(client.Pause());
    // Only the hud is left. A dead bean still in the list could be picked as the first fit ahead
    // of the next level's bean.
    EXPECT_EQ(SystemsManager::Beans().size(), 1u);

    Scene& level2 = world.CreateScene("Level2");
    auto& pause2 = GameObject::CreateIn(level2, "Pause2").AddComponent<PauseBean>();
    SystemsManager::Register(pause2);
    EXPECT_EQ(hud.pause.Get(), static_cast<IPauseService*>(&pause2));
    // The client is not a bean, so registering pause2 did not refresh it and it has to ask again.
    SystemsManager::InjectSystemsTo(client);
    EXPECT_EQ(client.Pause().Get(), static_cast<IPauseService*>(&pause2));
}

TEST_F(RegistryTest, PostInjectGuardUsesObjectIdsSoANewObjectAtAReusedAddressRuns) {
    Staged("Registry").AddComponent<SystemsManager>();
    Activate();
    // A freed address may be handed out again, and a guard keyed on addresses would then take a
    // new object for one already served, leaving firstCount at 0. Repeating the round gives such
    // reuse many chances to occur.
    for (int i = 0; i < 20; ++i) {
        GameObject& go = GameObject::Create("C");
        auto& c = go.AddComponent<Client>();
        SystemsManager::InjectSystemsTo(c);
        ASSERT_EQ(c.firstCount, 1) << "object " << i;
        DestroyImmediate(&go);
    }
}

TEST_F(RegistryTest, BeforeStartRequestsOnlyQueueAndEachObjectKeepsItsFirstPlace) {
    // No SystemsManager component is added in this test, so the registry never starts and requests
    // can only pile up.
    auto& a = GameObject::Create("A").AddComponent<Client>();
    auto& b = GameObject::Create("B").AddComponent<Client>();
    auto& stray = GameObject::Create("Stray").AddComponent<SoundBean>();
    a.SetSound(&stray);
    SystemsManager::InjectSystemsTo(a);
    SystemsManager::InjectSystemsTo(b);
    // A repeated request neither adds an entry nor moves a behind b, and the null request after it
    // leaves no entry either.
    SystemsManager::InjectSystemsTo(a);
    SystemsManager::InjectSystemsTo(nullptr);
    EXPECT_FALSE(SystemsManager::IsInitialized());
    EXPECT_EQ(a.Sound().Get(), static_cast<ISoundService*>(&stray));  // untouched while queued
    EXPECT_EQ(a.firstCount, 0);
    const auto waiting = SystemsManager::Waiting();
    ASSERT_EQ(waiting.size(), 2u);
    EXPECT_EQ(waiting[0].Get(), &a);
    EXPECT_EQ(waiting[1].Get(), &b);
}

}  // namespace
}  // namespace sky
