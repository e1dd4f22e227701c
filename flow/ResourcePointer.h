#pragma once
// A pointer of a multi-resource tutorial and the resource it points at.
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeBuilder.h"
#include "flow/DropType.h"

namespace sky {

struct ResourcePointer {
    Ref<GameObject> pointer;
    DropType resourceType = DropType::SoftCurrency;

    const Ref<GameObject>& Pointer() const { return pointer; }
    DropType ResourceType() const { return resourceType; }

    static void Describe(TypeBuilder<ResourcePointer>& t) {
        t.Field("pointer", &ResourcePointer::pointer);
        t.Field("resourceType", &ResourcePointer::resourceType);
    }
};

}  // namespace sky
