#pragma once
// Where the game is heard from (on the main camera). Sounds are not placed in
// space, so the listener carries no position logic; its static volume scales
// everything the current world's AudioSystem plays.
#include "engine/core/Behaviour.h"
#include "engine/core/TypeBuilder.h"

namespace sky {

class AudioListener : public Behaviour {
public:
    // 0..1, default 1.
    static float volume();
    static void SetVolume(float v);

    static void Describe(TypeBuilder<AudioListener>& t) { t.Base<Behaviour>(); }
};

}  // namespace sky
