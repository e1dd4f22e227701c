#pragma once
// A star flying across the HUD to the stars label: it spins about its
// vertical axis for StarRotationTime seconds of game time, then its
// controller moves it.
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeBuilder.h"

namespace sky {

class RectTransform;

class FlyingStar : public MonoBehaviour {
public:
    static constexpr float StarRotationTime = 1.0f;

    static void Describe(TypeBuilder<FlyingStar>& t);

    Ref<RectTransform> rectTransform;

    RectTransform* Rect() const { return rectTransform.Get(); }
    // The spin starts over.
    void Init() { rotationTimer = StarRotationTime; }
    bool IsRotating() const { return rotationTimer > 0.0f; }

protected:
    void Update() override;

private:
    float rotationTimer = 0.0f;
};

}  // namespace sky
