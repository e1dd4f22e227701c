// Load-time field and class checks: every kind of rule on every loader path
// refuses a bad value with the file and the field's JSON path, leaving
// nothing loaded; good documents still load.
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <tuple>
#include <vector>

#include "tests/engine/core/ContentRoot.h"

namespace sky::scenetest {
namespace {

// The rules under test, shared by a component, a data asset and a plain record.
struct CheckedValues {
    float speed = 1;
    float delay = 0;
    // Infinity fails Finite, so a document that leaves the key out is refused through this
    // default.
    float range = std::numeric_limits<float>::infinity();  // must be authored
    int count = 1;
    Ref<ArmorInfo> armor;
    std::vector<int> slots;
    std::string label;
    int minCount = 0;
    int maxCount = 0;
    int start = 0;

    // A pointer to a member of CheckedValues converts implicitly to a pointer to a member of the
    // derived Self, which is the form the builder of Self is given. Self appears only in the
    // return type and cannot be deduced here, so callers name it.
    template <class Self, class U>
    static U Self::*In(U CheckedValues::*member) {
        return member;
    }

    // Self is deduced from the builder, so the class checks below receive the full described type
    // and still read the inherited values.
    template <class Self>
    static void DescribeValues(TypeBuilder<Self>& t) {
        t.Field("speed", In<Self>(&CheckedValues::speed)).Positive();
        t.Field("delay", In<Self>(&CheckedValues::delay)).NonNegative();
        t.Field("range", In<Self>(&CheckedValues::range)).Finite();
        // Both limits apply and have their own message: 0 breaks the first, 11 the second.
        t.Field("count", In<Self>(&CheckedValues::count)).AtLeast(1).AtMost(10);
        t.Field("armor", In<Self>(&CheckedValues::armor)).NotEmpty();
        t.Field("slots", In<Self>(&CheckedValues::slots)).NotEmpty();
        t.Field("label", In<Self>(&CheckedValues::label))
            .Check([](const std::string& s) { return s.find(' ') == std::string::npos; }, "must be one word");
        // These three have no rule of their own, because whether they are valid depends on other
        // fields. The two class checks below judge them.
        t.Field("minCount", In<Self>(&CheckedValues::minCount));
        t.Field("maxCount", In<Self>(&CheckedValues::maxCount));
        t.Field("start", In<Self>(&CheckedValues::start));
        // An empty Refusal accepts the object; a filled one names the field to blame and the
        // reason. With minCount 5 and maxCount 2 the message ends in "maxCount (2)".
        t.Check([](const Self& v) {
            return v.minCount <= v.maxCount
                       ? Refusal{}
                       : Refusal{"minCount", "must not be above maxCount (" + std::to_string(v.maxCount) + ")"};
        });
        // For slots [1, 2] the accepted values are 0 and 1, and 2 is refused. With empty slots no
        // start can pass, so a document with an empty list breaks this check as well as NotEmpty
        // on slots. The cast keeps the comparison signed.
        t.Check([](const Self& v) {
            return v.start >= 0 && v.start < static_cast<int>(v.slots.size())
                       ? Refusal{}
                       : Refusal{"start", "must be an index of slots"};
        });
    }
};

struct CheckedRecord : CheckedValues {
    static void Describe(TypeBuilder<CheckedRecord>& t) { DescribeValues(t); }
};

// Adds a level of nesting, so that a refusal inside it has to be reported with both names, as in
// "outer.inner.speed".
struct OuterRecord {
    CheckedRecord inner;
    static void Describe(TypeBuilder<OuterRecord>& t) { t.Field("inner", &OuterRecord::inner); }
};

// The checks sit on the base class: loading the derived one runs them.
class CheckedBase : public MonoBehaviour, public CheckedValues {
public:
    static void Describe(TypeBuilder<CheckedBase>& t) {
        t.Base<MonoBehaviour>();
        DescribeValues(t);
    }
};

// States no rules itself: those on its own values come through Base<CheckedBase>, and those on the
// list entries come from CheckedRecord.
class CheckedProbe : public CheckedBase {
public:
    std::vector<CheckedRecord> entries;
    static void Describe(TypeBuilder<CheckedProbe>& t) {
        t.Base<CheckedBase>();
        t.Field("entries", &CheckedProbe::entries);
    }
};

// Carries the values twice, directly and inside outer. A document must get both right to load, so
// a test that breaks one has to author the other correctly.
class CheckedAsset : public DataAsset, public CheckedValues {
public:
    OuterRecord outer;
    static void Describe(TypeBuilder<CheckedAsset>& t) {
        t.Base<DataAsset>();
        DescribeValues(t);
        t.Field("outer", &CheckedAsset::outer);
    }
};

// A required reference to an object authored later in the file.
class Aimer : public MonoBehaviour {
public:
    Ref<Transform> target;
    static void Describe(TypeBuilder<Aimer>& t) {
        t.Base<MonoBehaviour>();
        t.Field("target", &Aimer::target).NotEmpty();
    }
};

// Satisfies all the rules, and is the base from which the refusal cases are made by changing one
// key. Start 1 is the last index of the two slots, and minCount 1 is below maxCount 2, so a change
// to one of those limits can break a rule on another field.
const char* kGoodValues =
    R"({"speed": 2, "delay": 0.5, "range": 4, "count": 3, "armor": {"asset": "data/Armor.json"},
        "slots": [1, 2], "label": "gun", "minCount": 1, "maxCount": 2, "start": 1})";

enum class LoaderPath { SceneNow, SceneLater, PrefabInstantiated, PrefabInScene, DataAsset, ListEntry, NestedRecord };

struct CheckKind {
    const char* name;
    const char* key;    // the value changed (or removed when `value` is null)
    const char* value;  // JSON
    const char* field;  // path of the refusal, relative to the record
    const char* message;
};

// Several rows use the first value past the limit: 0 for Positive, 0 under AtLeast(1), 11 over
// AtMost(10), and 2 as an index into two slots. The fields and messages must match the text that
// the rules in DescribeValues produce.
const CheckKind kKinds[] = {
    {"Positive", "speed", "0", "speed", "must be greater than 0"},
    {"NonNegative", "delay", "-0.5", "delay", "must be at least 0"},
    {"AtLeast", "count", "0", "count", "must be at least 1"},
    {"AtMost", "count", "11", "count", "must be at most 10"},
    {"FiniteDefault", "range", nullptr, "range", "must be a finite number"},
    {"NotEmptyReference", "armor", "null", "armor", "must not be empty"},
    {"NotEmptyList", "slots", "[]", "slots", "must not be empty"},  // before the class check on start
    {"CustomPredicate", "label", "\"two words\"", "label", "must be one word"},
    {"CrossField", "minCount", "5", "minCount", "must not be above maxCount (2)"},
    {"IndexOutsideList", "start", "2", "start", "must be an index of slots"},
};

class FieldCheckTest : public ContentRootFixture {
protected:
    void SetUp() override {
        ContentRootFixture::SetUp();
        TypeRegistry& r = TypeRegistry::Global();
        // The documents name their classes by string, so these names must be registered before a
        // load and must match the "type" values that Author writes.
        r.Register<CheckedBase>("CheckedBase");
        r.Register<CheckedProbe>("CheckedProbe");
        r.Register<CheckedAsset>("CheckedAsset");
        r.Register<Aimer>("Aimer");
        // The good values refer to this asset. It is only written here, not loaded, so whether it
        // is cached later tells what a load did with the reference.
        Write("data/Armor.json", R"({"type": "ArmorInfo", "fields": {"armor": 3}})");
        WriteSceneIndex("Case", "scenes/Case.json");
        world->CreateScene("Before");  // where instances go
    }

    // Writes the documents that put `values` on `path`; returns the file that
    // holds them and the JSON path of the record.
    std::pair<std::string, std::string> Author(LoaderPath path, const std::string& values) {
        const std::string component = R"({"type": "CheckedProbe", "fields": )" + values + "}";
        // The plain object in front puts the checked one at index 1, so a path that wrongly
        // reported index 0 would be noticed.
        const std::string scene = R"({"objects": [{"name": "Before"}, {"name": "Checked", "components": [)" +
                                  component + "]}]}";
        switch (path) {
            case LoaderPath::SceneNow:
            case LoaderPath::SceneLater:
                Write("scenes/Case.json", scene);
                return {"scenes/Case.json", "$.objects[1].components[0].fields"};
            case LoaderPath::PrefabInstantiated:
            case LoaderPath::PrefabInScene:
                // Both prefab cases write the same two files; direct instantiation simply does not
                // use the scene. The bad value sits in the prefab, so that file and a path
                // starting at its root are returned, even when a scene does the loading.
                Write("prefabs/Case.json", R"({"name": "Checked", "components": [)" + component + "]}");
                Write("scenes/Case.json", R"({"objects": [{"prefab": "prefabs/Case.json"}]})");
                return {"prefabs/Case.json", "$.components[0].fields"};
            case LoaderPath::DataAsset: {
                Json fields = Json::parse(values);
                // The nested record needs good values of its own. Left at its defaults it would
                // have an infinite range, no armor and no slots, and the asset would be refused
                // for the wrong reason.
                fields["outer"] = {{"inner", Json::parse(kGoodValues)}};
                Write("data/Case.json", R"({"type": "CheckedAsset", "fields": )" + fields.dump() + "}");
                return {"data/Case.json", "$.fields"};
            }
            case LoaderPath::ListEntry:
                // The component itself gets the smallest set of valid values, with defaults
                // filling in the rest: start 0 is a valid index into the single slot. The first
                // entry is good too, so a refusal has to point at entries[1].
                Write("scenes/Case.json",
                      R"({"objects": [{"components": [{"type": "CheckedProbe", "fields": )"
                      R"({"speed": 2, "range": 1, "armor": {"asset": "data/Armor.json"}, "slots": [0],)"
                      R"( "entries": [)" + std::string(kGoodValues) + ", " + values + "]}}]}]}");
                return {"scenes/Case.json", "$.objects[0].components[0].fields.entries[1]"};
            case LoaderPath::NestedRecord:
                // The asset's own values are valid here, so the inner record is the only place a
                // refusal can come from.
                Write("data/Case.json",
                      R"({"type": "CheckedAsset", "fields": {"speed": 2, "range": 1, )"
                      R"("armor": {"asset": "data/Armor.json"}, "slots": [0], "outer": {"inner": )" + values + "}}}");
                return {"data/Case.json", "$.fields.outer.inner"};
        }
        // The enumerators all return inside the switch; this only ends the function for a value
        // outside the enum.
        return {};
    }

    // Must be called after Author has written the documents for the same path. Only the paths that
    // load a file directly use the file argument; the others load the scene "Case" through the
    // index.
    LoadOutcome Attempt(LoaderPath path, const std::string& file) {
        switch (path) {
            case LoaderPath::SceneNow:
            case LoaderPath::ListEntry:
                return LoadSceneNow("Case");
            case LoaderPath::SceneLater:
                return LoadSceneLater("Case");
            case LoaderPath::PrefabInstantiated:
                return InstantiatePrefabFile(file);
            case LoaderPath::PrefabInScene:
                return LoadSceneNow("Case");
            case LoaderPath::DataAsset:
            case LoaderPath::NestedRecord:
                return LoadDataAsset(file);
        }
        return {};
    }

    // A null value pointer removes the key, so the member keeps its default: that is how range
    // ends up infinite. The armor case is different, since its value is the text "null" and the
    // key stays, holding a JSON null.
    static std::string WithChange(const CheckKind& kind) {
        Json values = Json::parse(kGoodValues);
        if (kind.value)
            values[kind.key] = Json::parse(kind.value);
        else
            values.erase(kind.key);
        return values.dump();
    }
};

const LoaderPath kPaths[] = {LoaderPath::SceneNow,      LoaderPath::SceneLater, LoaderPath::PrefabInstantiated,
                             LoaderPath::PrefabInScene, LoaderPath::DataAsset,  LoaderPath::ListEntry,
                             LoaderPath::NestedRecord};
// Indexed by the numeric value of LoaderPath, so the order must follow the enum. A name out of
// place would label a test with the wrong path.
const char* const kPathNames[] = {"SceneNow",      "SceneLater", "PrefabInstantiated", "PrefabInScene",
                                  "DataAsset",     "ListEntry",  "NestedRecord"};

class FieldCheckRefusalTest : public FieldCheckTest,
                              public ::testing::WithParamInterface<std::tuple<LoaderPath, CheckKind>> {};

TEST_P(FieldCheckRefusalTest, NamesFileAndFieldPathAndLoadsNothing) {
    const auto& [path, kind] = GetParam();
    const auto [file, record] = Author(path, WithChange(kind));
    // Taken after the documents are written and just before the load, so the scene made in SetUp
    // counts on both sides of the comparison.
    const LoadFootprint before = Footprint();

    const LoadOutcome outcome = Attempt(path, file);

    EXPECT_FALSE(outcome.loaded);
    // For AtMost on the ListEntry path, the part after the file name reads
    // "$.objects[0].components[0].fields.entries[1].count: must be at most 10".
    const std::string expected = AssetDatabase::DisplayName(file) + ": " + record + "." + kind.field + ": " + kind.message;
    // A search, not an equality, because a loader may put its own context in front, as the scene
    // does for a prefab.
    EXPECT_NE(outcome.error.find(expected), std::string::npos) << outcome.error << "\nexpected: " << expected;
    if (path == LoaderPath::PrefabInScene) {
        // rfind with position 0 can match only at the very start. The error must therefore open
        // with the scene and the object that uses the prefab, while the check above finds the
        // prefab's own path further on.
        EXPECT_EQ(outcome.error.rfind(AssetDatabase::DisplayName("scenes/Case.json") + ": $.objects[0]: ", 0), 0u)
            << outcome.error;
    }
    // Only the prefab file itself may stay cached: it is valid JSON, its instance is not.
    LoadFootprint after = Footprint();
    // A cached prefab accounts for one asset and one live object, so both are taken off before the
    // counts are compared.
    if (path == LoaderPath::PrefabInstantiated && AssetDatabase::IsLoaded(file)) {
        --after.assets;
        --after.objects;
    }
    EXPECT_EQ(after, before);
    // In most cases the armor reference itself is good, so this shows that a refused load does not
    // leave the referenced asset cached either.
    EXPECT_FALSE(AssetDatabase::IsLoaded("data/Armor.json"));
}

// Seven paths and ten kinds give 70 tests. Test names may hold only letters, digits and
// underscores, hence results such as "SceneNow_Positive".
INSTANTIATE_TEST_SUITE_P(KindsByPath, FieldCheckRefusalTest,
                         ::testing::Combine(::testing::ValuesIn(kPaths), ::testing::ValuesIn(kKinds)),
                         [](const auto& info) {
                             return std::string(kPathNames[static_cast<int>(std::get<0>(info.param))]) + "_" +
                                    std::get<1>(info.param).name;
                         });

class FieldCheckAcceptTest : public FieldCheckTest, public ::testing::WithParamInterface<LoaderPath> {};

TEST_P(FieldCheckAcceptTest, GoodValuesLoad) {
    const LoaderPath path = GetParam();
    const auto [file, record] = Author(path, kGoodValues);
    const LoadOutcome outcome = Attempt(path, file);
    EXPECT_TRUE(outcome.loaded) << outcome.error;
    EXPECT_EQ(outcome.error, "");
    // The counterpart of the last check in the refusal test: a load that succeeds does leave the
    // armor asset cached.
    EXPECT_TRUE(AssetDatabase::IsLoaded("data/Armor.json"));
}

INSTANTIATE_TEST_SUITE_P(Paths, FieldCheckAcceptTest, ::testing::ValuesIn(kPaths),
                         [](const auto& info) { return std::string(kPathNames[static_cast<int>(info.param)]); });

TEST_F(FieldCheckTest, LocalReferencesAreResolvedBeforeTheChecksRun) {
    // The turret refers to id 2, which appears later in the file. A check made while the turret
    // was being read would still see an empty target and refuse a valid scene.
    Write("scenes/Case.json", R"({"objects": [
        {"name": "Turret", "components": [{"type": "Aimer", "fields": {"target": {"ref": 2}}}]},
        {"id": 2, "name": "Target"}]})");
    EXPECT_TRUE(LoadSceneNow("Case").loaded);

    // Overwrites the same file, now without the key, so the reference keeps its empty default and
    // NotEmpty has to refuse it.
    Write("scenes/Case.json", R"({"objects": [{"name": "Turret", "components": [{"type": "Aimer"}]}]})");
    const LoadOutcome missing = LoadSceneNow("Case");
    EXPECT_FALSE(missing.loaded);
    EXPECT_NE(missing.error.find("$.objects[0].components[0].fields.target: must not be empty"), std::string::npos)
        << missing.error;
}

TEST_F(FieldCheckTest, CopiesOfLiveObjectsAreNotCheckedAgain) {
    Author(LoaderPath::PrefabInstantiated, kGoodValues);
    GameObject* original = Instantiate("prefabs/Case.json");
    ASSERT_NE(original, nullptr);
    // Game code may set values no author could; a copy takes them as they are.
    original->GetComponent<CheckedProbe>()->speed = 0;
    // An empty armor breaks NotEmpty just as speed 0 breaks Positive, so a copy that ran the load
    // checks would be refused.
    original->GetComponent<CheckedProbe>()->armor = Ref<ArmorInfo>();
    GameObject* copy = Instantiate(*original);
    ASSERT_NE(copy, nullptr);
    // The file says 2, so 0 proves that the copy was taken from the live object and not from the
    // document.
    EXPECT_EQ(copy->GetComponent<CheckedProbe>()->speed, 0.0f);
}

}  // namespace
}  // namespace sky::scenetest
