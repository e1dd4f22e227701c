// Physics components authored in scene files: every serialized field reads,
// the simulation uses what was read, and bad values name their path.
#include <gtest/gtest.h>

#include "engine/core/SceneLoader.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/CharacterJoint.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/physics/SpringJoint.h"
#include "tests/engine/physics/physics_test_util.h"

namespace sky::physicstest {
namespace {

// Feeds scene text through the real loader and checks both the components that come out and how
// they behave when stepped. Load parses the text, builds the objects into a staging list and
// activates them only if the build succeeded. The tests then find the objects by name and read
// their getters, or examine the error text when the build was refused. The type registry has to be
// filled before any of this, because the loader is given types by name.
class SceneAuthoringTest : public PhysicsFixture {
protected:
    // Runs anew for each test while the registry is global, so both registrations must tolerate
    // being repeated within one process.
    SceneAuthoringTest() {
        RegisterCoreTypes(TypeRegistry::Global());
        RegisterPhysicsTypes(TypeRegistry::Global());
    }
    // Returns null on failure, with the reason in error. The file name passed here is the one the
    // error tests look for.
    Scene* Load(const char* text, std::string& error) {
        StagedObjects staged;
        Scene* s = SceneLoader::BuildSceneDocument(world, Json::parse(text), "physics.json", "Authored", staged, error);
        // The staged objects are handed over in a second phase, so a document that fails halfway
        // never has its components activated.
        if (s) SceneLoader::Activate(world, staged);
        return s;
    }
};

TEST_F(SceneAuthoringTest, RegisteredTypesKeepTheirClassChain) {
    const TypeRegistry& r = TypeRegistry::Global();
    // The lookup is tested before it is dereferenced, so a type that was not registered fails with
    // its name in place of a crash.
    for (const char* name : {"BoxCollider", "SphereCollider", "CapsuleCollider", "MeshCollider", "CharacterController"})
        EXPECT_TRUE(r.Find(name) && r.Find(name)->IsA(*r.Find("Collider"))) << name;
    for (const char* name : {"SpringJoint", "FixedJoint", "CharacterJoint"})
        EXPECT_TRUE(r.Find(name) && r.Find(name)->IsA(*r.Find("Joint"))) << name;
    EXPECT_TRUE(r.Find("Rigidbody")->IsA(*r.Find("Component")));
    // The type can be found and used as a base in IsA, but has no function to create an instance.
    EXPECT_FALSE(r.Find("Collider")->create);  // abstract
}

TEST_F(SceneAuthoringTest, SceneFieldsReachTheComponentsAndTheSimulation) {
    std::string error;
    // The spring refers to 11, the id of a Rigidbody component on an object that comes later in
    // the text, so references must be resolved after the objects are built. That body is
    // kinematic, which gives the crate a fixed point to hang from. Most values are unusual ones,
    // so that a field that was skipped would be noticed.
    Scene* scene = Load(R"({"objects": [
      {"id": 1, "name": "floor", "position": [0, -0.5, 0], "components": [
        {"type": "BoxCollider", "fields": {"size": [20, 1, 20]}}]},
      {"id": 2, "name": "crate", "position": [0, 3, 0], "components": [
        {"id": 3, "type": "Rigidbody", "fields": {"mass": 4, "drag": 0.5, "angularDrag": 2, "useGravity": true,
          "isKinematic": false, "collisionDetectionMode": "Continuous", "constraints": "FreezeRotation"}},
        {"type": "BoxCollider", "fields": {"center": [0, 0.5, 0], "size": [1, 2, 1]}},
        {"type": "SpringJoint", "fields": {"connectedBody": {"ref": 11}, "anchor": [0, 1, 0],
          "autoConfigureConnectedAnchor": false, "connectedAnchor": [0, 0, 0], "spring": 50, "damper": 5,
          "minDistance": 0.5, "maxDistance": 1.5, "enableCollision": true}}]},
      {"id": 10, "name": "hook", "position": [0, 8, 0], "components": [
        {"id": 11, "type": "Rigidbody", "fields": {"isKinematic": true}},
        {"type": "SphereCollider", "fields": {"radius": 0.2, "isTrigger": true}}]},
      {"name": "post", "position": [5, 1, 0], "components": [
        {"type": "CapsuleCollider", "fields": {"radius": 0.3, "height": 2, "direction": 2, "center": [0, 0, 1]}}]},
      {"name": "deck", "position": [-5, 1, 0], "components": [
        {"type": "MeshCollider", "fields": {"vertices": [[0, 0, 0], [1, 0, 0], [0, 0, 1]], "triangles": [0, 2, 1]}}]},
      {"name": "hero", "position": [0, 0, 5], "components": [
        {"type": "CharacterController", "fields": {"radius": 0.4, "height": 1.8, "center": [0, 0.9, 0],
          "slopeLimit": 50, "stepOffset": 0.25, "skinWidth": 0.05, "minMoveDistance": 0.002}},
        {"type": "CharacterJoint", "enabled": true, "fields": {"axis": [0, 1, 0], "swingAxis": [1, 0, 0],
          "lowTwistLimit": -5, "highTwistLimit": 15, "swing1Limit": 20, "swing2Limit": 25}}]}
    ]})", error);
    ASSERT_NE(scene, nullptr) << error;
    GameObject* crate = GameObject::Find("crate");
    ASSERT_NE(crate, nullptr);
    Rigidbody& rb = *crate->GetComponent<Rigidbody>();
    EXPECT_EQ(rb.mass(), 4.0f);
    EXPECT_EQ(rb.drag(), 0.5f);
    EXPECT_EQ(rb.angularDrag(), 2.0f);
    EXPECT_EQ(rb.collisionDetectionMode(), CollisionDetectionMode::Continuous);
    EXPECT_EQ(rb.constraints(), RigidbodyConstraints::FreezeRotation);
    const SpringJoint& spring = *crate->GetComponent<SpringJoint>();
    // Compares pointers: the reference must lead to the very component on the hook, not to a copy
    // or to its object.
    EXPECT_EQ(spring.connectedBody(), GameObject::Find("hook")->GetComponent<Rigidbody>());
    EXPECT_EQ(spring.maxDistance(), 1.5f);
    EXPECT_TRUE(spring.enableCollision());
    EXPECT_TRUE(GameObject::Find("hook")->GetComponent<SphereCollider>()->isTrigger());
    const CapsuleCollider& post = *GameObject::Find("post")->GetComponent<CapsuleCollider>();
    EXPECT_EQ(post.direction(), 2);
    // The authored centre is added to the object's position: (5, 1, 0) + (0, 0, 1).
    EXPECT_TRUE(post.bounds().center == Vector3(5, 1, 1));
    // Three indices, which is one triangle.
    EXPECT_EQ(GameObject::Find("deck")->GetComponent<MeshCollider>()->triangles().size(), 3u);
    const CharacterController& hero = *GameObject::Find("hero")->GetComponent<CharacterController>();
    EXPECT_EQ(hero.slopeLimit(), 50.0f);
    EXPECT_EQ(hero.stepOffset(), 0.25f);
    EXPECT_EQ(hero.skinWidth(), 0.05f);
    EXPECT_EQ(hero.minMoveDistance(), 0.002f);
    const CharacterJoint& limb = *GameObject::Find("hero")->GetComponent<CharacterJoint>();
    EXPECT_TRUE(limb.axis() == Vector3::up());
    EXPECT_EQ(limb.highTwistLimit(), 15.0f);
    EXPECT_EQ(limb.swing2Limit(), 25.0f);

    // The crate hangs from the hook on its spring, upright (rotation frozen),
    // its box offset by the authored centre.
    Step(300);
    // At rest the spring pulls as hard as gravity. It starts to pull at maxDistance, so the
    // stretch beyond 1.5 is 4 * 9.81 / 50 = 0.785 and the length 2.285.
    EXPECT_NEAR(spring.currentDistance(), 1.5f + 4 * 9.81f / 50.0f, 0.05f);
    EXPECT_TRUE(crate->transform().rotation() == Quaternion::identity());
    RaycastHit hit;
    // The ray starts inside the floor, whose top is at 0, and must not report it. Triggers are
    // ignored, so the hook's sphere cannot answer either. The first hit is the underside of the
    // crate.
    ASSERT_TRUE(Physics::Raycast(Vector3(0, -0.1f, 0), Vector3::up(), hit, 20, Physics::AllLayers,
                                 QueryTriggerInteraction::Ignore));
    EXPECT_EQ(hit.collider(), crate->GetComponent<BoxCollider>());
    // The box centre is 0.5 above the object and its half height is 1, so the underside lies 0.5
    // below the object's position.
    EXPECT_NEAR(hit.point.y, crate->transform().position().y - 0.5f, 1e-3f);
}

TEST_F(SceneAuthoringTest, BadValuesNameTheFileAndField) {
    // The error member is a fragment that must occur in the message, not the whole message.
    const struct {
        const char* what;
        const char* text;
        const char* error;
    } cases[] = {
        {"enum member", R"({"objects": [{"name": "a", "components": [
            {"type": "Rigidbody", "fields": {"constraints": "FreezeEverything"}}]}]})",
         "unknown enumeration member \"FreezeEverything\""},
        {"vector", R"({"objects": [{"name": "a", "components": [
            {"type": "BoxCollider", "fields": {"size": [1, 2]}}]}]})",
         "size"},
        {"dangling body", R"({"objects": [{"name": "a", "components": [
            {"type": "Rigidbody"}, {"type": "FixedJoint", "fields": {"connectedBody": {"ref": 99}}}]}]})",
         "99"},
    };
    for (const auto& c : cases) {
        std::string error;
        // All three texts are valid JSON, so it is the loader that has to refuse them, by
        // returning null.
        EXPECT_EQ(Load(c.text, error), nullptr) << c.what;
        EXPECT_NE(error.find("physics.json"), std::string::npos) << c.what << ": " << error;
        EXPECT_NE(error.find(c.error), std::string::npos) << c.what << ": " << error;
    }
    // Checked after all the cases. The second one contains a BoxCollider, so a collider kept from
    // a refused scene would be counted here.
    EXPECT_EQ(physics().colliderCount(), 0u);  // nothing half-loaded
}

}  // namespace
}  // namespace sky::physicstest
