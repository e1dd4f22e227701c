// Serializable dictionary: lookup after load, repeated keys before save and at load.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/EnumTable.h"
#include "engine/core/LoadContext.h"
#include "engine/log/Log.h"
#include "framework/SerializableDictionary.h"

namespace sky {
enum class Slot { Ability1 = 100, Ability2 = 101 };
template <>
struct EnumTraits<Slot> {
    static constexpr EnumMember<Slot> members[] = {{Slot::Ability1, "Ability1"}, {Slot::Ability2, "Ability2"}};
};

namespace {

using Table = SerializableDictionary<Slot, std::string>;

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
    EXPECT_EQ(capture.Lines()[0].text,
              "Warning " + FullTypeName<Table>() + " keys has duplicates { Element = Ability1, Count = 3 }");
    EXPECT_EQ(t.entries.size(), 4u);  // nothing removed
    capture.Clear();
    t.OnAfterDeserialize();
    EXPECT_TRUE(t.dictionary().empty());
    EXPECT_EQ(capture.Count(LogLevel::Error), 1u);
}

TEST(SerializableDictionary, SeveralRepeatedKeysInOrderOfFirstOccurrence) {
    SerializableDictionary<int, int> t;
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
    const Json v = Json::parse(R"([{"key": "Ability2", "value": "x"}, {"key": 100, "value": "y"}])");
    ASSERT_TRUE(FieldCodec<Table>::Read(t, v, ctx));
    EXPECT_EQ(t.dictionary().at(Slot::Ability1), "y");
    EXPECT_EQ(t.dictionary().at(Slot::Ability2), "x");
    SaveContext save;
    const Json out = FieldCodec<Table>::Write(t, save);
    EXPECT_EQ(out.dump(), R"([{"key":"Ability2","value":"x"},{"key":"Ability1","value":"y"}])");

    Table bad;
    LoadContext badCtx("test.json");
    EXPECT_FALSE(FieldCodec<Table>::Read(bad, Json::parse(R"([{"key": "Nope", "value": "x"}])"), badCtx));
    EXPECT_NE(badCtx.ErrorText().find("Nope"), std::string::npos);
    EXPECT_FALSE(FieldCodec<Table>::Read(bad, Json::parse(R"({"a": 1})"), badCtx));
}

}  // namespace
}  // namespace sky
