#pragma once
// TrailRenderer: a camera-facing strip behind a moving object. While
// emitting it records the object's position after each frame's LateUpdate
// (a new point once it moved minVertexDistance); points older than `time`
// seconds of game time are dropped. Width and colour run from the head
// (start) to the oldest point (end).
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Vector3.h"
#include "engine/render/Renderer.h"

namespace sky {

class TrailRenderer : public Renderer {
public:
    float time = 5.0f;
    float minVertexDistance = 0.1f;
    bool emitting = true;
    float startWidth = 1.0f;
    float endWidth = 0.0f;
    float widthMultiplier = 1.0f;
    Color startColor = Color::white();
    Color endColor = Color(1.0f, 1.0f, 1.0f, 0.0f);

    // Drops every recorded point.
    void Clear() { points_.clear(); }
    int positionCount() const { return static_cast<int>(points_.size()); }
    // Oldest first.
    Vector3 GetPosition(int index) const;

    // Points as drawn: oldest first, then the current head while emitting,
    // each with its age in seconds.
    struct Point {
        Vector3 position;
        float age = 0.0f;
    };
    std::vector<Point> DrawnPoints() const;
    Bounds bounds() const override;

    static void Describe(TypeBuilder<TrailRenderer>& t);

protected:
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

private:
    struct Recorded {
        Vector3 position;
        double time = 0.0;
    };
    void Prune(double now);
    std::vector<Recorded> points_;
};

}  // namespace sky
