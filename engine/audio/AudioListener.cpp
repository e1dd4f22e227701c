/*
 * Forwards the static volume to the current world's audio system; without a world, reads give 1
 * and writes are dropped.
 */
#include "engine/audio/AudioListener.h"

#include "engine/audio/AudioSystem.h"

namespace sky {

float AudioListener::volume() {
    World* w = World::Current();
    return w ? w->System<AudioSystem>().listenerVolume() : 1.0f;
}

void AudioListener::SetVolume(float v) {
    if (World* w = World::Current()) w->System<AudioSystem>().SetListenerVolume(v);
}

}  // namespace sky
