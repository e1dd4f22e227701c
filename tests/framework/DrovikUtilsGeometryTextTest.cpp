// Number tests, geometry, texts, object tests and leaving the game.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/math/Random.h"
#include "framework/DrovikUtils.h"
#include "sdk/platform/DesktopPlatform.h"
#include "sdk/platform/NativeBridge.h"

namespace sky {
namespace {

// Pins down the number, geometry, text and object helpers of DrovikUtils and the two ways of
// leaving the game, mostly by exact results at the limits. FormatNumber and IsIPv4 are driven by
// tables, the rest by direct calls. The platform tests work on the one bridge behind
// NativeBridge::Instance(), so what they define there outlives a test and the last one puts the
// desktop setup back. The constant is the smallest float above 1: just outside the 0 to 1 range,
// yet approximately equal to 1.
const float kNextAfterOne = std::nextafter(1.0f, 2.0f);

TEST(DrovikUtilsNumbers, RangeAndFloatTests) {
    // Both ends belong to the range, so 1 and 2 are each inside 1..2.
    EXPECT_TRUE(DrovikUtils::IsInRange(1.0f, 1.0f, 2.0f));
    EXPECT_TRUE(DrovikUtils::IsInRange(2.0f, 1.0f, 2.0f));
    EXPECT_FALSE(DrovikUtils::IsInRange(2.5f, 1.0f, 2.0f));
    EXPECT_TRUE(DrovikUtils::IsIn01Range(1.0f));
    EXPECT_FALSE(DrovikUtils::IsIn01Range(kNextAfterOne));
    EXPECT_FALSE(DrovikUtils::IsFinite(std::numeric_limits<float>::infinity()));
    EXPECT_FALSE(DrovikUtils::IsFinite(-std::numeric_limits<float>::infinity()));
    EXPECT_FALSE(DrovikUtils::IsFinite(std::numeric_limits<float>::quiet_NaN()));
    EXPECT_TRUE(DrovikUtils::IsFinite(std::numeric_limits<float>::max()));
    // The two values differ by about 0.00000012, within the tolerance; near zero a gap of 0.0001
    // is already too large.
    EXPECT_TRUE(DrovikUtils::IsApproximatelyEqual(1.0f, kNextAfterOne));
    EXPECT_FALSE(DrovikUtils::IsApproximatelyEqual(0.0f, 0.0001f));
    EXPECT_TRUE(DrovikUtils::IsApproximatelyEqual(0.0f, std::numeric_limits<float>::denorm_min()));

    // Each generator serves one overload. Both ranges include the lower end and exclude the upper,
    // so the integer draws can be 3, 4 or 5 but not 6.
    SeededRandom a(5), b(5);
    for (int i = 0; i < 50; ++i) {
        const int n = DrovikUtils::Range(a, 3, 6);
        EXPECT_GE(n, 3);
        EXPECT_LT(n, 6);
        const float f = DrovikUtils::Range(b, -2.0f, 2.0f);
        EXPECT_GE(f, -2.0f);
        EXPECT_LT(f, 2.0f);
    }
}

TEST(DrovikUtilsGeometry, DistancesAndProjection) {
    // The height difference of 12 is ignored; 3 across and 4 deep give 5.
    EXPECT_FLOAT_EQ(DrovikUtils::HorizontalDistance(Vector3(0, 5, 0), Vector3(3, -7, 4)), 5.0f);
    // The line is a segment from x = 0 to x = 2 and the projection is clamped to it: x = 5 lands
    // on the end, x = -5 on the start and x = 1 stays at 1.
    EXPECT_EQ(DrovikUtils::ProjectPointLine(Vector3(5, 1, 0), Vector3(0, 0, 0), Vector3(2, 0, 0)), Vector3(2, 0, 0));
    EXPECT_EQ(DrovikUtils::ProjectPointLine(Vector3(-5, 1, 0), Vector3(0, 0, 0), Vector3(2, 0, 0)), Vector3(0, 0, 0));
    EXPECT_EQ(DrovikUtils::ProjectPointLine(Vector3(1, 3, 0), Vector3(0, 0, 0), Vector3(2, 0, 0)), Vector3(1, 0, 0));
    // A segment of zero length has no direction to project on, so its single point is returned.
    EXPECT_EQ(DrovikUtils::ProjectPointLine(Vector3(1, 3, 0), Vector3(4, 4, 4), Vector3(4, 4, 4)), Vector3(4, 4, 4));
    // The distance goes to the clamped point (2, 0, 0): 3 across and 1 up give sqrt(10). An
    // endless line would give 1.
    EXPECT_FLOAT_EQ(DrovikUtils::DistancePointLine(Vector3(5, 1, 0), Vector3(0, 0, 0), Vector3(2, 0, 0)),
                    std::sqrt(10.0f));
}

TEST(DrovikUtilsGeometry, LookRotationOfATinyDirectionIsTheIdentity) {
    EXPECT_EQ(DrovikUtils::LookRotation(Vector3(0, 0, 0.000009f)), Quaternion::identity());
    const Quaternion q = DrovikUtils::LookRotation(Vector3(1, 0, 0));
    // Rotations are judged by where they carry an axis, since a quaternion and its negative
    // describe the same turn; the margin absorbs rounding.
    EXPECT_LT(Vector3::Distance(q * Vector3::forward(), Vector3(1, 0, 0)), 1e-5f);
    // The second argument sets the up direction: looking along +Z, the object's own up axis is
    // turned to +X.
    const Quaternion up = DrovikUtils::LookRotation(Vector3(0, 0, 1), Vector3(1, 0, 0));
    EXPECT_LT(Vector3::Distance(up * Vector3::up(), Vector3(1, 0, 0)), 1e-5f);
}

TEST(DrovikUtilsGeometry, SpheresTouchingDoNotIntersect) {
    // Centres 2 apart with radii adding up to 2 only touch; the spheres must overlap, as at 1.9,
    // to count.
    EXPECT_FALSE(DrovikUtils::IsIntersect(Sphere({0, 0, 0}, 1), Sphere({2, 0, 0}, 1)));
    EXPECT_TRUE(DrovikUtils::IsIntersect(Sphere({0, 0, 0}, 1), Sphere({1.9f, 0, 0}, 1)));
}

TEST(DrovikUtilsGeometry, RandomPointOnCircleEdgeLiesOnTheHorizontalCircle) {
    Random::InitState(3);
    for (int i = 0; i < 100; ++i) {
        const Vector3 p = DrovikUtils::RandomPointOnCircleEdge(2.5f);
        EXPECT_FLOAT_EQ(p.y, 0.0f);
        const float r = std::sqrt(p.x * p.x + p.z * p.z);
        // The centre itself is accepted besides the edge, so callers should not rely on the point
        // being off the centre.
        EXPECT_TRUE(std::fabs(r - 2.5f) < 1e-4f || r == 0.0f) << r;
    }
}

TEST(DrovikUtilsGeometry, XorFlipsTheLowestBits) {
    // Each number is flipped on its own with 1: binary 10 becomes 11 and 11 becomes 10. For a
    // negative number this still changes the lowest bit only, so -1 becomes -2.
    EXPECT_EQ(DrovikUtils::Xor({2, 3}), (IntPair{3, 2}));
    EXPECT_EQ(DrovikUtils::Xor({-1, 0}), (IntPair{-2, 1}));
}

TEST(DrovikUtilsGeometry, GenerateBezierLine) {
    const Vector3 p0(0, 0, 0), p1(2, 4, 0), p2(4, 0, 0), p3(6, 4, 0);
    // A curve needs at least three points; with fewer the result is empty, not an error.
    EXPECT_TRUE(DrovikUtils::GenerateBezierLine({p0, p1}, 3, 0.5f).empty());
    const auto three = DrovikUtils::GenerateBezierLine({p0, p1, p2}, 3, 0.5f);
    ASSERT_EQ(three.size(), 3u);
    EXPECT_EQ(three[0], p0);
    // Three samples fall at 0, 0.5 and 1 along the curve. The middle one weighs the points 0.25,
    // 0.5 and 0.25, which gives (2, 2, 0).
    EXPECT_EQ(three[1], p0 * 0.25f + p1 * 0.5f + p2 * 0.25f);
    EXPECT_EQ(three[2], p2);

    const auto four = DrovikUtils::GenerateBezierLine({p0, p1, p2, p3}, 4, 0.5f);
    // Four points make two curves of 4 samples each. The first ends and the second begins at the
    // midpoint of p1 and p2, (3, 2, 0), so that point fills both index 3 and index 4.
    ASSERT_EQ(four.size(), 8u);  // (N - 2) * n
    EXPECT_EQ(four.front(), p0);
    EXPECT_EQ(four.back(), p3);
    const Vector3 joint = (p1 + p2) * 0.5f;  // the edge midpoint, twice
    EXPECT_EQ(four[3], joint);
    EXPECT_EQ(four[4], joint);
}

struct FormatCase {
    int number;
    const char* text;
};

class FormatNumberTest : public ::testing::TestWithParam<FormatCase> {};

TEST_P(FormatNumberTest, ShortTextWithKAndMUnits) {
    EXPECT_EQ(DrovikUtils::FormatNumber(GetParam().number), GetParam().text);
}

// Numbers below 10000 stay whole. From there the unit is K or M, with up to two decimals below 100
// units, one from 100 on, and trailing zeros dropped: 12345 gives 12.35K, 123456 gives 123.5K. The
// unit is picked before rounding, so 999999 becomes 1000K and not 1M.
INSTANTIATE_TEST_SUITE_P(Table, FormatNumberTest,
                         ::testing::Values(FormatCase{0, "0"}, FormatCase{-42, "-42"}, FormatCase{9999, "9999"},
                                           FormatCase{10000, "10K"}, FormatCase{12500, "12.5K"},
                                           FormatCase{12345, "12.35K"},  // 12.345: half away from zero
                                           FormatCase{99999, "100K"}, FormatCase{100000, "100K"},
                                           FormatCase{123456, "123.5K"}, FormatCase{999999, "1000K"},
                                           FormatCase{1000000, "1M"}, FormatCase{2500000, "2.5M"},
                                           FormatCase{1234567, "1.23M"}, FormatCase{99999999, "100M"},
                                           FormatCase{100000000, "100M"}, FormatCase{123456789, "123.5M"}));

TEST(DrovikUtilsTexts, TailsContentAndHex) {
    // Asking for more characters than there are returns the whole text.
    EXPECT_EQ(DrovikUtils::GetTail("abc", 5), "abc");
    EXPECT_EQ(DrovikUtils::GetTail("abc", 2), "bc");
    EXPECT_EQ(DrovikUtils::GetTail("abc", 0), "");
    const std::string empty, full = "x";
    EXPECT_FALSE(DrovikUtils::IsHasContent(static_cast<const std::string*>(nullptr)));
    EXPECT_FALSE(DrovikUtils::IsHasContent(&empty));
    EXPECT_TRUE(DrovikUtils::IsHasContent(&full));
    // Blanks between and around the pairs are skipped, and upper and lower case digits both work.
    EXPECT_EQ(DrovikUtils::HexStringToByteArray("0a FF"), (std::vector<std::uint8_t>{10, 255}));
    EXPECT_EQ(DrovikUtils::HexStringToByteArray(" 7f 00 "), (std::vector<std::uint8_t>{127, 0}));
    // Three digits do not form whole bytes, and z is not a hex digit; both are refused with the
    // same exception type.
    EXPECT_THROW(DrovikUtils::HexStringToByteArray("abc"), std::invalid_argument);
    EXPECT_THROW(DrovikUtils::HexStringToByteArray("zz"), std::invalid_argument);
}

struct AddressCase {
    const char* text;
    bool ok;
    const char* address;
};

class IsIPv4Test : public ::testing::TestWithParam<AddressCase> {};

TEST_P(IsIPv4Test, DottedFourPartAddresses) {
    // Starting from a non-empty text shows that a failed parse clears the output instead of
    // leaving the old content.
    std::string address = "junk";
    EXPECT_EQ(DrovikUtils::IsIPv4(GetParam().text, address), GetParam().ok);
    EXPECT_EQ(address, GetParam().address);
}

// Surrounding whitespace is trimmed, as the row ending in a newline shows. Each part may go up to
// 255. Counting parts is not enough: 1..2.3 splits into four, but one is empty.
INSTANTIATE_TEST_SUITE_P(Table, IsIPv4Test,
                         ::testing::Values(AddressCase{"192.168.0.1\n", true, "192.168.0.1"},
                                           AddressCase{"10.0.0.255", true, "10.0.0.255"},
                                           AddressCase{"1.2.3", false, ""}, AddressCase{"1.2.3.4.5", false, ""},
                                           AddressCase{"256.1.1.1", false, ""}, AddressCase{"a.b.c.d", false, ""},
                                           AddressCase{"1..2.3", false, ""}, AddressCase{"   ", false, ""},
                                           AddressCase{"", false, ""}));

TEST(DrovikUtilsObjects, ShallowCloneSharesReferencedObjects) {
    struct Record {
        int n = 0;
        std::shared_ptr<int> shared;
    };
    auto original = std::make_shared<Record>(Record{3, std::make_shared<int>(9)});
    auto copy = DrovikUtils::ShallowClone(original);
    // The copy is a new Record, while its shared member still points to the same int, so a change
    // to that int is seen through both.
    EXPECT_NE(copy, original);
    EXPECT_EQ(copy->n, 3);
    EXPECT_EQ(copy->shared, original->shared);
    std::shared_ptr<Record> none;
    EXPECT_EQ(DrovikUtils::ShallowClone(none), nullptr);
}

TEST(DrovikUtilsObjects, RecursiveFindIsDepthFirstAndSkipsTheStart) {
    World world;
    // The start and two descendants share the name Target: one lies two levels under A, the other
    // directly under the start but after A. Depth-first order finds the deep one first, where a
    // search level by level would find b.
    GameObject& root = GameObject::Create("Target");
    GameObject& a = GameObject::Create("A", &root.transform());
    GameObject& deep = GameObject::Create("Target", &GameObject::Create("A1", &a.transform()).transform());
    GameObject& b = GameObject::Create("Target", &root.transform());
    EXPECT_EQ(DrovikUtils::RecursiveFind(root.transform(), "Target"), &deep.transform());
    EXPECT_EQ(DrovikUtils::RecursiveFind(root.transform(), "A1")->parent(), &a.transform());
    // b carries the name itself but has no children, and the start is not a candidate.
    EXPECT_EQ(DrovikUtils::RecursiveFind(b.transform(), "Target"), nullptr);
    EXPECT_EQ(DrovikUtils::RecursiveFind(root.transform(), "Missing"), nullptr);
}

TEST(DrovikUtilsObjects, AliveTests) {
    World world;
    GameObject& go = GameObject::Create("G");
    Ref<GameObject> ref(&go);
    EXPECT_TRUE(DrovikUtils::IsBeanAlive(ref));
    EXPECT_FALSE(DrovikUtils::IsBeanAlive(Ref<GameObject>()));
    EXPECT_TRUE(DrovikUtils::IsBeanAlive(std::make_shared<int>(1)));
    // The object is destroyed at once, and the same ref then reads as dead without being reset.
    DestroyImmediate(&go);
    EXPECT_FALSE(DrovikUtils::IsBeanAlive(ref));
    EXPECT_TRUE(DrovikUtils::IsObjectNotAlive(ref));
}

TEST(DrovikUtilsPlatform, DesktopQuitAsksTheEngineToQuit) {
    World world;
    InstallDesktopPlatform(NativeBridge::Instance());
    DrovikUtils::ApplicationQuit();
    EXPECT_TRUE(world.quitRequested());
}

TEST(DrovikUtilsPlatform, FromVersion26TheActivityMovesToTheBackground) {
    World world;
    NativeBridge& bridge = NativeBridge::Instance();
    bridge.DefineClass(std::string(platform::kBuildVersionClass)).SetStaticField("SDK_INT", 30);
    auto activity = std::make_shared<NativeObject>("Activity");
    std::vector<bool> calls;
    activity->DefineMethod("moveTaskToBack", [&](std::span<const NativeValue> args) -> NativeValue {
        calls.push_back(std::get<bool>(args[0]));
        return true;
    });
    bridge.DefineClass(std::string(platform::kPlayerClass)).SetStaticField("currentActivity", activity);
    DrovikUtils::ApplicationQuit();
    EXPECT_EQ(calls, (std::vector<bool>{true}));
    // Moving to the background replaces the quit, so the engine must not have been asked to stop
    // as well.
    EXPECT_FALSE(world.quitRequested());

    bridge.DefineClass(std::string(platform::kPlayerClass));  // no activity field: the bridge error passes on
    EXPECT_THROW(DrovikUtils::ApplicationQuit(), NativeBridgeError);
    // The bridge is shared with other tests in the process, so the desktop classes are installed
    // again over the fakes.
    InstallDesktopPlatform(bridge);
}

}  // namespace
}  // namespace sky
