// The registry's start-up pass and the framework's field types in a scene
// loaded from JSON: authored order, early and late requesters, inactive
// beans, shared channel assets, box fields and serializable dictionaries.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/AssetDatabase.h"
#include "engine/core/GameObject.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/SceneLoader.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "framework/EventSO.h"
#include "framework/IBean.h"
#include "framework/RegisterFrameworkTypes.h"
#include "framework/SerializableDictionary.h"
#include "framework/SpatialBounds.h"
#include "framework/SystemsManager.h"

namespace sky {
namespace {

// Loads LoadingScene.json into a World and checks what SystemsManager did while the scene's
// objects woke up. SceneSound is the bean that gets collected; Requester asks for it in Awake and,
// once served, appends its object's name to this list, which the first test compares with the
// expected order. Hub carries a channel asset and a dictionary for the field test. The registry,
// the loaded assets and this list are shared by the whole process, so the fixture resets them
// around each test.
std::vector<std::string> g_order;

// Virtual inheritance leaves a class that implements several such interfaces with a single IBean
// base, so converting it to IBean is not ambiguous.
class ISceneSound : public virtual IBean {};

class SceneSound : public MonoBehaviour, public ISceneSound {
public:
    static void Describe(TypeBuilder<SceneSound>& t) { t.Base<MonoBehaviour>(); }
};

class Requester : public MonoBehaviour {
public:
    static void Describe(TypeBuilder<Requester>& t) {
        t.Base<MonoBehaviour>();
        // The requester names its dependency by interface. The field is filled first and the
        // callback registered below runs after it.
        t.Inject("sound", &Requester::sound);
        t.PostInject("Injected", &Requester::Injected);
    }
    Ref<ISceneSound> Sound() const { return sound; }

protected:
    // Works before and after the registry has started: an early request has to wait for the
    // start-up pass, a later one is served within this call.
    void Awake() override { SystemsManager::InjectSystemsTo(this); }

private:
    // The suffix records whether the field was already set when the callback ran, so one string
    // checks both the order and the injection.
    void Injected() { g_order.push_back(gameObject().name() + (sound ? "+sound" : "")); }
    Ref<ISceneSound> sound;
};

class Hub : public MonoBehaviour {
public:
    static void Describe(TypeBuilder<Hub>& t) {
        t.Base<MonoBehaviour>();
        t.Field("channel", &Hub::channel);
        t.Field("buttons", &Hub::buttons);
    }
    Ref<EventSO> channel;
    SerializableDictionary<int, std::string> buttons;
};

class RegistrySceneTest : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterFrameworkTypes(TypeRegistry::Global());
        TypeRegistry::Global().Register<SceneSound>("SceneTest.Sound");
        TypeRegistry::Global().Register<Requester>("SceneTest.Requester");
        TypeRegistry::Global().Register<Hub>("SceneTest.Hub");
        // Beans or requests left by an earlier test would show up in the lists checked below.
        SystemsManager::ResetRegistry();
        g_order.clear();
        previousRoot = AssetDatabase::root();
        AssetDatabase::SetRoot(std::filesystem::path(SKYCASTER_SOURCE_DIR) / "tests/framework/fixtures");
    }
    void TearDown() override {
        SystemsManager::ResetRegistry();
        AssetDatabase::UnloadAll();
        AssetDatabase::SetRoot(previousRoot);
    }

    // Returns null on failure after recording the error text. It uses EXPECT because ASSERT needs
    // a function returning void, so callers must assert the result themselves before going on.
    Scene* Load() {
        std::string error;
        Scene* s = SceneLoader::LoadSceneFile(world, "LoadingScene.json", "LoadingScene", error);
        EXPECT_NE(s, nullptr) << error;
        return s;
    }

    World world;
    std::filesystem::path previousRoot;
};

TEST_F(RegistrySceneTest, StartupPassRunsInTheRegistrysCreationHookInAuthoredOrder) {
    ASSERT_NE(Load(), nullptr);
    ASSERT_TRUE(SystemsManager::IsInitialized());
    // Early asked before the registry existed and is served first; the inactive
    // bean is collected; Late finds the registry started within its own Awake.
    EXPECT_EQ(g_order, (std::vector<std::string>{"Early+sound", "Late+sound"}));
    const auto beans = SystemsManager::Beans();
    ASSERT_EQ(beans.size(), 1u);
    EXPECT_EQ(static_cast<Component*>(beans[0].Get())->gameObject().name(), "Sound");
    const auto waiting = SystemsManager::Waiting();
    // Requests made before the start stay listed after they are served. Late is missing because it
    // asked when the registry was already running.
    ASSERT_EQ(waiting.size(), 2u);
    EXPECT_EQ(static_cast<Component*>(waiting[0].Get())->gameObject().name(), "Early");
    EXPECT_EQ(static_cast<Component*>(waiting[1].Get())->gameObject().name(), "Sound");
}

TEST_F(RegistrySceneTest, ChannelAssetsAreSharedAndFrameworkFieldsLoad) {
    ASSERT_NE(Load(), nullptr);
    auto hubs = world.FindObjectsOfType<Hub>();
    ASSERT_EQ(hubs.size(), 2u);
    ASSERT_TRUE(hubs[0]->channel);
    // Compares addresses, not contents: an event raised through one hub's channel reaches
    // listeners of the other only if both hold the same instance.
    EXPECT_EQ(hubs[0]->channel.Get(), hubs[1]->channel.Get());
    EXPECT_EQ(AssetDatabase::Load<EventSO>("channels/LevelLoaded.json").Get(), hubs[0]->channel.Get());
    EXPECT_EQ(hubs[0]->buttons.dictionary().at(100), "fire");
    EXPECT_EQ(hubs[0]->buttons.dictionary().size(), 2u);

    auto* area = world.FindObjectOfType<SpatialBounds>();
    ASSERT_NE(area, nullptr);
    EXPECT_EQ(area->Size(), Vector3(2, 2, 2));
    // The box is 2 on each side yet contains x = 11, so the test accounts for where the box sits.
    // In height it holds 1.9 but not -0.1.
    EXPECT_TRUE(area->ContainsWorldPoint(Vector3(11, 1.9f, 0)));
    EXPECT_FALSE(area->ContainsWorldPoint(Vector3(11, -0.1f, 0)));
}

}  // namespace
}  // namespace sky
