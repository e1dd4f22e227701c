/*
 * Finds the mesh to draw through a cached filter reference, derives world bounds from it and stays
 * registered with RenderSystem while enabled.
 */
#include "engine/render/MeshRenderer.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/RenderSystem.h"

namespace sky {

void MeshRenderer::Describe(TypeBuilder<MeshRenderer>& t) { t.Base<Renderer>(); }

const Mesh* MeshRenderer::drawnMesh() const {
    MeshFilter* f = filter_.Get();
    // Looks the filter up again when the reference is empty or its filter is being destroyed, so a
    // replacement is picked up.
    if (!f || f->isDestroyPending()) {
        f = GetComponent<MeshFilter>();
        filter_ = Ref<MeshFilter>(f);
    }
    return f ? f->sharedMesh().get() : nullptr;
}

Bounds MeshRenderer::bounds() const {
    const Mesh* mesh = drawnMesh();
    if (!mesh) return Renderer::bounds();
    // Box of the transformed corners of the mesh's local box.
    const Matrix4x4& m = transform().localToWorldMatrix();
    const Bounds& b = mesh->bounds();
    const Vector3 centre = m.MultiplyPoint3x4(b.center);
    Vector3 ext;
    // Absolute values keep rotated axes from cancelling: half extents of 1 turned 45 degrees about
    // Z give 0.707 + 0.707 = 1.414 in x and y.
    for (int r = 0; r < 3; ++r)
        ext[r] = std::fabs(m(r, 0)) * b.extents.x + std::fabs(m(r, 1)) * b.extents.y + std::fabs(m(r, 2)) * b.extents.z;
    Bounds out;
    out.center = centre;
    out.extents = ext;
    return out;
}

void MeshRenderer::OnEnable() { world().System<RenderSystem>().meshRenderers().Add(*this); }

void MeshRenderer::OnDisable() {
    // Without a RenderSystem there is no list to leave.
    if (auto* rs = world().FindSystem<RenderSystem>()) rs->meshRenderers().Remove(*this);
}

}  // namespace sky
