#pragma once
// The marker object a screen-edge pointer shows while it sticks to one side.
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/RefCodec.h"
#include "engine/core/TypeBuilder.h"
#include "ui/SideDirection.h"

namespace sky {

struct SideArrowIndicator {
    sky::SideDirection SideDirection = sky::SideDirection::None;
    Ref<GameObject> Indicator;

    static void Describe(TypeBuilder<SideArrowIndicator>& t) {
        t.Field("SideDirection", &SideArrowIndicator::SideDirection);
        t.Field("Indicator", &SideArrowIndicator::Indicator);
    }
};

}  // namespace sky
