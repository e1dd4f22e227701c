#pragma once
// The alert icon over a bot: its size and fill follow a suspicion amount,
// and past 1 it turns to the detection sprite and shakes. Nothing in the
// game raises it yet; bots hide it when they die, are switched off or are
// destroyed.
#include <memory>

#include "engine/core/GameObject.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeBuilder.h"
#include "engine/math/Vector3.h"

namespace sky {

class Image;
class Sprite;

class BotAlertControl : public MonoBehaviour {
public:
    static void Describe(TypeBuilder<BotAlertControl>& t);

    static constexpr float ZoomScaleFactor = 1.8f;
    static constexpr float ReducedScaleFactor = 0.8f;
    static constexpr float SpeedScaling = 0.5f;  // s

    Ref<GameObject> alertObject;  // authored
    Ref<Image> alertOuter;
    Ref<Image> alertInner;  // filled
    std::shared_ptr<Sprite> suspicionSprite;
    std::shared_ptr<Sprite> detectionSprite;

    void AlertObjectToggle(bool toggle);
    void UpdateAlertState(float amount);

protected:
    void Start() override;

    Ref<Transform> alertTransform;
    Vector3 startLocalPos;
    Vector3 startScale;
    Vector3 zoomScale;
};

}  // namespace sky
