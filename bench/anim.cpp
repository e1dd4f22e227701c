// Animation step cost: 100 animators with a three-state locomotion graph
// (looping clips keying a child's position and rotation, an event per loop),
// their speed parameter set every frame the way bots drive it.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "engine/anim/AnimTypes.h"
#include "engine/anim/AnimationClip.h"
#include "engine/anim/AnimationSystem.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/GameObject.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"

namespace sky {
namespace {

// Receives the clips' events. The method is registered under the name "Step", which must match the
// functionName set in Cycle.
class Footsteps : public MonoBehaviour {
public:
    int steps = 0;
    void Step() { ++steps; }
    static void Describe(TypeBuilder<Footsteps>& t) {
        t.Base<MonoBehaviour>();
        t.Method("Step", &Footsteps::Step);
    }
};

// Makes a looping clip that moves the child named "body"; length is in seconds and stride is how
// far it travels along Z in one loop.
std::unique_ptr<AnimationClip> Cycle(const char* name, float length, float stride) {
    auto clip = std::make_unique<AnimationClip>();
    clip->SetName(name);
    clip->SetLength(length);
    clip->SetLoop(true);
    // Starts and ends at 0, so the bob loops without a jump; a clip of 2 s peaks at 0.1 after 1 s.
    clip->SetCurve("body", ClipProperty::LocalPositionY,
                   AnimationCurve({Keyframe(0, 0), Keyframe(length / 2, 0.1f), Keyframe(length, 0)}));
    clip->SetCurve("body", ClipProperty::LocalPositionZ, AnimationCurve::Linear(0, 0, length, stride));
    clip->SetCurve("body", ClipProperty::LocalEulerX, AnimationCurve::EaseInOut(0, -5, length, 5));
    // Y and Z stay at zero but are still keyed, so all three angles have a curve to evaluate.
    clip->SetCurve("body", ClipProperty::LocalEulerY, AnimationCurve::Constant(0, length, 0));
    clip->SetCurve("body", ClipProperty::LocalEulerZ, AnimationCurve::Constant(0, length, 0));
    AnimationEvent e;
    // Halfway through, so each full loop passes it once: at 0.3 s for the 0.6 s run.
    e.time = length / 2;
    e.functionName = "Step";
    clip->AddEvent(e);
    return clip;
}

struct Crowd {
    World world;
    std::unique_ptr<AnimationClip> idle = Cycle("idle", 2.0f, 0.0f);
    std::unique_ptr<AnimationClip> walk = Cycle("walk", 1.0f, 0.5f);
    std::unique_ptr<AnimationClip> run = Cycle("run", 0.6f, 1.0f);
    AnimatorController ctrl;
    std::vector<Animator*> animators;

    explicit Crowd(int count) {
        TypeRegistry& r = TypeRegistry::Global();
        RegisterCoreTypes(r);
        RegisterAnimTypes(r);
        r.Register<Footsteps>("BenchFootsteps");
        ctrl.AddParameter("Moving", AnimatorControllerParameterType::Float);
        ctrl.AddParameter("Hit", AnimatorControllerParameterType::Trigger);
        auto& layer = ctrl.AddLayer("Base");
        auto add = [&](const char* name, AnimationClip* clip) {
            auto& s = layer.AddState(name, clip);
            s.loop = true;
            return name;
        };
        add("Idle", idle.get());
        add("Walk", walk.get());
        add("Run", run.get());
        using M = AnimatorConditionMode;
        // Idle and Run have no direct link: a speed of 5 set in Idle goes through Walk first, and
        // a drop to 0 comes back the same way. A speed of 2 passes 0.1 but not 3, so it settles in
        // Walk.
        layer.FindState("Idle")->AddTransition("Walk").AddCondition(M::Greater, 0.1f, "Moving").duration = 0.2f;
        layer.FindState("Walk")->AddTransition("Idle").AddCondition(M::Less, 0.1f, "Moving").duration = 0.2f;
        layer.FindState("Walk")->AddTransition("Run").AddCondition(M::Greater, 3.0f, "Moving").duration = 0.2f;
        layer.FindState("Run")->AddTransition("Walk").AddCondition(M::Less, 3.0f, "Moving").duration = 0.2f;
        // Nothing in this benchmark sets Hit, so this adds a condition to check but no transition
        // taken.
        layer.AddAnyStateTransition("Idle").AddCondition(M::If, 0, "Hit");
        for (int i = 0; i < count; ++i) {
            auto& bot = GameObject::Create("bot");
            // The clips' curves address this child by name, and it is made before the animator
            // gets its controller.
            GameObject::Create("body", &bot.transform());
            bot.AddComponent<Footsteps>();
            auto& a = bot.AddComponent<Animator>();
            a.SetRuntimeAnimatorController(&ctrl);
            animators.push_back(&a);
        }
        // Set by hand because the benchmark steps the animation system alone, not the world.
        world.time().deltaTime = 1.0f / 60.0f;
    }
};

void BM_AnimatorsStep(benchmark::State& state) {
    Crowd crowd(static_cast<int>(state.range(0)));
    AnimationSystem& system = crowd.world.System<AnimationSystem>();
    int frame = 0;
    for (auto _ : state) {
        // Each bot's speed wanders through idle, walk and run on its own phase.
        for (std::size_t i = 0; i < crowd.animators.size(); ++i) {
            // Neighbours are 7 frames apart in a cycle of 240, 80 frames per speed. Bot 10 starts
            // at phase 70 with speed 0, gets 2 at frame 10 and 5 at frame 90, and is back at 0
            // from frame 170.
            const int phase = (frame + static_cast<int>(i) * 7) % 240;
            crowd.animators[i]->SetFloat("Moving", phase < 80 ? 0.0f : (phase < 160 ? 2.0f : 5.0f));
        }
        system.Step();
        ++frame;
    }
    // Counts one item per animator per step, so the reported rate is animators stepped per second.
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_AnimatorsStep)->Arg(100)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace sky

BENCHMARK_MAIN();
