#pragma once
// A cube of the fill-cube puzzle: hittable, pooled under its object's name.
// Damage streams let it through whatever their mask; it ends a lightning
// chain.
//
// First cut: the class alone. The puzzle subsystem completes it in place.
#include "engine/core/MonoBehaviour.h"
#include "engine/core/TypeBuilder.h"

namespace sky {

class FillCube : public MonoBehaviour {
public:
    static void Describe(TypeBuilder<FillCube>& t) { t.Base<MonoBehaviour>(); }
};

}  // namespace sky
