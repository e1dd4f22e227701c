/*
 * Turns a WAV file into the engine's sample format with SDL and ties that to a JSON field. The
 * field holds just the path: reading it decodes the file at once, and writing gives the path back
 * without the samples.
 */
#include "engine/audio/WavFile.h"

#include <SDL.h>

#include <cstring>
#include <memory>

#include "engine/core/AssetDatabase.h"

namespace sky {

bool WavFile::Decode(const std::filesystem::path& file, std::vector<float>& out, std::string& error) {
    SDL_AudioSpec spec{};
    Uint8* raw = nullptr;
    Uint32 length = 0;
    if (!SDL_LoadWAV(file.string().c_str(), &spec, &raw, &length)) {
        error = file.string() + ": cannot read the WAV file (" + SDL_GetError() + ")";
        return false;
    }
    // Frees SDL's buffer on every return below.
    std::unique_ptr<Uint8, void (*)(Uint8*)> wav(raw, SDL_FreeWAV);
    SDL_AudioCVT cvt;
    if (SDL_BuildAudioCVT(&cvt, spec.format, spec.channels, spec.freq, AUDIO_F32SYS, 1, 44100) < 0) {
        error = file.string() + ": unsupported WAV format (" + SDL_GetError() + ")";
        return false;
    }
    cvt.len = static_cast<int>(length);
    // SDL converts in place, so the buffer must hold the largest intermediate size; 8-bit samples
    // alone grow fourfold as floats.
    std::vector<Uint8> buffer(static_cast<std::size_t>(length) * static_cast<std::size_t>(std::max(1, cvt.len_mult)));
    std::memcpy(buffer.data(), wav.get(), length);
    cvt.buf = buffer.data();
    if (cvt.needed && SDL_ConvertAudio(&cvt) < 0) {
        error = file.string() + ": cannot convert the WAV samples (" + SDL_GetError() + ")";
        return false;
    }
    // len_cvt is set only by a conversion; otherwise the data already has the target format and
    // length.
    const int bytes = cvt.needed ? cvt.len_cvt : cvt.len;
    out.resize(static_cast<std::size_t>(bytes) / sizeof(float));
    std::memcpy(out.data(), buffer.data(), out.size() * sizeof(float));
    return true;
}

bool FieldCodec<WavFile>::Read(WavFile& out, const Json& v, LoadContext& ctx) {
    if (!v.is_string() || v.get_ref<const std::string&>().empty())
        return ctx.Error("expected the path of a WAV file under the asset root");
    WavFile f;
    f.path = v.get<std::string>();
    std::string error;
    if (!WavFile::Decode(AssetDatabase::FullPath(f.path), f.samples, error)) return ctx.Error(error);
    // Moved only after a successful decode, so a failure keeps the old value.
    out = std::move(f);
    return true;
}

Json FieldCodec<WavFile>::Write(const WavFile& v, SaveContext&) { return v.path; }

}  // namespace sky
