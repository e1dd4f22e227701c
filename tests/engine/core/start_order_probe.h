#pragma once
// Start-order probe: a "maker" creates a fresh component from one place in the
// frame (another's Awake, FixedUpdate, Update, LateUpdate, a routine, a
// contact callback) and the fresh component records its hooks. Frames are
// separated by "|" in the trace and each frame runs two fixed steps, so a
// hook that ran before Start, or a missed step, shows in the sequence.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <tuple>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/World.h"

namespace sky::startorder {

inline std::vector<std::string>& Trace() {
    static std::vector<std::string> trace;
    return trace;
}

class Fresh : public MonoBehaviour {
protected:
    void Say(const char* what) { Trace().push_back(what); }
    void Awake() override { Say("Awake"); }
    void OnEnable() override { Say("OnEnable"); }
    void Start() override { Say("Start"); }
};
template <class B>
class WithFixedUpdate : public B {
protected:
    void FixedUpdate() override { this->Say("FixedUpdate"); }
};
template <class B>
class WithUpdate : public B {
protected:
    void Update() override { this->Say("Update"); }
};
template <class B>
class WithLateUpdate : public B {
protected:
    void LateUpdate() override { this->Say("LateUpdate"); }
};

struct HookSet {
    const char* name;
    std::uint32_t mask;
    void (*add)(GameObject&);
};

inline const std::vector<HookSet>& HookSets() {
    static const std::vector<HookSet> sets = {
        {"all", hook::FixedUpdate | hook::Update | hook::LateUpdate,
         [](GameObject& g) { g.AddComponent<WithFixedUpdate<WithUpdate<WithLateUpdate<Fresh>>>>(); }},
        {"FixedUpdate", hook::FixedUpdate, [](GameObject& g) { g.AddComponent<WithFixedUpdate<Fresh>>(); }},
        {"Update", hook::Update, [](GameObject& g) { g.AddComponent<WithUpdate<Fresh>>(); }},
        {"LateUpdate", hook::LateUpdate, [](GameObject& g) { g.AddComponent<WithLateUpdate<Fresh>>(); }},
        {"Update+LateUpdate", hook::Update | hook::LateUpdate,
         [](GameObject& g) { g.AddComponent<WithUpdate<WithLateUpdate<Fresh>>>(); }},
        {"none", 0, [](GameObject& g) { g.AddComponent<Fresh>(); }},
    };
    return sets;
}

enum class Place { Awake, FixedUpdate, FixedRoutine, Contact, Update, Routine, LateUpdate };

struct PlaceCase {
    const char* name;
    Place place;
    // The trace of a fresh component overriding every per-frame hook.
    std::vector<std::string> all;
};

// Makes the fresh component once, from its place. Made before the first
// frame by MakeMaker; the Awake place makes it inside the maker's Awake.
class Maker : public MonoBehaviour {
public:
    Place place = Place::Update;
    const HookSet* hooks = nullptr;

protected:
    void Awake() override {
        if (place == Place::Awake) Make();
        if (place == Place::Routine) StartRoutine(MakeAfter(NextFrame()));
        if (place == Place::FixedRoutine) StartRoutine(MakeAfter(WaitForFixedUpdate()));
    }
    void FixedUpdate() override { MakeIf(Place::FixedUpdate); }
    void Update() override { MakeIf(Place::Update); }
    void LateUpdate() override { MakeIf(Place::LateUpdate); }
    void OnTriggerEnter(Collider&) override { MakeIf(Place::Contact); }

private:
    void MakeIf(Place p) {
        if (p == place) Make();
    }
    void Make() {
        if (made_) return;
        made_ = true;
        hooks->add(GameObject::Create("fresh"));
    }
    Routine MakeAfter(detail::WaitAwaiter wait) {
        co_await wait;
        Make();
    }
    bool made_ = false;
};

// The maker's fields are set before its Awake runs (on an inactive object).
inline Maker& MakeMaker(GameObject& go, Place place, const HookSet& hooks) {
    go.SetActive(false);
    Maker& m = go.AddComponent<Maker>();
    m.place = place;
    m.hooks = &hooks;
    go.SetActive(true);
    return m;
}

// Every place, with the trace a component overriding every hook must give.
inline const std::vector<PlaceCase>& PlaceCases() {
    static const std::vector<PlaceCase> cases = {
        {"Awake of another", Place::Awake,
         {"Awake", "OnEnable", "|", "Start", "FixedUpdate", "FixedUpdate", "Update", "LateUpdate", "|", "FixedUpdate",
          "FixedUpdate", "Update", "LateUpdate"}},
        {"FixedUpdate", Place::FixedUpdate,
         {"|", "Awake", "OnEnable", "Start", "FixedUpdate", "Update", "LateUpdate", "|", "FixedUpdate", "FixedUpdate",
          "Update", "LateUpdate"}},
        {"fixed-step routine", Place::FixedRoutine,
         {"|", "Awake", "OnEnable", "Start", "FixedUpdate", "Update", "LateUpdate", "|", "FixedUpdate", "FixedUpdate",
          "Update", "LateUpdate"}},
        {"contact callback", Place::Contact,
         {"|", "Awake", "OnEnable", "Start", "FixedUpdate", "Update", "LateUpdate", "|", "FixedUpdate", "FixedUpdate",
          "Update", "LateUpdate"}},
        {"Update", Place::Update,
         {"|", "Awake", "OnEnable", "Start", "LateUpdate", "|", "FixedUpdate", "FixedUpdate", "Update", "LateUpdate"}},
        {"routine", Place::Routine,
         {"|", "Awake", "OnEnable", "Start", "LateUpdate", "|", "FixedUpdate", "FixedUpdate", "Update", "LateUpdate"}},
        {"LateUpdate", Place::LateUpdate,
         {"|", "Awake", "OnEnable", "|", "Start", "FixedUpdate", "FixedUpdate", "Update", "LateUpdate"}},
    };
    return cases;
}

// Indices of the places that need (or need no) physics.
inline std::vector<std::size_t> PlaceIndices(bool contact) {
    std::vector<std::size_t> out;
    for (std::size_t i = 0; i < PlaceCases().size(); ++i)
        if ((PlaceCases()[i].place == Place::Contact) == contact) out.push_back(i);
    return out;
}

// The expected trace for a component overriding only `mask`: Start's place
// does not depend on which hooks it has.
inline std::vector<std::string> Expected(const PlaceCase& place, const HookSet& hooks) {
    std::vector<std::string> out;
    for (const std::string& s : place.all) {
        if (s == "FixedUpdate" && !(hooks.mask & hook::FixedUpdate)) continue;
        if (s == "Update" && !(hooks.mask & hook::Update)) continue;
        if (s == "LateUpdate" && !(hooks.mask & hook::LateUpdate)) continue;
        out.push_back(s);
    }
    return out;
}

// Two frames of 0.04 s (two fixed steps each), a "|" at each frame's start.
inline void StepTwoFrames(World& world) {
    world.SetFrameDelta(0.04f);
    world.AddPhaseCallback(WorldPhase::FrameStart, [] { Trace().push_back("|"); }, -100000);
    world.StepFrames(2);
}

// One case of the table: (place index, hook set index).
using StartOrderCase = std::tuple<std::size_t, std::size_t>;

// Makes the maker on `makerObject`, steps two frames and checks the trace.
inline void ExpectStartOrder(World& world, GameObject& makerObject, const StartOrderCase& c) {
    const PlaceCase& place = PlaceCases()[std::get<0>(c)];
    const HookSet& hooks = HookSets()[std::get<1>(c)];
    SCOPED_TRACE(std::string("made in ") + place.name + ", overriding " + hooks.name);
    Trace().clear();
    MakeMaker(makerObject, place.place, hooks);
    StepTwoFrames(world);
    EXPECT_EQ(Trace(), Expected(place, hooks));
}

inline auto StartOrderCases(bool contact) {
    return ::testing::Combine(::testing::ValuesIn(PlaceIndices(contact)),
                              ::testing::Range<std::size_t>(0, HookSets().size()));
}

}  // namespace sky::startorder
