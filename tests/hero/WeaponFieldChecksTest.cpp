// Authored weapon values that would divide by zero, run a chain or a
// knock-back of no links, or count backwards, bolt spawners without their
// bolt, scenery that fades to no known shader and camera zooms of 0 are
// refused at load with the file and the path of the field.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/JsonReader.h"
#include "engine/core/SceneLoader.h"
#include "tests/hero/WeaponsTestSupport.h"

namespace sky::test {
namespace {

// Builds a small scene document around one component, runs it through the scene loader and
// compares the error text. Load joins the component name and raw field text into JSON and gives
// back the error, or an empty string when the scene was built. One table holds the values to be
// refused with their messages, and a few loads at the end show that valid values pass.
class WeaponFieldChecksTest : public WeaponsTest {
protected:
    // Loads one object with the component and its fields; the error, empty when it loads.
    std::string Load(const std::string& component, const std::string& fields) {
        // The fields go in unescaped, so they must be the inside of a JSON object. The object's id
        // is 1, which is what {"ref": 1} in the spawner rows points to.
        const std::string doc = R"({"objects": [{"id": 1, "name": "Rig", "components": [{"type": ")" + component +
                                R"(", "fields": {)" + fields + "}}]}]}";
        StagedObjects staged;
        std::string error;
        Scene* scene = SceneLoader::BuildSceneDocument(*world, Json::parse(doc), "scenes/Rig.json",
                                                       "Rig" + std::to_string(loads++), staged, error);
        // Only the error is wanted, so a scene that did build is thrown away at once.
        if (scene) SceneLoader::Discard(staged);
        return scene ? std::string() : error;
    }
    // Counts the loads so that each scene gets its own name: Rig0, Rig1 and so on.
    int loads = 0;
};

TEST_F(WeaponFieldChecksTest, ZeroPeriodsEmptyChainsAndNegativesAreRefusedAtTheirField) {
    struct Case {
        const char* component;
        const char* fields;
        // Starts at the fields; the loop puts the file and the component's path in front.
        const char* message;
    };
    // Periods and zoom factors must be above 0, counts of targets and jumps at least 1, while
    // lifetimes and delays may be 0 but not negative. The Bomb is the exception: its lifetime must
    // be above 0. Rows that test another field of a WeaponController still give it a weaponInfo,
    // because an empty one is refused too and would hide the field under test.
    const Case cases[] = {
        {"DamageArea", R"("tickPeriod": 0)", "fields.tickPeriod: must be greater than 0"},
        {"DamageArea", R"("lifetime": -1)", "fields.lifetime: must be at least 0"},
        {"DamageTrigger", R"("tickPeriod": 0)", "fields.tickPeriod: must be greater than 0"},
        {"DamageTrigger", R"("tickDamageMax": -3)", "fields.tickDamageMax: must be at least 0"},
        {"DamageTrigger", R"("telekineticCapacity": -1)", "fields.telekineticCapacity: must be at least 0"},
        {"DamageParticle", R"("damagePeriod": 0)", "fields.damagePeriod: must be greater than 0"},
        {"DamageParticle", R"("maxExplosionTargets": 0)", "fields.maxExplosionTargets: must be at least 1"},
        {"DamageParticle", R"("explosionRadius": -2)", "fields.explosionRadius: must be at least 0"},
        {"WeaponController", R"("weaponInfo": null)", "fields.weaponInfo: must not be empty"},
        {"WeaponController", R"("weaponInfo": {"asset": "data/Spell.json"}, "lightningMaxJumps": 0)",
         "fields.lightningMaxJumps: must be at least 1"},
        {"WeaponController", R"("weaponInfo": {"asset": "data/Spell.json"}, "damageTriggerLifetime": -0.1)",
         "fields.damageTriggerLifetime: must be at least 0"},
        {"Projectile", R"("explosionDelay": -1)", "fields.explosionDelay: must be at least 0"},
        {"Bomb", R"("lifetime": 0)", "fields.lifetime: must be greater than 0"},
        {"SpikeDamage", R"("pushTime": -1)", "fields.pushTime: must be at least 0"},
        {"LightningBolt", R"("line": null)", "fields.line: must not be empty"},
        {"MultiplyProjectileSpawn", R"("pointSpawn": {"ref": 1}, "countProjectilesOnSide": -1)",
         "fields.countProjectilesOnSide: must be at least 0"},
        {"SuperheroProjectileSpawn", R"("pointSpawn": {"ref": 1}, "playerProjectile": null)",
         "fields.playerProjectile: must not be empty"},
        {"AutoHidingObject", R"("m_fadeShader": "Glass")", "fields.m_fadeShader: must name a built-in shader"},
        {"CameraController", R"("closeLookZoomCoef": 0)", "fields.closeLookZoomCoef: must be greater than 0"},
        {"SimpleCameraController", R"("closeLookZoomCoef": -1)", "fields.closeLookZoomCoef: must be greater than 0"},
    };
    for (const Case& c : cases) {
        const std::string error = Load(c.component, c.fields);
        // The indices are both 0 because Load writes one object with one component. A value that
        // wrongly loads gives an empty error, so the search fails and the row is reported.
        EXPECT_NE(error.find(std::string("scenes/Rig.json: $.objects[0].components[0].") + c.message),
                  std::string::npos)
            << c.component << " " << c.fields << " gave: " << error;
    }
    // The limit from the other side: a lifetime of 0 is accepted where -1 was refused.
    EXPECT_EQ(Load("DamageArea", R"("tickPeriod": 0.25, "lifetime": 0)"), "");
    // With just a weaponInfo set, this shows that the controller's other fields pass the checks at
    // their defaults.
    EXPECT_EQ(Load("WeaponController", R"("weaponInfo": {"asset": "data/Spell.json"})"), "");
    EXPECT_EQ(Load("AutoHidingObject", R"("m_fadeShader": "Transparent")"), "");
}

}  // namespace
}  // namespace sky::test
