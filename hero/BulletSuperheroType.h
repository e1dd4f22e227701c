/*
 * Gives each kind of thrown weapon an explicit number and lists it beside its name in a table.
 */
#pragma once
// The thrown hero weapons a spawner's table may hold.
#include "engine/core/EnumTable.h"

namespace sky {

// The explicit numbers leave gaps, so a kind can be added between two others without shifting
// them.
enum class BulletSuperheroType : int {
    BatmansBatarang = 10,
    SpidersWeb = 20,
    SpidersWebDummy = 24,
    ThorHammer = 30,
    CapAmericaShield = 40,
};

template <>
struct EnumTraits<BulletSuperheroType> {
    // Maintained by hand: a new enumerator needs its own row here.
    static constexpr EnumMember<BulletSuperheroType> members[] = {
        {BulletSuperheroType::BatmansBatarang, "BatmansBatarang"},
        {BulletSuperheroType::SpidersWeb, "SpidersWeb"},
        {BulletSuperheroType::SpidersWebDummy, "SpidersWebDummy"},
        {BulletSuperheroType::ThorHammer, "ThorHammer"},
        {BulletSuperheroType::CapAmericaShield, "CapAmericaShield"},
    };
};

}  // namespace sky
