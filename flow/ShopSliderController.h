#pragma once
// The start skin selector: the hero's skins stand side by side on a wall;
// the slide buttons move the wall one skin along (at most one accepted
// slide per 0.37 s of real time), the chosen skin comes forward and grows,
// and the select button reports the skin and loads the next level 2 s of
// game time later. The choice is only reported, never stored.
#include <vector>

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeBuilder.h"
#include "engine/math/Vector3.h"
#include "flow/SkinShopObject.h"
#include "ui/UIElementName.h"

namespace sky {

class AnalyticsManager;
class EventSO;
class GameObject;
class IGameController;
class IGameUIController;

class ShopSliderController : public MonoBehaviour {
public:
    static constexpr float DelayTap = 0.37f;
    static constexpr float FarPosSkinForw = -0.8f;
    static constexpr float NearPosSkinForw = 0.4f;
    static constexpr float DelayToLoadingScene = 2.0f;
    static constexpr const char* SelectingSkinTriggerAnim = "SelectingSkin";

    static void Describe(TypeBuilder<ShopSliderController>& t);

    ShopSliderController();

    Ref<Transform> wall3dSlider;
    float stepMoving = 2.0f;
    float skinsTransformationsSpeed = 0.12f;
    float speedMovingSlider = 10.0f;
    std::vector<SkinShopObject> skinsAnimators;
    Ref<GameObject> uiShop;
    Ref<EventSO> sceneLoadingEvent;
    std::vector<UIElementName> uiElementsInactive;

    // Bound to the selector's buttons.
    void SliderMovingRight();
    void SliderMovingLeft();
    void SelectPlayerSkin();

    int CurrentIndex() const { return currentIndexSlider; }
    const Vector3& TargetPosition() const { return targetVector; }

protected:
    void Start() override;
    void FixedUpdate() override;
    void OnDestroy() override;

private:
    void OnSceneLoaded();
    void LoadingNextScene();
    void Shrink(int index);
    void Zoom(int index);
    void TweenSkin(int index, float scale, float depth);
    bool SlideAllowed() const;

    int currentIndexSlider = 0;
    Vector3 startVector;
    Vector3 targetVector;
    float timeLastTapScroll = 0.0f;
    Ref<IGameUIController> uiController;
    Ref<IGameController> gameController;
    Ref<AnalyticsManager> analyticsManager;
    bool subscribed = false;
};

}  // namespace sky
