#pragma once
// The sound service bean. Before its first frame it reads the stored
// volumes and sound state (defaults 0.2, 0.5, on) and applies them, which
// also writes them back, so a first run stores the defaults. Mixer levels
// are 20 x log10(volume) dB, -80 dB for a volume of about 0; a volume
// outside 0..1 is clamped first (a non-number counts as 0).
#include <string_view>

#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeBuilder.h"
#include "framework/EventSO.h"
#include "framework/ISoundManager.h"
#include "framework/SoundHolder.h"

namespace sky {

class SoundManager : public MonoBehaviour, public ISoundManager {
public:
    static constexpr std::string_view MusicMixerName = "MusicVol";
    static constexpr std::string_view EffectMixerName = "EffectVol";
    static constexpr float MinDecibelLevel = -80.0f;
    static constexpr float DefaultMusicVolume = 0.2f;
    static constexpr float DefaultEffectVolume = 0.5f;

    // Authored.
    Ref<SoundHolder> soundsHolder;
    Ref<AudioMixer> audioMixer;
    Ref<AudioSource> mainThemePlayer;
    Ref<AudioSource> gameEffectsPlayer;
    // Raised right after every stored key was deleted: the volumes and the
    // sound state go back to their defaults (applied, not stored).
    Ref<EventSO> progressWipedEvent;

    static void Describe(TypeBuilder<SoundManager>& t);

    // Decibels of a volume: clamped to 0..1, -80 below 8 x the smallest
    // float, else 20 x log10(volume).
    static float VolumeToDecibels(float volume);

    void PlayClip(SoundType clipName, AudioSourceType source) override;
    void StopClip() override;
    void SetMusicVolume(float volume) override;
    void SetEffectsVolume(float volume) override;
    void SwitchSoundState(bool newState) override;
    bool GetSoundState() const override { return soundIsOn; }
    float GetSoundVolumeBytType(AudioSourceType type) const override;
    void PlayMainTheme() override { PlayClip(SoundType::MainTheme, AudioSourceType::MainTheme); }

protected:
    void Start() override;
    void OnDestroy() override;

private:
    void ApplyMixer(std::string_view parameter, float volume) const;
    void OnProgressWiped();

    float musicVolume = 0.0f;
    float effectVolume = 0.0f;
    bool soundIsOn = true;
};

}  // namespace sky
