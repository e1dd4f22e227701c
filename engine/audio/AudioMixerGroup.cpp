/*
 * Keeps one mixer group's volume and turns it, together with its parents' volumes, into a linear
 * gain. The codec reads and writes references to groups: a group is reached through its mixer, so
 * it is stored as the mixer's asset path plus the group's name. Both directions fall back to the
 * generic reference form when that pair does not apply.
 */
#include "engine/audio/AudioMixerGroup.h"

#include <cmath>

#include "engine/audio/AudioMixer.h"
#include "engine/core/AssetDatabase.h"
#include "engine/math/Mathf.h"

namespace sky {

AudioMixerGroup::AudioMixerGroup(AudioMixer& mixer, std::string name, AudioMixerGroup* parent, float volumeDb)
    : mixer_(&mixer), parent_(parent), volumeDb_(0.0f) {
    SetName(std::move(name));
    SetVolume(volumeDb);
}

void AudioMixerGroup::SetVolume(float dB) {
    // NaN leaves the volume as it was; when the constructor passes it, that is the initial 0 dB.
    if (std::isnan(dB)) return;
    volumeDb_ = Mathf::Clamp(dB, AudioMixer::kMinDecibels, AudioMixer::kMaxDecibels);
}

float AudioMixerGroup::Gain() const {
    float g = 1.0f;
    for (const AudioMixerGroup* p = this; p; p = p->parent_) g *= AudioMixer::DecibelsToGain(p->volumeDb_);
    return g;
}

bool FieldCodec<Ref<AudioMixerGroup>>::Read(Ref<AudioMixerGroup>& out, const Json& v, LoadContext& ctx) {
    // Without a "group" key the value, null included, goes to the generic reference reader.
    if (!v.is_object() || !v.contains("group")) {
        return detail::ReadRef(v, ctx, typeid(AudioMixerGroup), &detail::RefFits<AudioMixerGroup>, [&out](Object* o) {
            out = o ? Ref<AudioMixerGroup>(dynamic_cast<AudioMixerGroup*>(o)) : Ref<AudioMixerGroup>();
        });
    }
    for (const auto& [key, value] : v.items())
        if (key != "asset" && key != "group") {
            auto scope = ctx.Push(key);
            return ctx.Error("unknown key (a mixer group is {\"asset\": mixer path, \"group\": name})");
        }
    const Json* asset = v.contains("asset") ? &v["asset"] : nullptr;
    if (!asset || !asset->is_string()) return ctx.Error("expected {\"asset\": mixer path, \"group\": name}");
    const Json& group = v["group"];
    if (!group.is_string()) {
        auto scope = ctx.Push("group");
        return ctx.Error("expected a group name");
    }
    std::string error;
    AudioMixer* mixer = AssetDatabase::TryLoad<AudioMixer>(asset->get<std::string>(), error);
    if (!mixer) {
        auto scope = ctx.Push("asset");
        return ctx.Error(error);
    }
    AudioMixerGroup* g = mixer->FindGroup(group.get<std::string>());
    if (!g) {
        auto scope = ctx.Push("group");
        return ctx.Error("mixer " + asset->get<std::string>() + " has no group \"" + group.get<std::string>() + "\"");
    }
    // Set only after every lookup succeeded, so an error in the asset/group form leaves `out`
    // untouched.
    out = Ref<AudioMixerGroup>(g);
    return true;
}

Json FieldCodec<Ref<AudioMixerGroup>>::Write(const Ref<AudioMixerGroup>& v, SaveContext& ctx) {
    const AudioMixerGroup* g = v.Get();
    if (g) {
        const std::string path = AssetDatabase::PathOf(g->audioMixer());
        if (!path.empty()) {
            Json j = Json::object();
            j["asset"] = path;
            // Read finds the group by this name, so JSON saved before a rename no longer matches.
            j["group"] = g->name();
            return j;
        }
    }
    // Reached for a null reference and for a group whose mixer has no asset path.
    return detail::WriteRef(g, ctx);
}

}  // namespace sky
