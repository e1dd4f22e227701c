#pragma once
// A pooled experience arrow: it bursts out to its first point, then flies
// to the experience bar, tells its spawner it arrived and goes back to the
// pool. Positions are anchored positions in canvas units; speed in canvas
// units per second (game time). Pool name: the arrow object's name.
#include <string>

#include "engine/core/EnumTable.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeBuilder.h"
#include "engine/math/Vector2.h"
#include "framework/IPooledObject.h"

namespace sky {

class ProgressBarArrowSpawner;
class RectTransform;

enum class ArrowState : int { idle = 0, moveAside = 1, moveToExpBar = 2 };

template <>
struct EnumTraits<ArrowState> {
    static constexpr EnumMember<ArrowState> members[] = {
        {ArrowState::idle, "idle"}, {ArrowState::moveAside, "moveAside"}, {ArrowState::moveToExpBar, "moveToExpBar"}};
};

class ExperienceArrowMover : public MonoBehaviour, public IPooledObject {
public:
    static constexpr float destinationThresholdSqrt = 4.0f;  // squared canvas units

    static void Describe(TypeBuilder<ExperienceArrowMover>& t);

    Ref<RectTransform> uiElement;
    float speed = 3.0f;  // canvas units per second

    RectTransform* RectTrans() const { return uiElement.Get(); }
    void Init(const Vector2& first, const Vector2& second, ProgressBarArrowSpawner* spawner);

    ArrowState state() const { return arrowState; }
    const Vector2& firstPoint() const { return firstDestination; }
    const Vector2& secondPoint() const { return secondDestination; }

    std::string GetName() const override { return poolName_; }
    void SetName(const std::string& name) override { poolName_ = name; }

protected:
    void Update() override;

private:
    // One step of at most `step` towards the point; true when within the threshold.
    bool MoveTowards(const Vector2& point, float step);

    Vector2 firstDestination;
    Vector2 secondDestination;
    ArrowState arrowState = ArrowState::idle;
    Ref<ProgressBarArrowSpawner> arrowSpawner;
    std::string poolName_;
};

}  // namespace sky
