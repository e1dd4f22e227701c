#pragma once
// LineRenderer: a camera-facing strip through a list of points, its width
// and colour interpolated from start to end along the line. Points are in
// world space, or in the object's local space when useWorldSpace is false.
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Vector3.h"
#include "engine/render/Renderer.h"

namespace sky {

class LineRenderer : public Renderer {
public:
    float startWidth = 1.0f;
    float endWidth = 1.0f;
    float widthMultiplier = 1.0f;
    Color startColor = Color::white();
    Color endColor = Color::white();
    bool useWorldSpace = true;

    int positionCount() const { return static_cast<int>(positions_.size()); }
    // Grows with copies of the last point (or the origin), or truncates.
    void SetPositionCount(int count);
    // Out-of-range indices are ignored (Get returns zero).
    void SetPosition(int index, const Vector3& position);
    Vector3 GetPosition(int index) const;
    void SetPositions(std::vector<Vector3> positions) { positions_ = std::move(positions); }
    const std::vector<Vector3>& positions() const { return positions_; }

    // Points in world space, as drawn.
    std::vector<Vector3> WorldPositions() const;
    Bounds bounds() const override;

    static void Describe(TypeBuilder<LineRenderer>& t);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    std::vector<Vector3> positions_;
};

}  // namespace sky
