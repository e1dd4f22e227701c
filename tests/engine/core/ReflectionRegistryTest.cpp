// Type tables: base links, field lookup through the class chain, reading
// fields into classes whose Object part is not first.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/FieldCodec.h"
#include "engine/core/SceneLoader.h"
#include "tests/engine/core/scene_test_types.h"

namespace sky::scenetest {
namespace {

TEST(TypeRegistryTest, CoreTypesAreLinkedToTheirBases) {
    TypeRegistry& r = TypeRegistry::Global();
    // Each test registers what it needs in the global registry, so it also works when run alone or
    // in another order.
    RegisterCoreTypes(r);
    const TypeInfo* component = r.Find("Component");
    ASSERT_NE(component, nullptr);
    for (const char* name : {"Behaviour", "MonoBehaviour", "Transform"}) {
        const TypeInfo* t = r.Find(name);
        ASSERT_NE(t, nullptr) << name;
        EXPECT_TRUE(t->IsA(*component)) << name;
        EXPECT_TRUE(t->isComponent) << name;
    }
    const TypeInfo* asset = r.Find("DataAsset");
    ASSERT_NE(asset, nullptr);
    EXPECT_TRUE(asset->isAsset);
}

TEST(TypeRegistryTest, DescribedClassesKnowTheirChain) {
    RegisterSceneTestTypes();
    TypeRegistry& r = TypeRegistry::Global();
    const TypeInfo* heavy = r.Find("HeavyProbe");
    ASSERT_NE(heavy, nullptr);
    EXPECT_TRUE(heavy->IsA(*r.Find("Probe")));
    EXPECT_TRUE(heavy->IsA(*r.Find("MonoBehaviour")));
    // `mass` is declared by HeavyProbe itself, so the two lookups cover both the class's own table
    // and the walk to its base.
    EXPECT_NE(heavy->FindField("mass"), nullptr);
    EXPECT_NE(heavy->FindField("speed"), nullptr);  // from Probe
    EXPECT_TRUE(r.Find("WeaponInfo")->IsA(*r.Find("DataAsset")));
    // The name drops the outer sky namespace but keeps the inner one.
    EXPECT_EQ(ReadableTypeName(typeid(DropEntry)), "scenetest::DropEntry");
}

TEST(TypeRegistryTest, ObjectFieldsReadAndWriteAcrossTheChainAndForInterfaceFirstClasses) {
    RegisterSceneTestTypes();
    // Creating objects takes no world argument, so a World must exist before the first Create.
    World world;
    GameObject& go = GameObject::Create("G");
    HeavyProbe& h = go.AddComponent<HeavyProbe>();
    Crate& crate = go.AddComponent<Crate>();
    // Checks the premise of the Crate part: its Object base must sit at another address than the
    // Crate. If the two were equal, field access through an unadjusted pointer would go unnoticed.
    ASSERT_NE(static_cast<void*>(static_cast<Object*>(&crate)), static_cast<void*>(&crate));

    LoadContext ctx("t.json");
    // One JSON object mixes a field of HeavyProbe with fields found through its base Probe.
    ASSERT_TRUE(ReadObjectFields(*h.GetType(), h, Json::parse(R"({"mass": 80, "speed": 2, "label": "h"})"), ctx))
        << ctx.ErrorText();
    EXPECT_FLOAT_EQ(h.mass, 80.0f);
    EXPECT_FLOAT_EQ(h.speed, 2.0f);
    EXPECT_EQ(h.label, "h");
    ASSERT_TRUE(ReadObjectFields(*crate.GetType(), crate, Json::parse(R"({"health": 4})"), ctx)) << ctx.ErrorText();
    EXPECT_EQ(crate.health, 4);
    // Not named in the JSON, so it must keep its 7; a write to a wrong offset could land here
    // instead of in `health`.
    EXPECT_EQ(crate.interfaceData, 7);

    SaveContext save;
    const Json written = WriteObjectFields(*h.GetType(), h, save);
    // Base class fields first.
    ASSERT_FALSE(written.empty());
    // The order matters and is kept in the JSON: `speed` comes from Probe and so precedes the
    // derived class's `mass`.
    EXPECT_EQ(written.begin().key(), "speed");
    EXPECT_EQ(written["mass"], 80.0);
    EXPECT_EQ(WriteObjectFields(*crate.GetType(), crate, save)["health"], 4);
}

TEST(TypeRegistryTest, SavedTreeUsesLocalIdsForInsideAndLiveForOutside) {
    RegisterSceneTestTypes();
    World world;
    GameObject& outside = GameObject::Create("Outside");
    GameObject& root = GameObject::Create("Root");
    GameObject& child = GameObject::Create("Child", &root.transform());
    Probe& p = root.AddComponent<Probe>();
    // The three references cover a target inside the saved tree, one outside it and the component
    // itself.
    p.target = Ref<Transform>(&child.transform());
    p.other = Ref<GameObject>(&outside);
    p.buddy = Ref<Probe>(&p);

    SaveContext save;
    Json tree;
    std::string error;
    ASSERT_TRUE(SceneLoader::SaveObject(root, save, tree, error)) << error;
    // Ids follow the tree, an object's components before its children, so the Probe has 2 and
    // Child has 3. The transform is not listed among the components, which leaves the Probe at
    // index 0.
    const Json& fields = tree["components"][0]["fields"];
    EXPECT_EQ(fields["target"], Json::parse(R"({"ref": 3})"));  // Child's object id stands for its transform
    EXPECT_EQ(fields["buddy"], Json::parse(R"({"ref": 2})"));
    // The number after "live" is a position in the save's list of externals, so it only has
    // meaning together with that list, checked next.
    EXPECT_EQ(fields["other"], Json::parse(R"({"live": 0})"));
    ASSERT_EQ(save.externals().size(), 1u);
    EXPECT_EQ(save.externals()[0], &outside);
    EXPECT_EQ(tree["children"][0]["name"], "Child");
}

}  // namespace
}  // namespace sky::scenetest
