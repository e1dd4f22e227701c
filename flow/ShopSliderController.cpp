/*
 * Runs the skin selection wall from first display to level load. Start picks a random skin and
 * sets a target for the wall, and FixedUpdate keeps easing the wall towards that target. The slide
 * methods change the shared index and target, shrinking the old skin and zooming the new one.
 * Selecting hides the screen, plays the skin's animation, reports its name and schedules the next
 * level. Missing references are skipped, so each part works without the others.
 */
#include "flow/ShopSliderController.h"

#include <algorithm>

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/core/WorldFind.h"
#include "engine/math/Random.h"
#include "engine/tween/Tweens.h"
#include "flow/IGameController.h"
#include "framework/EventSO.h"
#include "services/AnalyticsEventType.h"
#include "services/AnalyticsManager.h"
#include "ui/IGameUIController.h"

namespace sky {

void ShopSliderController::Describe(TypeBuilder<ShopSliderController>& t) {
    t.Base<MonoBehaviour>();
    t.Field("wall3dSlider", &ShopSliderController::wall3dSlider).NotEmpty();
    t.Field("stepMoving", &ShopSliderController::stepMoving);
    t.Field("skinsTransformationsSpeed", &ShopSliderController::skinsTransformationsSpeed).NonNegative();
    t.Field("speedMovingSlider", &ShopSliderController::speedMovingSlider).NonNegative();
    t.Field("skinsAnimators", &ShopSliderController::skinsAnimators);
    t.Field("uiShop", &ShopSliderController::uiShop).NotEmpty();
    t.Field("sceneLoadingEvent", &ShopSliderController::sceneLoadingEvent).NotEmpty();
    t.Field("uiElementsInactive", &ShopSliderController::uiElementsInactive);
    t.Method("SliderMovingRight", &ShopSliderController::SliderMovingRight);
    t.Method("SliderMovingLeft", &ShopSliderController::SliderMovingLeft);
    t.Method("SelectPlayerSkin", &ShopSliderController::SelectPlayerSkin);
    t.Method("LoadingNextScene", &ShopSliderController::LoadingNextScene);
}

// These are only the defaults: the list is also a described field, so it can be replaced by data.
ShopSliderController::ShopSliderController()
    : uiElementsInactive{UIElementName::coins,           UIElementName::gems,
                         UIElementName::starsLabel,      UIElementName::resourceHolder,
                         UIElementName::controls,        UIElementName::settingButton,
                         UIElementName::aim,             UIElementName::inventoryButton,
                         UIElementName::achievementsButton, UIElementName::upgradesButton,
                         UIElementName::theWayButton,    UIElementName::buffs} {}

void ShopSliderController::Start() {
    // 1. Found in the scenes, not injected.
    World& w = world();
    uiController = Ref<IGameUIController>(w.FindObjectOfType<IGameUIController>(true));
    gameController = Ref<IGameController>(w.FindObjectOfType<IGameController>(true));
    analyticsManager = Ref<AnalyticsManager>(w.FindObjectOfType<AnalyticsManager>(true));
    // The selector's screen is shown when this event is raised. The flag records that Start got
    // this far, so OnDestroy does not unsubscribe an object that never subscribed.
    if (EventSO* loaded = sceneLoadingEvent.Get()) {
        loaded->Subscribe(this, &ShopSliderController::OnSceneLoaded);
        subscribed = true;
    }
    const int count = static_cast<int>(skinsAnimators.size());
    for (int i = 0; i < count; ++i) Shrink(i);
    // The clamp keeps the index at 0 when there are no skins; Zoom then rejects it by its own
    // range check.
    currentIndexSlider = std::clamp(Random::Range(0, count), 0, std::max(count - 1, 0));
    if (const Transform* wall = wall3dSlider.Get()) startVector = targetVector = wall->position();
    // The wall begins at its scene position and eases to the drawn skin: with a step of 2 and
    // index 3, the target lies 6 further along z.
    targetVector = startVector + Vector3(0.0f, 0.0f, stepMoving * static_cast<float>(currentIndexSlider));
    Zoom(currentIndexSlider);
}

void ShopSliderController::OnDestroy() {
    if (!subscribed) return;
    if (EventSO* loaded = sceneLoadingEvent.Get()) loaded->Unsubscribe(this, &ShopSliderController::OnSceneLoaded);
}

void ShopSliderController::OnSceneLoaded() {
    if (GameObject* screen = uiShop.Get()) screen->SetActive(true);
}

void ShopSliderController::FixedUpdate() {
    // Repeated on each physics step, so an element that something else turns on goes off again. It
    // stands before the wall check and so does not depend on the wall.
    if (IGameUIController* ui = uiController.Get()) ui->ChangeUIElementStates(uiElementsInactive, false);
    Transform* wall = wall3dSlider.Get();
    if (!wall) return;
    // The share of the remaining distance covered in one step: speed 10 with a 0.02 s step gives
    // 0.2, a fifth. The upper clamp stops high speeds from overshooting the target.
    const float t = std::clamp(speedMovingSlider * Time::fixedDeltaTime(), 0.0f, 1.0f);
    wall->SetPosition(Vector3::Lerp(wall->position(), targetVector, t));
}

void ShopSliderController::TweenSkin(int index, float scale, float depth) {
    if (index < 0 || index >= static_cast<int>(skinsAnimators.size())) return;
    Transform* skin = skinsAnimators[static_cast<std::size_t>(index)].TransformComponent.Get();
    if (!skin) return;
    // Only the depth changes; x and y are carried over so the skin keeps its place in the row.
    const Vector3 local = skin->localPosition();
    Tweens::DOScale(*skin, scale, skinsTransformationsSpeed);
    Tweens::DOLocalMove(*skin, Vector3(local.x, local.y, depth), skinsTransformationsSpeed);
}

void ShopSliderController::Shrink(int index) {
    if (index < 0 || index >= static_cast<int>(skinsAnimators.size())) return;
    TweenSkin(index, skinsAnimators[static_cast<std::size_t>(index)].ReducedScale, FarPosSkinForw);
}

void ShopSliderController::Zoom(int index) {
    if (index < 0 || index >= static_cast<int>(skinsAnimators.size())) return;
    TweenSkin(index, skinsAnimators[static_cast<std::size_t>(index)].ZoomScale, NearPosSkinForw);
}

// Measured in real time, so the game's time scale does not stretch the wait. After a slide
// accepted at 5.00 s, a tap at 5.30 is refused and one at 5.40 passes.
bool ShopSliderController::SlideAllowed() const { return Time::realtimeSinceStartup() - timeLastTapScroll >= DelayTap; }

void ShopSliderController::SliderMovingRight() {
    // The size is cast to int before 1 is taken off: an empty list gives -1 and the slide is
    // refused, where unsigned arithmetic would wrap to a huge limit.
    if (!SlideAllowed() || currentIndexSlider >= static_cast<int>(skinsAnimators.size()) - 1) return;
    Shrink(currentIndexSlider);
    currentIndexSlider += 1;
    Zoom(currentIndexSlider);
    // From where the wall is now, not from the old target.
    if (const Transform* wall = wall3dSlider.Get()) targetVector = wall->position() + Vector3(0.0f, 0.0f, stepMoving);
    // Stamped only for accepted slides, so refused taps do not lengthen the wait.
    timeLastTapScroll = Time::realtimeSinceStartup();
}

void ShopSliderController::SliderMovingLeft() {
    // The first skin is the left end; there is no wrapping round to the last.
    if (currentIndexSlider <= 0 || !SlideAllowed()) return;
    Shrink(currentIndexSlider);
    currentIndexSlider -= 1;
    Zoom(currentIndexSlider);
    if (const Transform* wall = wall3dSlider.Get()) targetVector = wall->position() - Vector3(0.0f, 0.0f, stepMoving);
    timeLastTapScroll = Time::realtimeSinceStartup();
}

void ShopSliderController::SelectPlayerSkin() {
    if (GameObject* screen = uiShop.Get()) screen->SetActive(false);
    const int count = static_cast<int>(skinsAnimators.size());
    // Without skins there is nothing to report, but the game still moves on.
    if (currentIndexSlider >= 0 && currentIndexSlider < count) {
        const SkinShopObject& skin = skinsAnimators[static_cast<std::size_t>(currentIndexSlider)];
        if (sky::Animator* animator = skin.Animator.Get()) animator->SetTrigger(SelectingSkinTriggerAnim);
        if (AnalyticsManager* analytics = analyticsManager.Get()) {
            // A skin without a transform is still reported, with an empty name.
            const std::string skinName = skin.TransformComponent ? skin.TransformComponent->gameObject().name() : "";
            analytics->SendAppMetricaEvent(EnumToString(AnalyticsEventType::PersonSelect), "selected_skin", skinName);
        }
    }
    // The delay leaves time for the selection animation to be seen before the level changes.
    Invoke(&ShopSliderController::LoadingNextScene, DelayToLoadingScene);
}

void ShopSliderController::LoadingNextScene() {
    if (IGameController* game = gameController.Get()) game->LoadNextLevel(false);
}

}  // namespace sky
