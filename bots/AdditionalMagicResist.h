#pragma once
// A second list of schools a bot is immune to, consulted while the bot's
// useAdditionalMagicResist is set.
#include <vector>

#include "engine/core/MonoBehaviour.h"
#include "engine/core/TypeBuilder.h"
#include "hero/MagicSchool.h"

namespace sky {

class AdditionalMagicResist : public MonoBehaviour {
public:
    static void Describe(TypeBuilder<AdditionalMagicResist>& t) {
        t.Base<MonoBehaviour>();
        t.Field("magicResists", &AdditionalMagicResist::magicResists);
    }

    std::vector<MagicSchool> magicResists;  // authored

    const std::vector<MagicSchool>& MagicResists() const { return magicResists; }
};

}  // namespace sky
