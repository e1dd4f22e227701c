/*
 * Produces mono sample data from one of three sources: samples given by code, a synthesised recipe
 * or a decoded WAV file. The factories fill the samples at once, while a clip loaded as an asset
 * gets them in OnAfterLoad, once its fields have been read.
 */
#include "engine/audio/AudioClip.h"

#include "engine/log/Log.h"

namespace sky {

AudioClip::AudioClip() = default;
AudioClip::~AudioClip() = default;

std::unique_ptr<AudioClip> AudioClip::Create(std::string name, std::vector<float> samples) {
    auto clip = std::make_unique<AudioClip>();
    clip->SetName(std::move(name));
    clip->data_ = std::move(samples);
    return clip;
}

std::unique_ptr<AudioClip> AudioClip::FromRecipe(std::string name, const ClipRecipe& recipe, std::string& error) {
    // The error text is overwritten on success too, ending up empty.
    error = recipe.Problem();
    if (!error.empty()) {
        error = name + ": " + error;
        return nullptr;
    }
    auto clip = Create(std::move(name), recipe.Synthesize());
    clip->recipe_ = recipe;
    return clip;
}

std::unique_ptr<AudioClip> AudioClip::LoadWav(const std::filesystem::path& file, std::string& error) {
    std::vector<float> samples;
    if (!WavFile::Decode(file, samples, error)) return nullptr;
    auto clip = Create(file.stem().string(), std::move(samples));
    // Just the path is recorded, since the samples already sit in data_. The clip is named after
    // the file without its extension: "audio/step.wav" gives "step".
    clip->file_.path = file.string();
    return clip;
}

void AudioClip::OnAfterLoad() {
    if (!file_.path.empty()) {
        // Moving avoids holding the sound twice; the clear then leaves the moved-from vector in a
        // known, empty state.
        data_ = std::move(file_.samples);
        file_.samples.clear();
    } else if (recipe_.duration > 0.0f) {
        data_ = recipe_.Synthesize();
    } else {
        Log::Warning("audio clip \"{}\" has neither a recipe nor a file: it is silent", name());
        data_.clear();
    }
}

void AudioClip::Describe(TypeBuilder<AudioClip>& t) {
    t.Base<DataAsset>();
    t.Field("recipe", &AudioClip::recipe_);
    t.Field("file", &AudioClip::file_);
}

}  // namespace sky
