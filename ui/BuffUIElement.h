#pragma once
// A pooled HUD tile of a timed bonus or a debuff. A bonus tile counts its
// bonus down and then stays as a ready tile offering the bonus again for a
// rewarded ad; a debuff tile counts down and goes back to the pool.
// Pool name: the tile object's name.
#include <memory>
#include <string>

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeBuilder.h"
#include "engine/math/Vector2.h"
#include "flow/TemporaryBonusType.h"
#include "framework/IPooledObject.h"

namespace sky {

class GameObject;
class IAdsManager;
class IGameController;
class IInputManager;
class Image;
class Sprite;
class Text;

class BuffUIElement : public MonoBehaviour, public IPooledObject {
public:
    static void Describe(TypeBuilder<BuffUIElement>& t);

    Ref<Image> icon;
    Ref<Text> cdLabel;
    Ref<Image> cdBar;  // elapsed fraction
    Ref<Image> bg;     // white for a bonus, red for a debuff
    Ref<Image> adsIcon;
    Ref<GameObject> cdBarHolder;
    std::shared_ptr<Sprite> activeBg;    // ready, or not counting
    std::shared_ptr<Sprite> inactiveBg;  // counting down

    void SetBuffInfo(TemporaryBonusType type, std::shared_ptr<Sprite> picture, float timeLength, float fullTime,
                     bool isPositiveEffect);
    // A new remaining time.
    void SetDuration(float duration);
    // Remaining time back to the full time.
    void RestoreDuration();
    // Ends the tile at its next frame.
    void Reset();
    // A tap: only a ready bonus tile with the movement joystick at rest asks
    // for the rewarded ad named after the bonus.
    void OnClicked();
    // After injection: the movement joystick channels.
    void SubscribeToInputs();

    std::string GetName() const override { return poolName_; }
    void SetName(const std::string& name) override { poolName_ = name; }

    float timeLeftValue() const { return timeLeft; }
    float fullTimeValue() const { return fullTime; }
    bool isPositiveValue() const { return isPositive; }
    TemporaryBonusType bonusTypeValue() const { return bonusType; }
    bool isSubscribed() const { return subscribed_; }

protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

    Ref<IGameController> gameController;
    Ref<IAdsManager> adsManager;
    Ref<IInputManager> inputManager;

private:
    void OnHorizontalMove(float value) { joystickDirection.x = value; }
    void OnVerticalMove(float value) { joystickDirection.y = value; }
    void Unsubscribe();
    void ShowCountdown(bool counting);
    void SetTimeLabel(const std::string& text);

    float timeLeft = 0.0f;
    float fullTime = 0.0f;
    bool isPositive = true;
    TemporaryBonusType bonusType = TemporaryBonusType::MovementSpeed;
    Vector2 joystickDirection;
    bool subscribed_ = false;
    std::string poolName_;
};

}  // namespace sky
