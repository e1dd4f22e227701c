#pragma once
// A tutorial highlight: one screen element the running tutorial phase lets
// the player tap. The tutorial service asks its masks whether a tapped point
// lies inside one of them or whether one highlights a named element. A mask
// that pauses the game does so half a second (game time) after it starts
// and resumes it when it is switched off.
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeBuilder.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"
#include "ui/UIElementName.h"

namespace sky {

class IPauseManager;
class RectTransform;

class TutorialUIMask : public MonoBehaviour {
public:
    static constexpr float PauseDelay = 0.5f;

    static void Describe(TypeBuilder<TutorialUIMask>& t);

    UIElementName highlightedElementType = UIElementName::none;
    bool pauseGame = true;

    // The screen point (pixels, bottom-left origin) in the rectangle recorded
    // at start: lower edges inside, upper edges outside. False before start.
    bool IsPointOnMe(const Vector2& screenPoint) const;
    bool IsPointOnNeededElement(UIElementName elementName) const { return elementName == highlightedElementType; }

protected:
    void Start() override;
    void OnDisable() override;

private:
    void PauseGame();

    Ref<IPauseManager> pauseManager;
    Ref<RectTransform> rectTransform;
    Rect rect;
    bool started = false;
};

}  // namespace sky
