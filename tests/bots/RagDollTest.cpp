// The ragdoll body: its rest pose, explosions measured from its root, the
// drag joint and its slack, the room-to-stand test, and the hips trigger.
#include <gtest/gtest.h>

#include <cmath>

#include "bots/HipsTrigger.h"
#include "bots/RagDoll.h"
#include "engine/physics/CharacterJoint.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/physics/SpringJoint.h"
#include "tests/bots/BotsTestSupport.h"

namespace sky::test {
namespace {

// A bot that records the end of a forced move and lets tests set its flags.
class TumblingBot : public PatrollingBot {
public:
    static void Describe(TypeBuilder<TumblingBot>& t) { t.Base<PatrollingBot>(); }
    int stops = 0;
    void StopForcedMovement() override { ++stops; }
    void SetFlags(bool dragging, bool pushed, float getUpIn = 0) {
        isDragging = dragging;
        isPushed = pushed;
        timeToGetUp = getUpIn;
    }

protected:
    void Update() override {}  // the body alone: no brain (a dead bot would be removed)
};

class RagDollTest : public BotsTest {
protected:
    void SetUp() override {
        BotsTest::SetUp();
        TypeRegistry::Global().Register<TumblingBot>("Test.TumblingBot");
    }

    // Root at `at`; hips 1 m up; a spine above on a joint; a hand bone
    // switched off. Everything off gravity unless asked.
    RagDoll& MakeRagdoll(const Vector3& at = Vector3::zero(), Transform* parent = nullptr) {
        GameObject& root = GameObject::Create("Ragdoll", parent);
        root.SetActive(false);
        root.transform().SetPosition(at);
        GameObject& hipsGo = GameObject::Create("Hips", &root.transform());
        hipsGo.transform().SetLocalPosition(Vector3(0, 1, 0));
        hipsGo.AddComponent<BoxCollider>().SetSize(Vector3(0.3f, 0.2f, 0.2f));
        Rigidbody& hips = hipsGo.AddComponent<Rigidbody>();
        hips.SetMass(2);
        GameObject& spine = GameObject::Create("Spine", &hipsGo.transform());
        spine.transform().SetLocalPosition(Vector3(0, 0.4f, 0));
        spine.AddComponent<BoxCollider>().SetSize(Vector3(0.3f, 0.4f, 0.2f));
        spine.AddComponent<Rigidbody>();
        spine.AddComponent<CharacterJoint>().SetConnectedBody(&hips);
        GameObject& hand = GameObject::Create("Hand", &spine.transform());
        hand.SetActive(false);
        hand.transform().SetLocalPosition(Vector3(0.3f, 0, 0));
        hand.AddComponent<Rigidbody>();
        RagDoll& ragdoll = root.AddComponent<RagDoll>();
        ragdoll.hips = Ref<Rigidbody>(&hips);
        root.SetActive(true);
        return ragdoll;
    }
};

TEST_F(RagDollTest, TheRestPoseIsTakenAtWakeWithInactiveBonesAndResetsRestoreIt) {
    RagDoll& ragdoll = MakeRagdoll();
    ASSERT_EQ(ragdoll.InitBonesStates().size(), 3u);  // hips, spine and the switched-off hand
    Transform& spine = *ragdoll.HipsTransform()->Find("Spine");
    const Vector3 restHips = ragdoll.HipsTransform()->localPosition();
    const Vector3 restSpine = spine.localPosition();
    StepSeconds(0.5f);  // falls and folds
    const Vector3 fallen = ragdoll.HipsTransform()->localPosition();
    ASSERT_GT((fallen - restHips).magnitude(), 0.5f);

    ragdoll.ResetBones(true);
    EXPECT_EQ(ragdoll.HipsTransform()->localPosition(), fallen);  // only stopped
    EXPECT_FLOAT_EQ(ragdoll.GetVelocity(), 0);
    ragdoll.ResetBones(false);
    EXPECT_EQ(ragdoll.HipsTransform()->localPosition(), restHips);
    EXPECT_EQ(spine.localPosition(), restSpine);
}

TEST_F(RagDollTest, ExplosionsAreMeasuredFromTheRootWithOneUpAddedAndNeedARadius) {
    RagDoll& ragdoll = MakeRagdoll();
    Rigidbody& hips = *ragdoll.hips;
    Physics::SetGravity(Vector3::zero());  // velocities show the impulse alone
    ragdoll.hips->transform().SetPosition(Vector3(2, 1, 0));  // the hips away from the root

    // At the root's own spot and height: straight up, full force (impulse / mass).
    ragdoll.AddExplosionForce(10, Vector3::zero(), 5, 0);
    Step();
    EXPECT_NEAR(hips.velocity().x, 0, 1e-3f);
    EXPECT_GT(hips.velocity().y, 1.0f);

    struct Case {
        const char* name;
        Vector3 at;
        float radius;
    } const inert[] = {{"beyond the radius", {0, 0, -6}, 5}, {"radius 0", {0, 0, -1}, 0}, {"radius -1", {0, 0, -1}, -1}};
    for (const Case& c : inert) {
        ragdoll.AddExplosionForce(10, c.at, c.radius, 0);
        Step();
        EXPECT_TRUE(std::isfinite(hips.velocity().magnitude())) << c.name;
        EXPECT_LT(hips.velocity().magnitude(), 1e-3f) << c.name;  // stopped by the release, nothing added
    }
}

TEST_F(RagDollTest, TheDragJointKeepsItsFirstDistanceRetargetsAndEasesItsSlack) {
    RagDoll& ragdoll = MakeRagdoll();
    GameObject& a = GameObject::Create("DragA");
    a.transform().SetPosition(Vector3(0, 4, 0));  // 3 m from the hips
    Rigidbody& dragA = a.AddComponent<Rigidbody>();
    dragA.SetIsKinematic(true);
    GameObject& b = GameObject::Create("DragB");
    b.transform().SetPosition(Vector3(0, 1.5f, 0));
    Rigidbody& dragB = b.AddComponent<Rigidbody>();
    dragB.SetIsKinematic(true);

    ragdoll.Grab();
    ragdoll.JoinToDragBody(&dragA);
    SpringJoint* joint = ragdoll.HipsJoint();
    ASSERT_NE(joint, nullptr);
    EXPECT_FLOAT_EQ(ragdoll.InitDistToDragger(), 3.0f);
    EXPECT_EQ(joint->connectedBody(), &dragA);
    EXPECT_FLOAT_EQ(joint->spring(), RagDoll::HipsJointForce);
    EXPECT_FLOAT_EQ(joint->damper(), 50.0f);
    ragdoll.JoinToDragBody(&dragA);
    EXPECT_EQ(ragdoll.HipsJoint(), joint);

    Step();  // one step: a fifth of the way toward 1 - 3 = -2
    EXPECT_NEAR(joint->maxDistance(), -0.4f, 1e-4f);
    ragdoll.JoinToDragBody(&dragB);
    EXPECT_EQ(ragdoll.HipsJoint(), joint);
    EXPECT_EQ(joint->connectedBody(), &dragB);
    EXPECT_FLOAT_EQ(ragdoll.InitDistToDragger(), 3.0f);
    StepSeconds(1.0f);
    EXPECT_NEAR(joint->maxDistance(), -2.0f, 1e-3f);  // negative: the spring always pulls

    ragdoll.Release();
    EXPECT_EQ(ragdoll.HipsJoint(), nullptr);
    EXPECT_FLOAT_EQ(ragdoll.hips->angularDrag(), RagDoll::DefaultAngularDrag);
    EXPECT_TRUE(ragdoll.hips->useGravity());
}

TEST_F(RagDollTest, TheStandUpTestSeesOnlySolidsOutsideTheRagdoll) {
    RagDoll& ragdoll = MakeRagdoll();
    ragdoll.Grab();
    EXPECT_TRUE(ragdoll.IsHaveSpaceForStandUp());  // its own spine above the hips does not count

    GameObject& volume = Block("Volume", Vector3(0, 2.5f, 0), Vector3(4, 0.2f, 4), "Default");
    volume.GetComponent<BoxCollider>()->SetIsTrigger(true);
    EXPECT_TRUE(ragdoll.IsHaveSpaceForStandUp());

    GameObject& high = Block("High roof", Vector3(0, 3.6f, 0), Vector3(4, 0.2f, 4), "Wall");
    EXPECT_TRUE(ragdoll.IsHaveSpaceForStandUp());  // beyond 0.2 + 2 m of cast
    high.transform().SetPosition(Vector3(0, 3.0f, 0));
    EXPECT_FALSE(ragdoll.IsHaveSpaceForStandUp());  // a low roof on any layer
}

TEST_F(RagDollTest, TheHipsTriggerEndsAForcedMoveOnTheFloorOnlyForAFreeLivingBot) {
    Block("Ground", Vector3(0, -0.5f, 0), Vector3(20, 1, 20), "Ground").SetTag("Floor");
    Block("Rock", Vector3(5, -0.5f, 0), Vector3(2, 1, 2), "Ground");  // untagged
    GameObject& botGo = GameObject::Create("Bot");
    TumblingBot& bot = botGo.AddComponent<TumblingBot>();
    Step();
    RagDoll& ragdoll = MakeRagdoll(Vector3(0, 2, 0), &botGo.transform());
    GameObject& trigger = GameObject::Create("HipsTrigger", ragdoll.HipsTransform());
    trigger.AddComponent<SphereCollider>().SetRadius(0.3f);
    trigger.GetComponent<SphereCollider>()->SetIsTrigger(true);
    trigger.AddComponent<HipsTrigger>();

    struct Case {
        const char* name;
        bool dragging, pushed, dead;
        float getUpIn;
        bool stops;
    } const cases[] = {
        {"free and alive", false, false, false, 0, true},
        {"dragged", true, false, false, 0, false},
        {"pushed", false, true, false, 0, false},
        {"dead", false, false, true, 0, false},
        {"knocked down, counting down to its get-up", false, false, false, 30, false},
    };
    for (const Case& c : cases) {
        bot.stops = 0;
        bot.SetFlags(c.dragging, c.pushed, c.getUpIn);
        bot.currentHealth = c.dead ? 0.0f : 10.0f;
        ragdoll.ResetBones(false);
        ragdoll.hips->transform().SetPosition(Vector3(0, 1.5f, 0));
        StepSeconds(1.0f);  // falls onto the floor and lies there
        EXPECT_EQ(bot.stops > 0, c.stops) << c.name;
    }
    bot.SetFlags(false, false);
    bot.currentHealth = 10;
    ragdoll.hips->transform().SetPosition(Vector3(5, 0.3f, 0));  // on the untagged rock
    ragdoll.Grab();
    Step(3);
    bot.stops = 0;
    Step(5);
    EXPECT_EQ(bot.stops, 0);
}

}  // namespace
}  // namespace sky::test
