#pragma once
// Names of the preference keys that several subsystems share. Every other
// key belongs to the subsystem that keeps it.
#include <string_view>

namespace sky {

struct PlayerPrefsKeys {
    // Integer, 1 on / 0 off; absent: 1. The settings panel's blood toggle.
    static constexpr std::string_view BloodOnPrefsKey = "BloodOn";
    // Float; absent: 1.5 in the UI hub, half the slider's maximum in the settings panel.
    static constexpr std::string_view SensivityPrefsKey = "Sensivity";
    // Float 0..1; absent: 0.2. Written by the sound service only.
    static constexpr std::string_view MusicVolumePrefsKey = "MusicVolume";
    // Float 0..1; absent: 0.5. Written by the sound service only.
    static constexpr std::string_view EffectsVolumePrefsKey = "EffectsVolume";
    // Integer, 1 on / 0 off; absent: 1 (sound is on only for 1). Written by the sound service only.
    static constexpr std::string_view SoundStatePrefsKey = "SoundState";
    // Integer; absent: 0. Set when the privacy policy is accepted.
    static constexpr std::string_view ConsentPrefsKey = "PlayerConsent";
    // Integer, 1 or 0; absent: 0. The consent request's outcome.
    static constexpr std::string_view EuropeanUserKey = "EuropeanUser";
};

}  // namespace sky
