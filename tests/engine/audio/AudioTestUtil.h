#pragma once
// Small helpers of the audio tests: clips of known samples and a source on a new object.
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"

namespace sky::test {

inline std::unique_ptr<AudioClip> ConstantClip(float value, int samples) {
    return AudioClip::Create("constant", std::vector<float>(static_cast<std::size_t>(samples), value));
}

inline std::unique_ptr<AudioClip> RampClip(int samples) {
    std::vector<float> d(static_cast<std::size_t>(samples));
    for (int i = 0; i < samples; ++i) d[static_cast<std::size_t>(i)] = static_cast<float>(i + 1) / 100.0f;
    return AudioClip::Create("ramp", std::move(d));
}

// A source that does not start on its own.
inline AudioSource& NewSource(const std::string& name = "Speaker") {
    auto& source = GameObject::Create(name).AddComponent<AudioSource>();
    source.SetPlayOnAwake(false);
    return source;
}

}  // namespace sky::test
