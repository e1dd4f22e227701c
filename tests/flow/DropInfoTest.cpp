// Drop tables: each row rolled on its own, amounts in [min, max), rows
// never merged, and the star test that ignores chances.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <vector>

#include "engine/math/Random.h"
#include "flow/DropInfo.h"

namespace sky {
namespace {

// Rolls drop tables from a fixed random seed and checks which rows drop and in what amounts. Table
// takes rows of type, chance, minimum and maximum, and GetRandomDrop gives one unit for a row that
// dropped, in table order. The amount cases compare the complete set of values seen, so a missing
// value fails as surely as one out of range.
std::unique_ptr<DropInfo> Table(std::vector<DropUnitInfo> rows) {
    auto t = std::make_unique<DropInfo>();
    t->possibleDrop = std::move(rows);
    return t;
}

TEST(DropInfoTest, EmptyTableRollsNothing) {
    Random::InitState(1);
    EXPECT_TRUE(Table({})->GetRandomDrop().empty());
}

struct AmountCase {
    int min, max;
    std::vector<int> expected;  // every amount seen over the rolls, ascending
};

class DropInfoAmountTest : public ::testing::TestWithParam<AmountCase> {};

TEST_P(DropInfoAmountTest, AmountStaysBelowMaxUnlessTheRangeIsEmpty) {
    const AmountCase c = GetParam();
    const auto t = Table({{DropType::Wood, 1.0f, c.min, c.max}});
    Random::InitState(42);
    // The map keeps its keys ascending, so the amounts need no sorting before the comparison.
    std::map<int, int> seen;
    // Enough rolls for the widest range, the five values 1 to 5, to show each of them.
    for (int i = 0; i < 400; ++i) {
        const auto drop = t->GetRandomDrop();
        ASSERT_EQ(drop.size(), 1u) << "a row of chance 1 drops on every roll";
        EXPECT_EQ(drop[0].DropType, DropType::Wood);
        ++seen[drop[0].Amount];
    }
    std::vector<int> amounts;
    for (const auto& [amount, count] : seen) amounts.push_back(amount);
    EXPECT_EQ(amounts, c.expected);
}

INSTANTIATE_TEST_SUITE_P(Ranges, DropInfoAmountTest,
                         ::testing::Values(AmountCase{2, 4, {2, 3}},   // 4 never
                                           AmountCase{3, 3, {3}},      // equal: min
                                           AmountCase{1, 6, {1, 2, 3, 4, 5}},
                                           AmountCase{5, 2, {5}}));    // reversed: min

TEST(DropInfoTest, RowsAreRolledApartAndNeverMerged) {
    const auto t = Table({{DropType::Wood, 1.0f, 1, 1},
                              {DropType::Stars, 0.0f, 1, 1},
                              {DropType::Wood, 1.0f, 2, 2},
                              {DropType::Coal, 0.5f, 1, 1}});
    Random::InitState(7);
    int coal = 0;
    const int rolls = 2000;
    for (int i = 0; i < rolls; ++i) {
        // The fixed positions hold because both Wood rows drop on every roll and Stars on none:
        // Wood 1, Wood 2, then Coal if it came up. Merged rows would show as one Wood of 3.
        const auto drop = t->GetRandomDrop();
        ASSERT_GE(drop.size(), 2u);
        EXPECT_EQ(drop[0].DropType, DropType::Wood);
        EXPECT_EQ(drop[0].Amount, 1);
        EXPECT_EQ(drop[1].DropType, DropType::Wood);
        EXPECT_EQ(drop[1].Amount, 2);
        for (const DropUnit& u : drop) EXPECT_NE(u.DropType, DropType::Stars) << "chance 0 never drops";
        if (drop.size() == 3) {
            EXPECT_EQ(drop[2].DropType, DropType::Coal);
            ++coal;
        }
    }
    // 1000 are expected and 200 allowed either way; the standard deviation is only about 22.
    EXPECT_NEAR(coal, rolls / 2, rolls / 10) << "a row of chance 0.5 drops about every other roll";
}

TEST(DropInfoTest, ContainsDropIgnoresTheChance) {
    const auto t = Table({{DropType::Wood, 1.0f, 1, 1}, {DropType::Stars, 0.0f, 1, 1}});
    EXPECT_TRUE(t->ContainsDrop(DropType::Stars));
    EXPECT_TRUE(t->ContainsDrop(DropType::Wood));
    EXPECT_FALSE(t->ContainsDrop(DropType::Coal));
}

}  // namespace
}  // namespace sky
