#pragma once
// The sound service: plays the game's sounds on two outputs, drives the
// music and effects volumes, switches all sound on and off.
#include "framework/AudioSourceType.h"
#include "framework/IBean.h"
#include "framework/SoundType.h"

namespace sky {

class ISoundManager : public virtual IBean {
public:
    // Effects: once, over whatever plays there. MainTheme: replaces the
    // theme and starts it from the beginning. SoundType None plays nothing.
    virtual void PlayClip(SoundType clipName, AudioSourceType source) = 0;
    // Stops every effect that is playing.
    virtual void StopClip() = 0;
    // Volumes in 0..1: set, applied to the mixer (silence while sound is
    // off) and stored.
    virtual void SetMusicVolume(float volume) = 0;
    virtual void SetEffectsVolume(float volume) = 0;
    // Switches all sound on or off and stores the state; the volumes stay.
    virtual void SwitchSoundState(bool newState) = 0;
    virtual bool GetSoundState() const = 0;
    // The music volume for MainTheme, the effects volume for Effects, else 0.
    virtual float GetSoundVolumeBytType(AudioSourceType type) const = 0;
    // PlayClip(MainTheme, MainTheme).
    virtual void PlayMainTheme() = 0;
};

}  // namespace sky
