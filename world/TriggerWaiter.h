#pragma once
// A level trigger that waits for something to enter it. First cut: the
// component the hero looks for (with an Elevator) to know it rides a lift;
// the world subsystem completes it in place.
#include "engine/core/MonoBehaviour.h"
#include "engine/core/TypeBuilder.h"

namespace sky {

class TriggerWaiter : public MonoBehaviour {
public:
    static void Describe(TypeBuilder<TriggerWaiter>& t) { t.Base<MonoBehaviour>(); }
};

}  // namespace sky
