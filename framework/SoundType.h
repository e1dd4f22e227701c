/*
 * Defines the sound ids and the table of their names. SoundHolder entries carry an id, and
 * SoundManager::PlayClip uses one to look up its clip. The enum and the EnumTraits list are
 * written out separately, so a new sound needs a line in both.
 */
#pragma once
// The game's sounds: the key of the sound table (SoundHolder).
#include <cstdint>

#include "engine/core/EnumTable.h"

namespace sky {

// 20, 30 and 130 are not used.
enum class SoundType : std::int32_t {
    // Means no sound: a default SoundEntry holds it, and PlayClip returns at once for it.
    None = 0,
    // Values are explicit, so adding or removing a sound does not shift the others.
    MainTheme = 10,
    ArrowHit = 40,
    UIButtonClick = 50,
    CoinDing = 60,
    PickupSound = 70,
    OpenChest = 80,
    ExperienceGain = 90,
    Footsteps = 100,
    LvlUp = 110,
    MetalHit = 120,
    BrokenGlass = 140,
    Explosion = 150,
    Shoot = 160,
    // Prepare and Cast ids follow the same element order, 70 apart: PrepareFire is 170 and
    // CastFire 240, PrepareElectricity is 230 and CastElectricity 300.
    PrepareFire = 170,
    PrepareFrost = 180,
    PreparePoison = 190,
    PrepareEarth = 200,
    PrepareTelekinesis = 210,
    PrepareBlackHole = 220,
    PrepareElectricity = 230,
    CastFire = 240,
    CastFrost = 250,
    CastPoison = 260,
    CastEarth = 270,
    CastTelekinesis = 280,
    CastBlackHole = 290,
    CastElectricity = 300,
    Jump = 310,
};

template <>
struct EnumTraits<SoundType> {
    // The strings are the spelling used in assets, as in the "CoinDing" entry shown in
    // SoundHolder.h, so renaming one affects the data too.
    static constexpr EnumMember<SoundType> members[] = {
        {SoundType::None, "None"},
        {SoundType::MainTheme, "MainTheme"},
        {SoundType::ArrowHit, "ArrowHit"},
        {SoundType::UIButtonClick, "UIButtonClick"},
        {SoundType::CoinDing, "CoinDing"},
        {SoundType::PickupSound, "PickupSound"},
        {SoundType::OpenChest, "OpenChest"},
        {SoundType::ExperienceGain, "ExperienceGain"},
        {SoundType::Footsteps, "Footsteps"},
        {SoundType::LvlUp, "LvlUp"},
        {SoundType::MetalHit, "MetalHit"},
        {SoundType::BrokenGlass, "BrokenGlass"},
        {SoundType::Explosion, "Explosion"},
        {SoundType::Shoot, "Shoot"},
        {SoundType::PrepareFire, "PrepareFire"},
        {SoundType::PrepareFrost, "PrepareFrost"},
        {SoundType::PreparePoison, "PreparePoison"},
        {SoundType::PrepareEarth, "PrepareEarth"},
        {SoundType::PrepareTelekinesis, "PrepareTelekinesis"},
        {SoundType::PrepareBlackHole, "PrepareBlackHole"},
        {SoundType::PrepareElectricity, "PrepareElectricity"},
        {SoundType::CastFire, "CastFire"},
        {SoundType::CastFrost, "CastFrost"},
        {SoundType::CastPoison, "CastPoison"},
        {SoundType::CastEarth, "CastEarth"},
        {SoundType::CastTelekinesis, "CastTelekinesis"},
        {SoundType::CastBlackHole, "CastBlackHole"},
        {SoundType::CastElectricity, "CastElectricity"},
        {SoundType::Jump, "Jump"},
    };
};

}  // namespace sky
