/*
 * Gives each hero upgrade a fixed number and pairs it with its text name in an EnumTraits table.
 */
#pragma once
// The hero's buyable upgrades. The member name is what analytics reports.
#include "engine/core/EnumTable.h"

namespace sky {

// Save records store these numbers, so renumbering a member would turn upgrades already bought
// into different ones.
enum class PlayerUpgrade : int {
    None = -1,
    MoveSpeed = 0,
    ManaRegen = 10,
    HpRegen = 20,
    MaxHP = 30,
    FireMagic = 40,
    FrostMagic = 50,
    PoisonMagic = 60,
    ElectricityMagic = 70,
    TelekinesisMagic = 80,
};

template <>
struct EnumTraits<PlayerUpgrade> {
    // Separate from the enum: a new upgrade needs a row here too.
    static constexpr EnumMember<PlayerUpgrade> members[] = {
        {PlayerUpgrade::None, "None"},
        {PlayerUpgrade::MoveSpeed, "MoveSpeed"},
        {PlayerUpgrade::ManaRegen, "ManaRegen"},
        {PlayerUpgrade::HpRegen, "HpRegen"},
        {PlayerUpgrade::MaxHP, "MaxHP"},
        {PlayerUpgrade::FireMagic, "FireMagic"},
        {PlayerUpgrade::FrostMagic, "FrostMagic"},
        {PlayerUpgrade::PoisonMagic, "PoisonMagic"},
        {PlayerUpgrade::ElectricityMagic, "ElectricityMagic"},
        {PlayerUpgrade::TelekinesisMagic, "TelekinesisMagic"},
    };
};

}  // namespace sky
