// Random picks, shuffles, sorting and the number and time texts.
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <map>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/math/Random.h"
#include "framework/MathHelper.h"
#include "framework/NumberText.h"

namespace sky {
namespace {

// Checks MathHelper and NumberText. The text formats are driven by tables: a row pairs an input
// with its exact expected text, and a parameterized fixture runs one test per row. The tests after
// the tables call the helpers directly for picks, shuffles, adding without duplicates, sorting by
// distance and the Bezier curve. Random results are checked by a property that holds whatever is
// drawn, or by a frequency over many draws. The distance sort needs a live World, because its
// items are Transforms of game objects.
struct TextCase {
    float seconds;
    const char* text;
};

class ShortTimeTest : public ::testing::TestWithParam<TextCase> {};

TEST_P(ShortTimeTest, HoursAndSecondsDownMinutesUp) {
    // The seconds are floored before the unit is chosen, so 60.5 becomes 60 and stays "60s", and
    // -5.5 becomes "-6s". Above 60 and up to 3600, minutes round up: 61 / 60 gives "2m". Above
    // that, hours round down: 7199 / 3600 gives "1h".
    EXPECT_EQ(MathHelper::ToShortenedTimeString(GetParam().seconds), GetParam().text);
}

// Out-of-range rows are pinned to the largest float below 2^31, 2147483520: divided by 3600 it
// gives 596523 hours, and negated it gives the seconds text. 2e9 still fits, and 2e9 / 3600 gives
// 555555.
INSTANTIATE_TEST_SUITE_P(Table, ShortTimeTest,
                         ::testing::Values(TextCase{0, "0s"}, TextCase{59.9f, "59s"}, TextCase{60, "60s"},
                                           TextCase{60.5f, "60s"}, TextCase{61, "2m"}, TextCase{3599, "60m"},
                                           TextCase{3600, "60m"}, TextCase{3601, "1h"}, TextCase{7199, "1h"},
                                           TextCase{7201, "2h"}, TextCase{-5.5f, "-6s"},
                                           // Beyond what an int holds: a defined text, never a wrapped one.
                                           TextCase{2e9f, "555555h"}, TextCase{1e30f, "596523h"},
                                           TextCase{std::numeric_limits<float>::infinity(), "596523h"},
                                           TextCase{-1e12f, "-2147483520s"},
                                           TextCase{-std::numeric_limits<float>::infinity(), "-2147483520s"},
                                           TextCase{std::numeric_limits<float>::quiet_NaN(), "0s"}));

struct NumberCase {
    int number;
    const char* text;
};

class ShortNumberTest : public ::testing::TestWithParam<NumberCase> {};

TEST_P(ShortNumberTest, OneFractionalDigitWithKOrM) {
    EXPECT_EQ(MathHelper::ToShortenedNumber(GetParam().number), GetParam().text);
}

// The unit is chosen before rounding, so 999999 stays in thousands and 999.999 reads "1000.0k".
// Negative numbers are below the first threshold and stay unshortened.
INSTANTIATE_TEST_SUITE_P(Table, ShortNumberTest,
                         ::testing::Values(NumberCase{999, "999"}, NumberCase{-5000, "-5000"},
                                           NumberCase{1000, "1.0k"}, NumberCase{1500, "1.5k"},
                                           NumberCase{1250, "1.3k"},  // exact tie: away from zero
                                           NumberCase{999999, "1000.0k"}, NumberCase{1000000, "1.0M"},
                                           NumberCase{2500000, "2.5M"}, NumberCase{123456789, "123.5M"}));

struct RoundedCase {
    float value;
    int digits;
    const char* text;
};

class RoundedStringTest : public ::testing::TestWithParam<RoundedCase> {};

TEST_P(RoundedStringTest, WholeNumbersWithoutFraction) {
    EXPECT_EQ(MathHelper::ToRoundedString(GetParam().value, GetParam().digits), GetParam().text);
}

// Half-way values round away from zero, so 0.125 gives "0.13". The float nearest 1.005 lies
// slightly below it, so rounding its exact binary value would give "1.00" and fail this row.
INSTANTIATE_TEST_SUITE_P(Table, RoundedStringTest,
                         ::testing::Values(RoundedCase{3.0f, 2, "3"}, RoundedCase{2.5f, 2, "2.50"},
                                           RoundedCase{0.125f, 2, "0.13"}, RoundedCase{1.005f, 2, "1.01"},
                                           RoundedCase{0.5f, 0, "1"}, RoundedCase{-2.5f, 1, "-2.5"},
                                           RoundedCase{12.345f, 1, "12.3"}, RoundedCase{-4.0f, 3, "-4"}));

struct GeneralCase {
    float value;
    const char* text;
};

class GeneralFloatTextTest : public ::testing::TestWithParam<GeneralCase> {};

// A float's general text keeps 7 significant digits, so float sums read as
// the designer wrote them.
TEST_P(GeneralFloatTextTest, SevenSignificantDigits) {
    EXPECT_EQ(NumberText::General(GetParam().value, 7), GetParam().text);
}

// Floats near ten million are one apart, so 9999999.5f is already stored as 10000000. That has
// eight digits, one more than allowed, and switches to the exponent form, while 1234567 has seven
// and stays plain.
INSTANTIATE_TEST_SUITE_P(Table, GeneralFloatTextTest,
                         ::testing::Values(GeneralCase{1.0f + 0.1f * 9.0f, "1.9"}, GeneralCase{1.0f + 0.1f * 10.0f, "2"},
                                           GeneralCase{1.15f, "1.15"}, GeneralCase{0.0f, "0"}, GeneralCase{-2.5f, "-2.5"},
                                           GeneralCase{1234567.0f, "1234567"}, GeneralCase{9999999.5f, "1E+07"},
                                           GeneralCase{12345678.0f, "1.234568E+07"}, GeneralCase{0.0001f, "0.0001"},
                                           GeneralCase{0.00001f, "1E-05"}, GeneralCase{2.0f / 3.0f, "0.6666667"}));

TEST(MathHelperPicks, ListPickAndShuffle) {
    const std::vector<int> one{7};
    for (int i = 0; i < 5; ++i) EXPECT_EQ(MathHelper::GetRandomElement(one), 7);
    // An empty list has nothing to return and throws, unlike the empty map in the weighted pick,
    // which gives an empty string.
    EXPECT_THROW(MathHelper::GetRandomElement(std::vector<int>{}), std::out_of_range);

    std::vector<int> single{1};
    MathHelper::Shuffle(single);
    EXPECT_EQ(single, (std::vector<int>{1}));
    std::vector<int> many{1, 2, 3, 4, 5, 6, 7, 8};
    MathHelper::Shuffle(many);
    // The shuffled order is unknown, so a sorted copy is compared: this proves that no element was
    // lost or doubled.
    std::vector<int> sorted = many;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(sorted, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8}));
}

TEST(MathHelperPicks, WeightedPickFollowsTheRunningSum) {
    Random::InitState(11);
    std::map<std::string, float> zero{{"only", 0.0f}};
    // A total weight of zero still yields the entry, so callers get an empty string for an empty
    // map but not for an unweighted one.
    EXPECT_EQ(MathHelper::GetRandomElement(zero), "only");
    EXPECT_EQ(MathHelper::GetRandomElement(std::map<std::string, float>{}), "");
    std::map<std::string, float> ab{{"A", 1.0f}, {"B", 3.0f}};
    int b = 0;
    const int n = 4000;
    for (int i = 0; i < n; ++i) b += MathHelper::GetRandomElement(ab) == "B";
    // B holds 3 of the total weight 4, hence 0.75. The standard deviation over 4000 draws is about
    // 0.007, so 0.03 leaves more than four of them as margin.
    EXPECT_NEAR(static_cast<double>(b) / n, 0.75, 0.03);
}

TEST(MathHelperLists, AddUniqueAndSortByDistance) {
    std::vector<int> list;
    // The incoming items are also checked against each other: the second 1 is dropped although the
    // list started empty.
    MathHelper::AddUnique(list, std::vector<int>{1, 1, 2});
    EXPECT_EQ(list, (std::vector<int>{1, 2}));

    // GameObject::Create takes no world argument, so a World has to exist before the loop.
    World world;
    std::vector<Transform*> items;
    for (float d : {5.0f, 1.0f, 3.0f}) {
        GameObject& go = GameObject::Create("T");
        go.transform().SetPosition(Vector3(0, 0, d));
        items.push_back(&go.transform());
    }
    MathHelper::SortByDistance(items, Vector3(0, 0, 0));
    EXPECT_FLOAT_EQ(items[0]->position().z, 1.0f);
    EXPECT_FLOAT_EQ(items[1]->position().z, 3.0f);
    EXPECT_FLOAT_EQ(items[2]->position().z, 5.0f);
    EXPECT_FLOAT_EQ(MathHelper::Distance(*items[0], *items[2]), 4.0f);
    EXPECT_FLOAT_EQ(MathHelper::Distance(Vector3(0, 0, 0), Vector3(3, 4, 0)), 5.0f);
}

TEST(MathHelperLists, CubeBezierIsNotClamped) {
    const Vector3 p0(0, 0, 0), p1(1, 1, 0), p2(2, 1, 0), p3(3, 0, 0);
    EXPECT_EQ(MathHelper::CubeBezier3(p0, p1, p2, p3, 0), p0);
    EXPECT_EQ(MathHelper::CubeBezier3(p0, p1, p2, p3, 1), p3);
    EXPECT_EQ(MathHelper::CubeBezier3(p0, p1, p2, p3, 0.5f), Vector3(1.5f, 0.75f, 0));
    // Outside 0 to 1 the curve extrapolates. At t = 2 the four weights are -1, 6, -12 and 8, so x
    // = 6 - 24 + 24 = 6 and y = 6 - 12 = -6.
    EXPECT_EQ(MathHelper::CubeBezier3(p0, p1, p2, p3, 2.0f), Vector3(6, -6, 0));
}

}  // namespace
}  // namespace sky
