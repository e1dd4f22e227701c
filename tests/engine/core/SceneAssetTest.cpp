// Data assets and prefabs through AssetDatabase: one shared instance per
// path, references between assets, clear errors and no partial caching.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/ObjectTable.h"
#include "engine/log/Log.h"
#include "tests/engine/core/scene_test_types.h"

namespace sky::scenetest {
namespace {

using AssetTest = SceneFixture;

// All three spellings name one file, so the cache has to look assets up by a normalised path, with
// "." and ".." folded away. Comparing the raw pointers proves that one object is shared; equal
// field values would also pass for separate copies.
TEST_F(AssetTest, SamePathGivesTheSameInstanceWhateverTheSpelling) {
    Ref<WeaponInfo> a = AssetDatabase::Load<WeaponInfo>("scenes/data/Sword.json");
    Ref<WeaponInfo> b = AssetDatabase::Load<WeaponInfo>("scenes/data/./Sword.json");
    Ref<WeaponInfo> c = AssetDatabase::Load<WeaponInfo>("scenes/prefabs/../data/Sword.json");
    ASSERT_TRUE(a);
    EXPECT_EQ(a.Get(), b.Get());
    EXPECT_EQ(a.Get(), c.Get());
    EXPECT_EQ(a->assetPath(), "scenes/data/Sword.json");
    EXPECT_EQ(a->name(), "Sword");
    EXPECT_EQ(AssetDatabase::PathOf(*a), "scenes/data/Sword.json");
    // Three loads but one AfterLoad call: a cache hit must not run the hook again.
    EXPECT_EQ(a->afterLoadCalls, 1);
}

TEST_F(AssetTest, ReadsFieldsAndResolvesAssetsThatReferToEachOther) {
    Ref<WeaponInfo> sword = AssetDatabase::Load<WeaponInfo>("scenes/data/Sword.json");
    ASSERT_TRUE(sword);
    EXPECT_EQ(sword->damage, 12);
    EXPECT_FLOAT_EQ(sword->range, 1.5f);
    EXPECT_EQ(sword->tags, (std::vector<std::string>{"sharp", "metal"}));
    EXPECT_FLOAT_EQ(sword->tint.a, 1.0f);  // [r, g, b] is opaque
    ASSERT_TRUE(sword->upgrade);
    EXPECT_EQ(sword->upgrade->damage, 30);
    // Sword upgrades to GreatSword, which upgrades back to Sword. The loader has to hand out the
    // first Sword while it is still being read, or the cycle would recurse or yield a second copy.
    EXPECT_EQ(sword->upgrade->upgrade.Get(), sword.Get());
    EXPECT_EQ(sword->upgrade.Get(), AssetDatabase::Load<WeaponInfo>("scenes/data/GreatSword.json").Get());
    // Even around a cycle, references must be in place before AfterLoad runs.
    EXPECT_TRUE(sword->upgradeSetAtAfterLoad);
}

TEST_F(AssetTest, FailedLoadReturnsEmptyLogsFileAndPathAndCachesNothingItPulledIn) {
    LogCapture log;
    // Taken before the load, so the comparison at the end catches objects left behind by the
    // failure.
    const std::size_t live = ObjectTable::LiveCount();
    Ref<WeaponInfo> kit = AssetDatabase::Load<WeaponInfo>("scenes/data/Kit.json");
    EXPECT_FALSE(kit);
    EXPECT_TRUE(log.Contains(AssetDatabase::DisplayName("scenes/data/BadPart.json") + ": $.fields.damage: expected a whole number"))
        << (log.Lines().empty() ? "" : log.Lines().back().text);
    // A nested failure is logged for both files: the part with its own bad field, then the kit
    // with the reference that failed. Indexes start at 0, so parts[1] is the second entry.
    EXPECT_TRUE(log.Contains("Kit.json: $.fields.parts[1]: cannot load asset"));
    // Part.json loaded fine on its way but goes with the failed Kit.json.
    EXPECT_FALSE(AssetDatabase::IsLoaded("scenes/data/Kit.json"));
    EXPECT_FALSE(AssetDatabase::IsLoaded("scenes/data/Part.json"));
    EXPECT_EQ(AssetDatabase::LoadedCount(), 0u);
    EXPECT_EQ(ObjectTable::LiveCount(), live);
    // Loading it alone still works.
    EXPECT_TRUE(AssetDatabase::Load<WeaponInfo>("scenes/data/Part.json"));
}

struct AssetErrorCase {
    const char* path;
    const char* message;
};

class AssetErrorTest : public AssetTest, public ::testing::WithParamInterface<AssetErrorCase> {};

TEST_P(AssetErrorTest, ReportsFileAndPath) {
    std::string error;
    EXPECT_EQ(AssetDatabase::TryLoad<WeaponInfo>(GetParam().path, error), nullptr);
    // rfind with start 0 can match only at the beginning of the string, so a result of 0 means the
    // error starts with the file name.
    EXPECT_EQ(error.rfind(AssetDatabase::DisplayName(GetParam().path), 0), 0u) << error;
    EXPECT_NE(error.find(GetParam().message), std::string::npos) << error;
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, AssetErrorTest,
    ::testing::Values(AssetErrorCase{"scenes/data/NoSuch.json", ": cannot open the file"},
                      AssetErrorCase{"scenes/data/UnknownType.json", ": $.type: unknown type \"NoSuchAsset\""},
                      AssetErrorCase{"scenes/data/ComponentType.json", ": $.type: type \"Probe\" is not a data asset type"},
                      AssetErrorCase{"scenes/data/ExtraKey.json", ": $.comment: unknown key"},
                      AssetErrorCase{"scenes/data/Armor.json", ": $.type: the asset is a ArmorInfo, expected WeaponInfo"},
                      AssetErrorCase{"scenes/prefabs/Bot.json", ": $: the asset is a Prefab, expected WeaponInfo"}));

// The refused request must not leave Armor.json in a state that breaks a later load with the right
// type.
TEST_F(AssetTest, WrongTypeRequestLeavesTheAssetUsableAsItsOwnType) {
    std::string error;
    EXPECT_EQ(AssetDatabase::TryLoad<WeaponInfo>("scenes/data/Armor.json", error), nullptr);
    Ref<ArmorInfo> armor = AssetDatabase::Load<ArmorInfo>("scenes/data/Armor.json");
    ASSERT_TRUE(armor);
    EXPECT_EQ(armor->armor, 4);
}

TEST_F(AssetTest, PrefabIsCachedParsedJsonNamedAfterItsRoot) {
    Ref<Prefab> a = AssetDatabase::Load<Prefab>("scenes/prefabs/Bot.json");
    ASSERT_TRUE(a);
    EXPECT_EQ(a.Get(), AssetDatabase::Load<Prefab>("scenes/prefabs/Bot.json").Get());
    EXPECT_EQ(a->name(), "Bot");
    EXPECT_EQ(a->root()["tag"], "Enemy");
}

TEST_F(AssetTest, UnloadAllEmptiesHandles) {
    Ref<WeaponInfo> a = AssetDatabase::Load<WeaponInfo>("scenes/data/Part.json");
    ASSERT_TRUE(a);
    // The handle is still held here, so holding a Ref does not keep an asset alive through
    // UnloadAll. The Ref reads as empty instead of dangling, and needs a check before use
    // afterwards.
    AssetDatabase::UnloadAll();
    EXPECT_FALSE(a);
    EXPECT_FALSE(AssetDatabase::IsLoaded("scenes/data/Part.json"));
}

}  // namespace
}  // namespace sky::scenetest
