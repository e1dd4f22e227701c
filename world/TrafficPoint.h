#pragma once
// A waypoint of a traffic lane: its world position, cached when it is
// created (moving it later changes nothing).
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeBuilder.h"
#include "engine/math/Vector3.h"

namespace sky {

class TrafficPoint : public MonoBehaviour {
public:
    static void Describe(TypeBuilder<TrafficPoint>& t) { t.Base<MonoBehaviour>(); }

    const Vector3& Position() const { return position; }

protected:
    void Awake() override { position = transform().position(); }

    Vector3 position;
};

}  // namespace sky
