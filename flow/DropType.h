/*
 * Gives each collectible type a fixed integer and pairs it with a text name, so that stored
 * numbers and logged names refer to the same member.
 */
#pragma once
// Everything that can be collected, granted or asked for. Stored everywhere
// as its integer value (save record, assets, JSON): the values never change.
#include "engine/core/EnumTable.h"

namespace sky {

// The numbers have gaps and carry no order or grouping that code may rely on. A new member needs
// an unused number and its own row in the table below.
enum class DropType : int {
    // Zero is also the type of a default-built DropUnit or DropUnitInfo, so a forgotten type reads
    // as soft currency.
    SoftCurrency = 0,
    HardCurrency = 10,
    Stars = 11,
    Wood = 20,
    Stones = 30,
    FrostSpell = 40,
    TelekinesisSpell = 50,
    StealthSpell = 51,
    BlinkSpell = 52,
    LightningSpell = 53,
    PoisonSpell = 54,
    FireSpell = 55,
    Coal = 60,
    Iron = 90,
    // Adding this type only records it and tells the quests; capacity is set by
    // GameController::EquipBag.
    Bag = 110,
    MovementSpeed = 111,
    EndlessMana = 112,
    EndlessHealth = 113,
    // Handled as a spell when collected, although the name does not say so; the same holds for
    // PunchHulk.
    PunchWolverine = 120,
    PunchHulk = 121,
    WaterSpell = 130,
    BatarangSpell = 140,
    TanosSpell = 150,
    IronmanSpell = 160,
    SpiderManSpell = 170,
    DragonsFireSpell = 180,
    DragonsIceSpell = 181,
    ThorSpell = 190,
    CapAmericaSpell = 200,
};

// Links the enumeration to its names. Each text repeats the member's spelling, so renaming a
// member means changing both places.
template <>
struct EnumTraits<DropType> {
    static constexpr EnumMember<DropType> members[] = {
        {DropType::SoftCurrency, "SoftCurrency"},
        {DropType::HardCurrency, "HardCurrency"},
        {DropType::Stars, "Stars"},
        {DropType::Wood, "Wood"},
        {DropType::Stones, "Stones"},
        {DropType::FrostSpell, "FrostSpell"},
        {DropType::TelekinesisSpell, "TelekinesisSpell"},
        {DropType::StealthSpell, "StealthSpell"},
        {DropType::BlinkSpell, "BlinkSpell"},
        {DropType::LightningSpell, "LightningSpell"},
        {DropType::PoisonSpell, "PoisonSpell"},
        {DropType::FireSpell, "FireSpell"},
        {DropType::Coal, "Coal"},
        {DropType::Iron, "Iron"},
        {DropType::Bag, "Bag"},
        {DropType::MovementSpeed, "MovementSpeed"},
        {DropType::EndlessMana, "EndlessMana"},
        {DropType::EndlessHealth, "EndlessHealth"},
        {DropType::PunchWolverine, "PunchWolverine"},
        {DropType::PunchHulk, "PunchHulk"},
        {DropType::WaterSpell, "WaterSpell"},
        {DropType::BatarangSpell, "BatarangSpell"},
        {DropType::TanosSpell, "TanosSpell"},
        {DropType::IronmanSpell, "IronmanSpell"},
        {DropType::SpiderManSpell, "SpiderManSpell"},
        {DropType::DragonsFireSpell, "DragonsFireSpell"},
        {DropType::DragonsIceSpell, "DragonsIceSpell"},
        {DropType::ThorSpell, "ThorSpell"},
        {DropType::CapAmericaSpell, "CapAmericaSpell"},
    };
};

}  // namespace sky
