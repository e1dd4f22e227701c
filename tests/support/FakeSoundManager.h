#pragma once
// A sound service for tests: records the clips it is asked to play and keeps
// the volumes and sound state it is given.
#include "engine/core/MonoBehaviour.h"
#include "engine/core/TypeBuilder.h"
#include "framework/ISoundManager.h"
#include "tests/support/CallLog.h"

namespace sky::test {

class FakeSoundManager : public MonoBehaviour, public virtual ISoundManager {
public:
    static void Describe(TypeBuilder<FakeSoundManager>& t) { t.Base<MonoBehaviour>(); }

    CallLog log;
    float musicVolume = 1.0f;
    float effectsVolume = 1.0f;
    bool soundOn = true;

    void PlayClip(SoundType clip, AudioSourceType source) override { log.Add("PlayClip", clip, source); }
    void StopClip() override { log.Add("StopClip"); }
    void SetMusicVolume(float v) override { musicVolume = v; }
    void SetEffectsVolume(float v) override { effectsVolume = v; }
    void SwitchSoundState(bool on) override { soundOn = on; }
    bool GetSoundState() const override { return soundOn; }
    float GetSoundVolumeBytType(AudioSourceType type) const override {
        return type == AudioSourceType::MainTheme ? musicVolume : type == AudioSourceType::Effects ? effectsVolume : 0.0f;
    }
    void PlayMainTheme() override { log.Add("PlayMainTheme"); }
};

}  // namespace sky::test
