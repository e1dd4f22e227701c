#pragma once
// The arrow sprite a screen-edge pointer shows for one pointer type.
#include <memory>

#include "engine/core/TypeBuilder.h"
#include "engine/ui/UiFieldCodecs.h"
#include "ui/ArrowPointerType.h"

namespace sky {

class Sprite;

struct PointerTypeInfo {
    ArrowPointerType PointerType = ArrowPointerType::None;
    std::shared_ptr<sky::Sprite> Sprite;

    static void Describe(TypeBuilder<PointerTypeInfo>& t) {
        t.Field("PointerType", &PointerTypeInfo::PointerType);
        t.Field("Sprite", &PointerTypeInfo::Sprite);
    }
};

}  // namespace sky
