#pragma once
// The sound table: a data asset listing one clip per SoundType.
//   {"type": "SoundHolder", "fields": {"Entries": [
//     {"soundName": "CoinDing", "clip": {"asset": "audio/sounds/CoinDing.json"}}]}}
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/DataAsset.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeBuilder.h"
#include "framework/SoundType.h"

namespace sky {

struct SoundEntry {
    SoundType soundName = SoundType::None;
    Ref<AudioClip> clip;

    SoundType SoundName() const { return soundName; }
    Ref<AudioClip> Clip() const { return clip; }

    static void Describe(TypeBuilder<SoundEntry>& t) {
        t.Field("soundName", &SoundEntry::soundName);
        t.Field("clip", &SoundEntry::clip);
    }
};

class SoundHolder : public DataAsset {
public:
    std::vector<SoundEntry> Entries;

    // The clip of the first entry for the sound, or empty when none matches.
    Ref<AudioClip> GetSoundByName(SoundType soundName) const;

    static void Describe(TypeBuilder<SoundHolder>& t) {
        t.Base<DataAsset>();
        t.Field("Entries", &SoundHolder::Entries);
    }
};

}  // namespace sky
