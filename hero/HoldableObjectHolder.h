#pragma once
// The delivery spot of a carried quest item: a level entity with the point
// where a delivered item rests.
#include "engine/core/Ref.h"
#include "engine/core/TypeBuilder.h"
#include "world/LevelEntityBase.h"

namespace sky {

class HoldableObjectHolder : public LevelEntityBase {
public:
    static void Describe(TypeBuilder<HoldableObjectHolder>& t) {
        t.Base<LevelEntityBase>();
        t.Field("holderTransform", &HoldableObjectHolder::holderTransform);
    }

    Ref<Transform> holderTransform;

    Transform* GetHolderTransform() const { return holderTransform.Get(); }
};

}  // namespace sky
