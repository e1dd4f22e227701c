// The shipped loot content: every drop type an authored table, reward or
// need names has a catalogue entry in "LoadingScene" whose template builds
// and gives that type, one pool name per kind; the hub's one-time pickups
// have unique ids and its chests carry their box volume on their own object.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/GameApp.h"
#include "engine/core/AssetDatabase.h"
#include "engine/core/SceneManager.h"
#include "engine/core/World.h"
#include "engine/core/WorldFind.h"
#include "engine/input/InputSystem.h"
#include "engine/log/Log.h"
#include "engine/physics/PhysicsLayers.h"
#include "engine/storage/PlayerPrefs.h"
#include "flow/ActivatableContainer.h"
#include "flow/DropManager.h"
#include "flow/LootObject.h"
#include "framework/SpatialBounds.h"
#include "framework/SystemsManager.h"
#include "services/ConsentStatus.h"
#include "tests/app/ShippedAssetsTestSupport.h"

namespace sky {
namespace {

// Every value under a "DropType" key (table rows, rewards, needs) in the file.
void CollectDropTypes(const nlohmann::json& j, const std::string& file, std::map<DropType, std::string>& out) {
    // Goes depth first into objects and arrays; a plain value under another key adds nothing.
    if (j.is_object()) {
        for (auto it = j.begin(); it != j.end(); ++it) {
            if (it.key() == "DropType") {
                // A number is cast as it stands, with no check that the enum has it. An empty
                // result fails the test, but the walk goes on to the remaining keys.
                std::optional<DropType> type;
                if (it->is_string()) type = EnumParse<DropType>(it->get<std::string>());
                if (it->is_number_integer()) type = static_cast<DropType>(it->get<int>());
                if (type) {
                    // The first file to name a type is kept, so a later failure points at one file
                    // even when several use the type.
                    out.emplace(*type, file);
                } else {
                    ADD_FAILURE() << file << ": unreadable DropType " << it->dump();
                }
            } else {
                CollectDropTypes(*it, file, out);
            }
        }
    } else if (j.is_array()) {
        for (const auto& e : j) CollectDropTypes(e, file, out);
    }
}

class LootContentTest : public test::ShippedAssetsTest {};

TEST_F(LootContentTest, EveryTypeTheContentNamesHasATemplateOfThatTypeInTheCatalogue) {
    std::map<DropType, std::string> named;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(kAssets)) {
        if (entry.path().extension() != ".json") continue;
        std::ifstream in(entry.path());
        // Exceptions are off: broken JSON comes back as a discarded value, and the assertion can
        // name the file instead of the parser throwing.
        const nlohmann::json j = nlohmann::json::parse(in, nullptr, false);
        ASSERT_FALSE(j.is_discarded()) << entry.path();
        CollectDropTypes(j, std::filesystem::relative(entry.path(), kAssets).string(), named);
    }
    // Keeps the loop below from passing on nothing: with no types collected, none would be
    // checked.
    ASSERT_GE(named.size(), 10u) << "the tables and the chest needs name the types";

    // Set up before the world, so that errors logged while the scene loads count in the check at
    // the end.
    LogCapture log;
    World world;
    ASSERT_NE(world.System<SceneManager>().LoadScene("LoadingScene"), nullptr);
    const DropManager* drops = world.FindObjectOfType<DropManager>(true);
    ASSERT_NE(drops, nullptr);
    for (const auto& [type, file] : named) {
        const WorldLootInfo info = drops->GetWorldLootInfo(type);
        const LootObject* tmpl = info.lootObjectPrefab.Get();
        // The lookup gives an entry, not a pointer, so a missing type shows only in the entry's
        // own dropType. Both assertions stop the test before the template is dereferenced.
        ASSERT_EQ(info.dropType, type) << EnumToString(type) << " (named in " << file << ") has no catalogue entry";
        ASSERT_NE(tmpl, nullptr) << EnumToString(type) << ": no template";
        EXPECT_EQ(tmpl->GetLootType(), type) << info.lootObjectPrefab.prefab()->assetPath();
        EXPECT_NE(info.icon, nullptr) << EnumToString(type) << ": no icon";
    }
    // Runs over the whole catalogue, kinds that no file names included. Inserting a name already
    // in the set gives false, so the second of two equal names is reported.
    std::set<std::string> poolNames;
    for (const WorldLootInfo& e : drops->worldLootInfos)
        EXPECT_TRUE(poolNames.insert(e.lootObjectPrefab.name()).second) << "two kinds share the pool name "
                                                                         << e.lootObjectPrefab.name();
    EXPECT_EQ(log.Count(LogLevel::Error), 0u) << (log.Lines().empty() ? "" : log.Lines().front().text);
}

TEST_F(LootContentTest, TheHubsOneTimePickupsAndChestsAreSound) {
    World world;
    Scene* hub = world.System<SceneManager>().LoadScene("Hub_Scene_New");
    ASSERT_NE(hub, nullptr);
    std::set<std::string> ids;
    for (const LootObject* loot : world.FindObjectsOfType<LootObject>(true)) {
        // Only pickups flagged to spawn once by id are held to the id rules.
        if (!loot->SpawnOnceByID()) continue;
        EXPECT_FALSE(loot->ID().empty()) << loot->gameObject().name();
        EXPECT_TRUE(ids.insert(loot->ID()).second) << "id used twice: " << loot->ID();
    }
    EXPECT_FALSE(ids.empty());
    int free = 0, needing = 0, premium = 0, hidden = 0;
    for (const ActivatableContainer* chest : world.FindObjectsOfType<ActivatableContainer>(true)) {
        EXPECT_NE(chest->GetComponent<SpatialBounds>(), nullptr) << chest->gameObject().name() << ": its box volume";
        EXPECT_NE(chest->GetDropInfo(), nullptr) << chest->gameObject().name();
        EXPECT_TRUE(chest->lootPivot && chest->depositPivot) << chest->gameObject().name();
        // The order decides: a premium chest counts as premium even if it is hidden or has needs,
        // and a hidden one as hidden whatever its needs. Each chest adds to one count, so the four
        // expectations at the end also fix the total at four chests.
        if (chest->IsPremium()) ++premium;
        else if (!chest->isVisible) ++hidden;
        else if (chest->neededResources.empty()) ++free;
        else ++needing;
        // Outside the chain above, so premium and hidden chests with needs must have their slot
        // prefab and list too.
        if (!chest->neededResources.empty()) {
            EXPECT_TRUE(chest->resSlotPrefab && chest->listTransform) << chest->gameObject().name();
        }
    }
    EXPECT_EQ(free, 1);
    EXPECT_EQ(needing, 1);
    EXPECT_EQ(premium, 1);
    EXPECT_EQ(hidden, 1);
}

}  // namespace
}  // namespace sky
