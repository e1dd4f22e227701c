#pragma once
// A lift platform. First cut: the component the hero looks for (with a
// TriggerWaiter) to follow the platform's height; the world subsystem
// completes it in place.
#include "engine/core/MonoBehaviour.h"
#include "engine/core/TypeBuilder.h"

namespace sky {

class Elevator : public MonoBehaviour {
public:
    static void Describe(TypeBuilder<Elevator>& t) { t.Base<MonoBehaviour>(); }
};

}  // namespace sky
