#pragma once
// Plays clips into the world's AudioSystem. One main clip (Play, Stop, Pause,
// loop, time) plus any number of one-shots (PlayOneShot) that overlap it and
// each other. Level: volume x volumeScale x output group gain x listener
// volume; mute silences without stopping. Pitch scales the playback speed
// (0..3). Disabling the source stops everything; playOnAwake plays the clip
// each time the source is enabled.
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixerGroup.h"
#include "engine/core/Behaviour.h"
#include "engine/core/TypeBuilder.h"

namespace sky {

class AudioSource : public Behaviour {
public:
    Ref<AudioClip> clip() const { return clip_; }
    void SetClip(Ref<AudioClip> clip) { clip_ = clip; }
    float volume() const { return volume_; }
    void SetVolume(float v);  // clamped to 0..1
    float pitch() const { return pitch_; }
    void SetPitch(float p);   // clamped to 0..3
    bool loop() const { return loop_; }
    void SetLoop(bool on) { loop_ = on; }
    bool playOnAwake() const { return playOnAwake_; }
    void SetPlayOnAwake(bool on) { playOnAwake_ = on; }
    bool mute() const { return mute_; }
    void SetMute(bool on) { mute_ = on; }
    Ref<AudioMixerGroup> outputAudioMixerGroup() const { return output_; }
    void SetOutputAudioMixerGroup(Ref<AudioMixerGroup> group) { output_ = group; }

    // Starts the clip from the beginning (restarting it when it plays) and
    // resumes a paused source. Nothing without a clip; a warning when the
    // source is not active and enabled.
    void Play();
    // Ends the clip and every one-shot.
    void Stop();
    void Pause();
    void UnPause();
    // Plays `clip` once on top of whatever plays, at volume x volumeScale.
    void PlayOneShot(Ref<AudioClip> clip, float volumeScale = 1.0f);

    // The clip or a one-shot is sounding (false while paused).
    bool isPlaying() const;
    bool isPaused() const { return paused_; }
    // Playback position of the main clip in seconds.
    float time() const;
    void SetTime(float seconds);

    static void Describe(TypeBuilder<AudioSource>& t);

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnAfterLoad() override;

private:
    friend class AudioSystem;
    struct Voice {
        Ref<AudioClip> clip;
        double position = 0;  // in samples
        float volumeScale = 1;
    };
    // Both advance the voices; Render also adds their samples to `out`.
    void Render(float* out, int frames, float outputGain);
    void Advance(double seconds);
    static bool RenderVoice(Voice& v, bool loop, float* out, int frames, float gain, double step);
    static bool AdvanceVoice(Voice& v, bool loop, double samples);

    Ref<AudioClip> clip_;
    Ref<AudioMixerGroup> output_;
    float volume_ = 1.0f;
    float pitch_ = 1.0f;
    bool loop_ = false;
    bool playOnAwake_ = true;
    bool mute_ = false;

    Voice main_;
    bool mainPlaying_ = false;
    bool paused_ = false;
    std::vector<Voice> oneShots_;
};

}  // namespace sky
