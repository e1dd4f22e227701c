/*
 * Keeps two volumes and an on/off flag, sends them to the mixer as decibels and to PlayerPrefs,
 * and routes clips to one of two audio sources. The volume setters update the member first, then
 * the mixer through ApplyMixer, then the store. Muting sends 0 to the mixer but leaves the volume
 * members alone, so switching the sound back on restores the old levels. PlayClip does not look at
 * the flag, so muting acts through the mixer levels alone.
 */
#include "framework/SoundManager.h"

#include <cmath>
#include <limits>

#include "engine/log/Log.h"
#include "engine/math/Mathf.h"
#include "engine/storage/PlayerPrefs.h"
#include "framework/PlayerPrefsKeys.h"

namespace sky {
namespace {

// NaN is tested first because every ordered comparison with it is false, so a clamp built on
// comparisons can let it through.
float ClampVolume(float volume) { return std::isnan(volume) ? 0.0f : Mathf::Clamp01(volume); }

}  // namespace

void SoundManager::Describe(TypeBuilder<SoundManager>& t) {
    t.Base<MonoBehaviour>();
    t.Field("soundsHolder", &SoundManager::soundsHolder);
    t.Field("audioMixer", &SoundManager::audioMixer);
    t.Field("mainThemePlayer", &SoundManager::mainThemePlayer);
    t.Field("gameEffectsPlayer", &SoundManager::gameEffectsPlayer);
    t.Field("progressWipedEvent", &SoundManager::progressWipedEvent);
}

float SoundManager::VolumeToDecibels(float volume) {
    volume = ClampVolume(volume);
    // log10(0) is minus infinity, so a volume of about 0 takes the fixed floor instead. Above
    // that, 1 gives 0 dB and 0.1 gives -20 dB.
    if (volume < std::numeric_limits<float>::denorm_min() * 8.0f) return MinDecibelLevel;
    return 20.0f * std::log10(volume);
}

void SoundManager::Start() {
    musicVolume = PlayerPrefs::GetFloat(PlayerPrefsKeys::MusicVolumePrefsKey, DefaultMusicVolume);
    effectVolume = PlayerPrefs::GetFloat(PlayerPrefsKeys::EffectsVolumePrefsKey, DefaultEffectVolume);
    soundIsOn = PlayerPrefs::GetInt(PlayerPrefsKeys::SoundStatePrefsKey, 1) == 1;
    // All three values are loaded before the first setter runs, because the setters read
    // soundIsOn: with a stored mute still unread, the mixer would first get an audible level.
    SetMusicVolume(musicVolume);
    SetEffectsVolume(effectVolume);
    SwitchSoundState(soundIsOn);
    if (EventSO* wiped = progressWipedEvent.Get()) wiped->Subscribe(this, &SoundManager::OnProgressWiped);
}

void SoundManager::OnDestroy() {
    if (EventSO* wiped = progressWipedEvent.Get()) wiped->Unsubscribe(this, &SoundManager::OnProgressWiped);
}

// The store reads as the defaults now; storing them again is left to the
// player's next change.
void SoundManager::OnProgressWiped() {
    // Set directly, since the public setters would write to PlayerPrefs. The mixer calls below
    // need no mute check because soundIsOn has just become true.
    musicVolume = DefaultMusicVolume;
    effectVolume = DefaultEffectVolume;
    soundIsOn = true;
    ApplyMixer(MusicMixerName, musicVolume);
    ApplyMixer(EffectMixerName, effectVolume);
}

void SoundManager::ApplyMixer(std::string_view parameter, float volume) const {
    AudioMixer* mixer = audioMixer.Get();
    // A missing mixer is skipped silently; a parameter the mixer rejects is logged.
    if (!mixer) return;
    if (!mixer->SetFloat(parameter, VolumeToDecibels(volume)))
        Log::Error("sound: the mixer \"{}\" exposes no parameter \"{}\"", mixer->name(), parameter);
}

void SoundManager::SetMusicVolume(float volume) {
    musicVolume = ClampVolume(volume);
    // While muted the mixer gets 0 but the real volume is still kept and stored, so a change made
    // then is heard after unmuting.
    ApplyMixer(MusicMixerName, soundIsOn ? musicVolume : 0.0f);
    PlayerPrefs::SetFloat(PlayerPrefsKeys::MusicVolumePrefsKey, musicVolume);
}

void SoundManager::SetEffectsVolume(float volume) {
    effectVolume = ClampVolume(volume);
    ApplyMixer(EffectMixerName, soundIsOn ? effectVolume : 0.0f);
    PlayerPrefs::SetFloat(PlayerPrefsKeys::EffectsVolumePrefsKey, effectVolume);
}

void SoundManager::SwitchSoundState(bool newState) {
    soundIsOn = newState;
    ApplyMixer(MusicMixerName, soundIsOn ? musicVolume : 0.0f);
    ApplyMixer(EffectMixerName, soundIsOn ? effectVolume : 0.0f);
    PlayerPrefs::SetInt(PlayerPrefsKeys::SoundStatePrefsKey, soundIsOn ? 1 : 0);
}

// Reports the chosen volume even while muted; ask GetSoundState for the flag.
float SoundManager::GetSoundVolumeBytType(AudioSourceType type) const {
    switch (type) {
        case AudioSourceType::MainTheme: return musicVolume;
        case AudioSourceType::Effects: return effectVolume;
    }
    return 0.0f;
}

void SoundManager::PlayClip(SoundType clipName, AudioSourceType source) {
    if (clipName == SoundType::None) return;
    const SoundHolder* holder = soundsHolder.Get();
    // Without a holder or a matching entry the clip is empty, and it is still handed to the source
    // below.
    const Ref<AudioClip> clip = holder ? holder->GetSoundByName(clipName) : Ref<AudioClip>();
    switch (source) {
        case AudioSourceType::Effects:
            if (AudioSource* out = gameEffectsPlayer.Get()) out->PlayOneShot(clip);
            break;
        case AudioSourceType::MainTheme:
            if (AudioSource* out = mainThemePlayer.Get()) {
                out->SetClip(clip);
                out->Play();
            }
            break;
    }
}

void SoundManager::StopClip() {
    // Stops the effects source only; the main theme is left as it is.
    if (AudioSource* out = gameEffectsPlayer.Get()) out->Stop();
}

}  // namespace sky
