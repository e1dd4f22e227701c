// Scene files: structure, fields, references, activation order, and load
// errors that name the file and path and leave nothing behind.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/ObjectTable.h"
#include "engine/core/SceneLoader.h"
#include "engine/log/Log.h"
#include "engine/math/Mathf.h"
#include "tests/engine/core/scene_test_types.h"

namespace sky::scenetest {
namespace {

using Lines = std::vector<std::string>;

class SceneLoadTest : public SceneFixture {
protected:
    // Loads into the fixture's world, under the scene name "Test" whatever the file is. Returns
    // null on failure. The error text is copied out on success too, so callers must go by the
    // returned pointer.
    Scene* Load(const std::string& path, std::string* errorOut = nullptr) {
        std::string error;
        Scene* s = SceneLoader::LoadSceneFile(*world, path, "Test", error);
        if (errorOut) *errorOut = error;
        return s;
    }
    // Looks at root objects and not at their children, and gives null when no name matches. The
    // tests dereference the result directly, so they may ask just for roots known to be in the
    // file.
    static GameObject* Root(Scene& s, const std::string& name) {
        for (GameObject* g : s.GetRootGameObjects())
            if (g->name() == name) return g;
        return nullptr;
    }
};

TEST_F(SceneLoadTest, BuildsHierarchyPoseTagLayerAndActiveFlags) {
    std::string error;
    Scene* s = Load("scenes/Basic.json", &error);
    ASSERT_NE(s, nullptr) << error;
    ASSERT_EQ(s->roots().size(), 2u);
    GameObject& hero = *s->roots()[0];
    EXPECT_EQ(hero.name(), "Hero");
    EXPECT_EQ(hero.tag(), "Player");
    EXPECT_EQ(hero.layer(), 8);
    ASSERT_EQ(hero.children().size(), 2u);
    EXPECT_EQ(hero.children()[0]->name(), "Hand");
    EXPECT_EQ(hero.children()[1]->name(), "Backpack");
    EXPECT_EQ(hero.children()[1]->children()[0]->name(), "Potion");
    EXPECT_EQ(s->roots()[1]->name(), "Sidekick");

    // Hand: local (0.5, 0, 0) under a parent at (1, 2, 3), turned 90 degrees about Y and scaled 2.
    const Vector3 hand = hero.children()[0]->transform().position();
    // The local offset (0.5, 0, 0) becomes (1, 0, 0) after the scale of 2 and (0, 0, -1) after the
    // turn. Added to (1, 2, 3) that gives (1, 2, 2). Applying the scale or the turn wrongly would
    // change x or z.
    EXPECT_NEAR(hand.x, 1.0f, 1e-4f);
    EXPECT_NEAR(hand.y, 2.0f, 1e-4f);
    EXPECT_NEAR(hand.z, 2.0f, 1e-4f);
    EXPECT_NEAR(hero.transform().localScale().x, 2.0f, 1e-6f);

    GameObject& backpack = *hero.children()[1];
    EXPECT_FALSE(backpack.activeSelf());
    // Potion's own flag stays true while Backpack above it is off. Loading must keep the two
    // states apart, or Potion would not come back when Backpack is switched on.
    EXPECT_TRUE(backpack.children()[0]->activeSelf());
    EXPECT_FALSE(backpack.children()[0]->activeInHierarchy());
    EXPECT_TRUE(hero.activeInHierarchy());
}

TEST_F(SceneLoadTest, ReadsFieldsEnumsByNameAndNumberAndStructs) {
    Scene* s = Load("scenes/Basic.json");
    ASSERT_NE(s, nullptr);
    Probe* p = s->roots()[0]->GetComponent<Probe>();
    ASSERT_NE(p, nullptr);
    EXPECT_FLOAT_EQ(p->speed, 4.5f);
    EXPECT_EQ(p->count, 3);
    EXPECT_EQ(p->label, "hero");
    EXPECT_EQ(p->team, Team::Blue);
    EXPECT_FLOAT_EQ(p->offset.y, 1.0f);
    EXPECT_FLOAT_EQ(p->color.r, 1.0f);
    // A colour channel of 128 out of 255 is about 0.502 and not 0.5, so the tight tolerance
    // catches a loader that rounds or divides by 256.
    EXPECT_NEAR(p->color.g, 128.0f / 255.0f, 1e-6f);
    EXPECT_NEAR(p->color.a, 128.0f / 255.0f, 1e-6f);
    ASSERT_EQ(p->drops.size(), 2u);
    EXPECT_EQ(p->drops[0].item, "coin");
    EXPECT_FLOAT_EQ(p->drops[0].weight, 2.0f);
    EXPECT_EQ(p->drops[1].item, "gem");
    EXPECT_FLOAT_EQ(p->drops[1].weight, 1.0f);  // missing key keeps the default
    EXPECT_EQ(s->roots()[0]->GetComponent<Marker>()->value, 42);

    Probe* side = s->roots()[1]->GetComponent<Probe>();
    EXPECT_EQ(side->team, Team::Green);  // by number
    EXPECT_FALSE(side->enabled());
}

// Hero refers to Sidekick, which comes later in the file, and Sidekick refers back to Hero. No
// creation order could serve both, so ids can be resolved only once the objects they name exist.
TEST_F(SceneLoadTest, ResolvesLocalReferencesOfEveryKind) {
    Scene* s = Load("scenes/Basic.json");
    ASSERT_NE(s, nullptr);
    GameObject& hero = *s->roots()[0];
    GameObject& hand = *hero.children()[0];
    Probe* p = hero.GetComponent<Probe>();
    Probe* side = s->roots()[1]->GetComponent<Probe>();
    // Component id, object id for a Transform field, object id for a GameObject field.
    EXPECT_EQ(p->buddy.Get(), side);
    EXPECT_EQ(p->target.Get(), &hand.transform());
    EXPECT_EQ(p->other.Get(), &hand);
    EXPECT_EQ(side->target.Get(), &hero.transform());
    // A vector with a forward reference, an empty entry and a reference to itself.
    ASSERT_EQ(p->friends.size(), 3u);
    EXPECT_EQ(p->friends[0].Get(), side);
    EXPECT_FALSE(p->friends[1]);
    EXPECT_EQ(p->friends[2].Get(), p);
    // A reference inside a struct inside a vector lands in the element itself.
    EXPECT_EQ(p->drops[0].spot.Get(), &hand.transform());
    // An element without a spot stays empty and does not pick up the one from its neighbour.
    EXPECT_FALSE(p->drops[1].spot);
}

TEST_F(SceneLoadTest, AssetReferenceIsTheSharedInstance) {
    Scene* s = Load("scenes/Basic.json");
    ASSERT_NE(s, nullptr);
    Probe* p = s->roots()[0]->GetComponent<Probe>();
    ASSERT_TRUE(p->weapon);
    EXPECT_EQ(p->weapon->damage, 12);
    // A second load of the same path must give the very object the scene holds, so that scene and
    // code see one Sword.
    EXPECT_EQ(p->weapon.Get(), AssetDatabase::Load<WeaponInfo>("scenes/data/Sword.json").Get());
}

// The hooks come in two passes: first AfterLoad over the whole scene, then Awake and OnEnable
// component by component. A single pass would let an early Awake meet objects whose AfterLoad had
// not run yet.
TEST_F(SceneLoadTest, AfterLoadRunsForEveryComponentWithRefsResolvedThenAwakeAndEnableInAuthoredOrder) {
    Scene* s = Load("scenes/Order.json");
    ASSERT_NE(s, nullptr);
    // AfterLoad for every loaded component (inactive and disabled ones too), then
    // Awake/OnEnable per active component in file order. A disabled component awakes
    // but is not enabled; the inactive object waits.
    EXPECT_EQ(Journal(), (Lines{"A:AfterLoad", "A:AfterLoad", "C:AfterLoad", "D:AfterLoad", "E:AfterLoad",
                                "F:AfterLoad", "G:AfterLoad",
                                "A:Awake", "A:OnEnable", "A:Awake", "A:OnEnable", "C:Awake", "C:OnEnable",
                                "E:Awake", "F:Awake", "F:OnEnable", "G:Awake", "G:OnEnable"}));
    // Checks that F's buddy was already resolved when its AfterLoad ran.
    EXPECT_TRUE(Root(*s, "F")->GetComponent<Probe>()->buddySetAtAfterLoad);

    Journal().clear();
    world->Step();
    // A appears twice because two journal entries come from objects or components of that name. E
    // is missing since it is disabled, and D since its object is inactive.
    EXPECT_EQ(JournalWith(":Start"), (Lines{"A:Start", "A:Start", "C:Start", "F:Start", "G:Start"}));

    Journal().clear();
    // Activation gives D its Awake and OnEnable inside this call, without waiting for a frame.
    Root(*s, "D")->SetActive(true);
    EXPECT_EQ(Journal(), (Lines{"D:Awake", "D:OnEnable"}));
}

TEST_F(SceneLoadTest, LoadedObjectsGoToTheNewSceneAsRoots) {
    Scene& other = world->CreateScene("Other");
    Scene* s = Load("scenes/Order.json");
    ASSERT_NE(s, nullptr);
    EXPECT_NE(s, &other);
    // Six roots, although more objects are loaded: children such as the one under B are not listed
    // as roots, but must still belong to the new scene.
    EXPECT_EQ(s->roots().size(), 6u);
    // The scene made beforehand stays empty, so loaded objects must go to the scene being loaded
    // and not to one that was there already.
    EXPECT_TRUE(other.roots().empty());
    EXPECT_EQ(&Root(*s, "B")->children()[0]->scene(), s);
}

struct ErrorCase {
    // File name below scenes/errors/; the part before the dot also becomes the test's name.
    const char* file;
    const char* where;    // JSON path in the message
    const char* message;  // fragment of the message
};

class SceneLoadErrorTest : public SceneLoadTest, public ::testing::WithParamInterface<ErrorCase> {};

// Loading is all or nothing. The case sets up a small world, records its counts, lets a load fail
// and then compares: same live objects, same scenes, same active scene, no hooks.
TEST_P(SceneLoadErrorTest, NamesFileAndPathAndLeavesNothingLoaded) {
    const ErrorCase& c = GetParam();
    Scene& before = world->CreateScene("Before");
    GameObject::Create("Existing");
    // Counted after "Before" and "Existing" were made, so both are part of the expected state and
    // must survive the failure.
    const std::size_t live = ObjectTable::LiveCount();
    const std::size_t scenes = world->scenes().size();

    const std::string path = std::string("scenes/errors/") + c.file;
    std::string error;
    Scene* s = Load(path, &error);

    EXPECT_EQ(s, nullptr);
    const std::string file = AssetDatabase::DisplayName(path);
    // The error has to start with the file that was asked for, even when the cause lies in a
    // prefab or asset it pulls in. Those are named further on in the same text.
    EXPECT_EQ(error.rfind(file + ": ", 0), 0u) << error;
    EXPECT_NE(error.find(c.where), std::string::npos) << error;
    EXPECT_NE(error.find(c.message), std::string::npos) << error;
    EXPECT_EQ(ObjectTable::LiveCount(), live);
    EXPECT_EQ(world->scenes().size(), scenes);
    EXPECT_EQ(world->activeScene(), &before);
    EXPECT_EQ(Journal(), Lines{});  // no hook of a staged object ran, not even OnDestroy
    // Two more frames give anything queued by the failed load the chance to show up, such as a
    // late Start or a deferred destruction.
    world->StepFrames(2);
    EXPECT_EQ(Journal(), Lines{});
}

// Each case pairs a file with the spot and the reason the message must contain. Indexes count from
// 0, so $.objects[1].components[0] is the first component of the second object. PrefabLoop expects
// a path inside the prefab, because the loop is found there and not in the scene.
INSTANTIATE_TEST_SUITE_P(
    Kinds, SceneLoadErrorTest,
    ::testing::Values(
        ErrorCase{"UnknownType.json", "$.objects[1].components[0].type: ", "unknown type \"NoSuchType\""},
        ErrorCase{"UnknownField.json", "$.objects[1].components[0].fields.sped: ", "unknown field \"sped\" of Probe"},
        ErrorCase{"BadEnumName.json", "$.objects[1].components[0].fields.team: ", "unknown enumeration member \"Purple\""},
        ErrorCase{"BadEnumNumber.json", "$.objects[1].components[0].fields.team: ", "no enumeration member has the number 3"},
        ErrorCase{"WrongJsonType.json", "$.objects[1].components[0].fields.speed: ", "expected a number"},
        ErrorCase{"DanglingRef.json", "$.objects[1].components[0].fields.buddy: ", "no object or component has the id 99"},
        ErrorCase{"WrongRefType.json", "$.objects[1].components[1].fields.friends[1]: ", "id 6 is a Marker, expected Probe"},
        ErrorCase{"DuplicateId.json", "$.objects[1].id: ", "duplicate id 2"},
        ErrorCase{"UnknownKey.json", "$.objects[1].positon: ", "unknown key"},
        ErrorCase{"BadVector.json", "$.objects[1].position: ", "expected [x, y, z]"},
        ErrorCase{"MissingAsset.json", "$.objects[1].components[0].fields.weapon: ", "scenes/data/NoSuch.json: cannot open"},
        ErrorCase{"WrongAssetType.json", "$.objects[1].components[0].fields.weapon: ", "is a ArmorInfo, expected WeaponInfo"},
        ErrorCase{"BrokenPrefab.json", "$.objects[1]: ", "BrokenBot.json: $.components[0].fields.speed: expected a number"},
        ErrorCase{"PrefabLoop.json", "Loop.json: $.children[0].prefab: ", "contains an instance of itself"},
        ErrorCase{"LayerRange.json", "$.objects[1].layer: ", "0 to 31"},
        ErrorCase{"NestedChild.json", "$.objects[1].children[1].components[0].fields.count: ", "expected a whole number"},
        ErrorCase{"DisableComponent.json", "$.objects[1].components[0].enabled: ", "Marker cannot be disabled"},
        ErrorCase{"NotAComponent.json", "$.objects[1].components[0].type: ", "not a component type"},
        ErrorCase{"StructField.json", "$.objects[1].components[0].fields.drops[1].wieght: ", "unknown field \"wieght\""},
        ErrorCase{"TwoTransforms.json", "$.objects[1].components[1].type: ", "only one transform"},
        ErrorCase{"SyntaxError.json", ": line 1, column 164: ", "invalid JSON: syntax error while parsing object key"},
        ErrorCase{"UnknownTopKey.json", "$.settings: ", "unknown key in a scene"},
        ErrorCase{"NoSuchFile.json", "", "cannot open the file"}),
    [](const ::testing::TestParamInfo<ErrorCase>& info) {
        // gtest allows letters, digits and underscores in a parameter name, so the extension is
        // cut off: "BadVector.json" becomes "BadVector".
        std::string n = info.param.file;
        return n.substr(0, n.find('.'));
    });

}  // namespace
}  // namespace sky::scenetest
