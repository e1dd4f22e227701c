#pragma once
// The crosshair: white while nothing is targeted, green while a target (or
// a hook point, or a tappable object) is under it. Weapons aim along the
// camera ray through its position.
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeBuilder.h"
#include "engine/math/Color.h"

namespace sky {

class Image;
class RectTransform;

class Aim : public MonoBehaviour {
public:
    static void Describe(TypeBuilder<Aim>& t);

    Ref<Image> aimImage;
    Ref<RectTransform> rectTransform;
    Color ordinaryAim{1, 1, 1, 1};
    Color activeAim{0, 1, 0, 1};

    RectTransform* GetRectTransform() const { return rectTransform.Get(); }
    bool IsActiveStateOn() const { return activeStateOn; }
    // The state and its colour; nothing when the state is unchanged.
    void SetVisual(bool on);

protected:
    // Starts in the ordinary state.
    void Awake() override;

private:
    bool activeStateOn = false;
};

}  // namespace sky
