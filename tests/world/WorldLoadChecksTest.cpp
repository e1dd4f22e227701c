// Bad authored values of the world objects (props, switches, lanes, cars,
// cube puzzles, terraforming sites) fail the load at their field,
// with the file and the JSON path; the same objects authored right load.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/JsonReader.h"
#include "engine/core/SceneLoader.h"
#include "tests/world/WorldTestSupport.h"

namespace sky::test {
namespace {

// One row of the table below: a single field of a good object is replaced, and the load must then
// fail with the given message.
struct Refusal {
    const char* what;
    const char* type;
    const char* field;  // set to `value`, all other fields as in the good object
    // JSON text that is parsed before use, so "null" becomes an empty reference and an array can
    // be written as a raw string.
    const char* value;
    const char* message;  // after "$.objects[0].components[0].fields."
};

class WorldLoadChecksTest : public WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        BootWorld();
    }

    // A prop object with the objects its references need (a visual, an
    // effect, a canvas, a puddle, a timeline player, a terraforming site, a
    // wheel's rotor, plate and hostage, a mannequin) and one component.
    static Json Doc(const std::string& type, const Json& fields) {
        // The ids are fixed, because the references in Good() and in the table use them: 10 is the
        // plain visual that also serves as a spot, 12 the particle effect, 14 the canvas, 15 the
        // puddle, 17 the timeline player, 21 the site, 31, 33 and 34 the wheel's rotor, button and
        // collider, 35 the hostage, 38 the mannequin. Changing an id here breaks those references.
        Json doc = Json::parse(R"({"objects": [{"id": 1, "name": "Prop", "components": [], "children": [
            {"id": 10, "name": "Visual"},
            {"id": 11, "name": "Boom", "active": false, "components": [{"id": 12, "type": "ParticleSystem"}]},
            {"id": 13, "name": "Canvas", "components": [{"id": 14, "type": "BotCanvas", "fields": {"hpBar": {"ref": 19}}}],
             "children": [{"id": 18, "name": "Fill", "components": [{"id": 19, "type": "Image"}]}]},
            {"id": 15, "name": "Puddle"},
            {"id": 16, "name": "Timeline", "components": [{"id": 17, "type": "PlayableDirector"}]},
            {"id": 20, "name": "Site", "components": [{"id": 21, "type": "TerrainPartSwap"}]},
            {"id": 30, "name": "Rotor", "components": [{"id": 31, "type": "WheelRotator"}]},
            {"id": 32, "name": "Plate", "components": [{"id": 34, "type": "BoxCollider"}, {"id": 33, "type": "FloorButton"}]},
            {"prefab": "prefabs/bots/BotBody.json", "id": 35, "name": "Hostage"},
            {"id": 37, "name": "Mannequin", "components": [{"id": 38, "type": "LevelEntityBase"}]}]}]})");
        // The root's component list is empty until here, so the tested component lands at index 0.
        // Every expected message relies on that, since its path begins at components[0]. Id 2 is
        // not used by the objects above.
        doc["objects"][0]["components"].push_back({{"id", 2}, {"type", type}, {"fields", fields}});
        return doc;
    }

    // The fields of a good object of each type.
    static Json Good(const std::string& type) {
        // Each type gets the references and lists that its checks demand; every other field keeps
        // its default. A new required field on one of these types has to be added here, or its
        // good object stops loading and all of its rows fail.
        if (type == "BarrelDestructibleProps")
            return {{"explosion", {{"ref", 12}}}, {"barrelVisual", {{"ref", 10}}}, {"botCanvas", {{"ref", 14}}}};
        if (type == "HydrantProps") return {{"puddle", {{"ref", 15}}}, {"hydrantDirector", {{"ref", 17}}}};
        if (type == "DamageActivator") return {{"durability", 10}};
        // The value is a list holding one preset with both of its parts, so the table can spoil
        // the spot and the template separately.
        if (type == "PropsRespawner")
            return {{"presetDestructibleProps",
                     {{{"spawnPosition", {{"ref", 10}}}, {"propsPrefab", {{"asset", "prefabs/world/MetalBox.json"}}}}}}};
        if (type == "DestroyedPartsThrower")
            return {{"destroyedParts", {{{"asset", "prefabs/world/DebrisPlank.json"}}}}};
        // The level asks for Fire and Frost, and both have a cube template. That match is itself
        // checked, so the two lists have to be changed together.
        if (type == "FillCubePuzzle")
            return Json::parse(R"({"puzzleName": "P", "cubesPlacement": {"ref": 10},
                "puzzleCubeInfos": [{"MagicSchool": "Fire", "CubePrefab": {"asset": "prefabs/world/FillCube_Fire.json"}},
                                    {"MagicSchool": "Frost", "CubePrefab": {"asset": "prefabs/world/FillCube_Frost.json"}}],
                "cubePuzzleLevelInfos": [{"Width": 2, "Height": 2, "CubesCount": 4, "AvailableMagic": ["Fire", "Frost"],
                                          "MaxCurrencyReward": 2, "TimeLength": 30}]})");
        // Two entries with different indexes share one site object. Only a repeated index is
        // refused, so this loads.
        if (type == "TerrainPartsManager")
            return Json::parse(R"({"terrainParts": [{"index": 0, "terrainPart": {"ref": 21}},
                                                    {"index": 1, "terrainPart": {"ref": 21}}]})");
        // Two different resource types with amounts above 0, the two rules that the table breaks
        // one at a time.
        if (type == "TerrainPartSwap")
            return Json::parse(R"({"neededResources": [{"DropType": "Wood", "Amount": 3}, {"DropType": "Stones", "Amount": 2}]})");
        // All four references are required; the table empties each of them in turn.
        if (type == "RotatingWheelController")
            return {{"wheelCollider", {{"ref", 34}}}, {"hostage", {{"ref", 35}}}, {"rotator", {{"ref", 31}}},
                    {"floorButton", {{"ref", 33}}}};
        if (type == "ContainerSensor") return {{"hostage", {{"ref", 35}}}, {"mannequinHostage", {{"ref", 38}}}};
        if (type == "BattleRoyaleArena") return {{"targetTransform", {{"ref", 10}}}};
        // Types not named above, such as WoodenBlock or TrafficRoute, need no fields: their
        // defaults must load as they are.
        return Json::object();
    }

    // Returns an empty string when the document loads and the loader's error text when it does
    // not, so one helper serves the good and the bad object.
    std::string Load(const Json& doc, const std::string& name) {
        StagedObjects staged;
        std::string error;
        // A null scene means that the load was refused, and the reason is then in the error
        // string.
        Scene* scene = SceneLoader::BuildSceneDocument(*world, doc, "scenes/Props.json", name, staged, error);
        // A scene that was built is not needed any further, so its staged objects are thrown away
        // and do not pile up over the many cases.
        if (scene) SceneLoader::Discard(staged);
        return scene ? std::string() : error;
    }
};

TEST_F(WorldLoadChecksTest, EachBadValueIsRefusedAtItsFieldAndTheGoodObjectLoads) {
    // The rows fall into a few kinds: numbers outside their range, empty references, prefabs
    // without the right component on their root, and lists that are empty or repeat an entry.
    // Limits differ: "at least 0" still allows 0, while "greater than 0" does not. Some rows
    // depend on fields they do not set: a minimum delay of 2 is refused only because the default
    // maximum lies below it, and Poison only because Good() offers templates for Fire and Frost.
    // The two rows that replace the cube templates also drop Frost, yet must be refused for the
    // fault they name.
    const std::vector<Refusal> cases = {
        {"no health", "BaseDestructibleProps", "maxHealth", "0", "maxHealth: must be greater than 0"},
        {"negative regeneration", "WoodenBlock", "healthRegen", "-1", "healthRegen: must be at least 0"},
        {"negative regeneration delay", "MetalBoxProp", "regenStartDelay", "-0.5", "regenStartDelay: must be at least 0"},
        {"negative nearby radius", "GasPipeProps", "enemyCheckRadius", "-2", "enemyCheckRadius: must be at least 0"},
        {"a block's instant death", "WoodenBlock", "deathTime", "0", "deathTime: must be greater than 0"},
        {"a part's instant removal", "ExplodableProps", "deathTime", "-1", "deathTime: must be greater than 0"},
        {"a box without live time", "MetalBoxProp", "activeLiveDuration", "0", "activeLiveDuration: must be greater than 0"},
        {"a light without live time", "StreetlightProps", "activeLiveDuration", "-3",
         "activeLiveDuration: must be greater than 0"},
        {"a hydrant without live time", "HydrantProps", "activeLiveDuration", "0",
         "activeLiveDuration: must be greater than 0"},
        {"a switch without charge", "DamageActivator", "durability", "0", "durability: must be greater than 0"},
        {"a switch charging up by itself", "DamageActivator", "regenRate", "-1", "regenRate: must be at least 0"},
        {"a trigger that needs nothing", "CumulativeTrigger", "neededCount", "0", "neededCount: must be at least 1"},
        {"a barrel without effect", "BarrelDestructibleProps", "explosion", "null", "explosion: must not be empty"},
        {"a barrel without body", "BarrelDestructibleProps", "barrelVisual", "null", "barrelVisual: must not be empty"},
        {"a barrel without canvas", "BarrelDestructibleProps", "botCanvas", "null", "botCanvas: must not be empty"},
        {"a hydrant without puddle", "HydrantProps", "puddle", "null", "puddle: must not be empty"},
        {"a hydrant without timeline", "HydrantProps", "hydrantDirector", "null", "hydrantDirector: must not be empty"},
        {"a preset without spot", "PropsRespawner", "presetDestructibleProps",
         R"([{"spawnPosition": null, "propsPrefab": {"asset": "prefabs/world/MetalBox.json"}}])",
         "presetDestructibleProps[0].spawnPosition: must not be empty"},
        {"a preset without template", "PropsRespawner", "presetDestructibleProps",
         R"([{"spawnPosition": {"ref": 10}}])", "presetDestructibleProps[0].propsPrefab: must not be empty"},
        {"a preset of something else", "PropsRespawner", "presetDestructibleProps",
         R"([{"spawnPosition": {"ref": 10}, "propsPrefab": {"asset": "prefabs/world/DebrisPlank.json"}}])",
         "presetDestructibleProps[0].propsPrefab: prefab \"prefabs/world/DebrisPlank.json\" has no "
         "BaseDestructibleProps on its root object"},
        {"debris that is not debris", "DestroyedPartsThrower", "destroyedParts",
         R"([{"asset": "prefabs/world/DebrisPlank.json"}, {"asset": "prefabs/world/Barrel.json"}])",
         "destroyedParts[1]: prefab \"prefabs/world/Barrel.json\" has no DestroyedPart on its root object"},
        {"no traffic", "TrafficRoute", "trafficDensity", "0", "trafficDensity: must be greater than 0"},
        {"no car allowed", "TrafficRoute", "limitCarSpawn", "0", "limitCarSpawn: must be at least 1"},
        {"reversing traffic", "TrafficRoute", "vehiclesSpeed", "-4", "vehiclesSpeed: must be at least 0"},
        {"a negative turn speed", "TrafficRoute", "turnSlowDownSpeed", "-1", "turnSlowDownSpeed: must be at least 0"},
        {"a car ramming backwards", "VehicleProps", "speed", "-10", "speed: must be at least 0"},
        {"a negative ram time", "VehicleProps", "moveTime", "-5", "moveTime: must be at least 0"},
        {"a puzzle without levels", "FillCubePuzzle", "cubePuzzleLevelInfos", "[]",
         "cubePuzzleLevelInfos: must not be empty"},
        {"a level without schools", "FillCubePuzzle", "cubePuzzleLevelInfos",
         R"([{"Width": 2, "Height": 2, "CubesCount": 4, "AvailableMagic": [], "TimeLength": 30}])",
         "cubePuzzleLevelInfos[0].AvailableMagic: must not be empty"},
        {"a level listing a school twice", "FillCubePuzzle", "cubePuzzleLevelInfos",
         R"([{"Width": 2, "Height": 2, "CubesCount": 4, "AvailableMagic": ["Fire", "Fire"], "TimeLength": 30}])",
         "cubePuzzleLevelInfos[0].AvailableMagic: must not list a school twice"},
        {"a school without a template", "FillCubePuzzle", "cubePuzzleLevelInfos",
         R"([{"Width": 2, "Height": 2, "CubesCount": 4, "AvailableMagic": ["Fire", "Poison"], "TimeLength": 30}])",
         "cubePuzzleLevelInfos[0].AvailableMagic[1]: names a school without a cube template in puzzleCubeInfos"},
        {"a school with two templates", "FillCubePuzzle", "puzzleCubeInfos",
         R"([{"MagicSchool": "Fire", "CubePrefab": {"asset": "prefabs/world/FillCube_Fire.json"}},
             {"MagicSchool": "Fire", "CubePrefab": {"asset": "prefabs/world/FillCube_Frost.json"}}])",
         "puzzleCubeInfos[1].MagicSchool: must not list a school twice"},
        {"a template that is no cube", "FillCubePuzzle", "puzzleCubeInfos",
         R"([{"MagicSchool": "Fire", "CubePrefab": {"asset": "prefabs/world/Barrel.json"}}])",
         "puzzleCubeInfos[0].CubePrefab: prefab \"prefabs/world/Barrel.json\" has no FillCube on its root object"},
        {"no columns", "FillCubePuzzle", "cubePuzzleLevelInfos",
         R"([{"Width": 0, "Height": 2, "CubesCount": 4, "AvailableMagic": ["Fire"], "TimeLength": 30}])",
         "cubePuzzleLevelInfos[0].Width: must be greater than 0"},
        {"no rows", "FillCubePuzzle", "cubePuzzleLevelInfos",
         R"([{"Width": 2, "Height": -1, "CubesCount": 4, "AvailableMagic": ["Fire"], "TimeLength": 30}])",
         "cubePuzzleLevelInfos[0].Height: must be greater than 0"},
        {"no cubes", "FillCubePuzzle", "cubePuzzleLevelInfos",
         R"([{"Width": 2, "Height": 2, "CubesCount": 0, "AvailableMagic": ["Fire"], "TimeLength": 30}])",
         "cubePuzzleLevelInfos[0].CubesCount: must be greater than 0"},
        {"no time", "FillCubePuzzle", "cubePuzzleLevelInfos",
         R"([{"Width": 2, "Height": 2, "CubesCount": 4, "AvailableMagic": ["Fire"], "TimeLength": 0}])",
         "cubePuzzleLevelInfos[0].TimeLength: must be greater than 0"},
        {"cubes on one spot", "FillCubePuzzle", "cubesInterval", "0", "cubesInterval: must be greater than 0"},
        {"a cube full from the start", "FillCube", "neededAmount", "0", "neededAmount: must be greater than 0"},
        {"two sites on one index", "TerrainPartsManager", "terrainParts",
         R"([{"index": 2, "terrainPart": {"ref": 21}}, {"index": 2, "terrainPart": {"ref": 21}}])",
         "terrainParts[1].index: must not repeat another site's index"},
        {"a negative index", "TerrainPartsManager", "terrainParts", R"([{"index": -1, "terrainPart": {"ref": 21}}])",
         "terrainParts[0].index: must be at least 0"},
        {"a site needing a type twice", "TerrainPartSwap", "neededResources",
         R"([{"DropType": "Wood", "Amount": 3}, {"DropType": "Wood", "Amount": 2}])",
         "neededResources[1].DropType: must not list a type twice"},
        {"a site needing nothing of a type", "TerrainPartSwap", "neededResources", R"([{"DropType": "Wood", "Amount": 0}])",
         "neededResources[0].Amount: must be greater than 0"},
        {"an arena gone at once", "BattleRoyaleArena", "timeToDisappearance", "0",
         "timeToDisappearance: must be greater than 0"},
        {"an arena without its point", "BattleRoyaleArena", "targetTransform", "null", "targetTransform: must not be empty"},
        {"a room unlocked in no time", "RoomController", "unlockAnimLength", "0", "unlockAnimLength: must be greater than 0"},
        {"an area that heals", "ProhibitedArea", "areaDamage", "-5", "areaDamage: must be at least 0"},
        {"an evacuation before the start", "ExtractionPortalController", "timeToEvacuation", "-1",
         "timeToEvacuation: must be at least 0"},
        {"a plate pressed before contact", "FloorButton", "neededPushTime", "-1", "neededPushTime: must be at least 0"},
        {"an item waiting negative time", "FloatingItem", "m_activationDelayMin", "-1",
         "m_activationDelayMin: must be at least 0"},
        {"an item's delays the wrong way round", "FloatingItem", "m_activationDelayMin", "2",
         "m_activationDelayMin: must not be above m_activationDelayMax"},
        {"a wheel without rotor", "RotatingWheelController", "rotator", "null", "rotator: must not be empty"},
        {"a wheel without button", "RotatingWheelController", "floorButton", "null", "floorButton: must not be empty"},
        {"a wheel without hostage", "RotatingWheelController", "hostage", "null", "hostage: must not be empty"},
        {"a wheel without collider", "RotatingWheelController", "wheelCollider", "null", "wheelCollider: must not be empty"},
        {"a container without hostage", "ContainerSensor", "hostage", "null", "hostage: must not be empty"},
        {"a container without mannequin", "ContainerSensor", "mannequinHostage", "null",
         "mannequinHostage: must not be empty"},
    };
    // Numbers the scenes; the good and the bad document of a row share it, as in Good0 and Bad0.
    int n = 0;
    for (const Refusal& c : cases) {
        SCOPED_TRACE(c.what);
        // Built afresh for every row, so a value spoiled in one row cannot reach the next.
        Json fields = Good(c.type);
        // The unchanged object is loaded first. If it failed too, the refusal further down would
        // prove nothing about the changed field.
        const std::string good = Load(Doc(c.type, fields), "Good" + std::to_string(n));
        EXPECT_EQ(good, "") << "the good object loads";
        // Replaces the field if Good() set it and adds it otherwise. A barrel's explosion changes
        // from a reference to null, while a block's deathTime is new.
        fields[c.field] = Json::parse(c.value);
        // The number goes up only here, after both loads of the row have used it.
        const std::string error = Load(Doc(c.type, fields), "Bad" + std::to_string(n++));
        // The error has to contain the file, the JSON path and the message in one piece. For the
        // first row that is "scenes/Props.json: $.objects[0].components[0].fields.maxHealth: must
        // be greater than 0". A search is used, so text before or after it does not matter. An
        // object that loads by mistake gives an empty error and fails here as well.
        EXPECT_NE(error.find(std::string("scenes/Props.json: $.objects[0].components[0].fields.") + c.message),
                  std::string::npos)
            << error;
    }
}

}  // namespace
}  // namespace sky::test
