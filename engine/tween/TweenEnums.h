#pragma once
// Options of tweens: how loops repeat, how rotations travel, how shakes pick
// their directions.
#include "engine/core/EnumTable.h"

namespace sky {

// Restart: each loop starts over. Yoyo: every other loop runs backwards.
// Incremental: each loop continues from where the last ended.
enum class LoopType { Restart, Yoyo, Incremental };

template <>
struct EnumTraits<LoopType> {
    static constexpr EnumMember<LoopType> members[] = {
        {LoopType::Restart, "Restart"}, {LoopType::Yoyo, "Yoyo"}, {LoopType::Incremental, "Incremental"}};
};

// Fast: the shortest way to the end rotation. FastBeyond360: the Euler
// angles themselves are interpolated, so a turn of 720 degrees spins twice.
enum class RotateMode { Fast, FastBeyond360 };

template <>
struct EnumTraits<RotateMode> {
    static constexpr EnumMember<RotateMode> members[] = {{RotateMode::Fast, "Fast"},
                                                         {RotateMode::FastBeyond360, "FastBeyond360"}};
};

// Full: each shake direction turns by up to `randomness` degrees from the
// opposite of the last one. Harmonic: by half that, for a steadier rhythm.
enum class ShakeRandomnessMode { Full, Harmonic };

template <>
struct EnumTraits<ShakeRandomnessMode> {
    static constexpr EnumMember<ShakeRandomnessMode> members[] = {{ShakeRandomnessMode::Full, "Full"},
                                                                  {ShakeRandomnessMode::Harmonic, "Harmonic"}};
};

}  // namespace sky
