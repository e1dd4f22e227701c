/*
 * Runs a countdown shown by a bar, a time label and a background sprite. SetBuffInfo loads a bonus
 * or debuff, and Update subtracts frame time until zero, where a positive tile stays ready for
 * OnClicked and a negative one returns to the pool. The methods share timeLeft: above zero the
 * tile counts and refuses clicks, otherwise Update does nothing. Injection, started in Awake,
 * subscribes the joystick handlers whose values OnClicked checks.
 */
#include "ui/BuffUIElement.h"

#include <algorithm>
#include <limits>

#include "engine/core/Callback.h"
#include "engine/core/EnumTable.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiFieldCodecs.h"
#include "flow/IGameController.h"
#include "framework/IInputManager.h"
#include "framework/MathHelper.h"
#include "framework/PoolSystem.h"
#include "framework/SystemsManager.h"
#include "services/IAdsManager.h"

namespace sky {
namespace {
// The smallest positive float: a comparison with it is almost one with zero, and subtracting it
// from a value such as 10 changes nothing.
constexpr float kEpsilon = std::numeric_limits<float>::denorm_min();
}

void BuffUIElement::Describe(TypeBuilder<BuffUIElement>& t) {
    t.Base<MonoBehaviour>();
    t.Field("icon", &BuffUIElement::icon);
    t.Field("cdLabel", &BuffUIElement::cdLabel);
    t.Field("cdBar", &BuffUIElement::cdBar);
    t.Field("bg", &BuffUIElement::bg);
    t.Field("adsIcon", &BuffUIElement::adsIcon);
    t.Field("cdBarHolder", &BuffUIElement::cdBarHolder);
    t.Field("activeBg", &BuffUIElement::activeBg);
    t.Field("inactiveBg", &BuffUIElement::inactiveBg);
    t.Inject("gameController", &BuffUIElement::gameController);
    t.Inject("adsManager", &BuffUIElement::adsManager);
    t.Inject("inputManager", &BuffUIElement::inputManager);
    t.PostInject("SubscribeToInputs", &BuffUIElement::SubscribeToInputs);
    t.Method("OnClicked", &BuffUIElement::OnClicked);
}

// First activation of the tile object (not each pool hand-out).
void BuffUIElement::Awake() { SystemsManager::InjectSystemsTo(this); }

void BuffUIElement::OnDestroy() { Unsubscribe(); }

void BuffUIElement::SubscribeToInputs() {
    IInputManager* input = inputManager.Get();
    // The flag keeps a repeated call from adding both handlers twice.
    if (!input || subscribed_) return;
    input->SubscribeToInputEvent(InputType::HorizontalMove, this, &BuffUIElement::OnHorizontalMove);
    input->SubscribeToInputEvent(InputType::VerticalMove, this, &BuffUIElement::OnVerticalMove);
    subscribed_ = true;
}

void BuffUIElement::Unsubscribe() {
    if (!subscribed_) return;
    if (IInputManager* input = inputManager.Get()) {
        input->UnsubscribeFromInputEvent(InputType::HorizontalMove, this, &BuffUIElement::OnHorizontalMove);
        input->UnsubscribeFromInputEvent(InputType::VerticalMove, this, &BuffUIElement::OnVerticalMove);
    }
    subscribed_ = false;
}

void BuffUIElement::ShowCountdown(bool counting) {
    if (GameObject* holder = cdBarHolder.Get()) holder->SetActive(counting);
    if (Image* back = bg.Get()) back->SetSprite(counting ? inactiveBg : activeBg);
}

void BuffUIElement::SetTimeLabel(const std::string& text) {
    if (Text* label = cdLabel.Get()) label->SetText(text);
}

void BuffUIElement::SetBuffInfo(TemporaryBonusType type, std::shared_ptr<Sprite> picture, float timeLength,
                                float fullTimeValue, bool isPositiveEffect) {
    isPositive = isPositiveEffect;
    // Written on every call, because a reused tile may still have the other tint.
    if (Image* back = bg.Get()) back->SetColor(isPositive ? Color(1, 1, 1, 1) : Color(1, 0, 0, 1));
    if (Image* image = icon.Get()) image->SetSprite(std::move(picture));

    SetTimeLabel(MathHelper::ToShortenedTimeString(timeLength));
    // A full time of 0 or less would make the fill undefined: the bar reads full.
    const float elapsed = fullTimeValue > 0.0f ? 1.0f - timeLength / fullTimeValue : 1.0f;
    // With 3 of 10 seconds left the bar stands at 0.7.
    if (Image* bar = cdBar.Get()) bar->SetFillAmount(elapsed);

    ShowCountdown(timeLength >= fullTimeValue - kEpsilon);

    bonusType = type;
    timeLeft = timeLength;
    fullTime = fullTimeValue;

    // A bonus given without time left starts out ready. This replaces the bar and label values
    // written above, so it has to follow them.
    const bool ready = timeLength <= 0.0f && isPositive;
    if (ready) {
        if (Image* bar = cdBar.Get()) bar->SetFillAmount(0.0f);
        SetTimeLabel("");
    }
    // Also hides an icon left on by an earlier ready state.
    if (Image* ad = adsIcon.Get()) ad->gameObject().SetActive(ready);
}

void BuffUIElement::SetDuration(float duration) {
    // Bar and label follow at the next counted frame, still measured against the old fullTime.
    timeLeft = duration;
    if (Image* ad = adsIcon.Get()) ad->gameObject().SetActive(duration <= 0.0f && isPositive);
    ShowCountdown(timeLeft > kEpsilon);
}

void BuffUIElement::RestoreDuration() { timeLeft = fullTime; }

// At least the smallest time, so a tile reset while no time passes (paused,
// or before the first frame) still ends at its next counted frame.
void BuffUIElement::Reset() { timeLeft = std::max(Time::deltaTime(), kEpsilon); }

void BuffUIElement::Update() {
    // Keeps an ended tile from going through its end steps again every frame.
    if (timeLeft <= 0.0f) return;
    timeLeft -= Time::deltaTime();
    const float elapsed = fullTime > 0.0f ? 1.0f - timeLeft / fullTime : 1.0f;
    if (Image* bar = cdBar.Get()) bar->SetFillAmount(elapsed);
    SetTimeLabel(MathHelper::ToShortenedTimeString(timeLeft));
    if (timeLeft > 0.0f) return;

    // Removes the overshoot of the last frame, for example -0.01.
    timeLeft = 0.0f;
    ShowCountdown(false);
    if (isPositive) {
        SetTimeLabel("");
        if (Image* ad = adsIcon.Get()) ad->gameObject().SetActive(true);
        // The tile stays subscribed, since OnClicked still needs the joystick values.
        return;
    }
    Unsubscribe();
    PoolSystem::ReturnToPool(this);
}

void BuffUIElement::OnClicked() {
    if (timeLeft > 0.0f || !isPositive) return;
    if (joystickDirection.x != 0.0f || joystickDirection.y != 0.0f) return;
    IAdsManager* ads = adsManager.Get();
    if (!ads) return;
    // Copied so that the reward applies the tapped bonus even if SetBuffInfo changes bonusType
    // before the ad ends.
    const TemporaryBonusType type = bonusType;
    auto reward = Callback<>::Bound(this, static_cast<int>(type), [this, type] {
        // The controller is fetched when the reward runs, not at the tap, and a missing one is
        // skipped.
        if (IGameController* game = gameController.Get()) game->ApplyTemporaryBonus(type);
    });
    ads->RequestRewardedAd(std::move(reward), std::string(EnumName(type)), Callback<>());
}

}  // namespace sky
