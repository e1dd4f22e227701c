#pragma once
// Something that can be thrown on a drop arc towards a point: the pickups
// and the carried quest items (the web weapon launches what it grabbed).
#include "engine/math/Vector3.h"

namespace sky {

class ILootObject {
public:
    virtual ~ILootObject() = default;
    virtual void Launch(const Vector3& to) = 0;
};

}  // namespace sky
