// Authored values that would stall, break or crash the bots' body are
// refused at load with the file and the JSON path of the field.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "engine/anim/AnimatorController.h"
#include "engine/core/SceneLoader.h"
#include "tests/bots/BotsTestSupport.h"

namespace sky::test {
namespace {

// The fixture turns a fragment of component JSON into a whole scene document, builds it in the
// world and hands back the loader's message, so a test case is just text in and text out. Load
// wraps the fragment in one object, while Bot produces a fragment for it that holds a complete bot
// with chosen fields overridden. The animation test uses neither: it writes controller files to a
// temporary folder and loads them through AssetDatabase.
class BotsLoadChecksTest : public BotsTest {
protected:
    // A scene of one object with the components given; the load error, or "".
    std::string Load(const std::string& components) {
        // The child "Part" has id 2 so that fragments can fill any transform field with {"ref":
        // 2}. Ids 1 and 2 are therefore taken, and components that need to be referred to carry
        // others (10, 11, 20 to 25).
        const std::string doc = R"({"objects": [{"id": 1, "name": "Thing", "children": [{"id": 2, "name": "Part"}],
                                   "components": [)" + components + "]}]}";
        StagedObjects staged;
        std::string error;
        // The counter gives each build its own scene name (Bots0, Bots1 and so on), while the path
        // stays the same for all, which lets the test look for one fixed file prefix.
        Scene* scene = SceneLoader::BuildSceneDocument(*world, Json::parse(doc), "scenes/Bots.json",
                                                       "Bots" + std::to_string(count++), staged, error);
        // An accepted scene is thrown away at once, so its objects are not left behind for the
        // next case.
        if (scene) SceneLoader::Discard(staged);
        return scene ? std::string() : error;
    }
    int count = 0;

    // A bot with every required part, then `extra` fields (a later key wins).
    static std::string Bot(const std::string& extra) {
        // Six parts come before the bot, which puts PatrollingBot at components[6], the index the
        // expected messages use; adding or moving a part shifts it. The text before `extra` ends
        // in a comma, so `extra` must hold at least one field. For example, "navAgent": null comes
        // after {"ref": 20} and replaces it.
        return R"({"id": 20, "type": "NavMeshAgent"}, {"id": 25, "type": "Animator"}, {"id": 21, "type": "BotAnimatorController", "fields": {"animator": {"ref": 25}}},
                  {"id": 22, "type": "Image"}, {"id": 23, "type": "BotCanvas", "fields": {"hpBar": {"ref": 22}}},
                  {"id": 24, "type": "BarsController", "fields": {"barsContainer": {"ref": 2}}},
                  {"type": "PatrollingBot", "fields": {"navAgent": {"ref": 20}, "botAnimatorController": {"ref": 21},
                   "hitPivot": {"ref": 2}, "headTramsform": {"ref": 2}, "botModel": {"ref": 2},
                   "botCanvas": {"ref": 23}, "barsController": {"ref": 24},
                   "defaultMaterial": "materials/BotBody.json", )" +
               extra + "}}";
    }
};

TEST_F(BotsLoadChecksTest, BadNumbersEmptyReferencesAndWrongTemplatesAreRefusedAtTheirField) {
    // A whole component, unlike the two field fragments below: placed first, it takes index 0 and
    // moves the projectile to components[1].
    const std::string trail = R"({"id": 10, "type": "TrailRenderer"})";
    const std::string bullet = R"("bulletPrefab": {"asset": "prefabs/bots/BotBullet.json"})";
    const std::string muzzle = R"("gunPoint": {"ref": 2})";
    struct Case {
        std::string components;
        // Path from the object down to the field, then the message; the file name and
        // "$.objects[0]." are checked separately.
        const char* expected;
    };
    // Each case spoils one field and keeps the other required ones filled, so the message can only
    // be about that field. Fist.json serves as the wrong template for the gun, the canvas and the
    // bot.
    const Case cases[] = {
        {trail + R"(, {"type": "BotProjectile", "fields": {"trail": {"ref": 10}, "speed": 0}})",
         "components[1].fields.speed: must be greater than 0"},
        {trail + R"(, {"type": "BotProjectile", "fields": {"trail": {"ref": 10}, "lifeTime": -1}})",
         "components[1].fields.lifeTime: must be greater than 0"},
        {R"({"type": "BotProjectile"})", "components[0].fields.trail: must not be empty"},
        {R"({"type": "BotGun", "fields": {)" + muzzle + ", " + bullet + R"(, "shootDist": -1}})",
         "components[0].fields.shootDist: must be at least 0"},
        {R"({"type": "BotGun", "fields": {)" + muzzle + ", " + bullet + R"(, "shootDelay": -0.5}})",
         "components[0].fields.shootDelay: must be at least 0"},
        {R"({"type": "BotGun", "fields": {)" + bullet + "}}", "components[0].fields.gunPoint: must not be empty"},
        {R"({"type": "BotGun", "fields": {)" + muzzle + "}}", "components[0].fields.bulletPrefab: must not be empty"},
        {R"({"type": "BotGun", "fields": {)" + muzzle + R"(, "bulletPrefab": {"asset": "prefabs/bots/Fist.json"}}})",
         "components[0].fields.bulletPrefab: prefab \"prefabs/bots/Fist.json\" has no BotProjectile on its root object"},
        {R"({"type": "BotsActiveController", "fields": {"distanceNpcActivation": 0}})",
         "components[0].fields.distanceNpcActivation: must be greater than 0"},
        {R"({"type": "BotCanvas"})", "components[0].fields.hpBar: must not be empty"},
        {R"({"id": 11, "type": "Image"}, {"type": "BotCanvas", "fields": {"hpBar": {"ref": 11},
            "resistIconPrefab": {"asset": "prefabs/bots/Fist.json"}}})",
         "components[1].fields.resistIconPrefab: prefab \"prefabs/bots/Fist.json\" has no ResistIcon on its root object"},
        {R"({"type": "RagDoll"})", "components[0].fields.hips: must not be empty"},
        {Bot(R"("explosion": {"asset": "prefabs/bots/Fist.json"})"),
         "components[6].fields.explosion: prefab \"prefabs/bots/Fist.json\" has no ParticlePooledObject on its root object"},
        {Bot(R"("health": 0)"), "components[6].fields.health: must be greater than 0"},
        {Bot(R"("attackPeriod": 0)"), "components[6].fields.attackPeriod: must be greater than 0"},
        {Bot(R"("meleeAttackDistModifier": -1)"), "components[6].fields.meleeAttackDistModifier: must be greater than 0"},
        {Bot(R"("gettingUpTime": -1)"), "components[6].fields.gettingUpTime: must be at least 0"},
        {Bot(R"("playerFarDetectDistance": -2)"), "components[6].fields.playerFarDetectDistance: must be at least 0"},
        {Bot(R"("playerDetectAngle": -10)"), "components[6].fields.playerDetectAngle: must be at least 0"},
        {Bot(R"("nearestBotsAlertRadius": -1)"), "components[6].fields.nearestBotsAlertRadius: must be at least 0"},
        {Bot(R"("telekinesisResistance": -5)"), "components[6].fields.telekinesisResistance: must be at least 0"},
        {Bot(R"("telekinesisTimeRecover": -3)"), "components[6].fields.telekinesisTimeRecover: must be at least 0"},
        {Bot(R"("navAgent": null)"), "components[6].fields.navAgent: must not be empty"},
        {Bot(R"("botAnimatorController": null)"), "components[6].fields.botAnimatorController: must not be empty"},
        {Bot(R"("hitPivot": null)"), "components[6].fields.hitPivot: must not be empty"},
        {Bot(R"("headTramsform": null)"), "components[6].fields.headTramsform: must not be empty"},
        {Bot(R"("botModel": null)"), "components[6].fields.botModel: must not be empty"},
        {Bot(R"("botCanvas": null)"), "components[6].fields.botCanvas: must not be empty"},
        {Bot(R"("barsController": null)"), "components[6].fields.barsController: must not be empty"},
        {Bot(R"("defaultMaterial": null)"), "components[6].fields.defaultMaterial: must not be empty"},
    };
    // EXPECT, not ASSERT, keeps the loop going after a failure, so one run reports every case that
    // went wrong.
    for (const Case& c : cases) {
        const std::string error = Load(c.components);
        EXPECT_NE(error.find("scenes/Bots.json: $.objects[0]."), std::string::npos) << error;
        EXPECT_NE(error.find(c.expected), std::string::npos) << c.expected << "\n  got: " << error;
    }
    // The accepted counterparts show that the refusals above come from the spoiled field, not from
    // the surrounding JSON. Here the default speed and lifeTime must pass their own checks.
    EXPECT_EQ(Load(trail + R"(, {"type": "BotProjectile", "fields": {"trail": {"ref": 10}}})"), "");
    // Zero is allowed for a limit of "at least 0", where -0.5 was refused.
    EXPECT_EQ(Load(R"({"type": "BotGun", "fields": {)" + muzzle + ", " + bullet + R"(, "shootDelay": 0}})"), "");
    // Health has to be above 0 but need not reach 1, so 0.5 passes.
    EXPECT_EQ(Load(Bot(R"("gettingUpTime": 0, "health": 0.5)")), "");
}

TEST_F(BotsLoadChecksTest, AnAnimationLoopOfFewerThanOnePassFailsItsController) {
    // mkdtemp overwrites the six X characters in place, so the pattern must be a writable string,
    // and `dir` is copied from it only after the call.
    std::string pattern = (std::filesystem::temp_directory_path() / "skycaster-bots-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    const std::filesystem::path dir = pattern;
    AssetDatabase::SetRoot(dir);
    // The stream is a temporary that closes at the end of the statement, so the file is complete
    // on disk before it is loaded. Both files differ only in loopsCount.
    auto write = [&](const char* name, int loops) {
        std::ofstream(dir / name) << R"({"type": "AnimatorController", "fields": {
            "parameters": [{"name": "Victory", "type": "Trigger"}],
            "layers": [{"name": "Base", "states": [{"name": "Victory", "length": 1,
              "behaviours": [{"type": "AnimationLoop", "loopsCount": )"
                                  << loops << R"(, "transitionName": "Victory"}]}]}]}})";
    };
    write("Zero.json", 0);
    write("One.json", 1);
    std::string error;
    EXPECT_FALSE(AssetDatabase::TryLoad<AnimatorController>("Zero.json", error));
    EXPECT_NE(error.find("Zero.json"), std::string::npos) << error;
    EXPECT_NE(error.find("loopsCount: must be at least 1"), std::string::npos) << error;
    // One pass is the lowest count accepted; this also proves that the rest of the document is
    // valid, so Zero.json failed on its count alone.
    EXPECT_TRUE(AssetDatabase::TryLoad<AnimatorController>("One.json", error)) << error;
    // With an error code remove_all reports a failed cleanup without throwing, so leftovers in the
    // temporary folder do not fail the test.
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
}

}  // namespace
}  // namespace sky::test
