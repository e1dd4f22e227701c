#pragma once
// Contact pairs tracked from step to step, and the events of one dispatch.
#include <compare>
#include <cstdint>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/physics/Collision.h"
#include "engine/physics/ContactPoint.h"

namespace sky {
class Collider;
}

namespace sky::detail {

enum ContactPhase : int { kEnter = 0, kStay = 1, kExit = 2 };

// Colliders by instance id, the lower id first; trigger and solid pairs are distinct.
struct PairKey {
    InstanceId a = 0;
    InstanceId b = 0;
    bool trigger = false;
    auto operator<=>(const PairKey&) const = default;
};

struct TrackedPair {
    PairKey key;
    Ref<Collider> a, b;
    bool delivered = false;  // its enter went out
    bool gone = false;       // ended outside a step (a collider left); dropped at the next gather
};

struct Candidate {
    PairKey key;
    Collider* a = nullptr;
    Collider* b = nullptr;
    std::uint32_t first = 0, count = 0;  // into ContactState::points
    Vector3 relativeVelocity;            // b relative to a
    Vector3 impulse;                     // on a
};

struct ContactEvent {
    int phase = kEnter;
    PairKey key;
    Ref<Collider> a, b;
    bool delivered = true;               // exits: whether the enter had gone out
    std::uint32_t pair = 0;              // enter and stay: index in ContactState::pairs
    std::uint32_t first = 0, count = 0;  // into ContactState::eventPoints, normals towards a
    Vector3 relativeVelocity;
    Vector3 impulse;
};

struct ContactState {
    std::vector<TrackedPair> pairs;  // touching after the last step, sorted by key
    std::vector<TrackedPair> nextPairs;
    std::vector<Candidate> candidates;
    std::vector<ContactPoint> points;
    std::vector<ContactPoint> eventPoints;
    std::vector<ContactEvent> events;
    // Reused for the two sides of the collision being delivered (not for
    // nested deliveries, which use their own).
    Collision sideA, sideB;
    bool scratchBusy = false;
};

}  // namespace sky::detail
