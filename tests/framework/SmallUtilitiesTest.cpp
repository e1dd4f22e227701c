// Bezier curve, horizontal distance, texture sizes, bit conversions, byte
// images and component copies.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "framework/BezierCurve.h"
#include "framework/CastingHelper.h"
#include "framework/ComponentExtensions.h"
#include "framework/DrovikUtils.h"
#include "framework/RegisterFrameworkTypes.h"
#include "framework/RenderTextureUtil.h"
#include "framework/VectorUtils.h"

namespace sky {
namespace {

// Checks small helpers that work on plain values, then those that copy fields between components.
// The value helpers are compared with results worked out by hand, including inputs at and beyond
// their limits. The component tests define their own classes, whose Describe functions list the
// fields by name; the copy relies on those descriptions, which is why each class is registered
// before use. For the curve, 0.25 gives the three points weights of 0.5625, 0.375 and 0.0625,
// hence x = 0.375 + 0.125 = 0.5 and y = 0.75.
TEST(BezierCurve, QuadraticPointClampedToItsEnds) {
    const Vector3 s(0, 0, 0), m(1, 2, 0), e(2, 0, 0);
    EXPECT_EQ(BezierCurve::GetCurvedPosition(0.5f, s, m, e), Vector3(1, 1, 0));
    EXPECT_EQ(BezierCurve::GetCurvedPosition(0.25f, s, m, e), Vector3(0.5f, 0.75f, 0));
    EXPECT_EQ(BezierCurve::GetCurvedPosition(-1.0f, s, m, e), s);
    EXPECT_EQ(BezierCurve::GetCurvedPosition(0.0f, s, m, e), s);
    EXPECT_EQ(BezierCurve::GetCurvedPosition(2.0f, s, m, e), e);
}

// The offsets are 3 in x and 4 in z, giving 5; with the height difference of 12 the result would
// be 13.
TEST(VectorUtils, DistanceZXIgnoresHeight) {
    EXPECT_FLOAT_EQ(VectorUtils::DistanceZX(Vector3(0, 5, 0), Vector3(3, -7, 4)), 5.0f);
}

struct SizeCase {
    IntPair in;
    bool lowMemory;
    IntPair out;
};

class TextureSizeTest : public ::testing::TestWithParam<SizeCase> {};

TEST_P(TextureSizeTest, LimitedForTheMemoryClass) {
    EXPECT_EQ(RenderTextureUtil::GetTextureSizeBySystemMemory(GetParam().in, GetParam().lowMemory), GetParam().out);
}

// 4096 by 1024 is scaled by a quarter on both sides, so the shape is kept, and it comes out alike
// for both memory classes. 8192 by 4 shrinks by a factor of eight, which would leave 0.5 for the
// height, so the lower limit of 2 applies as it does for 1 by 1. 2048 by 2048 is halved only when
// memory is low.
INSTANTIATE_TEST_SUITE_P(Table, TextureSizeTest,
                         ::testing::Values(SizeCase{{1, 1}, false, {2, 2}}, SizeCase{{2048, 2048}, false, {2048, 2048}},
                                           SizeCase{{2048, 2048}, true, {1024, 1024}},
                                           SizeCase{{4096, 1024}, false, {1024, 256}},
                                           SizeCase{{4096, 1024}, true, {1024, 256}},
                                           SizeCase{{8192, 4}, false, {1024, 2}}));

TEST(BitwiseConvert, SameBitsReadAsAnotherType) {
    // 1.0f has sign 0, a biased exponent of 127 and a zero fraction, so its bits read as 127 *
    // 2^23 = 1065353216.
    EXPECT_EQ(DrovikUtils::BitwiseToUint(1.0f), 1065353216u);
    EXPECT_EQ(DrovikUtils::BitwiseToFloat(1065353216u), 1.0f);
    // All 32 bits set mean -1 in two's complement; the next line goes the other way.
    EXPECT_EQ(DrovikUtils::BitwiseToInt(std::numeric_limits<std::uint32_t>::max()), -1);
    EXPECT_EQ(DrovikUtils::BitwiseToUint(std::int32_t{-1}), 0xFFFFFFFFu);
}

// Has only trivially copyable members, so copying it byte by byte is a valid way to store and
// restore it.
struct Packet {
    std::int32_t id;
    float value;
    std::uint8_t flags[4];
};

TEST(CastingHelper, ByteImageRoundTripAndShortArrays) {
    const Packet p{7, 2.5f, {1, 2, 3, 4}};
    const auto bytes = CastingHelper::CastToArray(p);
    ASSERT_EQ(bytes.size(), sizeof(Packet));
    const Packet back = CastingHelper::CastToStruct<Packet>(bytes);
    EXPECT_EQ(back.id, 7);
    EXPECT_EQ(back.value, 2.5f);
    EXPECT_EQ(back.flags[3], 4);
    std::vector<std::uint8_t> longer = bytes;
    // Bytes past sizeof(Packet) are ignored, so a longer array still converts.
    longer.push_back(99);
    EXPECT_EQ(CastingHelper::CastToStruct<Packet>(longer).id, 7);
    // One byte too few is refused with an exception, and so is an empty array.
    const std::vector<std::uint8_t> shorter(bytes.begin(), bytes.end() - 1);
    EXPECT_THROW(CastingHelper::CastToStruct<Packet>(shorter), std::invalid_argument);
    EXPECT_THROW(CastingHelper::CastToStruct<Packet>(std::vector<std::uint8_t>{}), std::invalid_argument);
}

// speed and label sit at this level and volume one level down, so a full copy of a LoudTuning has
// to follow the Base links.
class Tuning : public MonoBehaviour {
public:
    static void Describe(TypeBuilder<Tuning>& t) {
        t.Base<MonoBehaviour>();
        t.Field("speed", &Tuning::speed);
        t.Field("label", &Tuning::label);
    }
    float speed = 1.0f;
    std::string label = "a";
};
class LoudTuning : public Tuning {
public:
    static void Describe(TypeBuilder<LoudTuning>& t) {
        t.Base<Tuning>();
        t.Field("volume", &LoudTuning::volume);
    }
    int volume = 0;
};

TEST(ComponentExtensions, CopiesFieldsOfTheWholeClassChain) {
    RegisterFrameworkTypes(TypeRegistry::Global());
    TypeRegistry::Global().Register<Tuning>("Test.Tuning");
    TypeRegistry::Global().Register<LoudTuning>("Test.LoudTuning");
    World world;
    auto& from = GameObject::Create("From").AddComponent<LoudTuning>();
    from.speed = 4.5f;
    from.label = "fast";
    from.volume = 11;
    auto& to = GameObject::Create("To").AddComponent<LoudTuning>();
    EXPECT_EQ(ComponentExtensions::GetCopyOf(to, from), &to);
    EXPECT_EQ(to.speed, 4.5f);
    EXPECT_EQ(to.label, "fast");
    EXPECT_EQ(to.volume, 11);
}

// Covers four reference fields: an object, a component, a list of objects, and one whose target is
// destroyed before the copy.
class Wiring : public MonoBehaviour {
public:
    static void Describe(TypeBuilder<Wiring>& t) {
        t.Base<MonoBehaviour>();
        t.Field("target", &Wiring::target);
        t.Field("pivot", &Wiring::pivot);
        t.Field("chain", &Wiring::chain);
        t.Field("gone", &Wiring::gone);
    }
    Ref<GameObject> target;
    Ref<Transform> pivot;
    std::vector<Ref<GameObject>> chain;
    Ref<GameObject> gone;
};

TEST(ComponentExtensions, ReferencesAreCopiedAsTheSameTargets) {
    RegisterFrameworkTypes(TypeRegistry::Global());
    TypeRegistry::Global().Register<Wiring>("Test.Wiring");
    World world;
    GameObject& a = GameObject::Create("A");
    GameObject& b = GameObject::Create("B");
    GameObject& doomed = GameObject::Create("Doomed");
    auto& from = GameObject::Create("From").AddComponent<Wiring>();
    from.target = &a;
    from.pivot = &b.transform();
    from.chain = {Ref<GameObject>(&b), Ref<GameObject>(&a)};
    from.gone = &doomed;
    // Destroying the target empties from.gone, so the copy meets a reference that leads nowhere
    // and must come out empty as well.
    DestroyImmediate(&doomed);

    // Adds a new component and fills it from the source; the result would be null if the copy were
    // refused.
    auto* copy = ComponentExtensions::AddComponent<Wiring>(GameObject::Create("To"), from);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->target.Get(), &a);
    EXPECT_EQ(copy->pivot.Get(), &b.transform());
    ASSERT_EQ(copy->chain.size(), 2u);
    EXPECT_EQ(copy->chain[0].Get(), &b);
    EXPECT_EQ(copy->chain[1].Get(), &a);
    EXPECT_FALSE(copy->gone);
}

// LoudTuning derives from Tuning, so the call compiles, but the copy compares exact classes and
// refuses even a derived source.
TEST(ComponentExtensions, DifferentExactClassesAreRefusedWithTheLogText) {
    RegisterFrameworkTypes(TypeRegistry::Global());
    TypeRegistry::Global().Register<Tuning>("Test.Tuning");
    TypeRegistry::Global().Register<LoudTuning>("Test.LoudTuning");
    World world;
    auto& loud = GameObject::Create("Loud").AddComponent<LoudTuning>();
    loud.speed = 9.0f;
    GameObject& target = GameObject::Create("Target");
    LogCapture capture;
    Tuning* added = ComponentExtensions::AddComponent<Tuning>(target, loud);
    EXPECT_EQ(added, nullptr);
    Tuning* stays = target.GetComponent<Tuning>();
    ASSERT_NE(stays, nullptr);  // the new, unfilled component stays
    // 1.0 is the default from the class, so nothing of the source's 9.0 was written before the
    // refusal.
    EXPECT_EQ(stays->speed, 1.0f);
    ASSERT_EQ(capture.Count(LogLevel::Error), 1u);
    // The text gives the target's class and object first and the source's second.
    EXPECT_EQ(capture.Lines()[0].text,
              "The type \"sky::(anonymous namespace)::Tuning\" of \"Target (sky::(anonymous namespace)::Tuning)\" "
              "does not match the type \"sky::(anonymous namespace)::LoudTuning\" of \"Loud "
              "(sky::(anonymous namespace)::LoudTuning)\"!");
}

}  // namespace
}  // namespace sky
