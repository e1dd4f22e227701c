#pragma once
// The block of ice that the frost spell grows on the ground, also the frozen
// look of a frost debuff and the base of breakable glass. First cut: the
// component the level flow clears between levels; the growth, melting,
// shatter and both hit contracts complete it in place.
#include "engine/core/MonoBehaviour.h"
#include "engine/core/TypeBuilder.h"

namespace sky {

class IceCube : public MonoBehaviour {
public:
    static void Describe(TypeBuilder<IceCube>& t) { t.Base<MonoBehaviour>(); }

    // Shatters the block when it is still whole.
    virtual void Explode() {}
};

}  // namespace sky
