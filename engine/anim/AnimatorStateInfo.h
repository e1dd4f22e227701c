#pragma once
// What an animator reports about the state a layer plays.
#include <string_view>

#include "engine/anim/AnimHash.h"

namespace sky {

struct AnimatorStateInfo {
    int shortNameHash = 0;  // hash of the state name
    int fullPathHash = 0;   // hash of "<layer name>.<state name>"
    int tagHash = 0;
    // Time in the state over its length; keeps growing past 1 (loops and
    // finished non-looping states alike).
    float normalizedTime = 0.0f;
    float length = 0.0f;  // seconds of one pass at speed 1
    float speed = 1.0f;
    bool loop = false;

    bool IsName(std::string_view name) const {
        const int h = AnimHash(name);
        return shortNameHash != 0 && (h == shortNameHash || h == fullPathHash);
    }
    bool IsTag(std::string_view tag) const { return tagHash != 0 && AnimHash(tag) == tagHash; }
};

}  // namespace sky
