#pragma once
// The experience arrows: a gain of experience bursts up to ten pooled arrows
// out of the hero's screen point; they fly to the experience bar and the
// first to arrive refreshes it. Without a hero no arrow flies and the bar
// refreshes at once.
#include "engine/core/MonoBehaviour.h"
#include "engine/core/PrefabTemplate.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeBuilder.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "ui/ExperienceArrowMover.h"

namespace sky {

class Camera;
class IGameUIController;
class ISoundManager;
class PlayerController;
class RectTransform;

class ProgressBarArrowSpawner : public MonoBehaviour {
public:
    static constexpr int ExperiencePerArrow = 100;
    static constexpr int MaxArrowNumber = 10;

    static void Describe(TypeBuilder<ProgressBarArrowSpawner>& t);

    PrefabTemplate<ExperienceArrowMover> arrowPrefab;
    Ref<RectTransform> expbar;

    void Init(IGameUIController* hub, PlayerController* hero, ISoundManager* sound);
    void CreateMovingArrows(int level, int currExp, int neededExp, int expToAdd);
    // An arrow reached the bar: the first one of a burst refreshes it.
    void UpdateMainExp();

    // The camera's viewport point of `world` scaled to the canvas rectangle.
    static Vector2 WorldToCanvasPosition(const RectTransform& canvas, const Camera& camera, const Vector3& world);
    // The rectangle's first world corner (bottom-left) in canvas units.
    Vector2 GetUpperLeftCorner(const RectTransform& rect) const;

    // Arrows for a gain: expToAdd div 100, within 1 .. 10.
    static int ArrowCount(int expToAdd);
    bool needsRefresh() const { return needToRefresh; }

private:
    Ref<IGameUIController> gameUIController;
    Ref<PlayerController> playerController;
    Ref<RectTransform> mainCanvasRectTransform;
    Ref<ISoundManager> soundManager;
    Ref<Camera> gameCamera;
    int expLevelToUpdate = 0;
    int expCurrExpToUpdate = 0;
    int expneededExpToUpdate = 0;
    bool needToRefresh = false;
};

}  // namespace sky
