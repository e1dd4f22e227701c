// The shipped world prefabs: each builds without a logged error, carries
// its prop on the root under a name of its own (the pool key), and keeps
// the traps the game relies on (tags, trigger volumes, layers, a bar in its
// own container, an intact metal box that does not move).
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

#include "bots/BotCanvas.h"
#include "engine/core/AssetDatabase.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Prefab.h"
#include "engine/log/Log.h"
#include "engine/physics/Collider.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/PhysicsLayers.h"
#include "engine/ui/Image.h"
#include "tests/world/WorldTestSupport.h"
#include "world/BarrelDestructibleProps.h"
#include "world/DamageActivator.h"
#include "world/DestroyedPart.h"
#include "world/ExplodablePropsHolder.h"
#include "world/HydrantProps.h"
#include "world/HydrantPuddle.h"
#include "world/MetalBoxProp.h"
#include "world/WoodenBlock.h"

namespace sky::test {
namespace {

class WorldContentTest : public WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        // The barrel test looks layers up by name, which needs the table.
        LoadLayerTable();
        BootWorld();
    }

    // Builds one prefab at the origin and fails the test if that logs an error. The path goes into
    // each message, because one test calls this for a whole folder.
    GameObject& Place(const std::string& path) {
        // The capture lives only within this call, so errors from an earlier prefab are not
        // counted against this one.
        LogCapture log;
        GameObject* go = Instantiate(path, Vector3::zero(), Quaternion::identity());
        EXPECT_NE(go, nullptr) << path;
        EXPECT_EQ(log.Count(LogLevel::Error), 0u) << path;
        return *go;
    }
};

TEST_F(WorldContentTest, EveryWorldPrefabBuildsUnderARootNameOfItsOwn) {
    // Filled over the whole loop, so a name is compared with those of all prefabs placed before
    // it.
    std::set<std::string> names;
    const auto dir = std::filesystem::path(SKYCASTER_SOURCE_DIR) / "assets/prefabs/world";
    // Reads the folder itself, so a newly added prefab is checked without a change here. Every
    // entry is taken for a prefab, and subfolders are not searched.
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        const std::string path = "prefabs/world/" + entry.path().filename().string();
        GameObject& go = Place(path);
        // The insert reports false when the name is already there, which is how a duplicate shows.
        EXPECT_TRUE(names.insert(go.name()).second) << "two templates named " << go.name();
        // Looks at the root object only, so a prop that sits on a child is not checked for its
        // tag.
        if (auto* prop = go.GetComponent<BaseDestructibleProps>()) {
            EXPECT_EQ(go.tag(), "DestructibleObstacle") << path;
            // The bar is optional for a prop, but where there is one it must not hang directly
            // under the root.
            if (prop->hpBar) {
                EXPECT_NE(prop->hpBar->transform().parent(), &go.transform()) << path;
            }
        }
        if (go.GetComponent<DamageActivator>()) {
            EXPECT_EQ(go.tag(), "DestructibleObstacle") << path;
        }
        if (auto* canvas = go.GetComponentInChildren<BotCanvas>(true)) {
            // Unlike a prop, a canvas must have a bar. The assertion also protects the next line,
            // which reads through it.
            ASSERT_TRUE(canvas->hpBar) << path;
            EXPECT_NE(canvas->hpBar->transform().parent(), &canvas->transform()) << "the bar has its own container";
        }
    }
    // Without this, an empty folder would pass, since the loop would have nothing to check.
    EXPECT_GE(names.size(), 15u);
}

TEST_F(WorldContentTest, TheBarrelSearchesBotsAndPartsAndSetsOffOnGlass) {
    GameObject& go = Place("prefabs/world/Barrel.json");
    const auto& barrel = *go.GetComponent<BarrelDestructibleProps>();
    // A mask holds one bit per layer, so a layer numbered 3 would be the bit 1 << 3 = 8. A result
    // other than 0 means the mask includes that layer.
    EXPECT_NE(barrel.enemyLayerMask & (1 << LayerMask::NameToLayer("Enemy")), 0);
    EXPECT_NE(barrel.enemyLayerMask & (1 << LayerMask::NameToLayer("Obstacles")), 0);
    EXPECT_NE(barrel.collisionMask & (1 << LayerMask::NameToLayer("Glass")), 0);
    // Stops the test before the debuff's school is read through an empty reference.
    ASSERT_TRUE(barrel.debuffInfo);
    EXPECT_EQ(barrel.debuffInfo->debuffSchool, MagicSchool::Fire);
    // After a frame in the world the barrel must still be there: it does not go off merely by
    // being placed.
    Step();
    EXPECT_TRUE(go.activeSelf());
}

TEST_F(WorldContentTest, AnIntactMetalBoxIsKinematicAndTheHydrantsPuddleIsATrigger) {
    GameObject& box = Place("prefabs/world/MetalBox.json");
    // The box gets one frame before its body is read.
    Step();
    EXPECT_TRUE(box.GetComponent<MetalBoxProp>()->rb->isKinematic());
    GameObject& hydrant = Place("prefabs/world/Hydrant.json");
    // The puddle starts inactive, so the search has to include inactive children to find it.
    const HydrantPuddle* puddle = hydrant.GetComponentInChildren<HydrantPuddle>(true);
    ASSERT_NE(puddle, nullptr);
    EXPECT_TRUE(puddle->GetComponent<Collider>()->isTrigger());
    EXPECT_EQ(puddle->gameObject().activeSelf(), false) << "dry until it breaks";
}

}  // namespace
}  // namespace sky::test
