#pragma once
// The base component of every breakable object of a level (barrels, wooden
// blocks, cars, street furniture). Quest pointers search for it by type.
//
// First cut: the class alone. The world subsystem completes it in place
// (health and level gate, debuffs, the break moment, loot, pooling).
#include "engine/core/MonoBehaviour.h"
#include "engine/core/TypeBuilder.h"

namespace sky {

class BaseDestructibleProps : public MonoBehaviour {
public:
    static void Describe(TypeBuilder<BaseDestructibleProps>& t) { t.Base<MonoBehaviour>(); }
};

}  // namespace sky
