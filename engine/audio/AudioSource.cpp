/*
 * Plays one main voice and a list of one-shot voices, each with its own clip, position and volume
 * scale. Enabling registers the source with the world's AudioSystem, which then drives it through
 * Render (samples wanted) or Advance (time only). Both move the voices by the same rules and drop
 * those that ended, so playback state does not depend on whether a device is open. A paused source
 * skips both, which freezes all its voices in place.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"
#include "engine/log/Log.h"
#include "engine/math/Mathf.h"

namespace sky {

// A NaN gain would turn the samples mixed with it into NaN, so it becomes silence.
void AudioSource::SetVolume(float v) { volume_ = std::isnan(v) ? 0.0f : Mathf::Clamp01(v); }
// The pitch is the step a voice takes per output sample; NaN would spoil its position. At 0 the
// voice stays where it is and does not end by itself.
void AudioSource::SetPitch(float p) { pitch_ = std::isnan(p) ? 1.0f : Mathf::Clamp(p, 0.0f, 3.0f); }

// Loading writes the fields through the member pointers given in Describe, past the setters, so
// the limits are applied here.
void AudioSource::OnAfterLoad() {
    SetVolume(volume_);
    SetPitch(pitch_);
}

void AudioSource::OnEnable() {
    world().System<AudioSystem>().Add(*this);
    if (playOnAwake_ && clip_) Play();
}

void AudioSource::OnDisable() {
    Stop();
    // FindSystem may return null, so the source can also be disabled in a world without an
    // AudioSystem.
    if (auto* system = world().FindSystem<AudioSystem>()) system->Remove(*this);
}

void AudioSource::Play() {
    if (!isActiveAndEnabled()) {
        Log::Warning("audio source on \"{}\" cannot play while it is disabled", gameObject().name());
        return;
    }
    // Cleared before the clip check: Play without a clip still resumes paused one-shots.
    paused_ = false;
    if (!clip_) return;
    // The voice keeps its own reference, so a later SetClip takes effect only at the next Play.
    main_ = Voice{clip_, 0.0, 1.0f};
    mainPlaying_ = true;
}

void AudioSource::Stop() {
    mainPlaying_ = false;
    main_ = Voice{};
    oneShots_.clear();
    paused_ = false;
}

void AudioSource::Pause() { paused_ = true; }
void AudioSource::UnPause() { paused_ = false; }

void AudioSource::PlayOneShot(Ref<AudioClip> clip, float volumeScale) {
    if (!clip) return;
    if (!isActiveAndEnabled()) {
        Log::Warning("audio source on \"{}\" cannot play while it is disabled", gameObject().name());
        return;
    }
    // The scale has no upper limit, and the pause state is not touched: a one-shot added while
    // paused waits for the source to resume.
    oneShots_.push_back(Voice{clip, 0.0, std::isnan(volumeScale) ? 0.0f : std::max(0.0f, volumeScale)});
}

bool AudioSource::isPlaying() const { return !paused_ && (mainPlaying_ || !oneShots_.empty()); }

float AudioSource::time() const {
    return mainPlaying_ ? static_cast<float>(main_.position / AudioClip::kFrequency) : 0.0f;
}

void AudioSource::SetTime(float seconds) {
    if (!mainPlaying_ || !main_.clip || std::isnan(seconds)) return;
    const double end = static_cast<double>(main_.clip->samples());
    main_.position = std::clamp(static_cast<double>(seconds) * AudioClip::kFrequency, 0.0, end);
}

// Adds up to `frames` samples of the voice to `out` and returns whether it is still playing. A
// missing or empty clip ends it, which also keeps the fmod below from dividing by zero.
bool AudioSource::RenderVoice(Voice& v, bool loop, float* out, int frames, float gain, double step) {
    const AudioClip* clip = v.clip.Get();
    if (!clip || clip->data().empty()) return false;
    const std::vector<float>& d = clip->data();
    const double n = static_cast<double>(d.size());
    for (int i = 0; i < frames; ++i) {
        if (v.position >= n) {
            if (!loop) return false;
            // Keeps the overshoot so loops stay in time: with 4 samples and a step of 1.5,
            // position 4.5 wraps to 0.5.
            v.position = std::fmod(v.position, n);
        }
        const auto idx = static_cast<std::size_t>(v.position);
        const float frac = static_cast<float>(v.position - static_cast<double>(idx));
        const float s0 = d[idx];
        float s = s0;
        // Between two samples the value is interpolated: position 1.5 gives the mean of d[1] and
        // d[2]. Past the last sample a loop blends into d[0], a single play into silence.
        if (frac > 0.0f) {
            const float s1 = idx + 1 < d.size() ? d[idx + 1] : (loop ? d[0] : 0.0f);
            s = s0 + (s1 - s0) * frac;
        }
        out[i] += s * gain;
        v.position += step;
    }
    return loop || v.position < n;
}

// The same movement as RenderVoice in one jump: in a looping clip of 100 samples, 90 plus 230
// gives 320 and wraps to 20.
bool AudioSource::AdvanceVoice(Voice& v, bool loop, double samples) {
    const AudioClip* clip = v.clip.Get();
    if (!clip || clip->data().empty()) return false;
    const double n = static_cast<double>(clip->data().size());
    v.position += samples;
    if (v.position < n) return true;
    if (!loop) return false;
    v.position = std::fmod(v.position, n);
    return true;
}

void AudioSource::Render(float* out, int frames, float outputGain) {
    if (paused_) return;
    // Mute only zeroes the gain; the voices are still rendered, so they keep moving and end on
    // time.
    const float gain = mute_ ? 0.0f : volume_ * outputGain;
    if (mainPlaying_ && !RenderVoice(main_, loop_, out, frames, gain * main_.volumeScale, pitch_)) {
        mainPlaying_ = false;
        main_ = Voice{};
    }
    // erase_if calls the predicate exactly once per voice, so each one-shot is mixed once and
    // removed in the same pass.
    std::erase_if(oneShots_, [&](Voice& v) { return !RenderVoice(v, false, out, frames, gain * v.volumeScale, pitch_); });
}

void AudioSource::Advance(double seconds) {
    if (paused_) return;
    const double samples = seconds * AudioClip::kFrequency * pitch_;
    if (mainPlaying_ && !AdvanceVoice(main_, loop_, samples)) {
        mainPlaying_ = false;
        main_ = Voice{};
    }
    std::erase_if(oneShots_, [&](Voice& v) { return !AdvanceVoice(v, false, samples); });
}

void AudioSource::Describe(TypeBuilder<AudioSource>& t) {
    t.Base<Behaviour>();
    t.Field("clip", &AudioSource::clip_);
    t.Field("outputAudioMixerGroup", &AudioSource::output_);
    t.Field("volume", &AudioSource::volume_);
    t.Field("pitch", &AudioSource::pitch_);
    t.Field("loop", &AudioSource::loop_);
    t.Field("playOnAwake", &AudioSource::playOnAwake_);
    t.Field("mute", &AudioSource::mute_);
    t.Method("Play", &AudioSource::Play);
    t.Method("Stop", &AudioSource::Stop);
    t.Method("Pause", &AudioSource::Pause);
    t.Method("UnPause", &AudioSource::UnPause);
}

}  // namespace sky
