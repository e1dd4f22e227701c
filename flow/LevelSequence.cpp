#include "flow/LevelSequence.h"

namespace sky {

void LevelSequence::Describe(TypeBuilder<LevelSequence>& t) {
    t.Base<DataAsset>();
    t.Field("levelsList", &LevelSequence::levelsList);
    t.Field("repeatingLevelsList", &LevelSequence::repeatingLevelsList);
}

}  // namespace sky
