#pragma once
// A projectile whose explosion is first announced, with its position, on
// an arrow-exploded channel that every bot listens to.
#include "engine/core/Ref.h"
#include "engine/core/TypeBuilder.h"
#include "hero/Projectile.h"

namespace sky {

class ArrowEventSO;

class Arrow : public Projectile {
public:
    static void Describe(TypeBuilder<Arrow>& t);

    Ref<ArrowEventSO> arrowExplodeEvent;

    void Explode() override;
};

}  // namespace sky
