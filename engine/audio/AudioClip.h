#pragma once
// Sound data: float mono samples at 44100 Hz. Made in code, decoded from a
// WAV file, or synthesised from a recipe. As an asset:
//   {"type": "AudioClip", "fields": {"recipe": {"wave": "square", "frequency": 660, "duration": 0.1}}}
//   {"type": "AudioClip", "fields": {"file": "audio/step.wav"}}
// (the file wins when both are given).
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/ClipRecipe.h"
#include "engine/audio/WavFile.h"
#include "engine/core/DataAsset.h"
#include "engine/core/TypeBuilder.h"

namespace sky {

class AudioClip : public DataAsset {
public:
    static constexpr int kFrequency = 44100;

    AudioClip();
    ~AudioClip() override;

    static std::unique_ptr<AudioClip> Create(std::string name, std::vector<float> samples);
    // Null (with `error` set) when the recipe has a problem.
    static std::unique_ptr<AudioClip> FromRecipe(std::string name, const ClipRecipe& recipe, std::string& error);
    // Null (with `error` set) for a missing or corrupt file.
    static std::unique_ptr<AudioClip> LoadWav(const std::filesystem::path& file, std::string& error);

    const std::vector<float>& data() const { return data_; }
    int samples() const { return static_cast<int>(data_.size()); }
    int frequency() const { return kFrequency; }
    int channels() const { return 1; }
    float length() const { return static_cast<float>(data_.size()) / kFrequency; }
    const ClipRecipe& recipe() const { return recipe_; }

    static void Describe(TypeBuilder<AudioClip>& t);

protected:
    void OnAfterLoad() override;

private:
    ClipRecipe recipe_;
    WavFile file_;
    std::vector<float> data_;
};

}  // namespace sky
