#pragma once
// A readable hint: while the hero stands in its volume looking at it (within
// about 31.8 degrees), the interact button "Read" opens the hint popup;
// looking away or leaving hides the button.
#include <memory>
#include <string>

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeBuilder.h"
#include "engine/ui/Sprite.h"

namespace sky {

class Collider;
class IGameUIController;

class LevelHint : public MonoBehaviour {
public:
    static void Describe(TypeBuilder<LevelHint>& t);

    static constexpr float GazeDot = 0.85f;

    std::string hintText;
    std::shared_ptr<Sprite> hintImage;
    std::shared_ptr<Sprite> interactIcon;

    bool IsHintActive() const { return isHintActive; }

protected:
    void Start() override;
    void OnTriggerStay(Collider& other) override;
    void OnTriggerExit(Collider& other) override;
    void ShowHint();

    Ref<IGameUIController> gameUIController;
    bool isHintActive = false;
};

}  // namespace sky
