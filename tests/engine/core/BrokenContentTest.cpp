// Broken content on every core loader path: numbers beyond double or float
// range and documents nested far too deep give an error naming the file and
// the position or path, never a crash, and leave nothing loaded.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/engine/core/ContentRoot.h"
#include "tests/support/BrokenJson.h"

namespace sky::scenetest {
namespace {

// Data asset with a single float, a colour and a vector, so an out-of-range number can be tried as
// a plain value and inside an array. Cases() puts the same field texts into Pose and into the
// Probe component, so the field names here must match those of Probe.
class Pose : public DataAsset {
public:
    float speed = 1;
    Color color;
    Vector3 offset;
    static void Describe(TypeBuilder<Pose>& t) {
        t.Base<DataAsset>();
        t.Field("speed", &Pose::speed);
        t.Field("color", &Pose::color);
        t.Field("offset", &Pose::offset);
    }
};

// The ways a document can reach a loader. Cases() counts from 0 up to DataAsset, so that one has
// to stay last.
enum class LoaderPath { SceneNow, SceneLater, SceneIndex, PrefabInstantiated, PrefabInScene, DataAsset };
// Indexed by the enum value, so the order must match LoaderPath. The names become part of test
// names and may hold just letters, digits and underscores.
const char* const kPathNames[] = {"SceneNow",           "SceneLater",    "SceneIndex",
                                  "PrefabInstantiated", "PrefabInScene", "DataAsset"};

// One parameterized test: a loader path combined with one kind of broken content and the error it
// should give.
struct BrokenCase {
    LoaderPath path;
    std::string kind;
    std::string fields;   // the fields object of the component or asset
    std::string at;       // path of the refused value inside the fields; empty: refused while reading the text
    std::string message;  // fragment of the error
};

// Combines the kinds of broken content with the loader paths. Kinds with an empty `at` fail while
// the text is parsed; the three added by hand parse well and fail when the number is stored in a
// float.
std::vector<BrokenCase> Cases() {
    struct Kind {
        std::string name, fields, at, message;
    };
    std::vector<Kind> kinds;
    for (const auto& v : test::BrokenValues())
        kinds.push_back({v.name, R"({"speed": )" + v.json + "}", "", v.message});
    // 1e39 fits a double but exceeds the largest float, about 3.4e38, so the JSON is readable and
    // the error can name a path instead of a line.
    const char* beyondFloat = "number 1e+39 is out of range";
    kinds.push_back({"FloatBeyondRange", R"({"speed": 1e39})", "speed", beyondFloat});
    kinds.push_back({"ColourChannelBeyondRange", R"({"color": [1, 1e39, 0]})", "color[1]", beyondFloat});
    kinds.push_back({"VectorBeyondRange", R"({"offset": [0, -1e39, 0]})", "offset[1]", "number -1e+39 is out of range"});

    std::vector<BrokenCase> cases;
    for (int p = 0; p <= static_cast<int>(LoaderPath::DataAsset); ++p)
        for (const Kind& k : kinds) {
            const auto path = static_cast<LoaderPath>(p);
            if (path == LoaderPath::SceneIndex && !k.at.empty()) continue;  // the index has no float values
            cases.push_back({path, k.name, k.fields, k.at, k.message});
        }
    return cases;
}

// Adds a registered Pose type, an indexed scene "Case" and the steps shared by the tests: write
// the documents, try to load them, check the error.
class BrokenContentTest : public ContentRootFixture {
protected:
    void SetUp() override {
        // The base set-up comes first, since the lines after it use the world and write content
        // files.
        ContentRootFixture::SetUp();
        TypeRegistry::Global().Register<Pose>("Pose");
        WriteSceneIndex("Case", "scenes/Case.json");
        // A scene that exists beforehand gives a failed load something it must leave as it was.
        world->CreateScene("Before");
    }

    // Writes the documents of `path` with `fields` in them; returns the file
    // holding the fields and the JSON path of the fields object.
    std::pair<std::string, std::string> Author(LoaderPath path, const std::string& fields) {
        const std::string component = R"({"type": "Probe", "fields": )" + fields + "}";
        switch (path) {
            case LoaderPath::SceneNow:
            case LoaderPath::SceneLater:
                // A sound object stands before the broken one, so a loader that built objects as
                // it read them would leave "Fine" behind and change the footprint.
                Write("scenes/Case.json", R"({"objects": [{"name": "Fine", "components": [{"type": "Probe"}]},
                    {"name": "Broken", "components": [)" + component + "]}]}");
                return {"scenes/Case.json", "$.objects[1].components[0].fields"};
            case LoaderPath::SceneIndex:
                Write("scenes/Case.json", R"({"objects": [{"name": "Fine"}]})");
                // Replaces the index written by SetUp. The broken text sits under an extra key,
                // which is enough because the cases for this path fail in parsing; that is also
                // why the returned path is empty.
                Write(SceneManager::kIndexPath,
                      R"({"scenes": [{"name": "Case", "path": "scenes/Case.json"}], "x": )" + fields + "}");
                return {SceneManager::kIndexPath, ""};
            case LoaderPath::PrefabInstantiated:
            case LoaderPath::PrefabInScene:
                // Both prefab paths share these files. The scene matters to PrefabInScene, but the
                // error is expected to name the prefab, where the fields are.
                Write("prefabs/Case.json", R"({"name": "Broken", "components": [)" + component + "]}");
                Write("scenes/Case.json", R"({"objects": [{"name": "Fine"}, {"prefab": "prefabs/Case.json"}]})");
                return {"prefabs/Case.json", "$.components[0].fields"};
            case LoaderPath::DataAsset:
                Write("data/Case.json", R"({"type": "Pose", "fields": )" + fields + "}");
                return {"data/Case.json", "$.fields"};
        }
        return {};
    }

    // Runs the loader that belongs to the path. Scenes go by their name in the index, so `file`
    // matters just for prefabs and data assets.
    LoadOutcome Attempt(LoaderPath path, const std::string& file) {
        switch (path) {
            case LoaderPath::SceneNow:
            case LoaderPath::SceneIndex:
            case LoaderPath::PrefabInScene:
                return LoadSceneNow("Case");
            case LoaderPath::SceneLater:
                return LoadSceneLater("Case");
            case LoaderPath::PrefabInstantiated:
                return InstantiatePrefabFile(file);
            case LoaderPath::DataAsset:
                return LoadDataAsset(file);
        }
        return {};
    }

    // The error names `file` and a line and column, or the JSON path `at`.
    static void ExpectNamed(const std::string& error, const std::string& file, const std::string& at,
                            const std::string& message) {
        const std::string where = AssetDatabase::DisplayName(file) + ": " + (at.empty() ? "line " : at + ": ");
        EXPECT_NE(error.find(where), std::string::npos) << error << "\nexpected: " << where;
        if (at.empty()) {
            EXPECT_NE(error.find(", column "), std::string::npos) << error;
        }
        EXPECT_NE(error.find(message), std::string::npos) << error << "\nexpected: " << message;
    }
};

// Joins the fixture with the case parameter, so tests without a parameter can keep using
// BrokenContentTest.
class BrokenDocumentTest : public BrokenContentTest, public ::testing::WithParamInterface<BrokenCase> {};

TEST_P(BrokenDocumentTest, NamesFileAndPositionAndLoadsNothing) {
    const BrokenCase& c = GetParam();
    const auto [file, fieldsPath] = Author(c.path, c.fields);
    // Taken after the files are written and before the load, so a difference later can come from
    // the attempt alone.
    const LoadFootprint before = Footprint();

    const LoadOutcome outcome = Attempt(c.path, file);

    EXPECT_FALSE(outcome.loaded);
    // Joins the two halves of the path: "$.components[0].fields" and "speed" give
    // "$.components[0].fields.speed". Parse errors have no path, so an empty one is passed.
    ExpectNamed(outcome.error, file, c.at.empty() ? "" : fieldsPath + "." + c.at, c.message);
    if (c.path == LoaderPath::PrefabInScene) {
        // rfind from position 0 that returns 0 means "starts with": the scene entry that uses the
        // prefab comes first in the message, and the prefab's own error follows.
        EXPECT_EQ(outcome.error.rfind(AssetDatabase::DisplayName("scenes/Case.json") + ": $.objects[1]", 0), 0u)
            << outcome.error;
    }
    LoadFootprint after = Footprint();
    // When the text itself cannot be parsed the prefab is not cached, and the footprints must
    // match without a correction.
    if (c.path == LoaderPath::PrefabInstantiated && AssetDatabase::IsLoaded(file)) {
        --after.assets;  // a prefab that reads as JSON stays cached; its instance is what failed
        --after.objects;
    }
    EXPECT_EQ(after, before);
    EXPECT_FALSE(AssetDatabase::IsLoaded("data/Case.json"));
}

// Gives names such as SceneNow_FloatBeyondRange; gtest needs them unique, so no two kinds may
// share a name.
INSTANTIATE_TEST_SUITE_P(KindsByPath, BrokenDocumentTest, ::testing::ValuesIn(Cases()), [](const auto& info) {
    return std::string(kPathNames[static_cast<int>(info.param.path)]) + "_" + info.param.kind;
});

// Object entries nest two JSON levels each (the entry and its "children").
std::string NestedChildren(int levels) {
    // Two levels give {"name": "L0", "children": [{"name": "L1", "children": [{}]}]}, five JSON
    // levels in all, or 2 * levels + 1. Loops instead of recursion let the tests ask for 100000
    // levels without using up the stack here.
    std::string s;
    for (int i = 0; i < levels; ++i) s += R"({"name": "L)" + std::to_string(i) + R"(", "children": [)";
    s += "{}";
    for (int i = 0; i < levels; ++i) s += "]}";
    return s;
}

TEST_F(BrokenContentTest, DeepChildrenTreesAreRefusedBeforeAnythingIsBuilt) {
    Write("scenes/Case.json", R"({"objects": [)" + NestedChildren(100000) + "]}");
    Write("prefabs/Case.json", NestedChildren(100000));
    const LoadFootprint before = Footprint();

    const LoadOutcome scene = LoadSceneNow("Case");
    const LoadOutcome prefab = InstantiatePrefabFile("prefabs/Case.json");

    EXPECT_FALSE(scene.loaded);
    // The empty path asks for a line and column: the depth is refused while the text is read,
    // before there are any objects.
    ExpectNamed(scene.error, "scenes/Case.json", "", "nested deeper than 256 levels");
    EXPECT_FALSE(prefab.loaded);
    ExpectNamed(prefab.error, "prefabs/Case.json", "", "nested deeper than 256 levels");
    // Unlike a prefab with a bad value, one whose text is refused is not cached either, so no
    // correction is needed.
    EXPECT_EQ(Footprint(), before);
}

TEST_F(BrokenContentTest, TreesWithinTheLimitsLoad) {
    // Close below both limits: 2 levels for the scene, 240 for the entries and 1 for the innermost
    // object make 243 of 256 JSON levels, and the 121 nested objects stay under 128.
    Write("scenes/Case.json", R"({"objects": [)" + NestedChildren(120) + "]}");
    const LoadOutcome scene = LoadSceneNow("Case");
    EXPECT_TRUE(scene.loaded) << scene.error;
}

TEST_F(BrokenContentTest, PrefabChainsDeeperThanTheObjectLimitAreRefused) {
    // Prefab k holds 10 levels of objects, the innermost an instance of prefab k + 1.
    auto chain = [&](int prefabs) {
        for (int k = 0; k < prefabs; ++k) {
            // The last prefab ends in a plain object, which closes the chain.
            std::string inner = k + 1 < prefabs ? R"({"prefab": "prefabs/P)" + std::to_string(k + 1) + R"(.json"})" : "{}";
            std::string s = NestedChildren(10);
            // The innermost object is the one place where "{}" occurs, as the enclosing braces
            // have content. A file is just some 20 JSON levels deep, so the parser's limit plays
            // no part here.
            s.replace(s.find("{}"), 2, inner);
            Write("prefabs/P" + std::to_string(k) + ".json", s);
        }
    };
    // 5 prefabs of 10 levels plus the last object make 51 nested objects, well under 128.
    chain(5);
    const LoadOutcome shallow = InstantiatePrefabFile("prefabs/P0.json");
    EXPECT_TRUE(shallow.loaded) << shallow.error;

    // 20 prefabs make 201 levels. P4 used to end the chain and now leads on to P5, so the cached
    // prefabs must be dropped or the old, short chain would load again.
    chain(20);
    AssetDatabase::UnloadAll();
    const LoadFootprint before = Footprint();
    const LoadOutcome deep = InstantiatePrefabFile("prefabs/P0.json");
    EXPECT_FALSE(deep.loaded);
    EXPECT_NE(deep.error.find("objects are nested deeper than 128 levels"), std::string::npos) << deep.error;
    // The location starts at the outermost prefab, the one that was asked for, not at the link
    // where the limit was reached.
    EXPECT_NE(deep.error.find(AssetDatabase::DisplayName("prefabs/P0.json") + ": $.children[0]"), std::string::npos)
        << deep.error;
    LoadFootprint after = Footprint();
    // Subtracting a single asset and object also shows that the prefabs further down the chain do
    // not stay loaded.
    after.assets -= 1;  // P0 itself stays cached
    after.objects -= 1;
    EXPECT_EQ(after, before);
}

}  // namespace
}  // namespace sky::scenetest
