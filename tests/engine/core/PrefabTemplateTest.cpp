// Prefab templates: template fields in records and scenes, one sleeping
// template per prefab outside every scene, the required root component.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Instantiate.h"
#include "engine/core/PrefabTemplate.h"
#include "engine/core/SceneLoader.h"
#include "engine/core/SceneManager.h"
#include "engine/log/Log.h"
#include "tests/engine/core/scene_test_types.h"

namespace sky::scenetest {
namespace {

// A record naming its templates, as weapon records name their projectiles.
class GunInfo : public DataAsset {
public:
    // The members share one component type but name differently built prefabs; `spare` stays unset
    // in Gun.json, and `extras` lets an error path carry an array index.
    PrefabTemplate<Probe> shot, heavy, nested, spare;
    PrefabTemplate<GameObject> casing;
    std::vector<PrefabTemplate<Probe>> extras;
    static void Describe(TypeBuilder<GunInfo>& t) {
        t.Base<DataAsset>();
        t.Field("shot", &GunInfo::shot);
        t.Field("heavy", &GunInfo::heavy);
        t.Field("nested", &GunInfo::nested);
        t.Field("spare", &GunInfo::spare);
        t.Field("casing", &GunInfo::casing);
        t.Field("extras", &GunInfo::extras);
    }
};

// Holds the same kind of field in a scene component, so that template fields are also read by the
// scene loader and copied by Instantiate.
class Launcher : public MonoBehaviour {
public:
    PrefabTemplate<Probe> shot;
    static void Describe(TypeBuilder<Launcher>& t) {
        t.Base<MonoBehaviour>();
        t.Field("shot", &Launcher::shot);
    }
};

// True when every journal line of the object is the end of its load.
bool OnlyLoaded(const std::string& object) {
    // The colon ends the name, so "Shot" does not also take in the lines of an object whose name
    // merely begins with Shot. "Shot:AfterLoad" passes and "Shot:Awake" gives false. An object
    // without any lines gives true, so a caller that needs proof of a load must check for that
    // separately.
    for (const auto& line : Journal())
        if (line.starts_with(object + ":") && line != object + ":AfterLoad") return false;
    return true;
}

class PrefabTemplateTest : public SceneFixture {
protected:
    // Both types are registered before Gun.json is loaded as a GunInfo. "Level" is the single
    // scene that the scene count below expects, and the assertion on `gun` lets the tests
    // dereference it freely.
    void SetUp() override {
        SceneFixture::SetUp();
        TypeRegistry::Global().Register<GunInfo>("Test.GunInfo");
        TypeRegistry::Global().Register<Launcher>("Test.Launcher");
        world->CreateScene("Level");
        gun = AssetDatabase::Load<GunInfo>("scenes/templates/Gun.json");
        ASSERT_TRUE(gun);
    }
    // Held by the fixture and not by the world, so the record is still there after a test resets
    // `world`.
    Ref<GunInfo> gun;
};

TEST_F(PrefabTemplateTest, TemplateNumbersAreReadBeforeAnyCopyExists) {
    // Get hands out the component on the template's root, so its numbers can be read without
    // instantiating anything.
    const Probe* shot = gun->shot.Get();
    ASSERT_NE(shot, nullptr);
    EXPECT_FLOAT_EQ(shot->speed, 42);
    EXPECT_EQ(shot->label, "fire");
    ASSERT_TRUE(shot->weapon);
    EXPECT_EQ(shot->weapon->damage, 12);
    EXPECT_EQ(gun->shot.name(), "Shot");
    EXPECT_EQ(shot->gameObject().tag(), "Bullet");
    EXPECT_EQ(gun->shot.Get(), shot);  // one template per prefab

    // A derived class fits, a nested prefab root counts, GameObject asks for nothing.
    const auto* heavy = dynamic_cast<const HeavyProbe*>(gun->heavy.Get());
    // The field is declared for Probe, so the cast proves that the root's real type was kept and
    // that `mass` was loaded with it.
    ASSERT_NE(heavy, nullptr);
    EXPECT_FLOAT_EQ(heavy->mass, 3);
    ASSERT_NE(gun->nested.Get(), nullptr);
    EXPECT_FLOAT_EQ(gun->nested->speed, 42);
    EXPECT_EQ(gun->nested.name(), "NestedShot");
    ASSERT_NE(gun->casing.Get(), nullptr);
    EXPECT_EQ(gun->casing->name(), "Plain");
    // An unset field is false, gives null and has an empty name, so it can be asked without a
    // check first.
    EXPECT_FALSE(gun->spare);
    EXPECT_EQ(gun->spare.Get(), nullptr);
    EXPECT_EQ(gun->spare.name(), "");

    // Built (OnAfterLoad ran), never woken, also after frames.
    world->StepFrames(3);
    // OnlyLoaded is also true for an object that left no lines, so this check comes first to show
    // that the build did run its load step.
    EXPECT_FALSE(JournalWith("Shot:").empty());
    for (const char* object : {"Shot", "Trail", "HeavyShot", "NestedShot", "Inner"}) EXPECT_TRUE(OnlyLoaded(object)) << object;
    // Both counters still hold -1 after three frames, which agrees with the journal: no Start and
    // no Update.
    EXPECT_EQ(shot->startFrame, -1);
    EXPECT_EQ(shot->firstUpdateFrame, -1);
}

TEST_F(PrefabTemplateTest, NoSceneSearchFindsATemplate) {
    const Probe* shot = gun->shot.Get();
    // Both templates are fetched before the searches; with none built, the empty results below
    // would prove nothing.
    ASSERT_NE(gun->casing.Get(), nullptr);
    ASSERT_NE(shot, nullptr);
    EXPECT_TRUE(PrefabTemplateStore::IsTemplate(shot->gameObject()));
    EXPECT_TRUE(world->FindObjectsOfType<Probe>(true).empty());
    EXPECT_EQ(world->FindObjectOfType<Marker>(true), nullptr);
    EXPECT_EQ(GameObject::FindWithTag("Bullet"), nullptr);
    // Templates live in the world's own template scene, which must not turn up in the list of
    // ordinary scenes or in the scene count.
    for (const auto& scene : world->scenes()) EXPECT_FALSE(scene->holdsTemplates()) << scene->name();
    EXPECT_EQ(world->System<SceneManager>().sceneCount(), 1);

    // A live object of the same kind is found, the template still is not.
    GameObject& live = GameObject::Create("Shot");
    live.AddComponent<Probe>();
    EXPECT_EQ(GameObject::Find("Shot"), &live);
    EXPECT_EQ(world->FindObjectsOfType<Probe>(true), std::vector<Probe*>{live.GetComponent<Probe>()});
    EXPECT_FALSE(PrefabTemplateStore::IsTemplate(live));
}

TEST_F(PrefabTemplateTest, TemplateOutlivesSceneLoadsStaysAsleepAndEndsWithItsWorld) {
    const Probe* shot = gun->shot.Get();
    ASSERT_NE(shot, nullptr);
    // Watches the template's lifetime: it turns false once the Probe is gone, while the raw
    // pointer `shot` would give no sign of it.
    Ref<const Probe> kept(shot);
    // Single mode replaces the loaded scenes, so a template owned by one of them would go here.
    // The same pointer afterwards shows that it was kept and not rebuilt.
    ASSERT_NE(world->System<SceneManager>().LoadScene("Second", LoadSceneMode::Single), nullptr);
    world->StepFrames(2);
    EXPECT_TRUE(kept);
    EXPECT_EQ(gun->shot.Get(), shot);
    EXPECT_FLOAT_EQ(shot->speed, 42);

    // Even switched on by hand a template does not wake.
    shot->gameObject().SetActive(true);
    EXPECT_FALSE(shot->gameObject().activeInHierarchy());
    world->StepFrames(2);
    EXPECT_TRUE(OnlyLoaded("Shot"));
    EXPECT_TRUE(OnlyLoaded("Trail"));

    // The record outlives the world; the next world builds its own template.
    world.reset();
    EXPECT_FALSE(kept);
    EXPECT_TRUE(OnlyLoaded("Shot"));  // no OnDisable or OnDestroy either
    world = std::make_unique<World>();
    // The record carries no pointer over from the old world: the same field now yields a template
    // of the new one, with its values read again.
    const Probe* again = gun->shot.Get();
    ASSERT_NE(again, nullptr);
    EXPECT_FLOAT_EQ(again->speed, 42);
}

TEST_F(PrefabTemplateTest, CopiesAreOrdinaryObjectsAndKeepTemplateFields) {
    std::string error;
    ASSERT_NE(SceneLoader::LoadSceneFile(*world, "scenes/templates/Launcher.json", "Launcher", error), nullptr) << error;
    auto* launcher = world->FindObjectOfType<Launcher>();
    ASSERT_NE(launcher, nullptr);
    // Both copies must name the very same prefab asset, so the prefab pointers are compared and
    // not the paths.
    Launcher* launcherCopy = Instantiate(*launcher);
    ASSERT_NE(launcherCopy, nullptr);
    EXPECT_EQ(launcherCopy->shot.prefab().Get(), launcher->shot.prefab().Get());

    // A copy of the template is inactive (as its template) until switched on.
    const Probe* shot = launcher->shot.Get();
    ASSERT_NE(shot, nullptr);
    // Drops the lines written while the template was built, so the journal below tells the story
    // of the copy alone.
    Journal().clear();
    Probe* copy = Instantiate(*shot);
    ASSERT_NE(copy, nullptr);
    EXPECT_FALSE(PrefabTemplateStore::IsTemplate(copy->gameObject()));
    EXPECT_EQ(copy->gameObject().name(), "Shot");
    EXPECT_FLOAT_EQ(copy->speed, 42);
    EXPECT_FALSE(copy->gameObject().activeSelf());
    // Loading already happened inside Instantiate, but Awake and OnEnable wait for this switch,
    // and Start and Update for the next frame. That gives the five lines in this order.
    copy->gameObject().SetActive(true);
    world->StepFrames(1);
    EXPECT_EQ(JournalWith("Shot:"), (std::vector<std::string>{"Shot:AfterLoad", "Shot:Awake", "Shot:OnEnable",
                                                               "Shot:Start", "Shot:Update"}));
    EXPECT_EQ(world->FindObjectsOfType<Probe>().size(), 2u);  // the copy and its trail
}

TEST_F(PrefabTemplateTest, PrefabThatDoesNotBuildGivesNoTemplateAndOneError) {
    // Capturing starts before the load so that the error count covers the load as well as both
    // calls to Get.
    LogCapture log;
    Ref<GunInfo> broken = AssetDatabase::Load<GunInfo>("scenes/templates/GunBroken.json");
    ASSERT_TRUE(broken);
    // The record loads and the field is set although the prefab holds a bad number; the failure
    // only shows when a template is asked for.
    EXPECT_TRUE(broken->shot);
    EXPECT_EQ(broken->shot.Get(), nullptr);
    // Asked twice on purpose: the second call must give null again without logging a second error.
    EXPECT_EQ(broken->shot.Get(), nullptr);
    EXPECT_EQ(log.Count(LogLevel::Error), 1u);
    EXPECT_TRUE(log.Contains(AssetDatabase::DisplayName("scenes/templates/Broken.json") +
                             ": $.components[0].fields.speed: expected a number"));
    // A failed build leaves nothing behind, neither a half-made root in the template scene nor a
    // journal line.
    EXPECT_TRUE(world->templateScene().roots().empty());
    EXPECT_TRUE(JournalWith("Broken:").empty());
}

// `scene` chooses the loader, the scene loader when true and the asset database when false.
// `message` is the complete text after the file's display name, not a fragment of it.
struct RefusalCase {
    const char* path;
    bool scene;
    const char* message;
};

// Joins the world and registered types of the fixture with a parameter, so each case starts from a
// fresh SetUp.
class TemplateRefusalTest : public PrefabTemplateTest, public ::testing::WithParamInterface<RefusalCase> {};

TEST_P(TemplateRefusalTest, NamesTheFileAndTheField) {
    const RefusalCase& c = GetParam();
    std::string error;
    // Counted before the load, so that a refused scene that was left behind half-loaded would show
    // as one too many.
    const std::size_t scenes = world->scenes().size();
    if (c.scene) {
        EXPECT_EQ(SceneLoader::LoadSceneFile(*world, c.path, "Refused", error), nullptr);
        EXPECT_EQ(world->scenes().size(), scenes);
    } else {
        // A refused record must not stay loaded either, or a later load could be handed the bad
        // one.
        EXPECT_EQ(AssetDatabase::TryLoad<GunInfo>(c.path, error), nullptr);
        EXPECT_FALSE(AssetDatabase::IsLoaded(c.path));
    }
    EXPECT_EQ(error, AssetDatabase::DisplayName(c.path) + c.message);
}

// The instance case nests two places: the scene's object first, then the prefab file and the field
// inside it. The fixture macro must be a string literal, since it is joined to its neighbours at
// compile time.
INSTANTIATE_TEST_SUITE_P(
    Kinds, TemplateRefusalTest,
    ::testing::Values(
        RefusalCase{"scenes/templates/GunWithoutProbe.json", false,
                    ": $.fields.shot: prefab \"scenes/templates/Plain.json\" has no Probe on its root object"},
        RefusalCase{"scenes/templates/LauncherWithoutProbe.json", true,
                    ": $.objects[0].components[0].fields.shot: prefab \"scenes/templates/Plain.json\" has no Probe on "
                    "its root object"},
        RefusalCase{"scenes/templates/LauncherInstance.json", true,
                    ": $.objects[1]: " SKYCASTER_TEST_FIXTURES "/scenes/templates/BadLauncher.json: "
                    "$.components[0].fields.shot: prefab \"scenes/templates/Plain.json\" has no Probe on its root object"},
        RefusalCase{"scenes/templates/GunWithBadExtra.json", false,
                    ": $.fields.extras[1]: prefab \"scenes/templates/Plain.json\" has no Probe on its root object"},
        RefusalCase{"scenes/templates/GunWithData.json", false,
                    ": $.fields.shot: asset \"scenes/data/Sword.json\" is a WeaponInfo, expected a prefab"},
        RefusalCase{"scenes/templates/GunWithRef.json", false,
                    ": $.fields.shot: expected null or {\"asset\": \"path\"} naming a prefab"}));

}  // namespace
}  // namespace sky::scenetest
