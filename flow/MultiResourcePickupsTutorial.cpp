/*
 * Retires tutorial pointers as their resource tasks complete, keeping its own typed list and the
 * inherited pointers list in step.
 */
#include "flow/MultiResourcePickupsTutorial.h"

#include <algorithm>

namespace sky {

void MultiResourcePickupsTutorial::Describe(TypeBuilder<MultiResourcePickupsTutorial>& t) {
    t.Base<InteractTutorial>();
    t.Field("pointersWithResourceType", &MultiResourcePickupsTutorial::pointersWithResourceType);
}

void MultiResourcePickupsTutorial::OnTaskComplete(const std::any& taskParam) {
    // The pointer form of any_cast gives null on another type instead of throwing.
    const DropType* given = std::any_cast<DropType>(&taskParam);
    const DropType resourceType = given ? *given : DropType::SoftCurrency;
    std::erase_if(pointersWithResourceType, [&](const ResourcePointer& entry) {
        if (entry.ResourceType() != resourceType) return false;
        const auto listed = std::find(pointers.begin(), pointers.end(), entry.Pointer());
        if (listed != pointers.end()) {
            // Switched off before the erase, which makes the iterator invalid.
            if (GameObject* pointer = listed->Get()) pointer->SetActive(false);
            pointers.erase(listed);
        }
        return true;
    });
}

}  // namespace sky
