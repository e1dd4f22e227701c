#pragma once
// Mixer asset: a tree of groups with volumes in dB, some of them exposed
// under a parameter name that code sets with SetFloat / reads with GetFloat.
//   {"type": "AudioMixer", "fields": {"groups": [
//     {"name": "Master", "volume": 0},
//     {"name": "Music", "parent": "Master", "volume": 0, "exposedVolume": "MusicVol"},
//     {"name": "Effects", "parent": "Master", "exposedVolume": "EffectVol"}]}}
// The first group is the master (no parent); every other group names a parent
// listed before it. Group and parameter names are unique; volumes are -80..20 dB.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/AudioMixerGroup.h"
#include "engine/core/DataAsset.h"
#include "engine/core/TypeBuilder.h"

namespace sky {

struct AudioMixerGroupSettings {
    std::string name;
    std::string parent;         // empty for the master group
    float volume = 0.0f;        // dB
    std::string exposedVolume;  // parameter name, or empty

    static void Describe(TypeBuilder<AudioMixerGroupSettings>& t);
};

// The groups list is read as a whole so that its rules are checked at load.
template <>
struct FieldCodec<std::vector<AudioMixerGroupSettings>> {
    static bool Read(std::vector<AudioMixerGroupSettings>& out, const Json& v, LoadContext& ctx);
    static Json Write(const std::vector<AudioMixerGroupSettings>& v, SaveContext& ctx);
};

class AudioMixer : public DataAsset {
public:
    static constexpr float kMinDecibels = -80.0f;  // silence
    static constexpr float kMaxDecibels = 20.0f;

    AudioMixer();
    ~AudioMixer() override;

    // A mixer made in code; null (with `error` set) when the groups break the rules above.
    static std::unique_ptr<AudioMixer> Create(std::string name, std::vector<AudioMixerGroupSettings> groups,
                                              std::string& error);
    // Rules of a groups list; reports the first problem through ctx.
    static bool CheckGroups(const std::vector<AudioMixerGroupSettings>& groups, LoadContext& ctx);

    // 0 at -80 dB and below, else 10^(dB / 20).
    static float DecibelsToGain(float dB);

    // Sets an exposed parameter (clamped to -80..20 dB); false when no group
    // exposes it or the value is not a number.
    bool SetFloat(std::string_view name, float value);
    // The parameter's current value; false (out unchanged) when not exposed.
    bool GetFloat(std::string_view name, float& value) const;

    AudioMixerGroup* FindGroup(std::string_view name) const;
    AudioMixerGroup* masterGroup() const { return groups_.empty() ? nullptr : groups_.front().get(); }
    const std::vector<std::unique_ptr<AudioMixerGroup>>& groups() const { return groups_; }

    static void Describe(TypeBuilder<AudioMixer>& t);

protected:
    void OnAfterLoad() override;

private:
    struct Exposed {
        std::string name;
        AudioMixerGroup* group;
    };
    void Build();

    std::vector<AudioMixerGroupSettings> settings_;
    std::vector<std::unique_ptr<AudioMixerGroup>> groups_;
    std::vector<Exposed> exposed_;
};

}  // namespace sky
