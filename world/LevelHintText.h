#pragma once
// Marker of a level's hint objects. Level initialisation collects the active
// ones; hiding the level hints switches their objects off.
#include "engine/core/MonoBehaviour.h"
#include "engine/core/TypeBuilder.h"

namespace sky {

class LevelHintText : public MonoBehaviour {
public:
    static void Describe(TypeBuilder<LevelHintText>& t) { t.Base<MonoBehaviour>(); }
};

}  // namespace sky
