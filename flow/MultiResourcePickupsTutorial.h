#pragma once
// An interact tutorial whose pointers each stand for a resource: when a
// quest task of that resource completes, its pointers go off and leave the
// list for good.
#include <vector>

#include "engine/core/TypeBuilder.h"
#include "flow/InteractTutorial.h"
#include "flow/ResourcePointer.h"

namespace sky {

class MultiResourcePickupsTutorial : public InteractTutorial {
public:
    static void Describe(TypeBuilder<MultiResourcePickupsTutorial>& t);

    std::vector<ResourcePointer> pointersWithResourceType;

    // A parameter that is not a drop type counts as coins.
    void OnTaskComplete(const std::any& taskParam) override;
};

}  // namespace sky
