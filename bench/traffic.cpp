// Traffic costs: one driving step of a lane with N cars (the snapshot, the
// status look-ups, headings, speeds and moves), and a whole headless city
// frame: 100 props, 25 cars with front sensors driven round a looped lane,
// 36 static blocks on a ground, one physics step.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "app/GameApp.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "framework/SpatialBounds.h"
#include "world/BaseDestructibleProps.h"
#include "world/TrafficPoint.h"
#include "world/TrafficRoute.h"
#include "world/VehicleProps.h"
#include "world/VehicleSensor.h"

namespace sky {
namespace {

// A square loop of 8 waypoints, `side` metres, round the origin. Its lane
// makes no cars of its own (no templates); the benchmark hands them over.
TrafficRoute& Loop(float side) {
    GameObject& go = GameObject::Create("Lane");
    const float h = side / 2;
    const Vector3 points[] = {{-h, 0, -h}, {0, 0, -h}, {h, 0, -h}, {h, 0, 0},
                              {h, 0, h},   {0, 0, h},  {-h, 0, h}, {-h, 0, 0}};
    for (const Vector3& p : points) {
        GameObject& point = GameObject::Create("Point", &go.transform());
        point.transform().SetPosition(p);
        point.AddComponent<TrafficPoint>();
    }
    TrafficRoute& lane = go.AddComponent<TrafficRoute>();
    lane.FindRoutePoints();
    return lane;
}

// A car with its body, a solid box and a front sensor.
VehicleProps& Car(int i) {
    GameObject& go = GameObject::Create("Car " + std::to_string(i));
    go.SetLayer(13);
    BoxCollider& box = go.AddComponent<BoxCollider>();
    box.SetSize(Vector3(1.8f, 1.4f, 4.0f));
    box.SetCenter(Vector3(0, 0.7f, 0));
    go.AddComponent<Rigidbody>().SetMass(800);
    VehicleProps& car = go.AddComponent<VehicleProps>();
    GameObject& sensor = GameObject::Create("Sensor", &go.transform());
    sensor.transform().SetLocalPosition(Vector3(0, 0.7f, 3.2f));
    BoxCollider& volume = sensor.AddComponent<BoxCollider>();
    volume.SetIsTrigger(true);
    volume.SetSize(Vector3(1.8f, 1.4f, 2.4f));
    sensor.AddComponent<SpatialBounds>().SetSize(Vector3(1.8f, 2.4f, 2.4f));
    sensor.AddComponent<VehicleSensor>();
    return car;
}

// Cars spread along the lane: each added at the start, then moved on.
void Populate(TrafficRoute& lane, int count, float spacing) {
    for (int i = 0; i < count; ++i) {
        VehicleProps& car = Car(i);
        lane.AddVehicle(&car);
        for (int s = 0; s < static_cast<int>(spacing / 0.08f); ++s) lane.Drive(0.02f);
    }
}

void BM_TrafficDrive(benchmark::State& state) {
    RegisterAllTypes();
    World world;
    world.SetFrameDelta(0.02f);
    world.CreateScene("Level");
    TrafficRoute& lane = Loop(400.0f);
    lane.SetEnabled(false);  // driven by the benchmark only
    const int count = static_cast<int>(state.range(0));
    for (int i = 0; i < count; ++i) lane.AddVehicle(&Car(i));
    world.Step();
    for (auto _ : state) lane.Drive(0.02f);
    state.counters["cars"] = static_cast<double>(lane.VehicleCount());
}
BENCHMARK(BM_TrafficDrive)->Name("TrafficDrive")->Arg(25)->Unit(benchmark::kMicrosecond);

void BM_WorldCityFrame(benchmark::State& state) {
    RegisterAllTypes();
    World world;
    world.SetFrameDelta(0.02f);
    world.CreateScene("Level");
    GameObject& ground = GameObject::Create("Ground");
    ground.SetTag("Floor");
    ground.SetLayer(8);
    ground.transform().SetPosition(Vector3(0, -0.5f, 0));
    ground.AddComponent<BoxCollider>().SetSize(Vector3(200, 1, 200));
    for (int i = 0; i < 36; ++i) {
        GameObject& block = GameObject::Create("Block");
        block.SetTag("Floor");
        block.SetLayer(8);
        block.transform().SetPosition(Vector3(-75.0f + 30.0f * static_cast<float>(i % 6), 5.0f,
                                              -75.0f + 30.0f * static_cast<float>(i / 6)));
        block.AddComponent<BoxCollider>().SetSize(Vector3(10, 10, 10));
    }
    for (int i = 0; i < 100; ++i) {
        GameObject& go = GameObject::Create("Prop");
        go.transform().SetPosition(Vector3(-12.0f + 2.5f * static_cast<float>(i % 10), 0.5f,
                                           -12.0f + 2.5f * static_cast<float>(i / 10)));
        go.AddComponent<BoxCollider>();
        BaseDestructibleProps& prop = go.AddComponent<BaseDestructibleProps>();
        prop.maxHealth = 50;
        prop.healthRegen = 1;
    }
    TrafficRoute& lane = Loop(130.0f);
    Populate(lane, 25, 20.0f);
    world.StepFrames(3);
    for (auto _ : state) world.Step();
    state.counters["cars"] = static_cast<double>(lane.VehicleCount());
}
BENCHMARK(BM_WorldCityFrame)->Name("WorldCityFrame")->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace sky

BENCHMARK_MAIN();
