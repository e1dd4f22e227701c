/*
 * Pins down AnimationCurve: its value at a given time, the order of its keys, and its Json form. A
 * table of cases feeds one parameterised test, with expected values that can be worked out by hand
 * from cubic Hermite segments and the wrap modes. The remaining tests edit keys directly and pass
 * curves through FieldCodec, where a LoadContext collects the error text.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/anim/AnimationCurve.h"
#include "engine/core/LoadContext.h"

namespace sky {
namespace {

// One row of the table. The name serves both the failure message and, once cleaned up, the test's
// own name, so it must stay unique after cleaning.
struct CurveCase {
    const char* name;
    AnimationCurve curve;
    float time;
    float expected;
};

class CurveEvaluate : public ::testing::TestWithParam<CurveCase> {};

TEST_P(CurveEvaluate, Value) {
    const CurveCase& c = GetParam();
    EXPECT_NEAR(c.curve.Evaluate(c.time), c.expected, 1e-4f) << c.name << " at " << c.time;
}

// Slope 2 over a period of 2 s. Time 5 wraps to 1 and gives 2; time -0.5 wraps to 1.5 and gives 3,
// so both wrap modes are needed.
AnimationCurve Looping() {
    AnimationCurve c = AnimationCurve::Linear(0, 0, 2, 4);
    c.SetPreWrapMode(CurveWrapMode::Loop);
    c.SetPostWrapMode(CurveWrapMode::Loop);
    return c;
}

// Past the last key the time runs backwards: 3 is 1 s beyond the end at 2, so it reads time 1 and
// gives 2.
AnimationCurve PingPong() {
    AnimationCurve c = AnimationCurve::Linear(0, 0, 2, 4);
    c.SetPostWrapMode(CurveWrapMode::PingPong);
    return c;
}

// An infinite tangent marks a stepped segment, which holds its left key's value until the next
// key: still 1 at time 0.99.
constexpr float kInf = std::numeric_limits<float>::infinity();

// Keyframe takes time, value, in tangent, out tangent. For "ease reversed", 0.5 of 2 s is a
// quarter of the way, smoothstep gives 0.15625, and 10 - 10 * 0.15625 = 8.4375. In "three keys
// second segment" both tangents equal the slope of 2, so the segment is straight and 1.5 gives 2.
INSTANTIATE_TEST_SUITE_P(
    Table, CurveEvaluate,
    ::testing::Values(
        CurveCase{"empty", AnimationCurve(), 3.0f, 0.0f},
        CurveCase{"single key", AnimationCurve({Keyframe(1, 7)}), -5.0f, 7.0f},
        CurveCase{"linear start", AnimationCurve::Linear(1, 2, 3, 6), 1.0f, 2.0f},
        CurveCase{"linear middle", AnimationCurve::Linear(1, 2, 3, 6), 2.5f, 5.0f},
        CurveCase{"linear end", AnimationCurve::Linear(1, 2, 3, 6), 3.0f, 6.0f},
        CurveCase{"clamped before", AnimationCurve::Linear(1, 2, 3, 6), -10.0f, 2.0f},
        CurveCase{"clamped after", AnimationCurve::Linear(1, 2, 3, 6), 10.0f, 6.0f},
        // Flat tangents: smoothstep, 0.5 in the middle, 0.15625 at a quarter.
        CurveCase{"ease middle", AnimationCurve::EaseInOut(0, 0, 1, 1), 0.5f, 0.5f},
        CurveCase{"ease quarter", AnimationCurve::EaseInOut(0, 0, 1, 1), 0.25f, 0.15625f},
        CurveCase{"ease reversed", AnimationCurve::EaseInOut(0, 10, 2, 0), 0.5f, 8.4375f},
        CurveCase{"constant", AnimationCurve::Constant(0, 5, 3), 2.0f, 3.0f},
        // Hermite with tangents: from (0,0) slope 2 to (1,0) slope 2 -> h10*2 + h11*2 at 0.5 = 0.
        CurveCase{"tangents symmetric", AnimationCurve({Keyframe(0, 0, 0, 2), Keyframe(1, 0, 2, 0)}), 0.5f, 0.0f},
        // Out slope 4 only: h10(0.25) * 4 = 0.140625 * 4.
        CurveCase{"out tangent", AnimationCurve({Keyframe(0, 0, 0, 4), Keyframe(1, 0, 0, 0)}), 0.25f, 0.5625f},
        CurveCase{"stepped", AnimationCurve({Keyframe(0, 1, 0, kInf), Keyframe(1, 5, kInf, 0)}), 0.99f, 1.0f},
        CurveCase{"three keys second segment", AnimationCurve({Keyframe(0, 0, 0, 1), Keyframe(1, 1, 1, 2), Keyframe(2, 3, 2, 0)}), 1.5f, 2.0f},
        CurveCase{"loop after", Looping(), 5.0f, 2.0f},
        CurveCase{"loop before", Looping(), -0.5f, 3.0f},
        CurveCase{"ping pong back", PingPong(), 3.0f, 2.0f}),
    [](const ::testing::TestParamInfo<CurveCase>& info) {
        std::string n = info.param.name;
        // Test names may hold only letters, digits and underscores, so "ease middle" becomes
        // "ease_middle". The cast keeps isalnum defined for negative char values.
        for (char& ch : n)
            if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return n;
    });

TEST(AnimationCurveTest, KeysStayInTimeOrder) {
    AnimationCurve c;
    // AddKey returns the index where the key lands: 2 goes in first at 0, then time 0 slips in
    // front of it, then 1 lands between them.
    EXPECT_EQ(c.AddKey(2, 20), 0);
    EXPECT_EQ(c.AddKey(0, 0), 0);
    EXPECT_EQ(c.AddKey(1, 10), 1);
    EXPECT_EQ(c.AddKey(1, 99), -1);  // a key already sits there
    ASSERT_EQ(c.length(), 3);
    EXPECT_FLOAT_EQ(c.keys()[2].value, 20);
    // Moving the key at time 0 to time 3 leaves times 1, 2, 3, so the key is re-sorted and its new
    // index, 2, is returned.
    EXPECT_EQ(c.MoveKey(0, Keyframe(3, 30)), 2);
    EXPECT_FLOAT_EQ(c.startTime(), 1);
    EXPECT_FLOAT_EQ(c.endTime(), 3);
    // The constructor sorts too; otherwise the segment would run from time 1 back to 0.
    AnimationCurve unsorted({Keyframe(1, 1), Keyframe(0, 0)});
    EXPECT_NEAR(unsorted.Evaluate(0.5f), 0.5f, 1e-4f);
}

TEST(AnimationCurveTest, ReadsFromJsonSortedAndRejectsBadFields) {
    // The keys are listed backwards, so finding time 0 at index 0 proves sorting on load. Several
    // key fields are left out, which is allowed.
    const Json good = Json::parse(
        R"({"keys":[{"time":1,"value":4},{"time":0,"value":2,"outTangent":0}],"postWrapMode":"Loop"})");
    LoadContext ctx("curve.json");
    AnimationCurve c;
    ASSERT_TRUE(FieldCodec<AnimationCurve>::Read(c, good, ctx)) << ctx.ErrorText();
    EXPECT_FLOAT_EQ(c.keys()[0].time, 0);
    EXPECT_EQ(c.postWrapMode(), CurveWrapMode::Loop);

    SaveContext save;
    AnimationCurve back;
    LoadContext again("again.json");
    // A round trip through Write and Read must give a curve that evaluates the same.
    ASSERT_TRUE(FieldCodec<AnimationCurve>::Read(back, FieldCodec<AnimationCurve>::Write(c, save), again));
    EXPECT_FLOAT_EQ(back.Evaluate(0.5f), c.Evaluate(0.5f));

    LoadContext bad("bad.json");
    AnimationCurve ignored;
    // A misspelled field fails the read instead of being skipped, and the error gives both the
    // path to the key and the wrong name.
    EXPECT_FALSE(FieldCodec<AnimationCurve>::Read(ignored, Json::parse(R"({"keys":[{"time":0,"valu":1}]})"), bad));
    EXPECT_NE(bad.ErrorText().find("$.keys[0]"), std::string::npos) << bad.ErrorText();
    EXPECT_NE(bad.ErrorText().find("valu"), std::string::npos);
    LoadContext badEnum("enum.json");
    // An unknown wrap mode name also fails; it does not fall back to a default.
    EXPECT_FALSE(FieldCodec<AnimationCurve>::Read(ignored, Json::parse(R"({"preWrapMode":"Bounce"})"), badEnum));
}

}  // namespace
}  // namespace sky
