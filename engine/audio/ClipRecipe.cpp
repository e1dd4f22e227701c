/*
 * Generates a sound from a handful of numbers and converts those numbers from and to JSON. Reading
 * fills a temporary recipe and validates it as a whole before handing it over. Synthesis repeats
 * that validation, then walks through the clip sample by sample: it takes the waveform's value at
 * the current phase, scales it by the envelope and moves the phase on.
 */
#include "engine/audio/ClipRecipe.h"

#include <cmath>
#include <cstdint>

#include "engine/math/Mathf.h"

namespace sky {
namespace {
constexpr int kRate = 44100;

// Needed beside the range checks, because each comparison with NaN is false and would let it
// through.
bool Finite(float f) { return std::isfinite(f); }
}  // namespace

std::string ClipRecipe::Problem() const {
    if (!EnumIsMember(wave)) return "unknown wave";
    if (!Finite(frequency) || frequency < 1.0f || frequency > kRate) return "frequency must be 1 to 44100 Hz";
    if (!Finite(duration) || duration <= 0.0f || duration > 30.0f) return "duration must be above 0 and at most 30 s";
    if (!Finite(attack) || attack < 0.0f) return "attack must be 0 or more";
    if (!Finite(decay) || decay < 0.0f) return "decay must be 0 or more";
    // The small margin absorbs float rounding when attack and decay exactly fill the duration.
    if (attack + decay > duration + 1e-6f) return "attack and decay together exceed the duration";
    if (!Finite(volume) || volume < 0.0f || volume > 1.0f) return "volume must be 0 to 1";
    if (!Finite(sweep)) return "sweep must be a number";
    return {};
}

std::vector<float> ClipRecipe::Synthesize() const {
    if (!Problem().empty()) return {};
    // Rounded, not truncated: 0.2 s gives 8820 samples even if the float is slightly off.
    const auto count = static_cast<std::size_t>(std::lround(static_cast<double>(duration) * kRate));
    std::vector<float> out(count);
    double phase = 0.0;  // in cycles
    // A fixed start makes the noise repeatable. It must not be 0, since the shifts and xors below
    // would then yield 0 forever.
    std::uint32_t noise = 0x9E3779B9u;
    float held = 0.0f;
    // No real cycle is -1, so the first sample already draws a noise value.
    double heldCycle = -1.0;
    for (std::size_t i = 0; i < count; ++i) {
        const double t = static_cast<double>(i) / kRate;
        // Runs from 0 to exactly 1 at the last sample; a single sample would divide by zero.
        const double progress = count > 1 ? static_cast<double>(i) / static_cast<double>(count - 1) : 0.0;
        // With 440 Hz and a sweep of -220, the frequency is 330 Hz halfway and 220 Hz at the end.
        const double freq = std::max(1.0, static_cast<double>(frequency) + sweep * progress);
        const double cycle = phase - std::floor(phase);
        float s = 0.0f;
        switch (wave) {
            case Waveform::Sine: s = static_cast<float>(std::sin(2.0 * Mathf::PI * cycle)); break;
            case Waveform::Square: s = cycle < 0.5 ? 1.0f : -1.0f; break;
            case Waveform::Saw: s = static_cast<float>(2.0 * cycle - 1.0); break;
            case Waveform::Noise: {
                // A new value each time the phase starts a cycle (sample and hold).
                if (std::floor(phase) != heldCycle) {
                    heldCycle = std::floor(phase);
                    noise ^= noise << 13;
                    noise ^= noise >> 17;
                    noise ^= noise << 5;
                    // Maps the 32-bit range to -1..1.
                    held = static_cast<float>(noise) / 2147483648.0f - 1.0f;
                }
                s = held;
                break;
            }
        }
        double env = volume;
        if (attack > 0.0f) env *= std::min(1.0, t / attack);
        // With a duration of 0.2 and a decay of 0.1, t = 0.15 gives a factor of 0.5.
        if (decay > 0.0f) env *= std::min(1.0, (duration - t) / decay);
        out[i] = static_cast<float>(s * std::max(0.0, env));
        // The phase is accumulated, not computed from t, so a changing frequency causes no jumps
        // in the wave.
        phase += freq / kRate;
    }
    return out;
}

bool FieldCodec<ClipRecipe>::Read(ClipRecipe& out, const Json& v, LoadContext& ctx) {
    if (!v.is_object()) return ctx.Error("expected a recipe object");
    ClipRecipe r;
    bool hasDuration = false;
    for (const auto& [key, value] : v.items()) {
        auto scope = ctx.Push(key);
        if (key == "wave") {
            if (!FieldCodec<Waveform>::Read(r.wave, value, ctx)) return false;
            continue;
        }
        float* target = key == "frequency" ? &r.frequency
                        : key == "duration" ? &r.duration
                        : key == "attack"   ? &r.attack
                        : key == "decay"    ? &r.decay
                        : key == "volume"   ? &r.volume
                        : key == "sweep"    ? &r.sweep
                                            : nullptr;
        if (!target) return ctx.Error("unknown recipe setting");
        if (!FieldCodec<float>::Read(*target, value, ctx)) return false;
        hasDuration = hasDuration || key == "duration";
    }
    if (!hasDuration) return ctx.Error("the recipe needs a \"duration\"");
    // Checked after all keys, because attack and decay are compared with the duration and keys
    // come in any order.
    if (std::string p = r.Problem(); !p.empty()) return ctx.Error(p);
    out = r;
    return true;
}

Json FieldCodec<ClipRecipe>::Write(const ClipRecipe& r, SaveContext&) {
    Json j = Json::object();
    j["wave"] = std::string(EnumName(r.wave));
    j["frequency"] = r.frequency;
    j["duration"] = r.duration;
    j["attack"] = r.attack;
    j["decay"] = r.decay;
    j["volume"] = r.volume;
    j["sweep"] = r.sweep;
    return j;
}

}  // namespace sky
