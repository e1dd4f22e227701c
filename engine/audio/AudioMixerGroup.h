#pragma once
// A group of an AudioMixer: sources routed to it are scaled by its volume
// and the volumes of its parents up to the mixer's master group.
//
// JSON of a Ref<AudioMixerGroup> field (an AudioSource's output):
//   {"asset": "audio/Mixer.json", "group": "Effects"}
// or any form a Ref field takes (null, {"ref": id}, copies' {"live": n}).
#include <string>

#include "engine/core/Object.h"
#include "engine/core/RefCodec.h"

namespace sky {

class AudioMixer;

class AudioMixerGroup : public Object {
public:
    AudioMixerGroup(AudioMixer& mixer, std::string name, AudioMixerGroup* parent, float volumeDb);

    AudioMixer& audioMixer() const { return *mixer_; }
    AudioMixerGroup* parent() const { return parent_; }
    // Volume in dB, -80 (silent) to +20.
    float volume() const { return volumeDb_; }
    void SetVolume(float dB);
    // Linear gain of this group and its parents.
    float Gain() const;

private:
    AudioMixer* mixer_;
    AudioMixerGroup* parent_;  // owned by the same mixer
    float volumeDb_;
};

template <>
struct FieldCodec<Ref<AudioMixerGroup>> {
    static bool Read(Ref<AudioMixerGroup>& out, const Json& v, LoadContext& ctx);
    static Json Write(const Ref<AudioMixerGroup>& v, SaveContext& ctx);
};

}  // namespace sky
