// The traffic lane: its car creator (cadence, limit, the end after the first
// car finishes), the driving step (speed approach, standing behind an
// obstacle, sharp turns, held heading, the loop return, the end of an open
// lane), unusable lanes, and the front sensor's readings.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "framework/SpatialBounds.h"
#include "tests/world/WorldTestSupport.h"
#include "world/TrafficPoint.h"
#include "world/TrafficRoute.h"
#include "world/VehicleProps.h"
#include "world/VehicleSensor.h"

namespace sky::test {
namespace {

// A sensor whose contacts the test delivers.
class ProbedSensor : public VehicleSensor {
public:
    static void Describe(TypeBuilder<ProbedSensor>& t) { t.Base<VehicleSensor>(); }
    void Enter(Collider& c) { OnTriggerEnter(c); }
    void Exit(Collider& c) { OnTriggerExit(c); }
};

class TrafficRouteTest : public WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        LoadLayerTable();
        TypeRegistry::Global().Register<ProbedSensor>("Test.ProbedSensor");
        BootWorld();
        GameObject& ground = GameObject::Create("Road");
        ground.SetTag("Floor");
        // The box is 1 high and centred at -0.5, so its top lies at height 0, level with the
        // waypoints.
        ground.transform().SetPosition(Vector3(0, -0.5f, 0));
        ground.AddComponent<BoxCollider>().SetSize(Vector3(2000, 1, 2000));
    }

    // A lane over the given waypoints with the shipped sedan, configured
    // before it starts.
    TrafficRoute& Lane(const std::vector<Vector3>& points, const std::function<void(TrafficRoute&)>& configure = {}) {
        // The running number gives the lanes of one test different names, which the check on the
        // logged name relies on.
        GameObject& go = GameObject::Create("Lane " + std::to_string(++lanes));
        // Kept off until the waypoints, the template and the test's settings are in place, because
        // the lane starts its creator as soon as it runs.
        go.SetActive(false);
        // The waypoints are children in path order. No list is handed to the lane, so their order
        // under it is the route.
        for (std::size_t i = 0; i < points.size(); ++i) {
            GameObject& p = GameObject::Create("Point " + std::to_string(i), &go.transform());
            p.transform().SetPosition(points[i]);
            p.AddComponent<TrafficPoint>();
        }
        TrafficRoute& lane = go.AddComponent<TrafficRoute>();
        lane.possibleVehicles.emplace_back(AssetDatabase::Load<Prefab>("prefabs/world/Car_Sedan.json"));
        // Runs after the sedan is added, so a test can also take the template away again.
        if (configure) configure(lane);
        go.SetActive(true);
        return lane;
    }

    // The lane's first car, then the lane stopped so the test drives it.
    VehicleProps& FirstCarDrivenByHand(TrafficRoute& lane) {
        // One step is enough for the first car, since the creator does not wait out its interval
        // before it.
        Step();
        EXPECT_EQ(lane.VehicleCount(), 1u);
        // A disabled lane no longer drives its cars but keeps them and their status, so later
        // steps can run physics while the car moves just through direct Drive calls.
        lane.SetEnabled(false);
        return *lane.Vehicles().front();
    }

    int lanes = 0;
};

TEST_F(TrafficRouteTest, TheCreatorAddsACarEverySixSecondsUpToTheLimitOnAnOpenLane) {
    // At 4 m/s a car covers about 160 m in the 40 s watched, so none reaches the end of the 2000 m
    // and the count depends on the creator alone.
    TrafficRoute& lane = Lane({Vector3(0, 0, 0), Vector3(0, 0, 2000)}, [](TrafficRoute& l) {
        l.isLoopedTrafficAndSpawn = false;
        l.limitCarSpawn = 3;
    });
    struct Reading {
        float at;  // s of game time since the lane started
        std::size_t cars;
    };
    float now = 0.0f;
    // The readings sit 0.1 s on either side of 6 s and 12 s, so the check does not hinge on the
    // exact step. The one at 40 s shows that the limit of 3 holds.
    for (const Reading& r : {Reading{0.02f, 1}, Reading{5.9f, 1}, Reading{6.1f, 2}, Reading{11.9f, 2},
                             Reading{12.1f, 3}, Reading{40.0f, 3}}) {
        // The times count from the start of the lane, so just the difference from the last reading
        // is stepped.
        StepSeconds(r.at - now);
        now = r.at;
        EXPECT_EQ(lane.VehicleCount(), r.cars) << "at " << r.at << " s";
    }
    EXPECT_FALSE(lane.IsCreatorRunning()) << "an open lane's creator ends at its limit";
    const std::vector<VehicleProps*> cars = lane.Vehicles();
    EXPECT_EQ(cars.front()->transform().parent(), &lane.transform()) << "fresh copies under the lane";
    EXPECT_EQ(cars.front()->GetTrafficRoute(), &lane);
}

TEST_F(TrafficRouteTest, ALoopedCreatorEndsAStepAfterTheFirstCarFinishesUnlessACarLeftMeanwhile) {
    struct Case {
        const char* what;
        bool leaveBeforeTheNextStep;
        std::size_t carsMade;  // by 7 s
    };
    // A 10 m lane at 4 m/s: the first car finishes at about 2.5 s, the
    // creator's next step is at 6 s.
    for (const Case& c : {Case{"nobody leaves", false, 1}, Case{"a car leaves", true, 2}}) {
        SCOPED_TRACE(c.what);
        TrafficRoute& lane = Lane({Vector3(0, 0, 0), Vector3(0, 0, 10)});
        StepSeconds(4.0f);
        ASSERT_EQ(lane.VehicleCount(), 1u);
        EXPECT_FALSE(lane.IsSpawning());
        if (c.leaveBeforeTheNextStep) {
            lane.Vehicles().front()->PushFromPlayer(0.0f, 0.0f);  // a push takes it off the lane
            EXPECT_TRUE(lane.IsSpawning());
        }
        StepSeconds(3.0f);
        std::vector<VehicleProps*> made;
        // Counts the cars under the lane, inactive ones too, because a pushed car has left the
        // lane's own list but was still made by it.
        lane.gameObject().GetComponentsInChildren(made, true);
        EXPECT_EQ(made.size(), c.carsMade);
        EXPECT_EQ(lane.IsCreatorRunning(), c.leaveBeforeTheNextStep);
        Destroy(&lane.gameObject());
        Step();
    }
}

TEST_F(TrafficRouteTest, OneDrivingStepApproachesTheWantedSpeedAndMovesTowardTheNextWaypoint) {
    struct Case {
        const char* what;
        Vector3 next;       // waypoint 1; the car stands at the origin facing +z
        float cruise;       // vehiclesSpeed when the step runs
        float speed;        // after the step
        Vector3 position;   // after the step
    };
    // The speed closes this share of the gap to the wanted speed in one step: 6 x 0.02 = 0.12.
    const float k = 6.0f * 0.02f;  // clamp01(acceleration x step)
    // From 4 toward 8 the speed becomes 4.48 and the car moves 0.0896 m. In the turn it drops to
    // 3.88 and the car moves 0.0776 m straight toward the waypoint at its side. In the last case a
    // full step would be 0.08 m, but the waypoint is 0.05 m away and the car stops there.
    const Case cases[] = {
        {"straight ahead, speeding up", Vector3(0, 0, 20), 8.0f, 4 + (8 - 4) * k, Vector3(0, 0, (4 + 4 * k) * 0.02f)},
        {"a sharp turn slows toward 3", Vector3(20, 0, 0), 4.0f, 4 + (3 - 4) * k, Vector3((4 - k) * 0.02f, 0, 0)},
        {"never past the waypoint", Vector3(0, 0, 0.05f), 4.0f, 4.0f, Vector3(0, 0, 0.05f)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The third waypoint lies 50 m beyond, so waypoint 1 is not the end of the path and the
        // loop return stays out of these cases.
        TrafficRoute& lane = Lane({Vector3::zero(), c.next, c.next + Vector3(0, 0, 50)});
        VehicleProps& car = FirstCarDrivenByHand(lane);
        // The step that made the car may have moved it already, so its pose is set back to the one
        // the expected numbers start from.
        car.transform().SetPositionAndRotation(Vector3::zero(), Quaternion::identity());
        // The lane hands out its status for reading; the cast lets the test fix the speed and the
        // waypoint before the step.
        TrafficVehicleStatus& status = const_cast<TrafficVehicleStatus&>(*lane.StatusOf(&car));
        status = TrafficVehicleStatus(4.0f);  // heading for waypoint 1 at 4 m/s
        lane.vehiclesSpeed = c.cruise;
        lane.Drive(0.02f);
        EXPECT_NEAR(lane.StatusOf(&car)->currentSpeed, c.speed, 1e-4f);
        EXPECT_NEAR(Vector3::Distance(car.transform().position(), c.position), 0.0f, 1e-4f);
        Destroy(&lane.gameObject());
        Step();
    }
}

TEST_F(TrafficRouteTest, ACarStandsBehindAnObstacleWhileItsSpeedAdaptsAndHoldsItsHeadingNearAWaypoint) {
    TrafficRoute& lane = Lane({Vector3::zero(), Vector3(0, 0, 30), Vector3(10, 0, 30)});
    VehicleProps& car = FirstCarDrivenByHand(lane);
    GameObject& box = GameObject::Create("Box");
    box.transform().SetPosition(car.transform().position() + Vector3(0, 0.7f, 4.2f));
    box.AddComponent<BoxCollider>();
    // The sensor learns of the box through physics, which takes steps. The lane is off, so the car
    // does not move meanwhile.
    Step(2);
    ASSERT_TRUE(car.IsObstacleAhead());
    const Vector3 before = car.transform().position();
    // Raised above the current speed so that a change can be seen: at 0.12 of the gap per step, 4
    // m/s goes to about 4.24 while the position stays the same.
    lane.vehiclesSpeed = 6.0f;
    lane.Drive(0.02f);
    EXPECT_EQ(car.transform().position(), before);
    EXPECT_GT(lane.StatusOf(&car)->currentSpeed, 4.0f) << "the speed adapts while the car stands";

    // Within 1 m of a waypoint the heading is held, whatever lies beyond.
    Destroy(&box);
    Step(2);
    ASSERT_FALSE(car.IsObstacleAhead());
    const Quaternion facing = Quaternion::Euler(0, 45, 0);
    // The car is about 0.72 m from the waypoint at (0, 0, 30): inside the 1 m where the heading is
    // held, yet outside the 0.5 m that counts as reached. The waypoint lies ahead and to the left
    // while the car faces right, so steering would show as a turn.
    car.transform().SetPositionAndRotation(Vector3(0.6f, 0, 29.6f), facing);
    lane.Drive(0.02f);
    EXPECT_NEAR(Quaternion::Angle(car.transform().rotation(), facing), 0.0f, 0.01f);
}

TEST_F(TrafficRouteTest, TheEndOfThePathPutsALoopedCarBackAStepLaterAndKillsOneOnAnOpenLane) {
    for (const bool looped : {true, false}) {
        SCOPED_TRACE(looped ? "looped" : "open");
        TrafficRoute& lane = Lane({Vector3::zero(), Vector3(10, 0, 0), Vector3(10, 0, 10)},
                                  [&](TrafficRoute& l) { l.isLoopedTrafficAndSpawn = looped; });
        VehicleProps& car = FirstCarDrivenByHand(lane);
        lane.Drive(0.02f);
        // The quest log runs on across both rounds of the loop, so the death is checked as one
        // more than this count.
        const int reports = quests->log.Count("OnVehicleDestroyed");
        // 0.3 m short of the last waypoint, so the next step counts it as reached.
        car.transform().SetPosition(Vector3(10, 0, 9.7f));
        TrafficVehicleStatus& status = const_cast<TrafficVehicleStatus&>(*lane.StatusOf(&car));
        // The index names the waypoint last reached, so 1 means the car is heading for waypoint 2,
        // the last one.
        status.routePointIdx = 1;
        const float speed = status.currentSpeed;
        lane.Drive(0.02f);  // within 0.5 m of the last waypoint: reached
        EXPECT_EQ(lane.StatusOf(&car)->routePointIdx, 2);
        EXPECT_EQ(car.transform().position().x, 10.0f) << "still at the end for this step";
        // The end is handled one step after it is reached. A looped car goes to waypoint 0 facing
        // waypoint 1, with its index back at 0; on an open lane the car dies and loses its status.
        lane.Drive(0.02f);
        EXPECT_FALSE(lane.IsSpawning());
        if (looped) {
            EXPECT_EQ(car.transform().position(), Vector3::zero());
            EXPECT_NEAR(Quaternion::Angle(car.transform().rotation(), Quaternion::LookRotation(Vector3(1, 0, 0))), 0,
                        0.01f);
            EXPECT_EQ(lane.StatusOf(&car)->routePointIdx, 0);
            // The margin allows for the normal approach to the wanted speed during these steps; a
            // restart from zero would fall outside it.
            EXPECT_NEAR(lane.StatusOf(&car)->currentSpeed, speed, 0.2f) << "its speed kept";
        } else {
            EXPECT_EQ(lane.StatusOf(&car), nullptr);
            EXPECT_TRUE(car.HasDied());
            EXPECT_EQ(quests->log.Count("OnVehicleDestroyed"), reports + 1);
        }
        Destroy(&lane.gameObject());
        Step();
    }
}

TEST_F(TrafficRouteTest, ALaneWithoutTwoWaypointsOrATemplateLogsItsNameAndMakesNoCars) {
    struct Case {
        const char* what;
        std::vector<Vector3> points;
        bool templates;
    };
    for (const Case& c : {Case{"one waypoint", {Vector3::zero()}, true},
                          Case{"no template", {Vector3::zero(), Vector3(0, 0, 9)}, false}}) {
        SCOPED_TRACE(c.what);
        // Made before the lane, which may log as soon as it starts.
        LogCapture log;
        TrafficRoute& lane = Lane(c.points, [&](TrafficRoute& l) {
            if (!c.templates) l.possibleVehicles.clear();
        });
        // Seven seconds pass the creator's six-second interval, so the single error also shows
        // that the complaint is not repeated at the next round.
        StepSeconds(7.0f);
        EXPECT_EQ(lane.VehicleCount(), 0u);
        EXPECT_EQ(log.Count(LogLevel::Error), 1u);
        EXPECT_TRUE(log.Contains(lane.gameObject().name()));
    }
}

TEST_F(TrafficRouteTest, TheSensorCountsWhatEntersAheadAndEverythingWhileTheHeroStandsInIt) {
    TestPlayerController& hero = MakeHero(0.0f, Vector3(0, 0, -30));
    GameObject& carObject = GameObject::Create("Car");
    carObject.SetActive(false);
    VehicleProps& car = carObject.AddComponent<VehicleProps>();
    GameObject& sensorObject = GameObject::Create("Sensor", &carObject.transform());
    // With a size of 2, the bounds cover 1 to 3 m in front of the car, and the hero counts as
    // inside when he stands at their centre.
    sensorObject.transform().SetLocalPosition(Vector3(0, 0, 2));
    SpatialBounds& bounds = sensorObject.AddComponent<SpatialBounds>();
    bounds.SetSize(Vector3(2, 2, 2));
    ProbedSensor& sensor = sensorObject.AddComponent<ProbedSensor>();
    carObject.SetActive(true);
    Step();
    // Offsets are taken from the sensor, not from the car. Ahead is judged by the plain offset
    // along the sensor's forward direction, so distance counts too: a thing straight ahead at 0.7
    // m gives 0.7 and is ignored, one at 1 m gives 1 and counts.
    auto thing = [&](const Vector3& offset) -> Collider& {
        GameObject& go = GameObject::Create("Thing");
        go.transform().SetPosition(sensorObject.transform().position() + offset);
        return go.AddComponent<BoxCollider>();
    };
    Collider& ahead = thing(Vector3(0, 0, 1));
    Collider& near = thing(Vector3(0, 0, 0.7f));  // dot 0.7: not past 0.75
    Collider& behind = thing(Vector3(0, 0, -1));
    // This collider sits on the car itself, and its entry must not make the car stop for its own
    // body.
    Collider& ownBody = carObject.AddComponent<BoxCollider>();
    struct Touch {
        bool enter;
        Collider* what;
        bool heroInside;
        bool blocked;
    };
    // The rows build on each other. The second shows that an exit is not matched to what entered:
    // the thing behind never entered, yet its exit clears the reading. In the fifth the same thing
    // counts because the hero is inside. In the sixth an exit does not free the lane while he
    // stands there; the seventh, after he has gone, does.
    const Touch touches[] = {
        {true, &ahead, false, true},   {false, &behind, false, false}, {true, &near, false, false},
        {true, &ownBody, false, false}, {true, &behind, true, true},   {false, &ahead, true, true},
        {false, &ahead, false, false},
    };
    int i = 0;
    for (const Touch& t : touches) {
        SCOPED_TRACE(i++);
        hero.transform().SetPosition(t.heroInside ? sensorObject.transform().position() : Vector3(0, 0, -30));
        // The hero's place has to be taken up before the contact is delivered, since it decides
        // how that contact is treated.
        Step();
        EXPECT_EQ(sensor.IsPlayerAhead(), t.heroInside);
        if (t.enter) {
            sensor.Enter(*t.what);
        } else {
            sensor.Exit(*t.what);
        }
        EXPECT_EQ(sensor.IsObstaclesAhead(), t.blocked);
    }
    // One more step lets the car take up the sensor's last reading, which is clear.
    Step();
    EXPECT_FALSE(car.IsObstacleAhead());
}

}  // namespace
}  // namespace sky::test
