#pragma once
// The hero's health and mana bars, the health number, the no-mana message
// and the hero's floating texts. Values that are not finite count as 0; a
// maximum of 0 or less shows an empty bar.
#include <string>

#include "engine/core/MonoBehaviour.h"
#include "engine/core/PrefabTemplate.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeBuilder.h"
#include "engine/math/Color.h"
#include "ui/FloatingText.h"

namespace sky {

class Image;
class Text;
class Transform;

class HealthPanel : public MonoBehaviour {
public:
    static constexpr float NoManaMessageTime = 0.5f;

    static void Describe(TypeBuilder<HealthPanel>& t);

    Ref<Image> healthBar;
    Ref<Image> manaBar;
    Ref<Text> hpLabel;
    Ref<Text> noManaMessage;
    PrefabTemplate<FloatingText> combatTextPrefab;
    Ref<Transform> combatTextAnchor;

    void ShowCombatText(const std::string& text, const Color& color);
    void SetHealth(float currHealth, float maxHealth);
    // manaPercent: the mana fraction 0 .. 1.
    void SetMana(float manaPercent);
    void ShowNoPowerMessage();

    float noManaTimeLeft() const { return noManaMessageShowTime; }

protected:
    void Update() override;

private:
    float noManaMessageShowTime = -1.0f;
};

}  // namespace sky
