// The schools' conflict table read either way, and how a school is named to
// the player, numbers without a member included.
#include <gtest/gtest.h>

#include "hero/IHittable.h"
#include "hero/MagicSchool.h"

namespace sky {
namespace {

TEST(IHittableTest, SchoolsConflictWhenEitherEntryListsTheOther) {
    using S = MagicSchool;
    struct Case {
        S a, b;
        bool conflict;
    };
    const Case cases[] = {
        {S::Fire, S::Frost, true},     {S::Frost, S::Fire, true},     {S::Water, S::Fire, true},
        {S::Fire, S::Water, true},     {S::Ironman, S::Frost, true},  {S::Poison, S::Ironman, true},
        {S::Frost, S::Frost, false},   {S::Water, S::Frost, false},   {S::Water, S::Ironman, false},
        {S::Electricity, S::Fire, false}, {S::None, S::Poison, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(IHittable::AreConflicting(c.a, c.b), c.conflict) << EnumName(c.a) << " " << EnumName(c.b);
    }
    ASSERT_EQ(IHittable::ConflictingMagic().size(), 3u);
    EXPECT_EQ(IHittable::ConflictingMagic()[0].second,
              (std::vector<S>{S::Frost, S::Poison, S::Water}));  // the order conflicts are found in
}

TEST(IHittableTest, SchoolsAreNamedUpperCaseAndUnknownNumbersKeepTheirValue) {
    EXPECT_EQ(MagicSchoolDisplayName(MagicSchool::Telekinesis), "TELEKINESIS");
    EXPECT_EQ(MagicSchoolDisplayName(MagicSchool::PunchHulk), "PUNCHHULK");
    EXPECT_EQ(MagicSchoolDisplayName(static_cast<MagicSchool>(33)), "33");
}

}  // namespace
}  // namespace sky
