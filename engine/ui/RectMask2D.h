#pragma once
// RectMask2D: clips its children to its rectangle (a clip rectangle, no
// stencil; nested ones intersect). Raycasts outside it do not reach them.
#include "engine/ui/UIBehaviour.h"

namespace sky {

class RectMask2D : public UIBehaviour {
public:
    static void Describe(TypeBuilder<RectMask2D>& t);
};

}  // namespace sky
