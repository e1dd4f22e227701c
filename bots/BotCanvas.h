#pragma once
// The floating status canvas over a bot or a damageable object: health bar
// with a level badge, a row of resisted-school icons, the alert icon and the
// telekinesis-resistance bar. Its owner fills it; each frame it fades by its
// distance to the hero (fully opaque straight ahead of the camera). Bars and
// labels are written only when their value changes.
#include <memory>

#include "engine/core/MonoBehaviour.h"
#include "engine/core/PrefabTemplate.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeBuilder.h"
#include "bots/ResistIcon.h"

namespace sky {

class BotAlertControl;
class IGameController;
class Image;
class Sprite;
class TelekinesisResistCanvas;
class Text;
class Transform;

class BotCanvas : public MonoBehaviour {
public:
    static void Describe(TypeBuilder<BotCanvas>& t);

    // Squared distances (square metres): 20 m and 10 m.
    static constexpr float DistanceToPlayerOpacityThresholdMax = 400.0f;
    static constexpr float DistanceToPlayerOpacityThresholdMin = 100.0f;
    static constexpr float CameraDirectionDotTheshold = 0.99f;
    static constexpr float OpacityLerpFactor = 7.0f;

    Ref<Image> hpBar;            // the health fill; its parent is the whole bar
    Ref<Image> hpBackground;     // shown while health is below 99 %
    PrefabTemplate<ResistIcon> resistIconPrefab;
    Ref<Transform> resistsList;  // parent of the resist icons
    Ref<BotAlertControl> alertControl;
    Ref<Text> lvlLAbel;
    Ref<Image> lvlBackground;
    Ref<TelekinesisResistCanvas> telekinesisResistCanvas;

    BotAlertControl* AlertControl() const { return alertControl.Get(); }
    TelekinesisResistCanvas* GetTelekinesisResistCanvas() const { return telekinesisResistCanvas.Get(); }

    virtual void SetActive(bool active);
    virtual void AddResistIcon(std::shared_ptr<Sprite> icon);
    virtual void SetLevel(int level);
    // Fraction = current / maximum (0 when the maximum is 0 or less).
    virtual void SetHealthValues(float currHealth, float maxHealth);
    virtual void SetHPBarVisibility(bool visible);

    float Opacity() const { return previousOpacity; }
    float HealthFraction() const { return currentHealthValue; }

protected:
    void Start() override;
    void Update() override;

    Ref<IGameController> gameController;
    float previousOpacity = 0.0f;
    float currentHealthValue = 0.0f;
    Ref<Transform> cameraTransform;

private:
    bool healthShown = false;   // the first fraction is always written
    float writtenAlpha = -1.0f;  // the alpha last given to the images
};

}  // namespace sky
