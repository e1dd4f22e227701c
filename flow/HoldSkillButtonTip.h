#pragma once
// A fill ring over a skill button that teaches holding it: it fills while
// the button's channel is held and the tip removes itself for good after
// 1.5 s held; a release empties it.
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeBuilder.h"
#include "framework/InputType.h"

namespace sky {

class IInputManager;
class Image;

class HoldSkillButtonTip : public MonoBehaviour {
public:
    static constexpr float MaxHoldTime = 1.5f;

    static void Describe(TypeBuilder<HoldSkillButtonTip>& t);

    Ref<Image> filler;
    InputType targetInput = InputType::Ability1;

    bool IsPressed() const { return skillButtonIsPressed; }

protected:
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void OnInput(float value);

    Ref<IInputManager> InputManager;
    bool skillButtonIsPressed = false;
    float holdButtonTimer = -1.0f;
    bool subscribed = false;
};

}  // namespace sky
