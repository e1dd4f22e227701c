#pragma once
// One level of a fill-cube puzzle: the grid, the cubes placed at launch, the
// schools of its cubes (also the spells the hero must own), the cap of the
// coins one cube pays and the run's length.
#include <algorithm>
#include <vector>

#include "engine/core/FieldBuilder.h"
#include "engine/core/TypeBuilder.h"
#include "hero/MagicSchool.h"

namespace sky {

struct CubePuzzleLevelInfo {
    int Width = 1;
    int Height = 1;
    int CubesCount = 1;
    std::vector<MagicSchool> AvailableMagic;
    int MaxCurrencyReward = 0;
    float TimeLength = 60.0f;  // s

    static void Describe(TypeBuilder<CubePuzzleLevelInfo>& t) {
        t.Field("Width", &CubePuzzleLevelInfo::Width).Positive();
        t.Field("Height", &CubePuzzleLevelInfo::Height).Positive();
        t.Field("CubesCount", &CubePuzzleLevelInfo::CubesCount).Positive();
        t.Field("AvailableMagic", &CubePuzzleLevelInfo::AvailableMagic)
            .NotEmpty()
            .Check(
                [](const std::vector<MagicSchool>& schools) {
                    for (std::size_t i = 0; i < schools.size(); ++i)
                        if (std::count(schools.begin(), schools.end(), schools[i]) > 1) return false;
                    return true;
                },
                "must not list a school twice");
        t.Field("MaxCurrencyReward", &CubePuzzleLevelInfo::MaxCurrencyReward).NonNegative();
        t.Field("TimeLength", &CubePuzzleLevelInfo::TimeLength).Positive();
    }
};

}  // namespace sky
