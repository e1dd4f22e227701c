#pragma once
// Damage schools: every hit, resistance, debuff, spell, weapon and level gate
// is keyed by one. The values are stored (owned spells, the equipped school)
// and compared, so they never change. Texts show a school by its member name
// in upper case ("TELEKINESIS").
#include <string>
#include <string_view>

#include "engine/core/EnumTable.h"

namespace sky {

enum class MagicSchool : int {
    None = 0,
    Fire = 10,
    Frost = 20,
    Telekinesis = 30,
    BlackHole = 40,
    Poison = 50,
    Electricity = 60,
    Earth = 70,
    Stealth = 80,
    Blink = 90,
    PunchWolverine = 100,
    PunchHulk = 101,
    Water = 110,
    Batarang = 120,
    TanosFist = 130,
    Ironman = 140,
    SpiderManWeb = 150,
    DragonsFire = 160,
    DragonsIce = 161,
    ThorHammer = 170,
    CapAmericaWeapon = 180,
};

template <>
struct EnumTraits<MagicSchool> {
    static constexpr EnumMember<MagicSchool> members[] = {
        {MagicSchool::None, "None"},
        {MagicSchool::Fire, "Fire"},
        {MagicSchool::Frost, "Frost"},
        {MagicSchool::Telekinesis, "Telekinesis"},
        {MagicSchool::BlackHole, "BlackHole"},
        {MagicSchool::Poison, "Poison"},
        {MagicSchool::Electricity, "Electricity"},
        {MagicSchool::Earth, "Earth"},
        {MagicSchool::Stealth, "Stealth"},
        {MagicSchool::Blink, "Blink"},
        {MagicSchool::PunchWolverine, "PunchWolverine"},
        {MagicSchool::PunchHulk, "PunchHulk"},
        {MagicSchool::Water, "Water"},
        {MagicSchool::Batarang, "Batarang"},
        {MagicSchool::TanosFist, "TanosFist"},
        {MagicSchool::Ironman, "Ironman"},
        {MagicSchool::SpiderManWeb, "SpiderManWeb"},
        {MagicSchool::DragonsFire, "DragonsFire"},
        {MagicSchool::DragonsIce, "DragonsIce"},
        {MagicSchool::ThorHammer, "ThorHammer"},
        {MagicSchool::CapAmericaWeapon, "CapAmericaWeapon"},
    };
};

// The member name as shown to the player: upper case ("FIRE"); a value
// without a member shows its number.
inline std::string MagicSchoolDisplayName(MagicSchool school) {
    std::string text = EnumToString(school);
    for (char& c : text)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return text;
}

}  // namespace sky
