/*
 * Turns a flat list of group settings into a tree of mixer groups and lets code reach some volumes
 * by parameter name. A list is checked first, whether it comes from an asset or from Create, and
 * Build then relies on its rules, above all that parents come before their children. Settings are
 * the stored form; the groups and the exposed table are derived from them and rebuilt together.
 */
#include "engine/audio/AudioMixer.h"

#include <cmath>

#include "engine/log/Log.h"

namespace sky {

void AudioMixerGroupSettings::Describe(TypeBuilder<AudioMixerGroupSettings>& t) {
    t.Field("name", &AudioMixerGroupSettings::name);
    t.Field("parent", &AudioMixerGroupSettings::parent);
    t.Field("volume", &AudioMixerGroupSettings::volume);
    t.Field("exposedVolume", &AudioMixerGroupSettings::exposedVolume);
}

bool FieldCodec<std::vector<AudioMixerGroupSettings>>::Read(std::vector<AudioMixerGroupSettings>& out, const Json& v,
                                                             LoadContext& ctx) {
    if (!v.is_array()) return ctx.Error("expected an array of groups");
    // Groups are read into a local list, so a failed read or check leaves the output unchanged.
    std::vector<AudioMixerGroupSettings> groups(v.size());
    for (std::size_t i = 0; i < v.size(); ++i) {
        auto scope = ctx.Push(i);
        if (!FieldCodec<AudioMixerGroupSettings>::Read(groups[i], v[i], ctx)) return false;
    }
    if (!AudioMixer::CheckGroups(groups, ctx)) return false;
    out = std::move(groups);
    return true;
}

Json FieldCodec<std::vector<AudioMixerGroupSettings>>::Write(const std::vector<AudioMixerGroupSettings>& v,
                                                             SaveContext& ctx) {
    Json a = Json::array();
    for (const auto& g : v) a.push_back(FieldCodec<AudioMixerGroupSettings>::Write(g, ctx));
    return a;
}

AudioMixer::AudioMixer() { Build(); }
AudioMixer::~AudioMixer() = default;

// Stops at the first problem and reports it under the group's index and field. Each group is
// compared just with those before it, which covers every pair once and also proves that the parent
// is listed earlier. That order rules out cycles.
bool AudioMixer::CheckGroups(const std::vector<AudioMixerGroupSettings>& groups, LoadContext& ctx) {
    if (groups.empty()) return ctx.Error("a mixer needs at least its master group");
    for (std::size_t i = 0; i < groups.size(); ++i) {
        auto scope = ctx.Push(i);
        const auto& g = groups[i];
        auto field = [&](const char* key, const std::string& message) {
            auto s = ctx.Push(key);
            return ctx.Error(message);
        };
        if (g.name.empty()) return field("name", "a group needs a name");
        if (i == 0 && !g.parent.empty()) return field("parent", "the first group is the master and has no parent");
        if (i > 0 && g.parent.empty()) return field("parent", "only the first group may go without a parent");
        // The finite test is needed because NaN would pass both range comparisons.
        if (!std::isfinite(g.volume) || g.volume < kMinDecibels || g.volume > kMaxDecibels)
            return field("volume", "volume must be -80 to 20 dB");
        // The master has no parent to look for, so it counts as found.
        bool parentFound = i == 0;
        for (std::size_t j = 0; j < i; ++j) {
            if (groups[j].name == g.name) return field("name", "group \"" + g.name + "\" is listed twice");
            if (!g.exposedVolume.empty() && groups[j].exposedVolume == g.exposedVolume)
                return field("exposedVolume", "parameter \"" + g.exposedVolume + "\" is exposed twice");
            parentFound = parentFound || groups[j].name == g.parent;
        }
        if (!parentFound) return field("parent", "parent \"" + g.parent + "\" is not a group listed before this one");
    }
    return true;
}

std::unique_ptr<AudioMixer> AudioMixer::Create(std::string name, std::vector<AudioMixerGroupSettings> groups,
                                               std::string& error) {
    // The context takes the name for its error text, so this must come before the name is moved
    // into the mixer.
    LoadContext ctx(name);
    if (!CheckGroups(groups, ctx)) {
        error = ctx.ErrorText();
        return nullptr;
    }
    auto mixer = std::make_unique<AudioMixer>();
    mixer->SetName(std::move(name));
    mixer->settings_ = std::move(groups);
    // The constructor has already built a lone master group; this second build replaces it with
    // the given groups.
    mixer->Build();
    return mixer;
}

void AudioMixer::OnAfterLoad() { Build(); }

// Discards the old groups, so pointers to them from before this call are no longer valid. The
// exposed table holds such raw pointers and has to be cleared with them.
void AudioMixer::Build() {
    // Without settings (a fresh object) the mixer is a lone master group.
    if (settings_.empty()) settings_.push_back({"Master", "", 0.0f, ""});
    groups_.clear();
    exposed_.clear();
    for (const auto& s : settings_) {
        // The lookup sees just the groups built so far, which is enough because a parent is listed
        // first.
        AudioMixerGroup* parent = s.parent.empty() ? nullptr : FindGroup(s.parent);
        // Each group has its own allocation, so parent and exposed pointers survive when the
        // vector grows.
        groups_.push_back(std::make_unique<AudioMixerGroup>(*this, s.name, parent, s.volume));
        if (!s.exposedVolume.empty()) exposed_.push_back({s.exposedVolume, groups_.back().get()});
    }
}

float AudioMixer::DecibelsToGain(float dB) {
    // Written as a negated comparison so that NaN also gives silence. Above the limit, 0 dB gives
    // 1, 20 dB gives 10 and -20 dB gives 0.1.
    if (!(dB > kMinDecibels)) return 0.0f;
    return std::pow(10.0f, dB / 20.0f);
}

bool AudioMixer::SetFloat(std::string_view name, float value) {
    for (auto& e : exposed_)
        if (e.name == name) {
            if (std::isnan(value)) {
                Log::Error("mixer {}: {} set to a value that is not a number", this->name(), name);
                return false;
            }
            // This changes the live group and not the settings, so another Build would return to
            // the volumes in the settings.
            e.group->SetVolume(value);
            return true;
        }
    return false;
}

bool AudioMixer::GetFloat(std::string_view name, float& value) const {
    for (const auto& e : exposed_)
        if (e.name == name) {
            value = e.group->volume();
            return true;
        }
    return false;
}

AudioMixerGroup* AudioMixer::FindGroup(std::string_view name) const {
    for (const auto& g : groups_)
        if (g->name() == name) return g.get();
    return nullptr;
}

void AudioMixer::Describe(TypeBuilder<AudioMixer>& t) {
    t.Base<DataAsset>();
    // The field has the vector type with its own codec above, so loading it runs the group checks
    // before OnAfterLoad builds the tree.
    t.Field("groups", &AudioMixer::settings_);
}

}  // namespace sky
