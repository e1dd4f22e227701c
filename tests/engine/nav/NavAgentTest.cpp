/*
 * Drives NavMeshAgent through whole journeys on a baked floor with a wall across its middle and an
 * island that cannot be reached from it. SetDestination queues a request, stepping the world turns
 * it into a path and moves the agent, and hasPath turns false again once the trip ends. The tests
 * follow that cycle through arrival, stopping, resetting, warping, disabling, pausing and swapping
 * the mesh. One test works on NavCrowd directly, where agents are addressed by handles whose slots
 * are reused. Calls that cannot take effect are expected to return false and leave the agent as it
 * was.
 */
#include <cmath>

#include <gtest/gtest.h>

#include "NavTestScene.h"
#include "engine/core/Time.h"
#include "engine/nav/NavCrowd.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshRuntime.h"

namespace sky {
namespace {
using namespace navtest;

// The wall runs along z = 0 from x = -10 to 10, so the direct 12 m line between these two points
// is blocked.
const Vector3 kSouth(0, 0, -6);  // below the wall
const Vector3 kNorth(0, 0, 6);   // above it

TEST_F(NavWorld, AgentWalksAroundTheWallAndArrives) {
    NavMeshAgent& agent = MakeAgent(kSouth);
    ASSERT_TRUE(agent.isOnNavMesh());
    ASSERT_TRUE(agent.SetDestination(kNorth));
    // No path exists until the world steps. In that gap the remaining distance is infinite and not
    // 0, so that code testing for a small distance does not take a fresh request for an arrival.
    EXPECT_TRUE(agent.pathPending());
    EXPECT_TRUE(std::isinf(agent.remainingDistance()));
    EXPECT_FALSE(agent.hasPath());

    world.Step();
    EXPECT_FALSE(agent.pathPending());
    EXPECT_TRUE(agent.hasPath());
    EXPECT_EQ(agent.pathStatus(), NavMeshPathStatus::PathComplete);
    // Around one end of the wall (x = +-10): far longer than the 12 m straight line.
    const float planned = agent.remainingDistance();
    // From z = -6 to a wall end at x = 10 is sqrt(136), about 11.66 m, and the same again on the
    // far side: 23.3 m, less 0.5 m of slack.
    EXPECT_GT(planned, 2 * std::sqrt(10.0f * 10.0f + 6.0f * 6.0f) - 0.5f);

    float farthestFromAxis = 0;
    bool turnedToVelocity = false;
    // The condition doubles as a probe: each time it is evaluated it also records the widest
    // detour, checks that the agent is outside the wall, and notes whether the body has turned to
    // face its motion.
    const bool arrived = StepUntil(
        [&] {
            const Vector3 p = agent.transform().position();
            farthestFromAxis = std::max(farthestFromAxis, std::fabs(p.x));
            EXPECT_FALSE(std::fabs(p.z) < 0.5f && std::fabs(p.x) < 10.0f) << "walked through the wall at " << p.ToString();
            const Vector3 v = agent.velocity();
            // Heading is compared only above 2 m/s, since a slow agent's velocity gives no
            // reliable direction. Height is dropped so that slopes do not count, and one matching
            // sample is enough to set the flag.
            if (Vector3(v.x, 0, v.z).magnitude() > 2.0f &&
                Vector3::Angle(agent.transform().forward(), Vector3(v.x, 0, v.z)) < 10.0f)
                turnedToVelocity = true;
            return !agent.hasPath();
        },
        20.0f);
    ASSERT_TRUE(arrived);
    EXPECT_GT(farthestFromAxis, 10.0f);
    EXPECT_TRUE(turnedToVelocity);
    EXPECT_LT(Flat(agent.transform().position(), kNorth), NavMeshAgent::kArriveDistance + 0.01f);
    // After arrival the distance reads 0 and the status still reports how the finished path ended,
    // although hasPath is already false.
    EXPECT_EQ(agent.remainingDistance(), 0.0f);
    EXPECT_EQ(agent.pathStatus(), NavMeshPathStatus::PathComplete);
    // It brakes to a halt and stays.
    world.StepFrames(30);
    EXPECT_LT(agent.velocity().magnitude(), 0.01f);
    EXPECT_LT(Flat(agent.transform().position(), kNorth), 0.1f);
}

TEST_F(NavWorld, StoppingDistanceEndsThePathEarly) {
    NavMeshAgent& agent = MakeAgent(Vector3(-12, 0, -10));
    agent.SetStoppingDistance(3.0f);
    ASSERT_TRUE(agent.SetDestination(Vector3(12, 0, -10)));
    // Both conditions are needed: right after SetDestination there is no path yet, so testing
    // hasPath alone would succeed before the agent has moved.
    ASSERT_TRUE(StepUntil([&] { return !agent.hasPath() && !agent.pathPending(); }, 15.0f));
    // The path ends 3 m before the goal and the agent then brakes. From 3.5 m/s at 8 m/s^2 that
    // takes 3.5^2 / 16, about 0.8 m, so it rests roughly 2.2 m short, between the two bounds
    // below.
    world.StepFrames(60);
    const float left = Flat(agent.transform().position(), Vector3(12, 0, -10));
    EXPECT_LT(left, 3.0f);
    EXPECT_GT(left, 1.5f);  // it braked from full speed, short of the point
}

// A partial path counts as success: the calls return true, and the status is what tells the caller
// that the goal itself will not be reached.
TEST_F(NavWorld, UnreachableDestinationGivesAPartialPath) {
    NavMeshAgent& agent = MakeAgent(kSouth);
    const Vector3 island(30, 0, 0);
    NavMeshPath path;
    // CalculatePath answers at once into the caller's object, without a world step and without
    // giving the agent a destination.
    ASSERT_TRUE(agent.CalculatePath(island, path));
    EXPECT_EQ(path.status(), NavMeshPathStatus::PathPartial);
    ASSERT_FALSE(path.corners().empty());
    EXPECT_LT(path.corners().back().x, 15.0f);  // ends on the agent's own floor

    ASSERT_TRUE(agent.SetDestination(island));
    ASSERT_TRUE(StepUntil([&] { return !agent.pathPending() && !agent.hasPath(); }, 20.0f));
    EXPECT_EQ(agent.pathStatus(), NavMeshPathStatus::PathPartial);
    // Stopped at the floor's east edge (x = 15 less the radius), facing the island.
    EXPECT_NEAR(agent.transform().position().x, 14.5f, 0.4f);
    EXPECT_LT(agent.transform().position().x, 15.0f);
}

// A point tucked into a corner of the floor, against two edges: avoidance
// shies away from walls, so at any level the agent must still get there.
TEST_F(NavWorld, AgentArrivesInACornerAtEveryAvoidanceLevel) {
    for (const auto& level : EnumMembers<ObstacleAvoidanceType>()) {
        SCOPED_TRACE(level.name);
        NavMeshAgent& agent = MakeAgent(Vector3(0, 0, -8));
        agent.SetObstacleAvoidanceType(level.value);
        const Vector3 corner(14.5f, 0, -14.5f);
        ASSERT_TRUE(agent.SetDestination(corner));
        EXPECT_TRUE(StepUntil([&] { return !agent.pathPending() && !agent.hasPath(); }, 20.0f));
        // Measured against the agent's stored destination, which is the point placed on the mesh
        // and may differ slightly from the corner asked for.
        EXPECT_LT(Flat(agent.transform().position(), agent.destination()), 0.1f);
        // Takes this agent out before the next level runs, since it would otherwise occupy the
        // corner the next one has to reach.
        agent.gameObject().SetActive(false);
    }
}

TEST_F(NavWorld, DestinationOrPathOffTheMeshIsRefused) {
    NavMeshAgent& agent = MakeAgent(kSouth);
    const Vector3 nowhere(100, 0, 100);
    EXPECT_FALSE(agent.SetDestination(nowhere));
    EXPECT_FALSE(agent.pathPending());
    EXPECT_FALSE(agent.hasPath());
    NavMeshPath path;
    // Fills the path with a corner and a complete status first, so the checks below prove that a
    // failed call clears old results and does not merely leave an empty path empty.
    path.Set({Vector3::one()}, NavMeshPathStatus::PathComplete);
    EXPECT_FALSE(agent.CalculatePath(nowhere, path));
    EXPECT_EQ(path.status(), NavMeshPathStatus::PathInvalid);
    EXPECT_TRUE(path.corners().empty());

    struct Case {
        Vector3 from, to;
        bool found;
        NavMeshPathStatus status;
    };
    const Case cases[] = {
        {kSouth, kNorth, true, NavMeshPathStatus::PathComplete},
        {kSouth, Vector3(30, 0, 0), true, NavMeshPathStatus::PathPartial},
        {kSouth, nowhere, false, NavMeshPathStatus::PathInvalid},
        {nowhere, kSouth, false, NavMeshPathStatus::PathInvalid},
    };
    // The same path object is reused for each row, so a result left over from the previous row
    // would show up as a wrong status.
    for (const Case& c : cases) {
        EXPECT_EQ(NavMesh::CalculatePath(c.from, c.to, NavMesh::AllAreas, path), c.found) << c.to.ToString();
        EXPECT_EQ(path.status(), c.status) << c.to.ToString();
        // Corners exist only when something was found; calling front() on an empty list would be
        // undefined behaviour.
        if (c.found) {
            EXPECT_LT(Flat(path.corners().front(), c.from), 0.01f);
        }
    }
    EXPECT_FALSE(NavMesh::CalculatePath(kSouth, kNorth, 0, path));  // no area allowed
}

TEST_F(NavWorld, StoppedAgentBrakesKeepsItsPathAndResumes) {
    NavMeshAgent& agent = MakeAgent(Vector3(-12, 0, -10));
    const Vector3 goal(12, 0, -10);
    ASSERT_TRUE(agent.SetDestination(goal));
    world.StepFrames(60);
    // Confirms the agent is really under way; otherwise the braking check below would pass for one
    // that had not started.
    ASSERT_GT(agent.velocity().magnitude(), 3.0f);
    ASSERT_TRUE(agent.SetIsStopped(true));
    EXPECT_TRUE(agent.isStopped());
    world.StepFrames(45);  // 3.5 m/s at 8 m/s^2 stops well within this
    EXPECT_LT(agent.velocity().magnitude(), 0.01f);
    const Vector3 held = agent.transform().position();
    world.StepFrames(60);
    EXPECT_LT(Vector3::Distance(agent.transform().position(), held), 0.01f);
    // Stopping differs from ResetPath here: the path and its remaining distance survive, so
    // clearing the flag is enough to carry on.
    EXPECT_TRUE(agent.hasPath());
    EXPECT_GT(agent.remainingDistance(), 5.0f);

    ASSERT_TRUE(agent.SetIsStopped(false));
    // Checking hasPath alone is enough this time, because the path was kept and no new request is
    // pending.
    ASSERT_TRUE(StepUntil([&] { return !agent.hasPath(); }, 15.0f));
    EXPECT_LT(Flat(agent.transform().position(), goal), 0.1f);
}

// The two agents are off the mesh for different reasons: one had a path and was then disabled, the
// other is enabled but stands where there is no mesh. Both must give the same answers.
TEST_F(NavWorld, CallsOnADisabledOrOffMeshAgentDoNothing) {
    NavMeshAgent& disabled = MakeAgent(kSouth, "disabled");
    ASSERT_TRUE(disabled.SetDestination(kNorth));
    world.Step();
    disabled.SetEnabled(false);
    NavMeshAgent& offMesh = MakeAgent(Vector3(100, 0, 100), "off mesh");

    for (NavMeshAgent* a : {&disabled, &offMesh}) {
        SCOPED_TRACE(a->gameObject().name());
        const Vector3 before = a->transform().position();
        EXPECT_FALSE(a->isOnNavMesh());
        EXPECT_FALSE(a->SetDestination(kNorth));
        EXPECT_FALSE(a->SetIsStopped(true));
        // The refused stop is not remembered, so the agent does not start out stopped when it gets
        // onto a mesh later.
        EXPECT_FALSE(a->isStopped());
        EXPECT_FALSE(a->ResetPath());
        EXPECT_FALSE(a->hasPath());
        EXPECT_FALSE(a->pathPending());
        EXPECT_TRUE(std::isinf(a->remainingDistance()));
        EXPECT_EQ(a->velocity(), Vector3::zero());
        NavMeshPath path;
        EXPECT_FALSE(a->CalculatePath(kNorth, path));
        EXPECT_EQ(path.status(), NavMeshPathStatus::PathInvalid);
        world.StepFrames(10);
        EXPECT_EQ(a->transform().position(), before);
    }
    // Warp is tried on the disabled agent only, because for an enabled one off the mesh it is the
    // way to get onto it.
    EXPECT_FALSE(disabled.Warp(kNorth));
    // The count covers agents placed on the mesh, so the enabled one standing outside does not add
    // to it.
    EXPECT_EQ(nav().agentCount(), 0);
}

TEST_F(NavWorld, ReenablingPlacesTheAgentAtItsTransform) {
    NavMeshAgent& agent = MakeAgent(kSouth);
    ASSERT_TRUE(agent.SetDestination(kNorth));
    world.StepFrames(20);
    agent.SetEnabled(false);
    agent.transform().SetPosition(Vector3(-12, 0.3f, 8));  // moved while disabled, a little above the floor
    agent.SetEnabled(true);
    EXPECT_TRUE(agent.isOnNavMesh());
    EXPECT_FALSE(agent.hasPath());  // the old path is gone
    // Horizontal position is kept while the height is pulled down from 0.3 to the floor, which is
    // why the two are checked separately.
    EXPECT_LT(Flat(agent.transform().position(), Vector3(-12, 0, 8)), 0.01f);
    EXPECT_NEAR(agent.transform().position().y, 0, 0.15);
    world.StepFrames(30);
    EXPECT_LT(Flat(agent.transform().position(), Vector3(-12, 0, 8)), 0.01f);

    // Enabled off the mesh: it waits there and joins the mesh when warped.
    agent.SetEnabled(false);
    agent.transform().SetPosition(Vector3(50, 0, 50));
    agent.SetEnabled(true);
    EXPECT_FALSE(agent.isOnNavMesh());
    ASSERT_TRUE(agent.Warp(kSouth));
    EXPECT_TRUE(agent.isOnNavMesh());
    EXPECT_TRUE(agent.SetDestination(kNorth));
}

TEST_F(NavWorld, WarpMovesAtOnceAndKeepsTheDestination) {
    NavMeshAgent& agent = MakeAgent(Vector3(-12, 0, -10));
    const Vector3 goal(12, 0, -10);
    ASSERT_TRUE(agent.SetDestination(goal));
    // The stored destination is the point on the mesh, so it is saved here and compared with
    // itself after the warp, not with the raw goal.
    const Vector3 onMesh = agent.destination();
    EXPECT_LT(Flat(onMesh, goal), 0.01f);
    world.StepFrames(10);

    EXPECT_FALSE(agent.Warp(Vector3(0, 0, 60)));  // no mesh there: nothing moves
    EXPECT_LT(agent.transform().position().x, -10.0f);
    // A refused warp must not cancel the trip already in progress, whether its path is still being
    // computed or already there.
    EXPECT_TRUE(agent.pathPending() || agent.hasPath());

    ASSERT_TRUE(agent.Warp(Vector3(8, 0, -10)));
    EXPECT_LT(Flat(agent.transform().position(), Vector3(8, 0, -10)), 0.01f);
    EXPECT_EQ(agent.destination(), onMesh);
    ASSERT_TRUE(StepUntil([&] { return !agent.hasPath() && !agent.pathPending(); }, 3.0f));  // 4 m left, not 24
    EXPECT_LT(Flat(agent.transform().position(), goal), 0.1f);
}

TEST_F(NavWorld, PositionSetByCodeWarpsTheAgent) {
    NavMeshAgent& agent = MakeAgent(Vector3(-12, 0, -10));
    const Vector3 goal(12, 0, -10);
    ASSERT_TRUE(agent.SetDestination(goal));
    world.StepFrames(10);
    agent.transform().SetPosition(Vector3(9, 0, -10));
    world.Step();
    EXPECT_GT(agent.transform().position().x, 9.0f);  // went on from there, not snapped back
    // From x = 9 only 3 m remain, which fits the limit of 2; the 24 m trip from the old position
    // would not.
    ASSERT_TRUE(StepUntil([&] { return !agent.hasPath() && !agent.pathPending(); }, 2.0f));
    EXPECT_LT(Flat(agent.transform().position(), goal), 0.1f);

    // With position updates off, the simulation keeps running but its result is not copied to the
    // transform: the velocity rises while the object stays put.
    agent.SetUpdatePosition(false);
    ASSERT_TRUE(agent.SetDestination(Vector3(-12, 0, -10)));
    const Vector3 held = agent.transform().position();
    world.StepFrames(30);
    EXPECT_EQ(agent.transform().position(), held);  // simulated, not written
    EXPECT_GT(agent.velocity().magnitude(), 1.0f);
}

TEST_F(NavWorld, ResetPathDropsThePath) {
    NavMeshAgent& agent = MakeAgent(Vector3(-12, 0, -10));
    ASSERT_TRUE(agent.SetDestination(Vector3(12, 0, -10)));
    world.StepFrames(30);
    ASSERT_TRUE(agent.ResetPath());
    EXPECT_FALSE(agent.hasPath());
    // Unlike an arrival, which keeps the status of the finished path, a reset makes it invalid.
    // The distance reads 0 and not infinity because the agent is still on the mesh.
    EXPECT_EQ(agent.pathStatus(), NavMeshPathStatus::PathInvalid);
    EXPECT_EQ(agent.remainingDistance(), 0.0f);
    world.StepFrames(60);
    EXPECT_LT(agent.velocity().magnitude(), 0.01f);
    EXPECT_LT(agent.transform().position().x, 0.0f);
}

TEST(NavCrowdTest, StaleHandleNeverReachesTheAgentThatReusedItsSlot) {
    // Declared before the crowd so that it is destroyed after it; the crowd works on this
    // runtime's mesh.
    NavMeshRuntime runtime;
    std::string error;
    ASSERT_TRUE(runtime.Add(BakeOrFail(WallAndIsland()), error).valid()) << error;
    NavCrowd crowd(runtime.mesh());
    dtCrowdAgentParams params{};
    params.radius = 0.5f;
    params.height = 2;
    params.maxSpeed = 3;
    params.maxAcceleration = 8;
    params.collisionQueryRange = 6;
    params.pathOptimizationRange = 15;
    NavAgentHandle first = crowd.Add(Vector3(-12, 0, -10), params);
    // The copy has to be made before Remove, which invalidates the handle passed to it.
    const NavAgentHandle stale = first;
    crowd.Remove(first);
    EXPECT_FALSE(first.valid());
    const NavAgentHandle second = crowd.Add(Vector3(-12, 0, 10), params);
    // The rest of the test depends on this reuse: index and slot are the same, so only the other
    // part of the handle can tell the two agents apart.
    ASSERT_EQ(second.index, stale.index);  // Detour hands the slot out again
    EXPECT_NE(second, stale);

    dtPolyRef ref = 0;
    Vector3 target;
    // Looks up a real polygon and point, so that RequestMove below has a valid target and can fail
    // only because of the handle.
    ASSERT_TRUE(runtime.FindNearest(Vector3(12, 0, 10), NavMeshRuntime::kQueryHalfExtents,
                                    NavMeshRuntime::FilterFor(-1), ref, target));
    EXPECT_EQ(crowd.Get(stale), nullptr);
    EXPECT_FALSE(crowd.RequestMove(stale, ref, target));
    EXPECT_FALSE(crowd.SetParams(stale, params));
    EXPECT_FALSE(crowd.ResetMove(stale));
    // Remove modifies its argument, so the const handle is copied first. The removal must have no
    // effect, or the count below would drop to 0.
    NavAgentHandle staleCopy = stale;
    crowd.Remove(staleCopy);
    ASSERT_NE(crowd.Get(second), nullptr);
    EXPECT_EQ(crowd.count(), 1);
    EXPECT_EQ(crowd.Get(second)->targetState, DT_CROWDAGENT_TARGET_NONE);
}

TEST_F(NavWorld, StaleSlotNeverMovesTheAgentThatReusedIt) {
    // Disabling frees the crowd slot; the next agent gets the same slot.
    NavMeshAgent& first = MakeAgent(Vector3(-12, 0, -10), "first");
    first.SetEnabled(false);
    NavMeshAgent& second = MakeAgent(Vector3(-12, 0, 10), "second");
    ASSERT_TRUE(second.isOnNavMesh());
    EXPECT_FALSE(first.SetDestination(Vector3(12, 0, -10)));
    EXPECT_FALSE(first.Warp(Vector3(12, 0, -10)));
    EXPECT_FALSE(first.SetIsStopped(true));
    world.StepFrames(30);
    // The second agent was given no orders, so a shift or a stopped flag would mean that a call on
    // the first one reached the shared slot.
    EXPECT_LT(Flat(second.transform().position(), Vector3(-12, 0, 10)), 0.01f);
    EXPECT_FALSE(second.isStopped());

    // Both on the mesh again, each follows its own orders.
    first.SetEnabled(true);
    ASSERT_TRUE(first.SetDestination(Vector3(12, 0, -10)));
    ASSERT_TRUE(second.SetDestination(Vector3(-12, 0, 13)));
    // Long enough for the longer trip: the first agent covers 24 m, about 7 s at 3.5 m/s, while
    // the second has 3 m to go.
    world.StepFrames(480);
    EXPECT_LT(Flat(first.transform().position(), Vector3(12, 0, -10)), 0.1f);
    EXPECT_LT(Flat(second.transform().position(), Vector3(-12, 0, 13)), 0.1f);
}

TEST_F(NavWorld, AgentsStandStillWhileThePauseHolds) {
    NavMeshAgent& agent = MakeAgent(Vector3(-12, 0, -10));
    ASSERT_TRUE(agent.SetDestination(Vector3(12, 0, -10)));
    world.StepFrames(10);
    const Vector3 held = agent.transform().position();
    // Frames still run at a time scale of 0, but no game time passes, so the position must stay
    // equal and the path must survive to be resumed afterwards.
    world.time().timeScale = 0;
    world.StepFrames(30);
    EXPECT_EQ(agent.transform().position(), held);
    world.time().timeScale = 1;
    world.StepFrames(10);
    EXPECT_GT(agent.transform().position().x, held.x + 0.3f);
}

TEST_F(NavWorld, RemovedMeshTakesItsAgentsOffAndAnAddedOnePlacesThem) {
    NavMeshAgent& agent = MakeAgent(kSouth);
    ASSERT_TRUE(agent.SetDestination(kNorth));
    world.StepFrames(10);
    const Vector3 at = agent.transform().position();
    ASSERT_TRUE(nav().RemoveNavMeshData(instance));
    // Removing the same instance again reports false, so a repeated removal does no harm to the
    // caller's state.
    EXPECT_FALSE(nav().RemoveNavMeshData(instance));
    EXPECT_FALSE(agent.isOnNavMesh());
    EXPECT_FALSE(agent.hasPath());
    NavMeshHit hit;
    EXPECT_FALSE(NavMesh::SamplePosition(kSouth, hit, 2, NavMesh::AllAreas));
    world.StepFrames(10);
    EXPECT_EQ(agent.transform().position(), at);

    // Stored in the fixture's own variable so that it refers to the live mesh again. The agent is
    // placed on the new mesh during this call, without a step or being re-enabled, and can take a
    // destination at once.
    instance = nav().AddNavMeshData(BakeOrFail(WallAndIsland()));
    ASSERT_TRUE(instance.valid());
    EXPECT_TRUE(agent.isOnNavMesh());
    EXPECT_TRUE(agent.SetDestination(kNorth));
}

}  // namespace
}  // namespace sky
