#pragma once
// The authored level list of the game controller: the levels in play order
// and the scene names played in turn after the last of them. Loading refuses
// an empty level list and any name the scene index lacks.
#include <string>
#include <vector>

#include "engine/core/DataAsset.h"
#include "engine/core/TypeBuilder.h"
#include "flow/LevelInfo.h"

namespace sky {

class LevelSequence : public DataAsset {
public:
    static void Describe(TypeBuilder<LevelSequence>& t);

    std::vector<LevelInfo> levelsList;             // at least one level
    std::vector<std::string> repeatingLevelsList;  // scene names

    // Whether assets/scenes/index.json lists a scene of that name (the
    // current world's index; the file itself without a world).
    static bool IsSceneIndexed(const std::string& name);
};

}  // namespace sky
