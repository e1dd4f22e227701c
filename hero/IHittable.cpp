/*
 * Keeps the table of magic schools whose debuffs cancel each other and answers, for two schools,
 * whether they conflict.
 */
#include "hero/IHittable.h"

#include <algorithm>

namespace sky {

const std::vector<std::pair<MagicSchool, std::vector<MagicSchool>>>& IHittable::ConflictingMagic() {
    static const std::vector<std::pair<MagicSchool, std::vector<MagicSchool>>> table = {
        {MagicSchool::Fire, {MagicSchool::Frost, MagicSchool::Poison, MagicSchool::Water}},
        {MagicSchool::Frost, {MagicSchool::Fire, MagicSchool::Poison, MagicSchool::Ironman}},
        {MagicSchool::Poison, {MagicSchool::Frost, MagicSchool::Fire, MagicSchool::Ironman}},
    };
    return table;
}

bool IHittable::AreConflicting(MagicSchool a, MagicSchool b) {
    for (const auto& [school, list] : ConflictingMagic()) {
        // An entry may be one-sided, so both directions are tried: for Water and Fire this test
        // finds no Water key, the next finds Water in Fire's list.
        if (school == a && std::find(list.begin(), list.end(), b) != list.end()) return true;
        if (school == b && std::find(list.begin(), list.end(), a) != list.end()) return true;
    }
    return false;
}

}  // namespace sky
