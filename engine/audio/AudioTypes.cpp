/*
 * Registers the audio types under fixed names; the data asset loader looks up a JSON file's "type"
 * among registered names.
 */
#include "engine/audio/AudioTypes.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"

namespace sky {

void RegisterAudioTypes(TypeRegistry& r) {
    r.Register<AudioSource>("AudioSource");
    r.Register<AudioListener>("AudioListener");
    r.Register<AudioClip>("AudioClip");
    r.Register<AudioMixer>("AudioMixer");
}

}  // namespace sky
