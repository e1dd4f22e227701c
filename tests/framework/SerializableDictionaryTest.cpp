// Serializable dictionary: lookup after load, repeated keys before save and at load.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/EnumTable.h"
#include "engine/core/GameObject.h"
#include "engine/core/LoadContext.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/SceneLoader.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/core/WorldFind.h"
#include "engine/log/Log.h"
#include "framework/SerializableDictionary.h"

namespace sky {
// Checks a dictionary that is stored as a list of entries and looked up through a map built from
// it. OnAfterDeserialize builds the lookup, and OnBeforeSerialize reports repeated keys without
// changing the list. The first tests call these hooks directly and read the captured log; the
// later ones go through the JSON field codec and then through a whole scene document. A repeated
// key is logged when the hooks meet it, but fails the load when it comes from a scene document.
enum class Slot { Ability1 = 100, Ability2 = 101 };
template <>
struct EnumTraits<Slot> {
    // These names appear in the JSON, when reading and writing, and in the messages about repeated
    // keys.
    static constexpr EnumMember<Slot> members[] = {{Slot::Ability1, "Ability1"}, {Slot::Ability2, "Ability2"}};
};

namespace {

using Table = SerializableDictionary<Slot, std::string>;

// Fills the entry list and nothing else; the lookup stays unbuilt until OnAfterDeserialize runs.
// Repeated keys are kept, which the tests on duplicates need.
Table Make(std::initializer_list<std::pair<Slot, const char*>> items) {
    Table t;
    for (auto& [k, v] : items) t.entries.push_back({k, v});
    return t;
}

TEST(SerializableDictionary, EntriesLoadIntoTheLookup) {
    Table t = Make({{Slot::Ability1, "A"}, {Slot::Ability2, "B"}});
    LogCapture capture;
    t.OnAfterDeserialize();
    t.OnBeforeSerialize();
    EXPECT_EQ(t.dictionary().size(), 2u);
    EXPECT_EQ(t.dictionary().at(Slot::Ability2), "B");
    EXPECT_EQ(capture.Lines().size(), 0u);
}

TEST(SerializableDictionary, RepeatedKeysAreReportedBeforeSaveAndEmptyTheLookupAtLoad) {
    Table t = Make({{Slot::Ability1, "A"}, {Slot::Ability1, "B"}, {Slot::Ability2, "C"}, {Slot::Ability1, "D"}});
    LogCapture capture;
    t.OnBeforeSerialize();
    ASSERT_EQ(capture.Count(LogLevel::Error), 1u);
    // One message covers the whole table. Ability1 occurs three times and is listed with its
    // total, while Ability2 occurs once and is left out.
    EXPECT_EQ(capture.Lines()[0].text,
              "Warning " + FullTypeName<Table>() + " keys has duplicates { Element = Ability1, Count = 3 }");
    EXPECT_EQ(t.entries.size(), 4u);  // nothing removed
    capture.Clear();
    t.OnAfterDeserialize();
    // With a repeated key the lookup is left empty, without even the unique Ability2, so no entry
    // wins silently.
    EXPECT_TRUE(t.dictionary().empty());
    EXPECT_EQ(capture.Count(LogLevel::Error), 1u);
}

TEST(SerializableDictionary, SeveralRepeatedKeysInOrderOfFirstOccurrence) {
    SerializableDictionary<int, int> t;
    // Key 5 comes first in the list, so it must be reported before 2; sorting by key would swap
    // them. Key 7 occurs once and is not reported.
    t.entries = {{5, 0}, {2, 0}, {5, 1}, {2, 1}, {7, 0}};
    LogCapture capture;
    t.OnBeforeSerialize();
    ASSERT_EQ(capture.Lines().size(), 1u);
    EXPECT_NE(capture.Lines()[0].text.find("{ Element = 5, Count = 2 }, { Element = 2, Count = 2 }"),
              std::string::npos);
}

TEST(SerializableDictionary, EmptyListLoadsEmptyAndLogsNothing) {
    Table t;
    LogCapture capture;
    t.OnBeforeSerialize();
    t.OnAfterDeserialize();
    EXPECT_TRUE(t.dictionary().empty());
    EXPECT_EQ(capture.Lines().size(), 0u);
}

TEST(SerializableDictionary, FieldCodecReadsEntriesAndRebuildsTheLookup) {
    Table t;
    LoadContext ctx("test.json");
    // A key may be given by name or by number: 100 is the value of Ability1.
    const Json v = Json::parse(R"([{"key": "Ability2", "value": "x"}, {"key": 100, "value": "y"}])");
    ASSERT_TRUE(FieldCodec<Table>::Read(t, v, ctx));
    // Nothing here calls OnAfterDeserialize, so the codec's Read must have built the lookup
    // itself.
    EXPECT_EQ(t.dictionary().at(Slot::Ability1), "y");
    EXPECT_EQ(t.dictionary().at(Slot::Ability2), "x");
    SaveContext save;
    const Json out = FieldCodec<Table>::Write(t, save);
    // Entries are written in list order, not sorted by key, and the key read as 100 is written
    // back by its name.
    EXPECT_EQ(out.dump(), R"([{"key":"Ability2","value":"x"},{"key":"Ability1","value":"y"}])");

    Table bad;
    LoadContext badCtx("test.json");
    EXPECT_FALSE(FieldCodec<Table>::Read(bad, Json::parse(R"([{"key": "Nope", "value": "x"}])"), badCtx));
    EXPECT_NE(badCtx.ErrorText().find("Nope"), std::string::npos);
    // The codec expects a list of entries, so a JSON object is refused even though it also maps
    // keys to values.
    EXPECT_FALSE(FieldCodec<Table>::Read(bad, Json::parse(R"({"a": 1})"), badCtx));
}

// Holds a table directly and a list of tables, so that error paths can be checked at both depths.
class SlotTable : public MonoBehaviour {
public:
    static void Describe(TypeBuilder<SlotTable>& t) {
        t.Base<MonoBehaviour>();
        t.Field("table", &SlotTable::table);
        t.Field("more", &SlotTable::more);
    }
    Table table;
    std::vector<Table> more;
};

// Plain results that outlive the world, which is destroyed when LoadTables returns.
struct SceneLoad {
    bool loaded = false;
    std::string error;
    std::size_t lookupSize = 0;
};

// Wraps the given fields in a scene with one object and one component, which is why the error
// paths start with $.objects[0].components[0].fields.
SceneLoad LoadTables(const char* fields) {
    TypeRegistry::Global().Register<SlotTable>("Test.SlotTable");
    World world;
    const Json doc = Json::parse(std::string(R"({"objects": [{"name": "Hub", "components": [{"type": "Test.SlotTable", "fields": )") +
                                 fields + "}]}]}");
    StagedObjects staged;
    SceneLoad out;
    out.loaded = SceneLoader::BuildSceneDocument(world, doc, "scenes/Tables.json", "Tables", staged, out.error) != nullptr;
    // The staged objects are activated only after a successful build. On failure the lookup size
    // stays 0 and the error text tells why.
    if (out.loaded) {
        SceneLoader::Activate(world, staged);
        if (auto* t = world.FindObjectOfType<SlotTable>(true)) out.lookupSize = t->table.dictionary().size();
    }
    return out;
}

// Authored data with a repeated key is a content fault: the load fails at the
// repeated entry, naming the file and its JSON path, and nothing is loaded.
TEST(SerializableDictionary, RepeatedKeyInAuthoredDataFailsTheLoadAtTheEntry) {
    const SceneLoad good = LoadTables(R"({"table": [{"key": "Ability1", "value": "A"}, {"key": "Ability2", "value": "B"}]})");
    EXPECT_TRUE(good.loaded) << good.error;
    EXPECT_EQ(good.lookupSize, 2u);

    struct Case {
        const char* fields;
        const char* path;
        const char* message;
    };
    // In the first case [2] and [3] both repeat [0], and the load stops at the first of them. In
    // the second, 101 is the number of Ability2, so a number and a name clash as the same key, and
    // the path points into the inner table.
    const Case cases[] = {
        {R"({"table": [{"key": "Ability1", "value": "A"}, {"key": "Ability2", "value": "B"},
                       {"key": "Ability1", "value": "C"}, {"key": "Ability1", "value": "D"}]})",
         "$.objects[0].components[0].fields.table[2].key", "repeats the key Ability1 of [0]"},
        {R"({"more": [[], [{"key": 101, "value": "A"}, {"key": "Ability2", "value": "B"}]]})",
         "$.objects[0].components[0].fields.more[1][1].key", "repeats the key Ability2 of [0]"},
    };
    for (const Case& c : cases) {
        LogCapture log;
        const SceneLoad bad = LoadTables(c.fields);
        EXPECT_FALSE(bad.loaded);
        EXPECT_NE(bad.error.find(std::string("Tables.json: ") + c.path + ": " + c.message), std::string::npos)
            << bad.error;
        // The load error already names the entry, so the dictionary's own message about the same
        // key must not appear in the log as well.
        for (const LogLine& line : log.Lines())
            EXPECT_EQ(line.text.find("same key"), std::string::npos) << "reported twice: " << line.text;
    }
}

}  // namespace
}  // namespace sky
