#pragma once
// A WAV file an AudioClip is made from. In JSON its path is relative to the
// asset root ("audio/step.wav"); reading the field decodes the file, so a
// missing or corrupt file is a load error at that field.
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/FieldCodec.h"

namespace sky {

struct WavFile {
    std::string path;
    std::vector<float> samples;  // decoded: float mono 44100 Hz

    // Any WAV that SDL reads (PCM 8/16/32-bit, float, mono or more channels,
    // any rate), mixed down to mono and resampled to 44100 Hz.
    static bool Decode(const std::filesystem::path& file, std::vector<float>& out, std::string& error);
};

template <>
struct FieldCodec<WavFile> {
    static bool Read(WavFile& out, const Json& v, LoadContext& ctx);
    static Json Write(const WavFile& v, SaveContext& ctx);
};

}  // namespace sky
