/*
 * Turns a suspicion amount into the icon's scale, fill, sprite and position. The rest pose
 * captured in Start is the base for all of it, so updates before Start do nothing.
 */
#include "bots/BotAlertControl.h"

#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/UiFieldCodecs.h"

namespace sky {

void BotAlertControl::Describe(TypeBuilder<BotAlertControl>& t) {
    t.Base<MonoBehaviour>();
    t.Field("alertObject", &BotAlertControl::alertObject).NotEmpty();
    t.Field("alertOuter", &BotAlertControl::alertOuter);
    t.Field("alertInner", &BotAlertControl::alertInner);
    t.Field("suspicionSprite", &BotAlertControl::suspicionSprite);
    t.Field("detectionSprite", &BotAlertControl::detectionSprite);
}

void BotAlertControl::Start() {
    GameObject* alert = alertObject.Get();
    if (!alert) return;
    alertTransform = Ref<Transform>(&alert->transform());
    startLocalPos = alert->transform().localPosition();
    // The resting size is 0.8 of the authored scale and the full size 1.8 times that, 1.44 of the
    // authored one.
    startScale = alert->transform().localScale() * ReducedScaleFactor;
    zoomScale = startScale * ZoomScaleFactor;
}

void BotAlertControl::AlertObjectToggle(bool toggle) {
    if (GameObject* alert = alertObject.Get()) alert->SetActive(toggle);
}

void BotAlertControl::UpdateAlertState(float amount) {
    Transform* t = alertTransform.Get();
    if (!t) return;
    // An amount of 0.5 aims halfway, at 1.12 of the authored scale; amounts past 1 grow it no
    // further.
    Tweens::DOScale(*t, startScale + (zoomScale - startScale) * Mathf::Clamp01(amount), SpeedScaling);
    if (Image* inner = alertInner.Get()) inner->SetFillAmount(amount);
    const std::shared_ptr<Sprite>& sprite = amount > 1.0f ? detectionSprite : suspicionSprite;
    if (Image* outer = alertOuter.Get()) outer->SetSprite(sprite);
    if (Image* inner = alertInner.Get()) inner->SetSprite(sprite);
    // Exactly 1 still counts as suspicion. Below the shake, the icon is put back where it was
    // authored.
    if (amount > 1.0f)
        Tweens::DOShakePosition(*t, 1.0f, 0.05f, 10, 90.0f, false, true);
    else
        t->SetLocalPosition(startLocalPos);
}

}  // namespace sky
