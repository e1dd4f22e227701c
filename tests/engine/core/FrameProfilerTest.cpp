// The frame profiler: off, a world records nothing; on, each component
// class's hooks, each system's phase callbacks (named after the system) and
// the engine's own steps add their calls and time; a reset zeroes them.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/World.h"

namespace sky {
namespace {

class Spinner : public MonoBehaviour {
protected:
    void FixedUpdate() override { ++fixed; }
    void Update() override { ++updates; }

public:
    int fixed = 0;
    int updates = 0;
};

class Mover : public MonoBehaviour {
protected:
    void LateUpdate() override { transform().SetPosition(transform().position() + Vector3(0, 0, 1)); }
};

class CountingSystem : public WorldSystem {
public:
    // The callback is registered on construction, so the first System<CountingSystem>() call is
    // enough to start the count. It captures this, so the system must stay at its address while
    // the world can run it.
    explicit CountingSystem(World& world) {
        world.AddPhaseCallback(WorldPhase::AfterUpdate, [this] { ++runs; });
    }
    int runs = 0;
};

// Gives the first entry with that label, or null if there is none. The tests look an entry up
// again after a change and do not keep the pointer.
const FrameProfiler::Entry* Find(const World& world, const std::string& label) {
    for (const FrameProfiler::Entry& e : world.profiler().entries())
        if (e.label == label) return &e;
    return nullptr;
}

TEST(FrameProfilerTest, OnlyAnEnabledProfilerRecordsHooksSystemsAndEngineSteps) {
    World world;
    world.SetFrameDelta(0.02f);  // one fixed step a frame
    GameObject::Create("A").AddComponent<Spinner>();
    GameObject::Create("B").AddComponent<Spinner>();
    GameObject::Create("C").AddComponent<Mover>();
    world.System<CountingSystem>();
    // Added by the test and not by a system, so its entry carries the general label
    // "Callback/Render".
    world.AddPhaseCallback(WorldPhase::Render, [] {});

    world.StepFrames(2);
    EXPECT_TRUE(world.profiler().entries().empty());
    EXPECT_EQ(world.profiler().frames(), 0);

    world.profiler().SetEnabled(true);
    world.StepFrames(3);
    EXPECT_EQ(world.profiler().frames(), 3);
    struct Expect {
        const char* label;
        FrameProfiler::Kind kind;
        std::int64_t calls;
    };
    // Calls are summed per class over the three profiled frames: one Mover gives 3 where two
    // Spinners give 6.
    const Expect table[] = {
        {"Spinner.FixedUpdate", FrameProfiler::Kind::Hook, 6},  // two spinners, three steps
        {"Spinner.Update", FrameProfiler::Kind::Hook, 6},
        {"Mover.LateUpdate", FrameProfiler::Kind::Hook, 3},
        {"CountingSystem/AfterUpdate", FrameProfiler::Kind::PhaseCallback, 3},
        {"Callback/Render", FrameProfiler::Kind::PhaseCallback, 3},
        {"Delayed calls", FrameProfiler::Kind::EngineStep, 3},
        {"Destroys", FrameProfiler::Kind::EngineStep, 3},
    };
    for (const Expect& x : table) {
        const FrameProfiler::Entry* e = Find(world, x.label);
        // Must be an ASSERT, since the lines below dereference the entry.
        ASSERT_NE(e, nullptr) << x.label;
        EXPECT_EQ(e->kind, x.kind) << x.label;
        EXPECT_EQ(e->calls, x.calls) << x.label;
        EXPECT_GE(e->seconds, 0.0) << x.label;
    }
    EXPECT_EQ(Find(world, "Spinner.Update")->type, std::type_index(typeid(Spinner)));
    EXPECT_EQ(Find(world, "Spinner.LateUpdate"), nullptr) << "a hook the class does not override";
    // Two frames with the profiler off and three with it on make 5.
    EXPECT_EQ(world.System<CountingSystem>().runs, 5) << "profiling changes nothing that runs";

    world.profiler().Reset();
    EXPECT_EQ(world.profiler().frames(), 0);
    // Reset keeps the entry and sets its count to zero; had it been erased, Find would return null
    // here.
    EXPECT_EQ(Find(world, "Spinner.Update")->calls, 0);
    world.profiler().SetEnabled(false);
    // The Spinners still update in this frame, but with the profiler off the count stays at 0.
    world.StepFrames(1);
    EXPECT_EQ(Find(world, "Spinner.Update")->calls, 0);
}

TEST(FrameProfilerTest, ClassNamesLoseTheirNamespacesButKeepTemplateArguments) {
    EXPECT_EQ(FrameProfiler::ClassName(typeid(Spinner)), "Spinner");
    EXPECT_EQ(FrameProfiler::ClassName(typeid(World)), "World");
    // A result of 0 means the name starts with "basic_string<", so the namespace in front is gone
    // and the template arguments are still there.
    EXPECT_EQ(FrameProfiler::ClassName(typeid(std::string)).find("basic_string<"), 0u);
}

}  // namespace
}  // namespace sky
