#pragma once
// A bobbing-motion behaviour. First cut: the component that a grabbed
// telekinetic object switches off on itself; the world subsystem completes
// its motion in place.
#include "engine/core/MonoBehaviour.h"
#include "engine/core/TypeBuilder.h"

namespace sky {

class FloatingItem : public MonoBehaviour {
public:
    static void Describe(TypeBuilder<FloatingItem>& t) { t.Base<MonoBehaviour>(); }
};

}  // namespace sky
