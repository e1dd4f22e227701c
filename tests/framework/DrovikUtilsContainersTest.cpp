// Container extensions and the in-front test.
#include <gtest/gtest.h>

#include <any>
#include <deque>
#include <functional>
#include <list>
#include <map>
#include <queue>
#include <set>
#include <string>
#include <unordered_set>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/math/Random.h"
#include "framework/DrovikUtils.h"

namespace sky {
namespace {

// Exercises the DrovikUtils container helpers on plain standard containers, then its in-front test
// on a table of target offsets. NullArgumentText turns an ArgumentNullError into its text, so one
// test can compare every missing-argument message and then show that the containers kept their
// contents. Tests that need game objects declare a World before the first Create call and keep it
// until they end. School stands for any plain value type: its zero enumerator None is what a
// lookup of an absent key gives back.
enum class School { None = 0, Fire = 10, Frost = 20 };

// Runs f and returns the argument text of the ArgumentNullError it raised ("" when none).
template <class F>
std::string NullArgumentText(F f) {
    // Only ArgumentNullError is caught; any other exception leaves the helper and fails the
    // calling test.
    try {
        f();
    } catch (const ArgumentNullError& e) {
        // The exception carries the same text in what() and paramName(), so callers need to
        // compare just the returned one.
        EXPECT_STREQ(e.what(), e.paramName().c_str());
        return e.paramName();
    }
    return "";
}

TEST(DrovikUtilsContainers, MissingArgumentsFailWithTheirFixedTextsBeforeAnyChange) {
    std::vector<int> list{1, 2};
    std::set<int> set{1};
    std::map<int, int> dict{{1, 1}};
    // Typed null variables give each call a concrete container type, which a bare nullptr does not
    // carry.
    const std::vector<int>* none = nullptr;
    const std::map<int, int>* noDict = nullptr;
    std::function<void(int)> noAction;
    std::function<bool(const int&, const int&)> noPredicate;
    std::function<int(int)> noMap;

    EXPECT_EQ(NullArgumentText([&] { DrovikUtils::ForEach(list, noAction); }), "action");
    std::vector<int> empty;
    // An empty list never reaches the action, so this passes only when the action is checked
    // before the loop starts.
    EXPECT_EQ(NullArgumentText([&] { DrovikUtils::ForEach(empty, noAction); }), "action");
    EXPECT_EQ(NullArgumentText([&] { DrovikUtils::AddAll(list, none); }), "Enumerable is null");
    EXPECT_EQ(NullArgumentText([&] { DrovikUtils::AddAll(set, none); }), "Collection is null");
    EXPECT_EQ(NullArgumentText([&] { DrovikUtils::AddAll(dict, noDict); }), "Collection is null");
    EXPECT_EQ(NullArgumentText([&] { DrovikUtils::RemoveAll(set, none); }), "Collection is null");
    EXPECT_EQ(NullArgumentText([&] { DrovikUtils::RemoveAll(dict, noPredicate); }), "Predicate is null");
    EXPECT_EQ(NullArgumentText([&] { DrovikUtils::ConvertCollection(list, noMap); }), "action");
    EXPECT_EQ(NullArgumentText([&] { DrovikUtils::Random(none); }), "enumerable");
    // Every failed call above must have left its target as it was built, for example the list
    // still at 1, 2.
    EXPECT_EQ(list, (std::vector<int>{1, 2}));
    EXPECT_EQ(set.size(), 1u);
    EXPECT_EQ(dict.size(), 1u);
}

TEST(DrovikUtilsContainers, ForEachVisitsInOrderWithIndexAndReturnsTheSource) {
    std::vector<std::string> v{"a", "b", "c"};
    std::string seen;
    auto& back = DrovikUtils::ForEach(v, [&](const std::string& s, int i) { seen += s + std::to_string(i); });
    // Comparing addresses shows that the very same container comes back, not an equal copy.
    EXPECT_EQ(&back, &v);
    EXPECT_EQ(seen, "a0b1c2");
    int calls = 0;
    std::vector<int> empty;
    DrovikUtils::ForEach(empty, [&](int) { ++calls; });
    EXPECT_EQ(calls, 0);

    // Elements held in std::any need the explicit <int>, which names the type each one is cast to
    // before the callback.
    std::vector<std::any> untyped{1, 2, 3};
    int sum = 0;
    DrovikUtils::ForEach<int>(untyped, [&](int x) { sum += x; });
    EXPECT_EQ(sum, 6);
    // The second element holds a string, so its cast to int throws and the error reaches the
    // caller.
    std::vector<std::any> mixed{1, std::string("x")};
    EXPECT_THROW(DrovikUtils::ForEach<int>(mixed, [&](int) {}), std::bad_any_cast);
}

TEST(DrovikUtilsContainers, AddAllKeepsDuplicatesInListsNotInSetsAndExistingDictionaryValues) {
    const std::vector<int> items{1, 1, 2};
    std::vector<int> list;
    std::unordered_set<int> set;
    DrovikUtils::AddAll(list, &items);
    DrovikUtils::AddAll(set, &items);
    EXPECT_EQ(list, (std::vector<int>{1, 1, 2}));
    EXPECT_EQ(set.size(), 2u);

    // K is present in both maps and keeps its old value 1 instead of taking 9; only the absent key
    // L is added.
    std::map<std::string, int> target{{"K", 1}};
    const std::map<std::string, int> more{{"K", 9}, {"L", 2}};
    DrovikUtils::AddAll(target, &more);
    EXPECT_EQ(target, (std::map<std::string, int>{{"K", 1}, {"L", 2}}));

    std::set<int> s{1, 2, 3};
    // 7 is not in the set, and removing it is a quiet no-op; 2 and 3 go and 1 stays.
    const std::vector<int> drop{2, 3, 7};
    DrovikUtils::RemoveAll(s, &drop);
    EXPECT_EQ(s, (std::set<int>{1}));
}

TEST(DrovikUtilsContainers, RemoveAllOnDictionaryByPredicate) {
    // The predicate gets key and value. With v <= 0, the entries holding 0.0 and -1.0 go and the
    // one holding 0.5 stays.
    std::map<int, float> d{{1, 0.5f}, {2, 0.0f}, {3, -1.0f}};
    DrovikUtils::RemoveAll(d, [](const int&, const float& v) { return v <= 0.0f; });
    EXPECT_EQ(d, (std::map<int, float>{{1, 0.5f}}));
    DrovikUtils::RemoveAll(d, [](const int&, const float&) { return false; });
    EXPECT_EQ(d.size(), 1u);
    // Removing every entry checks that the walk over the map survives erasing the element it
    // stands on, down to the last.
    DrovikUtils::RemoveAll(d, [](const int&, const float&) { return true; });
    EXPECT_TRUE(d.empty());
}

TEST(DrovikUtilsContainers, GetAndSetKeepEmptyValuesOut) {
    World world;
    std::map<int, Ref<GameObject>> objects;
    // An absent key yields an empty Ref without inserting one; the size of 1 checked further down
    // would otherwise be 2.
    EXPECT_FALSE(DrovikUtils::Get(objects, 5));
    GameObject& go = GameObject::Create("G");
    DrovikUtils::Set(objects, 1, Ref<GameObject>(&go));
    EXPECT_EQ(DrovikUtils::Get(objects, 1).Get(), &go);
    auto& same = DrovikUtils::Set(objects, 2, Ref<GameObject>());  // empty on an absent key: no change
    EXPECT_EQ(&same, &objects);
    EXPECT_EQ(objects.size(), 1u);
    DrovikUtils::Set(objects, 1, Ref<GameObject>());  // empty on a present key: removed
    EXPECT_TRUE(objects.empty());

    std::map<int, School> schools;
    EXPECT_EQ(DrovikUtils::Get(schools, 3), School::None);
    DrovikUtils::Set(schools, 3, School::Frost);
    DrovikUtils::Set(schools, 3, School::None);  // plain values: add or replace
    // Get would return None for an absent key as well, so at() is used: it throws unless the key
    // is really stored.
    EXPECT_EQ(schools.at(3), School::None);

    // On a sequence, Set appends only values not yet present: 1 is skipped and 2 is added.
    std::vector<int> coll{1};
    DrovikUtils::Set(coll, 1);
    DrovikUtils::Set(coll, 2);
    EXPECT_EQ(coll, (std::vector<int>{1, 2}));
}

TEST(DrovikUtilsContainers, EmptinessAndContainmentTests) {
    std::queue<int> q;
    EXPECT_TRUE(DrovikUtils::IsEmpty(q));
    q.push(1);
    EXPECT_FALSE(DrovikUtils::IsEmpty(q));
    const std::vector<int>* missing = nullptr;
    const std::vector<int> empty;
    const std::vector<int> twelve{1, 2};
    EXPECT_FALSE(DrovikUtils::IsAny(missing));
    EXPECT_FALSE(DrovikUtils::IsAny(&empty));
    EXPECT_TRUE(DrovikUtils::IsAny(&twelve));
    // NotContains is not the plain opposite of containing: a null or empty collection gives false
    // too, so false does not prove that the value is there.
    EXPECT_FALSE(DrovikUtils::NotContains(missing, 3));
    EXPECT_FALSE(DrovikUtils::NotContains(&empty, 3));
    EXPECT_TRUE(DrovikUtils::NotContains(&twelve, 3));
    EXPECT_FALSE(DrovikUtils::NotContains(&twelve, 2));
}

TEST(DrovikUtilsContainers, SmallBuilders) {
    auto defaults = DrovikUtils::GetListWithDefaultValues(std::string("x"), 3);
    EXPECT_EQ(defaults, (std::vector<std::string>{"x", "x", "x"}));
    std::map<int, std::vector<std::string>> groups;
    // The map starts empty, so the first call creates the list for key 4 and the second appends to
    // it.
    DrovikUtils::AddEntity(groups, 4, std::string("a"));
    DrovikUtils::AddEntity(groups, 4, std::string("b"));
    EXPECT_EQ(groups[4], (std::vector<std::string>{"a", "b"}));

    World world;
    GameObject& go = GameObject::Create("G");
    std::vector<Ref<GameObject>> refs{Ref<GameObject>(&go), Ref<GameObject>()};
    // An empty Ref counts as missing, while a plain zero is an ordinary value and does not.
    EXPECT_TRUE(DrovikUtils::ArrayHaveMissings(refs));
    EXPECT_FALSE(DrovikUtils::ArrayHaveMissings(std::vector<int>{0, 0}));
    int* nothing = nullptr;
    int value = 3;
    EXPECT_EQ(DrovikUtils::FirstNotNull({nothing, &value, nothing}), &value);
    EXPECT_EQ(DrovikUtils::FirstNotNull<int*>({nothing, nothing}), nullptr);
    // The source may be any sequence, here a linked list; the result is a vector in the same
    // order.
    const std::list<int> numbers{1, 2, 3};
    EXPECT_EQ(DrovikUtils::ConvertCollection(numbers, [](int x) { return x * 10; }), (std::vector<int>{10, 20, 30}));
}

TEST(DrovikUtilsContainers, RandomPicksFromIndexableAndOtherSequences) {
    // A fixed seed makes the draws below repeatable from run to run.
    Random::InitState(7);
    const std::vector<int> empty;
    const std::vector<int> one{42};
    const std::set<int> three{1, 2, 3};
    // With nothing to pick from, the result is the default value of the element type, 0 for int.
    EXPECT_EQ(DrovikUtils::Random(&empty), 0);
    EXPECT_EQ(DrovikUtils::Random(&one), 42);
    std::set<int> seen;
    // A set has no index operator, so its elements must be reached by walking. With 200 draws over
    // three elements, leaving one out is practically impossible if each can be picked.
    for (int i = 0; i < 200; ++i) seen.insert(DrovikUtils::Random(&three));
    EXPECT_EQ(seen, three);
}

// One row of the table; target is an offset from the player, not a world position.
struct FrontCase {
    const char* name;
    Vector3 target;
    bool inFront;
};

class InFrontOfPlayerTest : public ::testing::TestWithParam<FrontCase> {};

// The player stands at (1, 0, 1) instead of the origin, so a result based on the target's absolute
// position would show up. Its rotation is left at the default, facing +Z.
TEST_P(InFrontOfPlayerTest, ForwardConeOfHalfAngleArccos06) {
    World world;
    GameObject& player = GameObject::Create("Player");
    player.transform().SetPosition(Vector3(1, 0, 1));
    GameObject& target = GameObject::Create("Target");
    target.transform().SetPosition(Vector3(1, 0, 1) + GetParam().target);
    EXPECT_EQ(DrovikUtils::InFrontOfPlayer(target.transform(), player.transform()), GetParam().inFront);
}

// The limit is a dot product above 0.6, about 53 degrees to either side. JustInside gives 3 /
// sqrt(3.9 * 3.9 + 9), about 0.61, and passes; Side gives 0 and fails. SamePosition has no
// direction at all and counts as not in front.
INSTANTIATE_TEST_SUITE_P(Cases, InFrontOfPlayerTest,
                         ::testing::Values(FrontCase{"Ahead", {0, 0, 10}, true},
                                           FrontCase{"AheadAndAbove", {0, 5, 10}, true},
                                           FrontCase{"Side", {10, 0, 0}, false},
                                           // dot exactly 0.6 (3-4-5 triangle): not in front
                                           FrontCase{"OnTheConeEdge", {4, 0, 3}, false},
                                           FrontCase{"JustInside", {3.9f, 0, 3}, true},
                                           FrontCase{"SamePosition", {0, 0, 0}, false},
                                           FrontCase{"Behind", {0, 0, -3}, false}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace sky
