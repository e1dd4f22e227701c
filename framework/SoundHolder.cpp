/*
 * Finds a clip by scanning the entries in order, so earlier duplicates hide later ones.
 */
#include "framework/SoundHolder.h"

namespace sky {

Ref<AudioClip> SoundHolder::GetSoundByName(SoundType soundName) const {
    for (const SoundEntry& e : Entries)
        if (e.soundName == soundName) return e.clip;
    return Ref<AudioClip>();
}

}  // namespace sky
