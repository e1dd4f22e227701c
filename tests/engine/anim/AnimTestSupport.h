#pragma once
// Small worlds and components shared by the animation tests.
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/anim/AnimTypes.h"
#include "engine/anim/AnimationClip.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/anim/AnimatorState.h"
#include "engine/anim/StateMachineBehaviour.h"
#include "engine/core/AssetDatabase.h"
#include "engine/core/GameObject.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/RefCodec.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"

namespace sky::animtest {

// Records the named messages it receives (animation events, signals).
class Receiver : public MonoBehaviour {
public:
    std::vector<std::string> log;
    std::vector<int> ints;
    std::function<void()> onHit;
    void Hit() {
        log.push_back("Hit");
        if (onHit) onHit();
    }
    void Step(int n) {
        log.push_back("Step");
        ints.push_back(n);
    }
    void Done() { log.push_back("Done"); }
    int Count(const std::string& name) const {
        int n = 0;
        for (const auto& s : log) n += s == name ? 1 : 0;
        return n;
    }
    static void Describe(TypeBuilder<Receiver>& t) {
        t.Base<MonoBehaviour>();
        t.Method("Hit", &Receiver::Hit);
        t.Method("Step", &Receiver::Step);
        t.Method("Done", &Receiver::Done);
    }
};

// A state behaviour that counts entries; its fields live in this class part.
class CountingBehaviour : public StateMachineBehaviour {
public:
    int entries = 0;
    float height = 0.0f;
    int repeats = 1;
    void OnStateEnter(Animator&, const AnimatorStateInfo&, int) override { ++entries; }
    static void Describe(TypeBuilder<CountingBehaviour>& t) {
        t.Base<StateMachineBehaviour>();
        t.Field("height", &CountingBehaviour::height);
        t.Field("repeats", &CountingBehaviour::repeats);
    }
};

// Game code often mixes an interface into a behaviour: the interface comes
// first, so the CountingBehaviour part does not start at the object's address.
class IJumpListener {
public:
    virtual ~IJumpListener() = default;
    virtual void Landed() = 0;
};

class JumpBehaviour : public IJumpListener, public CountingBehaviour {
public:
    std::string label;
    int landings = 0;
    void Landed() override { ++landings; }
    static void Describe(TypeBuilder<JumpBehaviour>& t) {
        t.Base<CountingBehaviour>();
        t.Field("label", &JumpBehaviour::label);
    }
};

// A state behaviour with references: clips (assets) and a scene object.
class ReferringBehaviour : public StateMachineBehaviour {
public:
    std::vector<Ref<AnimationClip>> clips;
    Ref<GameObject> target;
    static void Describe(TypeBuilder<ReferringBehaviour>& t) {
        t.Base<StateMachineBehaviour>();
        t.Field("clips", &ReferringBehaviour::clips);
        t.Field("target", &ReferringBehaviour::target);
    }
};

// State behaviour entries authored in a scene, where local ids exist.
class BehaviourHolder : public MonoBehaviour {
public:
    std::vector<StateBehaviourEntry> behaviours;
    static void Describe(TypeBuilder<BehaviourHolder>& t) {
        t.Base<MonoBehaviour>();
        t.Field("behaviours", &BehaviourHolder::behaviours);
    }
};

inline void RegisterAll() {
    TypeRegistry& r = TypeRegistry::Global();
    RegisterCoreTypes(r);
    RegisterAnimTypes(r);
    r.Register<Receiver>("AnimTestReceiver");
    r.Register<CountingBehaviour>("AnimTestCountingBehaviour");
    r.Register<JumpBehaviour>("AnimTestJumpBehaviour");
    r.Register<ReferringBehaviour>("AnimTestReferringBehaviour");
    r.Register<BehaviourHolder>("AnimTestBehaviourHolder");
}

// A world stepping 0.1 s frames.
struct AnimWorld {
    World world;
    AnimWorld() {
        RegisterAll();
        world.SetFrameDelta(0.1f);
    }
};

// A world stepping 0.1 s frames over the anim fixtures (asset paths
// "anim/..."), with an empty asset cache before and after each test.
class AnimAssetFixture : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterAll();
        previousRoot_ = AssetDatabase::root();
        AssetDatabase::SetRoot(SKYCASTER_TEST_FIXTURES);
        AssetDatabase::UnloadAll();
        world = std::make_unique<World>();
        world->SetFrameDelta(0.1f);
    }
    void TearDown() override {
        world.reset();
        AssetDatabase::UnloadAll();
        AssetDatabase::SetRoot(previousRoot_);
    }
    std::unique_ptr<World> world;

private:
    std::filesystem::path previousRoot_;
};

// A clip keying one property with a straight line.
inline std::unique_ptr<AnimationClip> LineClip(const std::string& name, float length, std::string path, ClipProperty p,
                                               float from, float to, bool loop = false) {
    auto clip = std::make_unique<AnimationClip>();
    clip->SetName(name);
    clip->SetLength(length);
    clip->SetLoop(loop);
    clip->SetCurve(std::move(path), p, AnimationCurve::Linear(0, from, length, to));
    return clip;
}

}  // namespace sky::animtest
