// The hero's movement and look: a jump that climbs while held, the stick
// that cannot steer a flight, gliding, the flight field of view, blocked
// controls, the pitch limit, the held look step, the flight to a hook point,
// a hero that cannot fly, and the input handlers across the hero's life.
#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/math/Mathf.h"
#include "flow/DropInfo.h"
#include "hero/HookPoint.h"
#include "tests/hero/HeroTestSupport.h"

namespace sky::test {
namespace {

// Drives a probed hero through simulated input and whole frames, then compares its state, speeds
// and position with hand-computed values. The fixture boots the services and lays the ground
// first, a test creates its hero afterwards, and a value sent through Hold stays in force until
// its channel gets another. Some changes show at once, from the input handler, while others need
// Step to run the hero's update, so the place of a check between steps matters. The numbers rest
// on a frame of 0.02 s and a gravity of 10, which take 0.2 off the vertical speed per frame of
// free fall.
class LocomotionTest : public HeroTest {
protected:
    // The hero is left to the tests, because they differ in its schools, its flags and its spawn
    // height.
    void SetUp() override {
        HeroTest::SetUp();
        BootServices();
        MakeGround();
    }

    void Hold(InputType type, float value) { input->Send(type, value); }

    // Runs forward along +z until the hero has left the ground.
    void RunUntilAirborne(ProbedHero& hero, int maxFrames = 400) {
        // The loop ends at the first flying frame, so the caller gets a hero that has just left
        // the edge. Releasing the stick then costs no speed, because a flight keeps its take-off
        // speed. The limit of 400 frames, 8 s, turns a hero that stays on the ground into a
        // failure instead of an endless loop.
        Hold(InputType::VerticalMove, 1);
        for (int i = 0; i < maxFrames && hero.GetPlayerState() != PlayerState::Flying; ++i) Step();
        Hold(InputType::VerticalMove, 0);
        // A failed ASSERT returns from this helper only; the calling test runs on.
        ASSERT_EQ(hero.GetPlayerState(), PlayerState::Flying);
    }

    Camera& EyeCamera(ProbedHero& hero) { return *hero.cameraController; }
};

TEST_F(LocomotionTest, AJumpRisesByAShrinkingFractionAndAHeldJumpClimbsAtGroundSpeedUntilReleased) {
    ProbedHero& hero = Spawn();
    ASSERT_TRUE(hero.Grounded());
    // The handler sets the state and the 1.5 within this call, so the next checks need no step.
    // That impulse is gone after two frames, and the steady rise measured later comes from the
    // held button alone.
    Hold(InputType::Jump, 1);
    EXPECT_EQ(hero.GetPlayerState(), PlayerState::Flying);
    EXPECT_FLOAT_EQ(hero.JumpVelocity(), 1.5f);
    EXPECT_TRUE(hero.FlyingUp());

    Step();  // 1.5 shrinks by gravity x step (to 1.2), then falls by gravity x step in the air
    EXPECT_NEAR(hero.JumpVelocity(), 1.0f, 1e-5f);
    Step();  // 0.8, dropped while the ground test still finds ground
    EXPECT_EQ(hero.JumpVelocity(), 0.0f);

    Step(3);
    float last = hero.GetTransform()->position().y;
    for (int i = 0; i < 20; ++i) {
        Step();
        const float y = hero.GetTransform()->position().y;
        // The rise is taken from frame to frame, not from the start, so one uneven frame fails
        // under its own index. A speed of 5 would give 0.1 m.
        EXPECT_NEAR(y - last, hero.GetSpeed() * kFrame, 1e-4f) << "step " << i;
        last = y;
    }
    EXPECT_EQ(hero.JumpVelocity(), 0.0f) << "no gravity while climbing";

    Hold(InputType::Jump, 0);
    EXPECT_FALSE(hero.FlyingUp());
    Step();
    // One frame without the button gives 0 - 10 x 0.02 = -0.2: the fall starts from rest and
    // carries nothing over from the climb.
    EXPECT_NEAR(hero.JumpVelocity(), -10.0f * kFrame, 1e-5f);
    for (int i = 0; i < 300 && hero.GetPlayerState() == PlayerState::Flying; ++i) Step();
    EXPECT_EQ(hero.GetPlayerState(), PlayerState::Idle);
    EXPECT_LT(Feet(hero).y, 0.25f);
    EXPECT_TRUE(hero.AreInputsActive());
}

TEST_F(LocomotionTest, TheStickDoesNotSteerAFlightThatKeepsItsTakeOffSpeedAndDirection) {
    ProbedHero& hero = Spawn();
    Hold(InputType::VerticalMove, 1);
    Step(60);
    // Kept before the jump, as the reference for both the distance flown and the speed at the end.
    const float speed = hero.Velocity();
    ASSERT_GT(speed, 9.0f);
    Hold(InputType::Jump, 1);  // held: a climb
    Step(5);
    ASSERT_EQ(hero.GetPlayerState(), PlayerState::Flying);
    Hold(InputType::VerticalMove, 0);
    Hold(InputType::HorizontalMove, 1);
    // Taken after the stick went from forward to sideways, so the ten measured frames run wholly
    // under the new input. A take-off speed of 10 must still give 10 x 10 x 0.02 = 2 m along z and
    // nothing along x.
    const Vector3 before = hero.GetTransform()->position();
    Step(10);
    const Vector3 moved = hero.GetTransform()->position() - before;
    EXPECT_NEAR(moved.x, 0.0f, 1e-4f);
    EXPECT_NEAR(moved.z, 10 * speed * kFrame, 1e-3f);
    EXPECT_FLOAT_EQ(hero.Velocity(), speed);
}

TEST_F(LocomotionTest, FlyVisualsAndTheFlightFieldOfViewWaitThreeSecondsAndTheBatarangGlidesWithThem) {
    // A tall platform whose edge the hero runs off, far above the ground
    // (a falling step counts the old and the new vertical speed).
    MakeBox("Tower", Vector3(0, 299.5f, 0), Vector3(4, 1, 4), kGroundLayer);
    // The tower's centre at 299.5 and its height of 1 put its top at 300, the spawn height, with
    // the edge 2 m ahead.
    ProbedHero& hero = Spawn({MagicSchool::Fire, MagicSchool::Batarang}, {}, Vector3(0, 300, 0));
    hero.GiveNewArm(MagicSchool::Batarang);
    hero.EquipArm(MagicSchool::Batarang);
    // The index follows the order of schools given to Spawn, so 1 is the Batarang rig.
    GameObject& wings = *hero.armsInHand[1].flyVisuals;
    RunUntilAirborne(hero);
    const float speed = hero.Velocity();
    ASSERT_GT(speed, 2.0f);

    // 145 frames at 0.2 each bring the fall to -29 while the wait of 3 s is not yet over.
    StepSeconds(2.9f);
    EXPECT_FALSE(wings.activeSelf());
    EXPECT_FLOAT_EQ(EyeCamera(hero).fieldOfView, 60.0f);
    EXPECT_NEAR(hero.JumpVelocity(), -10.0f * 2.9f, 0.3f) << "full gravity before the glide";

    StepSeconds(0.2f);
    EXPECT_TRUE(wings.activeSelf());
    StepSeconds(1.0f);
    // The flight is now about 4.1 s old, so the view has widened for 1.1 s: 60 + 11 = 71.
    EXPECT_NEAR(EyeCamera(hero).fieldOfView, 71.0f, 0.3f) << "10 degrees per unscaled second from 3 s on";

    // Gliding: a fifth of gravity, along the view's forward.
    hero.GetTransform()->SetLocalRotation(Quaternion::Euler(0, 90, 0));
    // The view now faces +x although the take-off went along +z, which tells a glide from a plain
    // flight. The vertical speed may change by only 10 x 0.2 x 0.02 = 0.04 in the frame, not by
    // 0.2.
    const float fallSpeed = hero.JumpVelocity();
    const Vector3 before = hero.GetTransform()->position();
    Step();
    EXPECT_NEAR(hero.JumpVelocity() - fallSpeed, -10.0f * 0.2f * kFrame, 1e-4f);
    const Vector3 moved = hero.GetTransform()->position() - before;
    EXPECT_NEAR(moved.x, speed * kFrame, 1e-3f);
    EXPECT_NEAR(moved.z, 0.0f, 1e-3f);
}

TEST_F(LocomotionTest, AnOpenScreenStopsTheHeroAndTheViewWhileTheTutorialStopsOnlyTheMovement) {
    ProbedHero& hero = Spawn();
    // Sent once and held through both blocks, which is why the hero moves again at the end without
    // new input.
    Hold(InputType::VerticalMove, 1);
    Step(20);
    ASSERT_EQ(hero.GetPlayerState(), PlayerState::Running);

    ui->screenOpened = true;
    const Quaternion view = hero.GetTransform()->rotation();
    Hold(InputType::Horizontal, 1);
    const Vector3 at = hero.GetTransform()->position();
    Step(5);
    EXPECT_EQ(hero.Velocity(), 0.0f);
    EXPECT_EQ(hero.GetPlayerState(), PlayerState::Running) << "no state change through ground movement";
    EXPECT_LT((hero.GetTransform()->position() - at).magnitude(), 1e-3f);
    EXPECT_LT(Quaternion::Angle(view, hero.GetTransform()->rotation()), 1e-3f);

    ui->screenOpened = false;
    tutorial->maskUp = true;  // the controls are not among the highlighted elements
    Step(5);
    EXPECT_EQ(hero.Velocity(), 0.0f);
    EXPECT_GT(Quaternion::Angle(view, hero.GetTransform()->rotation()), 1.0f) << "the view still turns";
    // The mask stays up; listing the controls among the allowed elements is enough to give the
    // movement back.
    tutorial->allowedElements.insert(UIElementName::controls);
    Step(5);
    EXPECT_GT(hero.Velocity(), 0.0f);
}

TEST_F(LocomotionTest, APitchAbove180ReadsNegativeAndThePitchStopsAt80EitherWay) {
    ProbedHero& hero = Spawn();
    hero.GetTransform()->SetLocalRotation(Quaternion::Euler(350, 0, 0));
    Hold(InputType::Vertical, -1);  // looking up
    Step();
    // This is 1.332 degrees a frame, so the first frame must read 350 - 1.332 = 348.668.
    const float step = 120.0f * kFrame * 1.5f * 0.37f;
    EXPECT_NEAR(hero.GetTransform()->localEulerAngles().x, 350.0f - step, 1e-2f) << "read as -10, not clamped to 80";
    // About 52 more frames reach -80, which reads as 280; the rest push against the limit.
    Step(100);
    EXPECT_NEAR(hero.GetTransform()->localEulerAngles().x, 280.0f, 1e-2f);
    Hold(InputType::Vertical, 1);
    // The way from -80 to 80 is 160 degrees, or 121 frames at 1.332, so 200 frames reach the other
    // limit with some to spare.
    Step(200);
    EXPECT_NEAR(hero.GetTransform()->localEulerAngles().x, 80.0f, 1e-2f);
}

TEST_F(LocomotionTest, ALookValueTurnsTheViewByTheSameStepEveryFrameUntilTheChannelSendsAgain) {
    ProbedHero& hero = Spawn();
    ui->cameraSensivity = 2.0f;
    Hold(InputType::Horizontal, 0.5f);  // sent once
    const float yaw = hero.GetTransform()->localEulerAngles().y;
    Step(10);
    // This is 0.888 degrees a frame, 8.88 over ten, and a positive value lowers the yaw.
    // DeltaAngle takes the shorter way round, so going from 0 to 351.12 reads as -8.88.
    const float step = 120.0f * kFrame * 2.0f * 0.5f * 0.37f;
    EXPECT_NEAR(Mathf::DeltaAngle(yaw, hero.GetTransform()->localEulerAngles().y), -10 * step, 1e-3f);
    Hold(InputType::Horizontal, 0);
    const float stopped = hero.GetTransform()->localEulerAngles().y;
    Step(10);
    EXPECT_NEAR(hero.GetTransform()->localEulerAngles().y, stopped, 1e-4f);
}

TEST_F(LocomotionTest, AWebLaunchFliesToTheHookPointOnceAndAVanishedPointEndsTheFlight) {
    ProbedHero& hero = Spawn({MagicSchool::Fire, MagicSchool::SpiderManWeb});
    GameObject& pointObject = GameObject::Create("Roof Hook");
    pointObject.transform().SetPosition(Vector3(0, 5, 10));
    HookPoint& point = pointObject.AddComponent<HookPoint>();
    GameObject& target = GameObject::Create("Target", &pointObject.transform());
    // The offset is local to the hook, so the flight's goal lies at (0, 6, 10) in the world, 1 m
    // above the hook itself.
    target.transform().SetLocalPosition(Vector3(0, 1, 0));
    point.targetMovePoint = Ref<Transform>(&target.transform());
    hero.SetHookPoint(&point);

    hero.OnSuperheroBulletLaunched();
    EXPECT_EQ(hero.GetPlayerState(), PlayerState::Idle) << "only with the web school";
    hero.GiveNewArm(MagicSchool::SpiderManWeb);
    hero.EquipArm(MagicSchool::SpiderManWeb);
    hero.OnSuperheroBulletLaunched();
    EXPECT_EQ(hero.GetPlayerState(), PlayerState::Hooking);
    EXPECT_FALSE(hero.AreInputsActive());
    EXPECT_FALSE(hero.CanHookToPoint());
    EXPECT_FALSE(hero.GetComponent<CharacterController>()->enabled());

    const Vector3 start = hero.GetTransform()->position();
    Step();
    EXPECT_TRUE(hero.armsInHand[1].flyVisuals->activeSelf()) << "at once while hooking";
    EXPECT_NEAR(Vector3::Distance(start, hero.GetTransform()->position()), 10.0f * kFrame, 1e-4f);
    const float distance = Vector3::Distance(start, target.transform().position());
    // The cast rounds down, so two more frames cover the lost fraction and the arrival: 10.5 m
    // left give 52 + 2 = 54 frames.
    Step(static_cast<int>(distance / (10.0f * kFrame)) + 2);
    EXPECT_EQ(quests->events["OnHookPointReached"], 1);
    EXPECT_TRUE(hero.AreInputsActive());
    EXPECT_EQ(hero.currentHookPoint.Get(), &point) << "kept after the arrival";

    // Moving away gives the second flight a distance to cover, so it is still under way when its
    // point is destroyed. The event count staying at 1 then tells the broken-off flight from an
    // arrival.
    hero.TeleportTo(Feet(hero) + Vector3(0, 0, -5));
    hero.OnSuperheroBulletLaunched();  // the same point hooks again
    EXPECT_EQ(hero.GetPlayerState(), PlayerState::Hooking);
    Step(3);
    Destroy(&pointObject);
    Step(2);
    EXPECT_EQ(quests->events["OnHookPointReached"], 1);
    EXPECT_NE(hero.GetPlayerState(), PlayerState::Hooking);
    EXPECT_TRUE(hero.AreInputsActive());
}

TEST_F(LocomotionTest, AHeroThatCannotFlyFallsInTheGroundStatesAndLands) {
    // The top is at 5, the spawn height, and the box reaches 1.5 m forward, so the run soon leaves
    // it.
    MakeBox("Ledge", Vector3(0, 4.5f, 0), Vector3(3, 1, 3), kGroundLayer);
    ProbedHero& hero = Spawn({MagicSchool::Fire}, [](ProbedHero& h) { h.canFly = false; }, Vector3(0, 5, 0));
    Hold(InputType::VerticalMove, 1);
    bool flew = false;
    // Keeps the most negative vertical speed seen, because after the landing it is 0 again and the
    // fall would leave no trace.
    float lowest = 0.0f;
    for (int i = 0; i < 150; ++i) {
        Step();
        flew = flew || hero.GetPlayerState() == PlayerState::Flying;
        lowest = std::min(lowest, hero.JumpVelocity());
    }
    EXPECT_FALSE(flew);
    EXPECT_LT(lowest, -5.0f) << "fell under gravity";
    EXPECT_NEAR(Feet(hero).y, 0.0f, 0.2f) << "on the ground below";
    EXPECT_EQ(hero.JumpVelocity(), 0.0f);
}

TEST_F(LocomotionTest, SevenHandlersOncePerHeroNotAgainAtARespawnAndNeverForADestroyedHero) {
    ProbedHero& hero = Spawn();
    const std::vector<InputType> channels = {InputType::Vertical, InputType::Horizontal, InputType::HorizontalMove,
                                             InputType::VerticalMove, InputType::Jump, InputType::Kick,
                                             InputType::Interact};
    EXPECT_EQ(input->log.Count("SubscribeToInputEvent"), 7);
    hero.Respawn(false);
    hero.Respawn(false);
    for (InputType c : channels) EXPECT_EQ(input->subscribers[c].size(), 1u) << EnumName(c);
    // Send gives back how many handlers it reached, so a second subscription would show as 2 here
    // and a forgotten one as 1 after the destruction.
    EXPECT_EQ(input->Send(InputType::Interact, 1), 1);
    EXPECT_EQ(ui->log.Count("OnInteractButtonPushed"), 1);

    Destroy(&hero.transform().root().gameObject());
    Step();
    for (InputType c : channels) EXPECT_EQ(input->Send(c, 1), 0) << EnumName(c);
}

TEST_F(LocomotionTest, TheStartGrantsTheDefaultsEquipsTheSavedSchoolAndDropsMoneyWhileTheFirstTutorialRuns) {
    game->currentMagic = MagicSchool::Frost;
    tutorial->phase = TutorialPhaseName::showJoystickTutor;
    DropInfo money;
    GameObject& a = GameObject::Create("Money A");
    a.transform().SetPosition(Vector3(1, 0, 3));
    GameObject& b = GameObject::Create("Money B");
    b.transform().SetPosition(Vector3(-1, 0, 3));
    // The same configuration serves both heroes. It captures by reference, so the loot and the
    // spawn points have to outlive its calls.
    const auto configure = [&](ProbedHero& h) {
        h.defaultTools = {MagicSchool::Frost, MagicSchool::Fire};
        h.moneyLoot = Ref<DropInfo>(&money);
        h.pointsMoneySpawn = {Ref<Transform>(&a.transform()), Ref<Transform>(&b.transform())};
    };
    ProbedHero& hero = MakeHero({MagicSchool::Fire, MagicSchool::Frost}, configure);
    Step();
    EXPECT_EQ(hero.GetSpellsInInventory(), (std::vector<MagicSchool>{MagicSchool::Frost, MagicSchool::Fire}));
    EXPECT_EQ(hero.GetCurrentMagic(), MagicSchool::Frost);
    // The inventory follows defaultTools while the arms follow the list given to MakeHero, so
    // Frost comes first in one and at index 1 in the other.
    EXPECT_TRUE(hero.armsInHand[1].armInstance->activeSelf());
    EXPECT_FALSE(hero.armsInHand[0].armInstance->activeSelf());
    EXPECT_EQ(drops->log.calls, (std::vector<std::string>{"SpawnLootOnPoint(obj, 1, 0, 3, 0)",
                                                          "SpawnLootOnPoint(obj, -1, 0, 3, 0)"}));

    tutorial->phase = TutorialPhaseName::TutorialIsOver;
    // Without this the first hero's two drops would still be in the log and the last check would
    // fail.
    drops->log.Clear();
    MakeHero({MagicSchool::Fire, MagicSchool::Frost}, configure);
    Step();
    EXPECT_TRUE(drops->log.calls.empty());
}

TEST_F(LocomotionTest, UntilItsFirstRespawnTheHeroIsDeadWithItsInputsOffAndNeitherJumpsNorKicks) {
    // MakeHero leaves out the respawn, so frames alone must not bring the hero to life.
    ProbedHero& hero = MakeHero();
    Step(3);
    EXPECT_TRUE(hero.IsDead());
    EXPECT_EQ(hero.GetCurrentMana(), 1.0f);
    EXPECT_FALSE(hero.AreInputsActive());
    Hold(InputType::Jump, 1);
    Hold(InputType::Kick, 1);
    EXPECT_EQ(hero.GetPlayerState(), PlayerState::Idle);
    EXPECT_EQ(hero.JumpVelocity(), 0.0f);
    EXPECT_EQ(sound->log.Count("PlayClip"), 0);
}

}  // namespace
}  // namespace sky::test
