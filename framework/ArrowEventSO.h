#pragma once
// The event channel asset on which arrow explosions are announced with
// their world position; the same shape as EventSO with a payload.
#include "engine/core/DataAsset.h"
#include "engine/core/TypeBuilder.h"
#include "engine/math/Vector3.h"
#include "framework/EventChannel.h"

namespace sky {

class ArrowEventSO : public DataAsset, public EventChannel<Vector3> {
public:
    static void Describe(TypeBuilder<ArrowEventSO>& t) { t.Base<DataAsset>(); }
};

}  // namespace sky
