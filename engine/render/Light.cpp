/*
 * Lists a light with the RenderSystem while it is enabled, which is where the camera pass looks
 * for lights.
 */
#include "engine/render/Light.h"

#include "engine/core/World.h"
#include "engine/render/RenderSystem.h"

namespace sky {

void Light::Describe(TypeBuilder<Light>& t) {
    t.Base<Behaviour>();
    t.Field("type", &Light::type);
    t.Field("color", &Light::color);
    t.Field("intensity", &Light::intensity);
    t.Field("range", &Light::range);
}

void Light::OnEnable() { world().System<RenderSystem>().lights().Add(*this); }

void Light::OnDisable() {
    // The system may already be gone here, so it is looked up and checked for null.
    if (auto* rs = world().FindSystem<RenderSystem>()) rs->lights().Remove(*this);
}

}  // namespace sky
