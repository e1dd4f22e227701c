#pragma once
#include "engine/core/TypeRegistry.h"

namespace sky {

// AudioSource, AudioListener (components), AudioClip, AudioMixer (data assets).
void RegisterAudioTypes(TypeRegistry& registry);

}  // namespace sky
