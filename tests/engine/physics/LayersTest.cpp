// The layer table asset, LayerMask, the per-world matrix and bad tables.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/LoadContext.h"
#include "engine/log/Log.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsLayers.h"
#include "tests/engine/physics/physics_test_util.h"
#include "tests/support/BrokenJson.h"

namespace sky::physicstest {
namespace {

// Checks the layer table from its names to its use: lookups both ways, masks built from names, the
// ignore matrix that each world copies, and the reading of tables and mask fields from JSON. The
// table is global and shared by all tests, so a refused file must leave it as it was. The ignore
// calls act on the current world only, and a new world starts again from the table.
class LayersTest : public PhysicsFixture {};

TEST_F(LayersTest, TheShippedTableNamesTheEngineAndGameLayersAtFixedNumbers) {
    // Stored masks and other data hold layer numbers, so moving a name to another number would
    // change their meaning.
    const struct {
        const char* name;
        int layer;
    } fixed[] = {{"Default", 0}, {"TransparentFX", 1}, {"IgnoreRaycast", 2}, {"Water", 4}, {"UI", 5},
                 {"Ground", 8},  {"Enemy", 9},         {"Player", 10},       {"Wall", 11}, {"Bullet", 12},
                 {"Obstacles", 13}};
    for (const auto& f : fixed) {
        // Checked in both directions, so that neither two names on one number nor a wrong reverse
        // lookup slips by.
        EXPECT_EQ(LayerMask::NameToLayer(f.name), f.layer) << f.name;
        EXPECT_EQ(LayerMask::LayerToName(f.layer), f.name);
    }
    EXPECT_EQ(LayerMask::NameToLayer("Nope"), -1);
    EXPECT_EQ(LayerMask::NameToLayer(""), -1);
    EXPECT_EQ(LayerMask::LayerToName(3), "");
    // Layers run from 0 to 31; a number beyond them gets an empty name.
    EXPECT_EQ(LayerMask::LayerToName(32), "");
    // Bits 8 and 9 give 256 + 512 = 768. The unknown name adds no bit, where shifting by its -1
    // would be undefined.
    EXPECT_EQ(LayerMask::GetMask("Ground", "Enemy", "Nope"), (1 << 8) | (1 << 9));
    EXPECT_EQ(LayerMask::GetMask({"Player"}), 1 << 10);
    const PhysicsLayers& table = PhysicsLayers::Global();
    EXPECT_FALSE(table.Collides(12, 12));  // bullets pass through bullets
    EXPECT_TRUE(table.Collides(12, 9));
    // Bit 2 is the IgnoreRaycast layer, which queries with the default mask must skip.
    EXPECT_EQ(Physics::DefaultRaycastLayers & (1 << 2), 0);
}

TEST_F(LayersTest, IgnoreLayerCollisionBelongsToItsWorld) {
    Physics::IgnoreLayerCollision(8, 9);
    EXPECT_TRUE(Physics::GetIgnoreLayerCollision(9, 8));
    {
        // Constructing a world makes it current. The scope matters: when it ends, the fixture's
        // world is current again and its own setting must still be there.
        World other;
        EXPECT_FALSE(Physics::GetIgnoreLayerCollision(8, 9));  // `other` is now the current world
        // The pair 12, 12 comes from the table, so the new world has taken the table's matrix and
        // not the first world's change.
        EXPECT_TRUE(Physics::GetIgnoreLayerCollision(12, 12));
    }
    EXPECT_TRUE(Physics::GetIgnoreLayerCollision(8, 9));
    // Layers out of range answer false and are not used as an index.
    EXPECT_FALSE(Physics::GetIgnoreLayerCollision(-1, 40));
}

TEST_F(LayersTest, BadTablesAreRefusedWithTheFileAndPathAndChangeNothing) {
    const auto dir = std::filesystem::temp_directory_path() / "skycaster_layers_test";
    std::filesystem::create_directories(dir);
    // A valid list of 32 names, so that the cases built on it fail for the ignore entry alone.
    std::string names = "[\"Default\"";
    for (int i = 1; i < 32; ++i) names += ",\"\"";
    names += "]";
    struct Case {
        std::string what;
        std::string text;
        std::string error;
    };
    std::vector<Case> cases = {
        {"not JSON", "{\"layers\": [", "line 1, column 12: invalid JSON"},
        {"no layers", "{}", "\"layers\" array"},
        {"31 names", "{\"layers\": [\"Default\"]}", "$.layers: expected exactly 32 names"},
        {"a number for a name", "{\"layers\": [1" + std::string(31 * 3, ' ') + "]}", "expected exactly 32"},
        {"unknown ignored layer", "{\"layers\": " + names + ", \"ignore\": [[\"Default\", \"Lava\"]]}",
         "$.ignore[0]: unknown layer \"Lava\""},
        {"bad pair", "{\"layers\": " + names + ", \"ignore\": [[\"Default\"]]}", "$.ignore[0]: expected a pair"},
    };
    // Refused while reading the text, at a line and column.
    for (const auto& v : test::BrokenValues())
        cases.push_back({v.name, "{\"layers\": " + names + ", \"ignore\": [[\"Default\", " + v.json + "]]}",
                         ": line 1, column "});
    // The same broken values once more, this time for the text of the error; the pass above asks
    // for its position.
    for (const auto& v : test::BrokenValues())
        cases.push_back({v.name, "{\"layers\": " + names + ", \"ignore\": [[\"Default\", " + v.json + "]]}",
                         v.message});
    for (const auto& c : cases) {
        const auto file = dir / "layers.json";
        // The temporary stream closes at the end of this statement, so the text is on disk before
        // it is loaded. Each case overwrites the file of the last.
        std::ofstream(file) << c.text;
        // A fresh capture for each case, so a message from an earlier one cannot satisfy the
        // checks.
        LogCapture log;
        EXPECT_FALSE(PhysicsLayers::Global().LoadFile(file.string())) << c.what;
        EXPECT_TRUE(log.Contains(file.string())) << c.what;
        EXPECT_TRUE(log.Contains(c.error)) << c.what << ": " << (log.Lines().empty() ? "" : log.Lines()[0].text);
        // Refusal must be whole: the old names still answer after each bad file.
        EXPECT_EQ(LayerMask::NameToLayer("Ground"), 8) << c.what;
    }
    LogCapture log;
    EXPECT_FALSE(PhysicsLayers::Global().LoadFile((dir / "missing.json").string()));
    EXPECT_TRUE(log.Contains("cannot open"));
    std::filesystem::remove_all(dir);
}

TEST_F(LayersTest, MaskFieldsReadNumbersOrLayerNames) {
    LayerMask mask;
    LoadContext ctx("test.json");
    // A number is taken as the mask itself: 5 is binary 101, layers 0 and 2.
    EXPECT_TRUE(FieldCodec<LayerMask>::Read(mask, Json(5), ctx));
    EXPECT_EQ(mask.value, 5);
    // Names are turned into bits and joined: 256 + 2048 = 2304.
    EXPECT_TRUE(FieldCodec<LayerMask>::Read(mask, Json::parse(R"(["Ground", "Wall"])"), ctx));
    EXPECT_EQ(mask.value, (1 << 8) | (1 << 11));
    // One unknown name fails the whole read, even next to a valid one, and the reason is kept in
    // the context.
    EXPECT_FALSE(FieldCodec<LayerMask>::Read(mask, Json::parse(R"(["Ground", "Lava"])"), ctx));
    EXPECT_NE(ctx.ErrorText().find("unknown layer \"Lava\""), std::string::npos) << ctx.ErrorText();
    SaveContext save;
    // Written as a number, even though names can be read.
    EXPECT_EQ(FieldCodec<LayerMask>::Write(LayerMask(1 << 8), save), Json(256));
}

}  // namespace
}  // namespace sky::physicstest
