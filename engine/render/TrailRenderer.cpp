/*
 * Records timed positions of a moving object and hands them out as a trail. LateUpdate drops
 * expired points and then may append one, so points_ stays ordered oldest first. DrawnPoints adds
 * the live head without storing it, and bounds is built from that same list so it covers what is
 * drawn.
 */
#include "engine/render/TrailRenderer.h"

#include <algorithm>

#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/render/RenderSystem.h"

namespace sky {

void TrailRenderer::Describe(TypeBuilder<TrailRenderer>& t) {
    t.Base<Renderer>();
    t.Field("time", &TrailRenderer::time);
    t.Field("minVertexDistance", &TrailRenderer::minVertexDistance);
    t.Field("emitting", &TrailRenderer::emitting);
    t.Field("startWidth", &TrailRenderer::startWidth);
    t.Field("endWidth", &TrailRenderer::endWidth);
    t.Field("widthMultiplier", &TrailRenderer::widthMultiplier);
    t.Field("startColor", &TrailRenderer::startColor);
    t.Field("endColor", &TrailRenderer::endColor);
}

Vector3 TrailRenderer::GetPosition(int index) const {
    return index >= 0 && index < positionCount() ? points_[static_cast<std::size_t>(index)].position : Vector3::zero();
}

// A negative time counts as 0, and a point whose age just equals the limit stays.
void TrailRenderer::Prune(double now) {
    const double keep = std::max(0.0f, time);
    std::erase_if(points_, [&](const Recorded& p) { return now - p.time > keep + kTimeTolerance; });
}

void TrailRenderer::LateUpdate() {
    const double now = world().time().time;
    // Runs before the emitting check, so a trail that stopped emitting still fades away.
    Prune(now);
    if (!emitting) return;
    const Vector3 p = transform().position();
    const float minDist = std::max(0.0f, minVertexDistance);
    // Compares squares to avoid a root. A minimum distance of 0 records a point each frame, even
    // at rest.
    if (points_.empty() || (p - points_.back().position).sqrMagnitude() >= minDist * minDist)
        points_.push_back({p, now});
}

std::vector<TrailRenderer::Point> TrailRenderer::DrawnPoints() const {
    const double now = world().time().time;
    std::vector<Point> out;
    out.reserve(points_.size() + 1);
    for (const auto& p : points_) out.push_back({p.position, static_cast<float>(now - p.time)});
    if (emitting) {
        const Vector3 head = transform().position();
        // Skips a head within 1e-5 units of the last point (1e-10 is that squared), which would
        // add a near zero-length segment.
        if (out.empty() || (head - out.back().position).sqrMagnitude() > 1e-10f) out.push_back({head, 0.0f});
    }
    return out;
}

Bounds TrailRenderer::bounds() const {
    const auto pts = DrawnPoints();
    if (pts.empty()) return Renderer::bounds();
    Bounds b(pts[0].position, Vector3::zero());
    for (const auto& p : pts) b.Encapsulate(p.position);
    b.Expand(std::max(startWidth, endWidth) * widthMultiplier);
    return b;
}

void TrailRenderer::OnEnable() { world().System<RenderSystem>().trailRenderers().Add(*this); }

void TrailRenderer::OnDisable() {
    // The system may be gone by now, and then there is no list to leave.
    if (auto* rs = world().FindSystem<RenderSystem>()) rs->trailRenderers().Remove(*this);
}

}  // namespace sky
