#pragma once
// How a debuff of one school shows on one target: a scene object under the
// target to switch on, or a template instantiated at the target. Authored in
// lists on targets; a lookup takes the first record of the school.
//   "visual": {"ref": 12}                       an object of the same file
//   "visual": {"asset": "prefabs/X.json"}       a template (with isPrefab true)
#include <memory>
#include <vector>

#include "engine/core/ObjectOrPrefab.h"
#include "engine/core/TypeBuilder.h"
#include "engine/math/Vector3.h"
#include "engine/render/Material.h"
#include "engine/render/RenderCodecs.h"
#include "hero/MagicSchool.h"

namespace sky {

struct DebuffVisual {
    MagicSchool debuffSchool = MagicSchool::None;
    ObjectOrPrefab visual;
    bool isPrefab = false;                  // instantiate `visual` instead of switching it on
    Vector3 offset = Vector3::zero();       // world offset of an instance from the target
    Vector3 scaleModifier = Vector3::zero();  // added to (1, 1, 1) for the instance's local scale
    std::shared_ptr<Material> bodyMaterial;   // what bots and props wear while the debuff runs

    static void Describe(TypeBuilder<DebuffVisual>& t) {
        t.Field("debuffSchool", &DebuffVisual::debuffSchool);
        t.Field("visual", &DebuffVisual::visual);
        t.Field("isPrefab", &DebuffVisual::isPrefab);
        t.Field("offset", &DebuffVisual::offset);
        t.Field("scaleModifier", &DebuffVisual::scaleModifier);
        t.Field("bodyMaterial", &DebuffVisual::bodyMaterial);
    }

    // The first record of the school, or null.
    static const DebuffVisual* Find(const std::vector<DebuffVisual>& visuals, MagicSchool school) {
        for (const DebuffVisual& v : visuals)
            if (v.debuffSchool == school) return &v;
        return nullptr;
    }
};

}  // namespace sky
