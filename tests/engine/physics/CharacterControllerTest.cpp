// CharacterController: landing, ramps, walls, steps, steep slopes and
// recovering from overlaps.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/math/Mathf.h"
#include "engine/physics/CharacterController.h"
#include "tests/engine/physics/physics_test_util.h"

namespace sky::physicstest {
namespace {

// Adds a walking character to the physics fixture. Move applies no gravity of its own here, so
// Walk keeps the fall speed and adds it to each move.
class CharacterControllerTest : public PhysicsFixture {
protected:
    // A 2 m capsule of radius 0.5 whose feet are at the transform's position.
    CharacterController& Character(const Vector3& feet) {
        CharacterController& cc = Object("hero", feet).AddComponent<CharacterController>();
        cc.SetCenter(Vector3(0, 1, 0));
        return cc;
    }
    // Walks with gravity for `frames` steps of 0.02 s at `velocity` (horizontal).
    void Walk(CharacterController& cc, const Vector3& velocity, int frames) {
        for (int i = 0; i < frames; ++i) {
            // On the ground a steady 1 m/s downwards presses the capsule 0.02 m per step into the
            // floor, so contact is found again each time. In the air the speed grows by about
            // 0.196 m/s per step.
            fall_ = cc.isGrounded() ? -1.0f : fall_ - 9.81f * 0.02f;
            // Move takes a displacement, hence the velocity times the step length.
            cc.Move((velocity + Vector3(0, fall_, 0)) * 0.02f);
            Step();
        }
    }
    float feet(const CharacterController& cc) const { return cc.transform().position().y; }
    // Vertical speed, carried from one Walk call to the next so that a fall can be split between
    // them.
    float fall_ = 0;
};

TEST_F(CharacterControllerTest, FallsAndLandsOnTheGroundSkinWidthAbove) {
    Ground();
    CharacterController& cc = Character(Vector3(0, 3, 0));
    // Ten steps drop it only about 0.22 m at nearly 2 m/s, so it is still well above the ground.
    Walk(cc, Vector3::zero(), 10);
    EXPECT_FALSE(cc.isGrounded());
    EXPECT_LT(cc.velocity().y, -1.0f);
    Walk(cc, Vector3::zero(), 60);
    EXPECT_TRUE(cc.isGrounded());
    EXPECT_TRUE(HasFlag(cc.collisionFlags(), CollisionFlags::Below));
    // The controller rests its skin width above the surface, not at zero.
    EXPECT_NEAR(feet(cc), cc.skinWidth(), 0.01f);
    // Standing still stays grounded.
    Walk(cc, Vector3::zero(), 10);
    EXPECT_TRUE(cc.isGrounded());
    EXPECT_NEAR(feet(cc), cc.skinWidth(), 0.01f);
}

TEST_F(CharacterControllerTest, WalksUpARampWithinTheSlopeLimit) {
    // A 20 degree ramp whose top surface is y = tan(20) x.
    const Quaternion tilt = Quaternion::Euler(0, 0, 20);
    // The centre lies half the thickness below the origin along the tilted normal, so the top face
    // passes through the origin.
    BoxCollider& ramp = Box("ramp", -(tilt * Vector3(0, 0.5f, 0)), Vector3(20, 1, 6));
    ramp.transform().SetRotation(tilt);
    const float slope = std::tan(20.0f * Mathf::Deg2Rad);
    CharacterController& cc = Character(Vector3(-2, -2 * slope + 0.2f, 0));
    Walk(cc, Vector3(3, 0, 0), 50);
    const Vector3 p = cc.transform().position();
    // 50 steps at 3 m/s would cover 3 m on the flat; at least 80 percent of that is required
    // uphill.
    EXPECT_GT(p.x, -2 + 3 * 0.8f);
    EXPECT_TRUE(cc.isGrounded());
    // The round bottom touches the slope beside the lowest point, so the feet hang about 0.03 m
    // above it even before the skin width.
    const float above = p.y - slope * p.x;
    EXPECT_GT(above, 0.0f);
    EXPECT_LT(above, 0.2f);
}

TEST_F(CharacterControllerTest, SlidesAlongAWall) {
    Ground();
    Box("wall", Vector3(1.5f, 1, 0), Vector3(1, 2, 20));  // face at x = 1
    CharacterController& cc = Character(Vector3(0, 0.1f, 0));
    Walk(cc, Vector3(2, 0, 2), 50);
    const Vector3 p = cc.transform().position();
    // The wall's face less the capsule radius: the centre can't get past x = 0.5.
    EXPECT_LE(p.x, 1.0f - 0.5f + 1e-3f);
    EXPECT_GT(p.x, 1.0f - 0.5f - 0.1f);
    EXPECT_GT(p.z, 1.5f);  // kept going along the wall
    EXPECT_TRUE(HasFlag(cc.collisionFlags(), CollisionFlags::Sides));
    EXPECT_TRUE(cc.isGrounded());
}

struct StepCase {
    const char* what;
    float height;
    bool climbs;
};

TEST_F(CharacterControllerTest, StepsUpToStepOffsetAndStopsAtHigherOnes) {
    // The heights bracket the default step offset, which must lie between 0.2 and 0.5 for both to
    // hold.
    const StepCase cases[] = {{"low step", 0.2f, true}, {"step too high", 0.5f, false}};
    for (const StepCase& c : cases) {
        // Each case gets its own world, created before the objects, so the previous step and
        // character are not in the way.
        World local;
        local.SetFrameDelta(0.02f);
        local.CreateScene("Steps");
        Ground();
        Box("step", Vector3(3, c.height * 0.5f, 0), Vector3(4, c.height, 4));  // front face at x = 1
        CharacterController& cc = Character(Vector3(0, 0.1f, 0));
        fall_ = 0;
        // Written out because Walk steps the fixture's world and not this one. Unhindered, 60
        // steps would cover 2.4 m, enough to end up on top of the step.
        for (int i = 0; i < 60; ++i) {
            fall_ = cc.isGrounded() ? -1.0f : fall_ - 9.81f * 0.02f;
            cc.Move(Vector3(2, fall_, 0) * 0.02f);
            local.Step();
        }
        const Vector3 p = cc.transform().position();
        if (c.climbs) {
            EXPECT_GT(p.x, 1.5f) << c.what;
            EXPECT_NEAR(p.y, c.height + cc.skinWidth(), 0.02f) << c.what;
        } else {
            EXPECT_LT(p.x, 1.0f - 0.5f + 1e-3f) << c.what;
            EXPECT_NEAR(p.y, cc.skinWidth(), 0.02f) << c.what;
            EXPECT_TRUE(HasFlag(cc.collisionFlags(), CollisionFlags::Sides)) << c.what;
        }
        EXPECT_TRUE(cc.isGrounded()) << c.what;
    }
}

TEST_F(CharacterControllerTest, DoesNotClimbASlopeSteeperThanTheLimit) {
    Ground();
    const Quaternion tilt = Quaternion::Euler(0, 0, 60);
    BoxCollider& cliff = Box("cliff", Vector3(3, 0, 0), Vector3(6, 1, 6));
    // Turned by 60 degrees about its centre, the box's upper face meets the ground near x = 2.42.
    cliff.transform().SetRotation(tilt);
    CharacterController& cc = Character(Vector3(0, 0.1f, 0));
    Walk(cc, Vector3(3, 0, 0), 60);
    // The character may be lifted at the foot of the slope by up to a step, but must gain no more
    // height however long it pushes.
    EXPECT_LT(feet(cc), cc.stepOffset() + 0.05f);
    EXPECT_LT(cc.transform().position().x, 2.4f);  // the foot of the cliff face
    EXPECT_GT(cc.transform().position().x, 1.0f);
}

TEST_F(CharacterControllerTest, RecoversFromOverlapsAndIgnoresTriggersAndDisabledMoves) {
    Ground();
    Box("crate", Vector3(0.8f, 1, 0), Vector3(1, 2, 1));  // 0.2 into the capsule
    Box("zone", Vector3(0, 1, 0), Vector3(4, 4, 4)).SetIsTrigger(true);
    CharacterController& cc = Character(Vector3(0, 0.1f, 0));
    // The move has no sideways part, so the shift to x = -0.2 comes from the overlap recovery
    // alone. The trigger encloses the capsule and would push it elsewhere if it counted.
    cc.Move(Vector3(0, -0.01f, 0));
    EXPECT_NEAR(cc.transform().position().x, -0.2f, 0.01f);
    cc.SetEnabled(false);
    const Vector3 before = cc.transform().position();
    EXPECT_EQ(cc.Move(Vector3(5, 0, 0)), CollisionFlags::None);
    // Compared exactly: a disabled controller must not shift at all, not even to resolve contacts.
    EXPECT_TRUE(cc.transform().position() == before);
}

}  // namespace
}  // namespace sky::physicstest
