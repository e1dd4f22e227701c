/*
 * Announces the blast position on the channel before handing over to the base explosion; without a
 * channel only the base part runs.
 */
#include "hero/Arrow.h"

#include "engine/core/Transform.h"
#include "framework/ArrowEventSO.h"

namespace sky {

void Arrow::Describe(TypeBuilder<Arrow>& t) {
    t.Base<Projectile>();
    t.Field("arrowExplodeEvent", &Arrow::arrowExplodeEvent);
}

void Arrow::Explode() {
    if (ArrowEventSO* channel = arrowExplodeEvent.Get()) channel->Invoke(transform().position());
    Projectile::Explode();
}

}  // namespace sky
