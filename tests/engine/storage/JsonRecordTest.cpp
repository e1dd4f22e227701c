/*
 * Pins down how records become JSON text and how they are read back. A record lists its fields in
 * Reflect, and that list serves both ToJson and FromJson. Reading fails on two levels: text that
 * is not one well-formed JSON object is refused whole and leaves the record alone, while a member
 * that does not fit its field keeps its value, can be reported by name, and does not stop the
 * others. Further tests call ToJsonValue and FromJsonValue directly, where a false return marks a
 * value that does not fit.
 */
#include "engine/storage/JsonRecord.h"

#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <map>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include <gtest/gtest.h>

namespace sky {

enum class Difficulty { Easy, Normal, Hard };
// The specialization has to sit in namespace sky, not in the unnamed namespace below. The names
// serve as map keys only; a plain Difficulty field is written and read as a number.
template <>
struct EnumTraits<Difficulty> {
    static constexpr EnumMember<Difficulty> members[] = {
        {Difficulty::Easy, "Easy"}, {Difficulty::Normal, "Normal"}, {Difficulty::Hard, "Hard"}};
};

enum class Slot : std::uint8_t { Head = 1, Body = 2 };  // no name table

namespace {

// The default count of 1 shows in later tests whenever an element is read without a usable count.
struct Item {
    std::string id;
    int count = 1;
    bool operator==(const Item&) const = default;
    // The strings are the JSON member names, and the order of the calls is the order in the
    // written text. A record with just this non-const form can still be written from a const
    // object, as the round-trip test does.
    void Reflect(auto& v) {
        v("id", id);
        v("count", count);
    }
};

// Const and non-const Reflect.
struct Position {
    float x = 0.f;
    float y = 0.f;
    bool operator==(const Position&) const = default;
    void Reflect(auto& v) {
        v("x", x);
        v("y", y);
    }
    // Must list the same names in the same order as the non-const overload, or the text would
    // depend on which of the two is called.
    void Reflect(auto& v) const {
        v("x", x);
        v("y", y);
    }
};

// Holds one field for each kind of value the tests write and read. A new field belongs in Reflect,
// in FilledRecord with a value other than its default, and in the expected text. The round trip
// compares whole records, so a filled field left out of Reflect makes it fail.
struct Everything {
    bool flag = false;
    std::int8_t i8 = 0;
    std::uint8_t u8 = 0;
    std::int16_t i16 = 0;
    std::uint16_t u16 = 0;
    int i32 = 0;
    unsigned u32 = 0;
    std::int64_t i64 = 0;
    std::uint64_t u64 = 0;
    float f = 0.f;
    double d = 0.0;
    std::string text;
    Difficulty difficulty = Difficulty::Easy;
    Slot slot = Slot::Head;
    std::vector<int> scores;
    std::array<float, 3> color{};
    std::map<std::string, int> counters;
    std::unordered_map<std::string, bool> seen;
    std::map<Difficulty, int> bestByDifficulty;
    std::optional<int> maybe;
    std::optional<Item> maybeItem;
    Position position;
    std::vector<Item> items;
    std::map<std::string, std::vector<Item>> chests;
    std::vector<std::vector<int>> grid;

    bool operator==(const Everything&) const = default;
    void Reflect(auto& v) {
        v("flag", flag);
        v("i8", i8);
        v("u8", u8);
        v("i16", i16);
        v("u16", u16);
        v("i32", i32);
        v("u32", u32);
        v("i64", i64);
        v("u64", u64);
        v("f", f);
        v("d", d);
        v("text", text);
        v("difficulty", difficulty);
        v("slot", slot);
        v("scores", scores);
        v("color", color);
        v("counters", counters);
        v("seen", seen);
        v("bestByDifficulty", bestByDifficulty);
        v("maybe", maybe);
        v("maybeItem", maybeItem);
        v("position", position);
        v("items", items);
        v("chests", chests);
        v("grid", grid);
    }
};

// Fills the record with values at the edge of their types, so that a conversion through a narrower
// or signed type would change the text or the value read back.
Everything FilledRecord() {
    Everything e;
    e.flag = true;
    e.i8 = -128;
    e.u8 = 255;
    e.i16 = -32768;
    e.u16 = 65535;
    e.i32 = std::numeric_limits<int>::min();
    e.u32 = std::numeric_limits<unsigned>::max();
    e.i64 = std::numeric_limits<std::int64_t>::min();
    e.u64 = std::numeric_limits<std::uint64_t>::max();
    // 0.1f and 0.1 are different numbers, yet both are written as 0.1, because each is shortened
    // for its own type.
    e.f = 0.1f;
    e.d = 0.1;
    e.text = "quote\" slash\\ tab\t ünï";
    e.difficulty = Difficulty::Hard;
    e.slot = Slot::Body;
    e.scores = {3, 1, 2};
    e.color = {1.f, 0.5f, 0.25f};
    e.counters = {{"b", 2}, {"a", 1}};
    // An unordered_map has no fixed order, so its keys are written sorted (a, m, z) to keep the
    // text stable.
    e.seen = {{"z", true}, {"m", false}, {"a", true}};
    // The value 7 has no name and is written under the key "7". Entries follow the enum values,
    // not the names: Normal, Hard, 7.
    e.bestByDifficulty = {{Difficulty::Normal, 40}, {Difficulty::Hard, 10}, {static_cast<Difficulty>(7), 99}};
    e.maybe = 5;
    // An empty optional is written as null and not left out.
    e.maybeItem = std::nullopt;
    e.position = {1.5f, -2.f};
    e.items = {{"sword", 1}, {"potion", 3}};
    e.chests = {{"attic", {{"coin", 20}}}, {"cellar", {}}};
    e.grid = {{1, 2}, {}, {3}};
    return e;
}

// --- writing -------------------------------------------------------------------

TEST(JsonRecord, WritesCompactJsonInDeclarationOrder) {
    // Whole floats keep a ".0", text outside ASCII stays unescaped, and enum fields appear as
    // numbers.
    EXPECT_EQ(ToJson(FilledRecord()),
              R"({"flag":true,"i8":-128,"u8":255,"i16":-32768,"u16":65535,"i32":-2147483648,"u32":4294967295,)"
              R"("i64":-9223372036854775808,"u64":18446744073709551615,"f":0.1,"d":0.1,)"
              R"("text":"quote\" slash\\ tab\t ünï","difficulty":2,"slot":2,"scores":[3,1,2],)"
              R"("color":[1.0,0.5,0.25],"counters":{"a":1,"b":2},"seen":{"a":true,"m":false,"z":true},)"
              R"("bestByDifficulty":{"Normal":40,"Hard":10,"7":99},"maybe":5,"maybeItem":null,)"
              R"("position":{"x":1.5,"y":-2.0},"items":[{"id":"sword","count":1},{"id":"potion","count":3}],)"
              R"("chests":{"attic":[{"id":"coin","count":20}],"cellar":[]},"grid":[[1,2],[],[3]]})");
}

TEST(JsonRecord, RoundTripsEveryFieldKind) {
    const Everything original = FilledRecord();
    Everything read;
    // Success must clear an old message, so the string does not start empty.
    std::string error = "stale";
    ASSERT_TRUE(FromJson(ToJson(original), read, &error));
    EXPECT_TRUE(error.empty());
    EXPECT_TRUE(read == original);
    EXPECT_EQ(ToJson(read), ToJson(original));
}

// The shortest form has just enough digits to read back as the same float: a third needs
// 0.33333334, while 0.1f needs only 0.1. The sign of negative zero is kept.
TEST(JsonRecord, FloatsUseTheirShortestForm) {
    const struct {
        float value;
        const char* text;
    } cases[] = {
        {0.1f, "0.1"}, {0.3f, "0.3"}, {1.f / 3.f, "0.33333334"}, {1.f, "1.0"}, {-0.f, "-0.0"},
        {16777216.f, "16777216.0"}, {3.4028235e38f, "3.4028235e+38"}, {1e-45f, "1e-45"}, {123.456f, "123.456"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(ToJsonValue(c.value).dump(), c.text);
    }
    // Non-finite floats have no JSON number.
    EXPECT_EQ(ToJsonValue(std::numeric_limits<float>::quiet_NaN()).dump(), "null");
    EXPECT_EQ(ToJsonValue(-std::numeric_limits<double>::infinity()).dump(), "null");
}

TEST(JsonRecord, FloatsAndDoublesReadBackBitForBit) {
    // A spread of bit patterns over every exponent.
    std::uint32_t x = 2463534242u;
    // A xorshift generator with a fixed seed gives the same bit patterns on every run. It never
    // reaches zero from a seed other than zero.
    for (int i = 0; i < 20000; ++i) {
        x ^= x << 13;
        x ^= x >> 17;
        x ^= x << 5;
        const float f = std::bit_cast<float>(x);
        // Patterns with all exponent bits set are NaN or infinity, which are written as null and
        // cannot read back.
        if (!std::isfinite(f)) continue;
        float back = 0.f;
        ASSERT_TRUE(FromJsonValue(OrderedJson::parse(ToJsonValue(f).dump()), back));
        // Compares bits and not values, since == would take -0.0 and 0.0 for equal.
        ASSERT_EQ(std::bit_cast<std::uint32_t>(back), x) << ToJsonValue(f).dump();

        // The factor yields a double that usually lies between two floats, so a path that narrows
        // to float would be caught.
        const double d = static_cast<double>(f) * 1.0000001;
        double backD = 0.0;
        ASSERT_TRUE(FromJsonValue(OrderedJson::parse(ToJsonValue(d).dump()), backD));
        ASSERT_EQ(backD, d);
    }
}

// Each of the two bad bytes becomes one U+FFFD, written as EF BF BD. FromJson refuses ill-formed
// UTF-8, so text carrying the raw bytes could not be loaded again.
TEST(JsonRecord, InvalidUtf8IsReplacedNotThrown) {
    Item item{"bad\xff\xfe", 2};
    std::string text;
    EXPECT_NO_THROW(text = ToJson(item));
    EXPECT_EQ(text, "{\"id\":\"bad\xEF\xBF\xBD\xEF\xBF\xBD\",\"count\":2}");
}

// --- tolerant reading ----------------------------------------------------------

struct Settings {
    int volume = 80;
    float sensitivity = 1.5f;
    std::string name = "Player";
    bool vibrate = true;
    Difficulty difficulty = Difficulty::Normal;
    std::vector<int> slots = {1, 2};
    std::optional<int> best = 3;
    Position spawn = {10.f, 20.f};
    std::map<Difficulty, int> wins = {{Difficulty::Easy, 1}};
    bool operator==(const Settings&) const = default;
    void Reflect(auto& v) {
        v("volume", volume);
        v("sensitivity", sensitivity);
        v("name", name);
        v("vibrate", vibrate);
        v("difficulty", difficulty);
        v("slots", slots);
        v("best", best);
        v("spawn", spawn);
        v("wins", wins);
    }
};

TEST(JsonRecord, ReadingKeepsDefaultsForMissingUnknownAndWrongTypedMembers) {
    struct Case {
        const char* json;
        void (*expect)(Settings&);  // turns the defaults into the expected record
    };
    // Reading succeeds in every case here; a bad member only keeps its default. For example, 12.0
    // is a whole number and sets volume to 12, while 12.5 leaves it at 80. One bad value in a list
    // or map drops the whole container, but a nested record goes member by member: a bad x with y
    // = 4 turns {10, 20} into {10, 4}.
    const Case cases[] = {
        {R"({})", [](Settings&) {}},
        {R"({"volume":5})", [](Settings& s) { s.volume = 5; }},
        {R"({"unknown":1,"volume":5,"extra":{"deep":[1,2]}})", [](Settings& s) { s.volume = 5; }},
        {R"({"name":"Ada","volume":7})", [](Settings& s) { s.name = "Ada"; s.volume = 7; }},  // any order
        // Wrong JSON types keep the default, the rest still reads.
        {R"({"volume":"loud","name":42,"vibrate":1,"sensitivity":"x","difficulty":"Hard","slots":{},"spawn":[1,2],)"
         R"("wins":[],"best":"3"})",
         [](Settings&) {}},
        {R"({"volume":null,"name":null,"spawn":null})", [](Settings&) {}},
        // Numbers: integral floats fit ints, fractions and out-of-range do not.
        {R"({"volume":12.0})", [](Settings& s) { s.volume = 12; }},
        {R"({"volume":12.5})", [](Settings&) {}},
        {R"({"volume":3000000000})", [](Settings&) {}},
        {R"({"volume":-2147483648})", [](Settings& s) { s.volume = std::numeric_limits<int>::min(); }},
        {R"({"volume":2147483648.0})", [](Settings&) {}},
        {R"({"sensitivity":2})", [](Settings& s) { s.sensitivity = 2.f; }},
        {R"({"sensitivity":1e300})", [](Settings&) {}},
        {R"({"difficulty":2})", [](Settings& s) { s.difficulty = Difficulty::Hard; }},
        // Containers read whole or not at all.
        {R"({"slots":[4,5,6]})", [](Settings& s) { s.slots = {4, 5, 6}; }},
        {R"({"slots":[]})", [](Settings& s) { s.slots.clear(); }},
        {R"({"slots":[4,"five",6]})", [](Settings&) {}},
        {R"({"wins":{"Hard":2,"Easy":"x"}})", [](Settings&) {}},
        // Optionals: null empties, absent keeps, a value sets.
        {R"({"best":null})", [](Settings& s) { s.best.reset(); }},
        {R"({"best":9})", [](Settings& s) { s.best = 9; }},
        // Nested records read member by member.
        {R"({"spawn":{"y":-1}})", [](Settings& s) { s.spawn.y = -1.f; }},
        {R"({"spawn":{"x":"left","y":4}})", [](Settings& s) { s.spawn.y = 4.f; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        Settings expected;
        c.expect(expected);
        Settings read;
        std::string error;
        ASSERT_TRUE(FromJson(c.json, read, &error)) << error;
        // Comparing the text first makes a failure show which member differs.
        EXPECT_EQ(ToJson(read), ToJson(expected));
        EXPECT_TRUE(read == expected);
    }
}

TEST(JsonRecord, BadTextIsRefusedAndLeavesTheRecordAlone) {
    // Some of these are valid JSON, such as 42 or [1,2], but their top level is not an object.
    // Others have a good object followed by more text, which is refused as well.
    const char* texts[] = {
        "", " ", "{", R"({"volume":5)", R"({"volume":5,})", R"({"volume":})", "{} {}", R"({"volume":5} x)",
        "[1,2]", "42", "\"text\"", "null", "true", "\xff\xfe{}", R"({"name":"bad \x"})",
    };
    for (const char* text : texts) {
        SCOPED_TRACE(text);
        Settings record;
        // Values other than the defaults reveal both a partial read and a reset to defaults.
        record.volume = 11;
        record.name = "kept";
        const Settings before = record;
        std::string error;
        EXPECT_FALSE(FromJson(text, record, &error));
        EXPECT_FALSE(error.empty());
        EXPECT_TRUE(record == before);
        EXPECT_FALSE(FromJson(text, record));  // without a message
    }
    std::string error;
    Settings record;
    FromJson("[1]", record, &error);
    // A wrong top-level type is reported without a position, whereas a syntax error starts with
    // line and column, both counted from 1.
    EXPECT_EQ(error, "expected a JSON object, found array");
    FromJson("{", record, &error);
    EXPECT_TRUE(error.starts_with("line 1, column 1: invalid JSON: ")) << error;
}

// A stored record as a hostile or damaged store may hand it back.
struct Stored {
    unsigned coins = 7;
    int level = 3;
    float speed = 1.5f;
    std::string name = "kept";
    std::vector<std::uint16_t> slots = {1};
    Position spawn = {1.f, 2.f};
    std::vector<Item> items = {{"a", 1}};
    bool operator==(const Stored&) const = default;
    void Reflect(auto& v) {
        v("coins", coins);
        v("level", level);
        v("speed", speed);
        v("name", name);
        v("slots", slots);
        v("spawn", spawn);
        v("items", items);
    }
};

// Repeats open, then close, depth times each: depth 3 with brackets gives [[[]]]. With {"a": as
// the opening part the innermost value is missing, but the reader reaches its depth limit long
// before that point.
std::string Nested(std::size_t depth, const char* open, const char* close) {
    std::string text;
    text.reserve(depth * (std::strlen(open) + std::strlen(close)));
    for (std::size_t i = 0; i < depth; ++i) text += open;
    for (std::size_t i = 0; i < depth; ++i) text += close;
    return text;
}

TEST(JsonRecord, CorruptTextIsRefusedWholeWithItsPosition) {
    const std::string deepArrays = Nested(100000, "[", "]");
    const struct {
        const char* what;
        std::string text;
        const char* error;  // part of the message, which starts at the position
    } cases[] = {
        {"100,000 nested arrays", deepArrays, "line 1, column 257: nested deeper than 256 levels"},
        {"deep arrays as a member", R"({"level":4,"junk":)" + deepArrays + "}", "nested deeper than 256 levels"},
        {"deep objects", Nested(100000, R"({"a":)", "}"), "nested deeper than 256 levels"},
        {"deep and unclosed", std::string(100000, '['), "nested deeper than 256 levels"},
        {"a number beyond a double", R"({"level":4,"speed":1e400})", "number 1e400 is out of range"},
        {"below minus a double", "{\n\"speed\": -1e400}",
         "line 2, column 15: invalid JSON: number -1e400 is out of range"},
        {"a 1 and 400 zeros", R"({"coins":1)" + std::string(400, '0') + "}",
         "number 10000000000000000000... is out of range"},
        {"invalid UTF-8 in a string", "{\"name\":\"a\xff\xfe\"}", "ill-formed UTF-8"},
        {"a lone surrogate", R"({"name":"\ud800"})", "surrogate"},
        {"a cut record", R"({"coins":5,"name":"Ad)", "invalid JSON"},
        {"a NUL in the text", std::string("{\"coins\":5\0}", 12), "invalid JSON"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Stored record;
        // Several texts hold a good member before the damage, such as "level":4. The record must
        // still show 11, so nothing may be stored until the whole text has parsed.
        record.level = 11;
        const Stored before = record;
        std::string error;
        // The list is cleared even when the text is refused, so names from an earlier read cannot
        // linger.
        std::vector<std::string> refused = {"stale"};
        EXPECT_FALSE(FromJson(c.text, record, &error, &refused));
        EXPECT_TRUE(error.starts_with("line ")) << error;
        EXPECT_NE(error.find(c.error), std::string::npos) << error;
        EXPECT_TRUE(record == before);
        EXPECT_TRUE(refused.empty());
    }
}

TEST(JsonRecord, UnreadableMembersKeepTheirValueAndAreNamed) {
    // 1e39 fits a double but not a float, so only speed is refused; 1e400 fits neither and makes
    // the whole text fail in the test above. A list element that is a record keeps its own default
    // for a bad member, reported as items[1].count with indexes from 0. An element that is no
    // record at all drops the list, and then just "items" is named. Brackets inside a string do
    // not count as nesting.
    const struct {
        std::string text;
        std::vector<std::string> refused;
        void (*expect)(Stored&);  // turns the defaults into the expected record
    } cases[] = {
        // Numbers outside their field's range.
        {R"({"level":1e10,"name":"Ada"})", {"level"}, [](Stored& s) { s.name = "Ada"; }},
        {R"({"level":-1e10})", {"level"}, [](Stored&) {}},
        {R"({"level":2147483648})", {"level"}, [](Stored&) {}},
        {R"({"level":9223372036854775808})", {"level"}, [](Stored&) {}},
        {R"({"level":1e308})", {"level"}, [](Stored&) {}},
        {R"({"level":0.5})", {"level"}, [](Stored&) {}},
        {R"({"coins":-1,"level":-1})", {"coins"}, [](Stored& s) { s.level = -1; }},
        {R"({"coins":4294967296})", {"coins"}, [](Stored&) {}},
        {R"({"coins":-0.0})", {}, [](Stored& s) { s.coins = 0; }},
        {R"({"speed":1e39})", {"speed"}, [](Stored&) {}},
        {R"({"speed":-3.5e38})", {"speed"}, [](Stored&) {}},
        {R"({"speed":3.4028235e38})", {}, [](Stored& s) { s.speed = 3.4028235e38f; }},
        {R"({"slots":[1,65536]})", {"slots"}, [](Stored&) {}},
        // Inside records and lists: the innermost member, or the list read whole.
        {R"({"spawn":{"x":1e39,"y":5}})", {"spawn.x"}, [](Stored& s) { s.spawn.y = 5.f; }},
        {R"({"items":[{"id":"b"},{"id":"c","count":1e10}]})", {"items[1].count"},
         [](Stored& s) { s.items = {{"b", 1}, {"c", 1}}; }},
        {R"({"items":[{"count":1e10},7]})", {"items"}, [](Stored&) {}},
        {R"({"name":7,"spawn":[],"items":{}})", {"name", "spawn", "items"}, [](Stored&) {}},
        // Long text is only data.
        {R"({"name":")" + std::string(1 << 20, '[') + R"("})", {},
         [](Stored& s) { s.name = std::string(1 << 20, '['); }},
    };
    for (const auto& c : cases) {
        // One case holds a string of 1,048,576 characters, so the trace and the failure message
        // are cut.
        SCOPED_TRACE(c.text.substr(0, 80));
        Stored expected;
        c.expect(expected);
        Stored read;
        std::string error;
        std::vector<std::string> refused = {"stale"};
        ASSERT_TRUE(FromJson(c.text, read, &error, &refused)) << error;
        EXPECT_TRUE(error.empty());
        EXPECT_TRUE(read == expected) << ToJson(read).substr(0, 200);
        EXPECT_EQ(refused, c.refused);
    }
}

TEST(JsonRecord, IntegerRangesAreChecked) {
    std::int8_t i8 = 7;
    // 128 and -129 lie one step outside the int8_t range of -128 to 127.
    EXPECT_FALSE(FromJsonValue(OrderedJson(128), i8));
    EXPECT_FALSE(FromJsonValue(OrderedJson(-129), i8));
    EXPECT_TRUE(FromJsonValue(OrderedJson(-128), i8));
    EXPECT_EQ(i8, -128);
    std::uint16_t u16 = 7;
    EXPECT_FALSE(FromJsonValue(OrderedJson(-1), u16));
    EXPECT_FALSE(FromJsonValue(OrderedJson(65536), u16));
    // A JSON boolean is not taken as the number 1.
    EXPECT_FALSE(FromJsonValue(OrderedJson(true), u16));
    // Still the starting value: a refused read does not touch its target.
    EXPECT_EQ(u16, 7);
    std::int64_t i64 = 0;
    EXPECT_FALSE(FromJsonValue(OrderedJson(std::numeric_limits<std::uint64_t>::max()), i64));
    // This is 2^63, one above the int64_t maximum. That maximum rounds up to the same double, so a
    // simple comparison against it would let the value through.
    EXPECT_FALSE(FromJsonValue(OrderedJson(9223372036854775808.0), i64));
    std::uint64_t u64 = 0;
    // Must stay an integer all the way, since as a double it would round up to 2^64 and no longer
    // fit.
    EXPECT_TRUE(FromJsonValue(OrderedJson::parse("18446744073709551615"), u64));
    EXPECT_EQ(u64, std::numeric_limits<std::uint64_t>::max());
    EXPECT_FALSE(FromJsonValue(OrderedJson(-1), u64));
    Slot slot = Slot::Head;
    EXPECT_FALSE(FromJsonValue(OrderedJson(256), slot));  // out of the uint8_t underlying type
    // Cut down to eight bits, 256 would have become 0, which is no Slot member.
    EXPECT_EQ(slot, Slot::Head);
}

// --- enum-keyed maps -----------------------------------------------------------

TEST(JsonRecord, EnumKeyedMapsUseMemberNames) {
    // Difficulty has int as its underlying type, so -4 is a valid value without a name.
    std::map<Difficulty, int> wins = {{Difficulty::Easy, 1}, {Difficulty::Hard, 3}, {static_cast<Difficulty>(-4), 5}};
    EXPECT_EQ(ToJsonValue(wins).dump(), R"({"-4":5,"Easy":1,"Hard":3})");
    // An enum without a name table is keyed by numbers.
    const std::unordered_map<Slot, std::string> worn = {{Slot::Body, "mail"}, {Slot::Head, "cap"}};
    EXPECT_EQ(ToJsonValue(worn).dump(), R"({"1":"cap","2":"mail"})");

    struct Case {
        const char* json;
        std::map<Difficulty, int> want;
    };
    // A key must be a known name or a plain whole number that fits the enum: " 1", "+1" and "1x"
    // are not plain, and 99999999999 is too large for int. Such entries are skipped and the read
    // still succeeds, unlike a bad value, which refuses the map.
    const Case cases[] = {
        {R"({"Easy":1,"Hard":3})", {{Difficulty::Easy, 1}, {Difficulty::Hard, 3}}},
        {R"({"0":1,"2":3})", {{Difficulty::Easy, 1}, {Difficulty::Hard, 3}}},  // numbers read back too
        {R"({"-4":5,"Normal":2})", {{static_cast<Difficulty>(-4), 5}, {Difficulty::Normal, 2}}},
        // Names no longer in the table are skipped; so is text that is not a whole number.
        {R"({"Nightmare":9,"Easy":1,"1x":4,"":4," 1":4,"+1":4,"99999999999":4})", {{Difficulty::Easy, 1}}},
        {R"({})", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        // The entry already present must be gone afterwards: reading replaces the map and does not
        // merge into it, so {} leaves it empty.
        std::map<Difficulty, int> read = {{Difficulty::Normal, 100}};
        ASSERT_TRUE(FromJsonValue(OrderedJson::parse(c.json), read));
        EXPECT_EQ(read, c.want);
    }
    std::unordered_map<Slot, std::string> wornBack;
    // Slot has no name table, so "Head" is an unknown key and is skipped, while "1" and "2" are
    // read as numbers.
    ASSERT_TRUE(FromJsonValue(OrderedJson::parse(R"({"1":"cap","2":"mail","Head":"x"})"), wornBack));
    EXPECT_EQ(wornBack, worn);
}

TEST(JsonRecord, NestedRecordsInContainersStartFromTheirDefaults) {
    std::vector<Item> items;
    // Every element starts as a default Item, so the second gets an empty id and the third keeps
    // count 1 in spite of the bad "x".
    ASSERT_TRUE(FromJsonValue(OrderedJson::parse(R"([{"id":"a"},{"count":4},{"id":"c","count":"x"}])"), items));
    EXPECT_EQ(items, (std::vector<Item>{{"a", 1}, {"", 4}, {"c", 1}}));
    EXPECT_FALSE(FromJsonValue(OrderedJson::parse(R"([{"id":"a"},7])"), items));
    // The 7 refuses the whole list, and the three items from the read before stay.
    EXPECT_EQ(items.size(), 3u);

    std::array<Position, 2> path = {Position{1.f, 2.f}, Position{3.f, 4.f}};
    // Unlike vector elements, array elements keep the values they had: {1, 2} with x = 9 becomes
    // {9, 2}.
    ASSERT_TRUE(FromJsonValue(OrderedJson::parse(R"([{"x":9},{"y":8}])"), path));
    EXPECT_EQ(path[0], (Position{9.f, 2.f}));
    EXPECT_EQ(path[1], (Position{3.f, 8.f}));
    EXPECT_FALSE(FromJsonValue(OrderedJson::parse(R"([{"x":0}])"), path));  // wrong length
    // The length is checked before anything is stored, otherwise x would be 0 by now.
    EXPECT_EQ(path[0].x, 9.f);

    std::optional<Item> maybe;
    // The empty optional first gets a default Item, which is where the count of 1 comes from.
    ASSERT_TRUE(FromJsonValue(OrderedJson::parse(R"({"id":"key"})"), maybe));
    EXPECT_EQ(maybe, (Item{"key", 1}));
}

}  // namespace
}  // namespace sky
