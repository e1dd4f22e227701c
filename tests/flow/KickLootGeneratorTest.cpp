// The kickable loot object: its table thrown once per kick it has, the scale
// shaken and back where it was.
#include <memory>

#include "flow/DropInfo.h"
#include "flow/KickLootGenerator.h"
#include "tests/flow/LootTestSupport.h"

namespace sky::test {
namespace {

class KickLootGeneratorTest : public LootTest {};

TEST_F(KickLootGeneratorTest, EachKickItHasThrowsItsTableAndShakesItsScale) {
    Boot();
    DropInfo table;
    table.possibleDrop.push_back({DropType::SoftCurrency, 1.0f, 2, 2});
    GameObject& crate = GameObject::Create("Crate");
    crate.transform().SetPosition({4, 0.5f, 4});
    crate.transform().SetLocalScale({1, 2, 1});
    KickLootGenerator& kick = crate.AddComponent<KickLootGenerator>();
    kick.dropInfo = Ref<DropInfo>(&table);
    kick.maxKicksCount = 2;
    world->Step();

    kick.Kick();
    world->Step();
    EXPECT_NE(crate.transform().localScale(), Vector3(1, 2, 1)) << "shaking";
    kick.Kick();
    kick.Kick();
    EXPECT_EQ(drops->TrackedCount(), 4u) << "two throws of two coins";
    EXPECT_EQ(kick.KicksCountLeft(), 0);
    StepSeconds(0.6f);
    EXPECT_EQ(crate.transform().localScale(), Vector3(1, 2, 1));
}

}  // namespace
}  // namespace sky::test
