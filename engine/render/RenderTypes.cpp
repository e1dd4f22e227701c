/*
 * Registers the core types and then the render components, so one call covers both. The strings
 * are the names scenes and prefabs refer to, so changing one stops existing data that uses it from
 * resolving.
 */
#include "engine/render/RenderTypes.h"

#include "engine/core/TypeRegistry.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/PostEffectVolume.h"
#include "engine/render/TrailRenderer.h"

namespace sky {

void RegisterRenderTypes(TypeRegistry& r) {
    RegisterCoreTypes(r);
    r.Register<Camera>("Camera");
    r.Register<Light>("Light");
    r.Register<MeshFilter>("MeshFilter");
    r.Register<Renderer>("Renderer");
    r.Register<MeshRenderer>("MeshRenderer");
    r.Register<LineRenderer>("LineRenderer");
    r.Register<TrailRenderer>("TrailRenderer");
    r.Register<ParticleSystem>("ParticleSystem");
    r.Register<PostEffectVolume>("PostEffectVolume");
}

}  // namespace sky
