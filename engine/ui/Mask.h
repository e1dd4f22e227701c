#pragma once
// Mask: clips its children to the shape of the Graphic on the same object
// (stencil). The mask graphic itself is drawn only when showMaskGraphic is
// set. Raycasts outside the mask's rectangle do not reach its children.
#include "engine/ui/UIBehaviour.h"

namespace sky {

class Graphic;

class Mask : public UIBehaviour {
public:
    bool showMaskGraphic = true;

    // The graphic that gives the shape (null: the mask does nothing).
    Graphic* graphic() const;

    static void Describe(TypeBuilder<Mask>& t);
};

}  // namespace sky
