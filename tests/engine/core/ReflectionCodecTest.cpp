// Field codecs: accepted forms, rejected forms with their messages, and
// write-then-read round trips.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/FieldCodec.h"
#include "engine/core/MathCodecs.h"
#include "engine/core/TypeBuilder.h"
#include "tests/engine/core/scene_test_types.h"

namespace sky::scenetest {
namespace {

// Reads `text` into a U; returns the error text (empty on success).
template <class U>
std::string ReadInto(U& out, const std::string& text) {
    // Pushing "value" makes each error path begin with $.value. An unresolved reference such as
    // {"ref": 4} can only be reported once the pending references are settled, so a read counts as
    // successful only after ResolveDeferred.
    LoadContext ctx("test.json");
    auto scope = ctx.Push("value");
    if (!FieldCodec<U>::Read(out, Json::parse(text), ctx)) return ctx.ErrorText();
    if (!ctx.ResolveDeferred()) return ctx.ErrorText();
    return {};
}

// Gives each field type a plain function of one signature, which lets a single table hold cases
// for many types. A value that is wrongly accepted returns empty text, and the prefix check then
// fails.
template <class U>
std::string Reject(const std::string& text) {
    U value{};
    return ReadInto(value, text);
}

// Pairs a reader for one type with the text it must refuse; `message` need only occur somewhere in
// the error.
struct RejectCase {
    std::string (*read)(const std::string&);
    const char* json;
    const char* message;
};

class RejectTest : public ::testing::TestWithParam<RejectCase> {};

TEST_P(RejectTest, NamesPathAndProblem) {
    const std::string error = GetParam().read(GetParam().json);
    // Searching backwards from position 0 matches only at the very start, so this is a prefix
    // test. Deeper paths such as $.value[2] pass it too.
    EXPECT_EQ(error.rfind("test.json: $.value", 0), 0u) << error;
    EXPECT_NE(error.find(GetParam().message), std::string::npos) << error;
}

// The numeric cases sit outside each type's range: 256 is one above the largest uint8_t, and
// -40000 is below the int16_t minimum of -32768. Team refuses 1.0 although it takes 1, so the
// written form of a number counts. "#12345" fails on its length, while "#12345G" has six places
// and fails on the last digit.
INSTANTIATE_TEST_SUITE_P(
    Forms, RejectTest,
    ::testing::Values(RejectCase{&Reject<bool>, "1", "expected true or false"},
                      RejectCase{&Reject<int>, "1.5", "expected a whole number"},
                      RejectCase{&Reject<int>, "\"3\"", "expected a whole number"},
                      RejectCase{&Reject<std::uint8_t>, "256", "out of range"},
                      RejectCase{&Reject<unsigned>, "-1", "out of range"},
                      RejectCase{&Reject<std::int16_t>, "-40000", "out of range"},
                      RejectCase{&Reject<float>, "true", "expected a number"},
                      RejectCase{&Reject<std::string>, "null", "expected a string"},
                      RejectCase{&Reject<Team>, "\"Purple\"", "unknown enumeration member \"Purple\""},
                      RejectCase{&Reject<Team>, "2", "no enumeration member has the number 2"},
                      RejectCase{&Reject<Team>, "1.0", "expected an enumeration member name or number"},
                      RejectCase{&Reject<std::vector<int>>, "{}", "expected an array"},
                      RejectCase{&Reject<std::vector<int>>, "[1, 2, \"x\"]", "$.value[2]: expected a whole number"},
                      RejectCase{&Reject<Vector3>, "[1, 2]", "expected [x, y, z]"},
                      RejectCase{&Reject<Vector3>, "[1, \"a\", 3]", "$.value[1]: expected a number"},
                      RejectCase{&Reject<Vector2>, "{\"x\": 1}", "expected [x, y]"},
                      RejectCase{&Reject<Quaternion>, "[0, 0]", "Euler degrees [x, y, z] or a quaternion [x, y, z, w]"},
                      RejectCase{&Reject<Quaternion>, "[0, 0, 0, 0]", "cannot be zero"},
                      RejectCase{&Reject<Color>, "\"#12345\"", "expected a colour"},
                      RejectCase{&Reject<Color>, "\"#12345G\"", "bad hexadecimal digit"},
                      RejectCase{&Reject<Color>, "[1, 1]", "expected a colour"},
                      RejectCase{&Reject<Rect>, "[0, 0, 1]", "[x, y, width, height]"},
                      RejectCase{&Reject<Bounds>, "{\"centre\": [0, 0, 0]}", "$.value.centre: unknown key"},
                      RejectCase{&Reject<DropEntry>, "[]", "expected an object with the fields of"},
                      RejectCase{&Reject<DropEntry>, "{\"item\": 3}", "$.value.item: expected a string"},
                      RejectCase{&Reject<DropEntry>, "{\"count\": 3}", "$.value.count: unknown field \"count\""},
                      RejectCase{&Reject<Ref<Probe>>, "5", "expected null, {\"ref\": id} or {\"asset\": \"path\"}"},
                      RejectCase{&Reject<Ref<Probe>>, "{\"ref\": 1, \"asset\": \"x\"}", "expected null"},
                      RejectCase{&Reject<Ref<Probe>>, "{\"ref\": \"1\"}", "whole-number id"},
                      RejectCase{&Reject<Ref<Probe>>, "{\"ref\": 4}", "no object or component has the id 4"},
                      RejectCase{&Reject<Ref<Probe>>, "{\"live\": 0}", "only inside copies"}));

TEST(FieldCodecTest, AcceptedForms) {
    Team t{};
    EXPECT_EQ(ReadInto(t, "\"Green\""), "");
    EXPECT_EQ(t, Team::Green);
    // The same variable is read again by number, so it must change from Green to Blue for the
    // check to pass.
    EXPECT_EQ(ReadInto(t, "1"), "");
    EXPECT_EQ(t, Team::Blue);

    std::uint8_t small = 0;
    // The largest uint8_t, the counterpart of the refused 256.
    EXPECT_EQ(ReadInto(small, "255"), "");
    EXPECT_EQ(small, 255);
    char letter = 0;
    // A char is read as a number like the other integer types, not as a one-letter string.
    EXPECT_EQ(ReadInto(letter, "65"), "");
    EXPECT_EQ(letter, 'A');
    std::int64_t big = 0;
    // Lies below the 32-bit minimum of -2147483648, so any narrowing on the way would show.
    EXPECT_EQ(ReadInto(big, "-9000000000"), "");
    EXPECT_EQ(big, -9000000000LL);
    double d = 0;
    EXPECT_EQ(ReadInto(d, "3"), "");  // a whole number is a number
    EXPECT_EQ(d, 3.0);

    Quaternion q;
    // Three numbers are Euler degrees and four are a raw quaternion. The result is compared by
    // angle because the conversion rounds.
    EXPECT_EQ(ReadInto(q, "[0, 90, 0]"), "");
    EXPECT_LT(Quaternion::Angle(q, Quaternion::Euler(0, 90, 0)), 1e-3f);
    // The length is 2, so w becomes 2 / 2 = 1; only a zero length cannot be scaled and is refused.
    EXPECT_EQ(ReadInto(q, "[0, 0, 0, 2]"), "");  // normalised
    EXPECT_FLOAT_EQ(q.w, 1.0f);

    Color c;
    // Digits of either case are accepted: FF is 255 and gives 1.0, 7f is 127 and gives 127 / 255.
    // Without an alpha part, alpha is 1.
    EXPECT_EQ(ReadInto(c, "\"#00FF7f\""), "");
    EXPECT_FLOAT_EQ(c.g, 1.0f);
    EXPECT_NEAR(c.b, 127.0f / 255.0f, 1e-6f);
    EXPECT_FLOAT_EQ(c.a, 1.0f);
    EXPECT_EQ(ReadInto(c, "[0.1, 0.2, 0.3]"), "");
    EXPECT_FLOAT_EQ(c.a, 1.0f);

    Bounds b;
    // The file gives the full size but Bounds stores half of it, so a z size of 6 reads as an
    // extent of 3.
    EXPECT_EQ(ReadInto(b, "{\"center\": [1, 2, 3], \"size\": [2, 4, 6]}"), "");
    EXPECT_FLOAT_EQ(b.extents.z, 3.0f);

    // vector<bool> has no real bool elements to bind a reference to, so its elements cannot be
    // read in place like those of other vectors.
    std::vector<bool> flags;
    EXPECT_EQ(ReadInto(flags, "[true, false, true]"), "");
    EXPECT_EQ(flags, (std::vector<bool>{true, false, true}));

    Ref<Probe> r = Ref<Probe>();
    // Null is a proper value for a reference and leaves it empty, whereas a string field refuses
    // it.
    EXPECT_EQ(ReadInto(r, "null"), "");
    EXPECT_FALSE(r);
}

// Goes through printed text and not just the Json value, so loss in printing or parsing shows as
// well. A failed read is recorded without stopping the test, and the caller then compares whatever
// `back` holds.
template <class U>
U RoundTrip(const U& value) {
    SaveContext save;
    const Json j = FieldCodec<U>::Write(value, save);
    U back{};
    const std::string error = ReadInto(back, j.dump());
    EXPECT_EQ(error, "") << j.dump();
    return back;
}

TEST(FieldCodecTest, WriteThenReadGivesTheSameValue) {
    EXPECT_EQ(RoundTrip(Team::Green), Team::Green);
    EXPECT_EQ(RoundTrip(std::int64_t(-123456789012)), -123456789012);
    // Compared exactly: the printed number must carry enough digits to give back the same float.
    EXPECT_EQ(RoundTrip(0.1f), 0.1f);
    // The inner quotes have to be escaped on writing and restored on reading.
    EXPECT_EQ(RoundTrip(std::string("a \"b\"")), "a \"b\"");
    EXPECT_EQ(RoundTrip(std::vector<int>{3, 1, 2}), (std::vector<int>{3, 1, 2}));

    const Vector4 v4(1.5f, -2, 0.1f, 7);
    const Vector4 v4b = RoundTrip(v4);
    EXPECT_EQ(v4b.x, v4.x);
    EXPECT_EQ(v4b.z, v4.z);
    const Quaternion q = Quaternion::Euler(10, 20, 30);
    const Quaternion qb = RoundTrip(q);
    // Compared as an angle, since writing and reading may round or renormalise the components.
    EXPECT_LT(Quaternion::Angle(q, qb), 1e-3f);
    const Color c(0.25f, 0.5f, 0.75f, 0.1f);
    EXPECT_EQ(RoundTrip(c).a, c.a);
    const Rect r(1, 2, 3, 4);
    EXPECT_EQ(RoundTrip(r).height, 4.0f);
    // The second argument is the full size, so a height of 5 comes back as an extent of 2.5.
    const Bounds b(Vector3(1, 2, 3), Vector3(4, 5, 6));
    EXPECT_FLOAT_EQ(RoundTrip(b).extents.y, 2.5f);

    DropEntry e;
    e.item = "key";
    e.weight = 0.5f;
    // Covers a plain struct, written and read as an object keyed by its field names.
    const DropEntry eb = RoundTrip(e);
    EXPECT_EQ(eb.item, "key");
    EXPECT_EQ(eb.weight, 0.5f);
}

}  // namespace
}  // namespace sky::scenetest
