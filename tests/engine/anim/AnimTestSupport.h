#pragma once
// Small worlds and components shared by the animation tests.
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/AnimTypes.h"
#include "engine/anim/AnimationClip.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/GameObject.h"
#include "engine/core/MonoBehaviour.h"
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

inline void RegisterAll() {
    TypeRegistry& r = TypeRegistry::Global();
    RegisterCoreTypes(r);
    RegisterAnimTypes(r);
    r.Register<Receiver>("AnimTestReceiver");
}

// A world stepping 0.1 s frames.
struct AnimWorld {
    World world;
    AnimWorld() {
        RegisterAll();
        world.SetFrameDelta(0.1f);
    }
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
