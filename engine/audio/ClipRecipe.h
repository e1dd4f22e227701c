#pragma once
// A synthesised sound: one waveform with an optional linear pitch sweep and a
// linear attack / decay envelope, rendered as float mono samples at 44100 Hz.
// JSON (the "recipe" field of an AudioClip asset):
//   {"wave": "sine", "frequency": 440, "duration": 0.2, "attack": 0.01,
//    "decay": 0.1, "volume": 0.8, "sweep": -220}
// wave: sine | square | saw | noise (default sine). frequency: Hz, 1..44100
// (default 440); for noise, how many new random values per second. duration:
// seconds, above 0 and at most 30 (required). attack: seconds of the rise from
// silence; decay: seconds of the fade to silence at the end (default 0 each,
// together at most the duration). volume: peak level 0..1 (default 1).
// sweep: Hz added to the frequency by the end of the clip (default 0; the
// frequency never drops below 1 Hz).
#include <string>
#include <vector>

#include "engine/core/EnumTable.h"
#include "engine/core/FieldCodec.h"

namespace sky {

enum class Waveform { Sine, Square, Saw, Noise };

template <>
struct EnumTraits<Waveform> {
    static constexpr EnumMember<Waveform> members[] = {
        {Waveform::Sine, "sine"}, {Waveform::Square, "square"}, {Waveform::Saw, "saw"}, {Waveform::Noise, "noise"}};
};

struct ClipRecipe {
    Waveform wave = Waveform::Sine;
    float frequency = 440.0f;
    float duration = 0.0f;  // 0: no recipe
    float attack = 0.0f;
    float decay = 0.0f;
    float volume = 1.0f;
    float sweep = 0.0f;

    // What is wrong with the values, or empty when they are fine.
    std::string Problem() const;
    // round(duration * 44100) samples; empty when the recipe has a problem.
    // The same recipe always gives the same samples (noise included).
    std::vector<float> Synthesize() const;
};

// Read with validation: a bad value is an error at its JSON path.
template <>
struct FieldCodec<ClipRecipe> {
    static bool Read(ClipRecipe& out, const Json& v, LoadContext& ctx);
    static Json Write(const ClipRecipe& v, SaveContext& ctx);
};

}  // namespace sky
