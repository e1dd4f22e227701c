#pragma once
// A pooled screen-edge pointer on the main canvas that follows one target.
// While the target is on screen it sits over it, faded by distance when
// close (or goes back to the pool unless showOnScreenArea); off screen it
// sticks to the side of the target, shows that side's marker, turns toward
// it and shows the distance in metres. Its RimController hears the hero's
// distance each frame. Pool name: its object's name.
//
// The pool hands a pointer out again after it was parked; holders tell
// their hand-out from a later one by HandOutCount, which grows at every
// hand-out (the pool sets the name at each). A pointer whose target is
// destroyed or made inactive goes back to the pool.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeBuilder.h"
#include "framework/IPooledObject.h"
#include "ui/ArrowPointerType.h"
#include "ui/PointerTypeInfo.h"
#include "ui/SideArrowIndicator.h"
#include "ui/SideDirection.h"

namespace sky {

class Camera;
struct Quaternion;
class Canvas;
class IGameController;
class Image;
class RectTransform;
class RimController;
class Sprite;
class Text;
class Transform;

class ArrowPointer : public MonoBehaviour, public IPooledObject {
public:
    static void Describe(TypeBuilder<ArrowPointer>& t);

    static constexpr int defaultHeight = 480;  // reference screen height of the size

    std::vector<PointerTypeInfo> pointerTypeInfos;
    Ref<Image> pointerImage;
    float edgesOffset = 50.0f;          // inset from the left and bottom edges, canvas units
    float opacityDecreaseDist = 20.0f;  // metres below which an on-screen pointer fades
    Ref<Text> distanceLabel;
    bool showOnScreenArea = false;
    bool rotateArrow = true;
    std::vector<SideArrowIndicator> sideIndicators;
    Ref<RimController> rimController;

    // The target and the type's sprite; the first call also fills the
    // services and takes the hero (none without one).
    void SetTargetTransform(Transform* newTarget, ArrowPointerType type);
    void ChangeArrowSprite(ArrowPointerType type);
    ArrowPointerType GetPointerType() const { return arrowPointerType; }
    Ref<Transform> GetTargetTransform() const { return target; }
    bool IsTargetExisting() const { return static_cast<bool>(target); }
    void SetPointerTransparency(float alpha);
    void SetSideDirection(SideDirection side);

    std::string GetName() const override;
    void SetName(const std::string& name) override;
    int HandOutCount() const { return handOuts; }

protected:
    // The camera, the own rect made square for the screen height, the arrow's first sprite.
    void Awake() override;
    // After the frame's moves, so it follows the camera of this frame.
    void LateUpdate() override;

private:
    void Place(float x, float y, float canvasW, float canvasH);
    void TurnArrow(const Quaternion& q);
    void ShowDistance(float metres);

    Ref<IGameController> gameController;
    Ref<Transform> target;
    Ref<Camera> camera;
    Ref<RectTransform> rt;
    Ref<Canvas> parentCanvas;
    Ref<RectTransform> canvasRect;
    bool initialized = false;
    std::shared_ptr<Sprite> defaultSprite;
    ArrowPointerType arrowPointerType = ArrowPointerType::None;
    Ref<Transform> playerTransform;
    int handOuts = 0;
    bool followsTarget = false;  // a target was given in this hand-out
};

}  // namespace sky
