// A field naming a scene object or a prefab: both forms load, copy with
// their holder and instantiate; anything else is refused at the field.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Instantiate.h"
#include "engine/core/ObjectOrPrefab.h"
#include "engine/core/SceneManager.h"
#include "tests/engine/core/ContentRoot.h"

namespace sky::scenetest {
namespace {

// Carries nothing but the field under test, so each case goes through the whole scene load: the
// JSON value in the scene file ends up in `look` on a live component.
class Shower : public MonoBehaviour {
public:
    ObjectOrPrefab look;
    static void Describe(TypeBuilder<Shower>& t) {
        t.Base<MonoBehaviour>();
        t.Field("look", &Shower::look);
    }
};

class ObjectOrPrefabTest : public ContentRootFixture {
protected:
    // The type is registered before any scene loads because the scene file names it by the string
    // "Test.Shower". Gun.json exists to be a readable asset that is not a prefab, which the
    // refusal cases need.
    void SetUp() override {
        ContentRootFixture::SetUp();
        TypeRegistry::Global().Register<Shower>("Test.Shower");
        Write("prefabs/Spark.json", R"({"name": "Spark", "components": [{"type": "Probe"}]})");
        Write("data/Gun.json", R"({"type": "WeaponInfo", "fields": {}})");
    }

    // A scene whose first object holds `look` and owns a child "Glow" (id 3).
    LoadOutcome LoadWith(const std::string& look) {
        // The text of `look` is spliced in unquoted, so the caller passes a complete JSON value:
        // an object as it stands, a string with its own quotes. Id 2 is the Shower itself and id 4
        // an object outside the Host tree.
        Write("scenes/Level.json", R"({"objects": [{"id": 1, "name": "Host", "components": [
            {"id": 2, "type": "Test.Shower", "fields": {"look": )" + look + R"(}}],
            "children": [{"id": 3, "name": "Glow"}]},
          {"id": 4, "name": "Elsewhere"}]})");
        WriteSceneIndex("Level", "scenes/Level.json");
        return LoadSceneNow("Level");
    }
    // Dereferences both lookups without a check, so call it only after a load that succeeded.
    Shower& Host() const { return *GameObject::Find("Host")->GetComponent<Shower>(); }
};

TEST_F(ObjectOrPrefabTest, SceneObjectAndPrefabFormsLoadAndInstantiate) {
    ASSERT_TRUE(LoadWith(R"({"ref": 3})").loaded);
    const ObjectOrPrefab& scene = Host().look;
    ASSERT_EQ(scene.sceneObject(), GameObject::Find("Glow"));
    EXPECT_FALSE(scene.isPrefab());
    // The copy goes under Elsewhere rather than Host, so the parent check below cannot pass by the
    // copy simply staying beside the original Glow.
    GameObject* copy = scene.Instantiate(Vector3(1, 2, 3), Quaternion::identity(), &GameObject::Find("Elsewhere")->transform());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->name(), "Glow");
    EXPECT_EQ(copy->transform().parent(), &GameObject::Find("Elsewhere")->transform());
    EXPECT_EQ(copy->transform().position(), Vector3(1, 2, 3));

}

TEST_F(ObjectOrPrefabTest, PrefabFormInstantiatesThePrefab) {
    ASSERT_TRUE(LoadWith(R"({"asset": "prefabs/Spark.json"})").loaded);
    const ObjectOrPrefab& look = Host().look;
    EXPECT_TRUE(look.isPrefab());
    EXPECT_EQ(look.sceneObject(), nullptr);
    GameObject* spark = look.Instantiate(Vector3::zero(), Quaternion::identity(), &Host().transform());
    ASSERT_NE(spark, nullptr);
    EXPECT_EQ(spark->name(), "Spark");
    EXPECT_NE(spark->GetComponent<Probe>(), nullptr);
    EXPECT_EQ(spark->transform().parent(), &Host().transform());
    // A copy of the holder names the same prefab.
    EXPECT_EQ(Instantiate(Host().gameObject())->GetComponent<Shower>()->look.prefab(), look.prefab());
}

TEST_F(ObjectOrPrefabTest, CopiesOfTheHolderKeepTheirKind) {
    ASSERT_TRUE(LoadWith(R"({"ref": 3})").loaded);
    // Id 3 lies inside the tree being copied, so the reference has to be redirected to the
    // matching object of the new tree.
    GameObject* copy = Instantiate(Host().gameObject());
    ASSERT_NE(copy, nullptr);
    // The object inside the copied tree is the copy's own child.
    GameObject* ownGlow = copy->GetComponent<Shower>()->look.sceneObject();
    ASSERT_NE(ownGlow, nullptr);
    // Name alone would not tell the two Glows apart; the original one hangs under the first Host,
    // so the parent settles which was found.
    EXPECT_EQ(ownGlow->transform().parent(), &copy->transform());

    // A default value names neither form. It tests false, and instantiating it gives null.
    ObjectOrPrefab empty;
    EXPECT_FALSE(empty);
    EXPECT_EQ(empty.Instantiate(Vector3::zero(), Quaternion::identity(), nullptr), nullptr);
}

TEST_F(ObjectOrPrefabTest, OtherValuesAreRefusedAtTheField) {
    struct Case {
        const char* look;
        const char* message;
    };
    // In order: an asset of another type, the id of a component instead of an object, an id nobody
    // has, and a bare name.
    for (const Case& c : {
             Case{R"({"asset": "data/Gun.json"})", "expected a prefab"},
             Case{R"({"ref": 2})", "expected"},
             Case{R"({"ref": 99})", "no object or component has the id 99"},
             Case{R"("Glow")", "expected"},
         }) {
        const LoadOutcome out = LoadWith(c.look);
        EXPECT_FALSE(out.loaded) << c.look;
        // The path must lead down to the field itself, also for id 99, where the fault is a
        // missing target and not the shape of the value.
        EXPECT_NE(out.error.find("$.objects[0].components[0].fields.look"), std::string::npos) << out.error;
        EXPECT_NE(out.error.find(c.message), std::string::npos) << out.error;
    }
}

}  // namespace
}  // namespace sky::scenetest
