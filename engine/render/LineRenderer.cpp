/*
 * Keeps the points of a line and supplies them in world space for drawing and bounds, being listed
 * with the RenderSystem while enabled. Points are stored as given, and the transform is applied
 * only when they are read. Set the count before the points, because SetPosition ignores indices
 * outside the list.
 */
#include "engine/render/LineRenderer.h"

#include <algorithm>

#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/render/RenderSystem.h"

namespace sky {

void LineRenderer::Describe(TypeBuilder<LineRenderer>& t) {
    t.Base<Renderer>();
    t.Field("positions", &LineRenderer::positions_);
    t.Field("startWidth", &LineRenderer::startWidth);
    t.Field("endWidth", &LineRenderer::endWidth);
    t.Field("widthMultiplier", &LineRenderer::widthMultiplier);
    t.Field("startColor", &LineRenderer::startColor);
    t.Field("endColor", &LineRenderer::endColor);
    t.Field("useWorldSpace", &LineRenderer::useWorldSpace);
}

void LineRenderer::SetPositionCount(int count) {
    count = std::max(0, count);
    // New points repeat the last one, so a growing line does not jump to the origin: A, B resized
    // to 4 becomes A, B, B, B.
    const Vector3 fill = positions_.empty() ? Vector3::zero() : positions_.back();
    positions_.resize(static_cast<std::size_t>(count), fill);
}

void LineRenderer::SetPosition(int index, const Vector3& position) {
    if (index >= 0 && index < positionCount()) positions_[static_cast<std::size_t>(index)] = position;
}

Vector3 LineRenderer::GetPosition(int index) const {
    return index >= 0 && index < positionCount() ? positions_[static_cast<std::size_t>(index)] : Vector3::zero();
}

std::vector<Vector3> LineRenderer::WorldPositions() const {
    if (useWorldSpace) return positions_;
    std::vector<Vector3> out;
    out.reserve(positions_.size());
    const Matrix4x4& m = transform().localToWorldMatrix();
    for (const auto& p : positions_) out.push_back(m.MultiplyPoint3x4(p));
    return out;
}

Bounds LineRenderer::bounds() const {
    const auto pts = WorldPositions();
    if (pts.empty()) return Renderer::bounds();
    // Starts as an empty box at the first point, so that the origin is not included by accident.
    Bounds b(pts[0], Vector3::zero());
    for (const auto& p : pts) b.Encapsulate(p);
    b.Expand(std::max(startWidth, endWidth) * widthMultiplier);
    return b;
}

void LineRenderer::OnEnable() { world().System<RenderSystem>().lineRenderers().Add(*this); }

void LineRenderer::OnDisable() {
    if (auto* rs = world().FindSystem<RenderSystem>()) rs->lineRenderers().Remove(*this);
}

}  // namespace sky
