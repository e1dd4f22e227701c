#pragma once
// The free web: thrown when a first web shot finds nothing telekinetic. With
// the crosshair in its active state it is targeted (kinematic, flying
// straight to what the crosshair ray met at movingSpeed x kinematicSpeedCoef);
// otherwise it is thrown with an impulse and turns nose-down as it flies. It
// lands on what it meets (or where a targeted flight ends), shrinks away
// over 1 s and goes back to the pool timeToDestroy after landing. It does
// no damage.
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/TypeBuilder.h"
#include "hero/SuperheroBulletObject.h"

namespace sky {

class Animator;
class Collider;
class MeshRenderer;
class Rigidbody;
class Transform;
struct Collision;

class SpiderWebControl : public SuperheroBulletObject {
public:
    static void Describe(TypeBuilder<SpiderWebControl>& t);

    static constexpr float RangeRay = 25.0f;
    static constexpr const char* PlayerTag = "Player";
    static constexpr const char* TriggerTag = "Trigger";
    static constexpr const char* IncreaseAnimParameter = "IncreaseAnim";
    static constexpr float FadeTime = 1.0f;

    // --- Authored settings ----------------------------------------------------
    Ref<Rigidbody> body;
    Ref<Animator> animator;
    Ref<Animator> kinematicAnimator;
    Ref<Transform> transformComponent;  // the moving part
    Ref<Transform> transformWeb;
    Ref<Transform> transformKinematicWeb;
    Ref<Transform> transformParentWeb;  // scaled down as the web fades
    float movingSpeed = 12.0f;
    float kinematicSpeedCoef = 0.2f;
    float speedRotateToGround = 0.3f;  // degrees per physics step
    float timeToDestroy = 1.0f;        // s from landing to the return
    std::vector<Ref<MeshRenderer>> visualMeshes;

    void Launch(Camera* camera, IGameUIController* ui) override;
    bool IsLaunched() const { return launched; }
    bool IsTargetSelected() const { return isTargetSelected; }
    float DistanceToFly() const { return distToFly; }

    void OnTriggerEnter(Collider& other) override;
    void OnCollisionEnter(const Collision& collision) override;

protected:
    void FixedUpdate() override;

private:
    bool IsOwnPart(const Collider& other) const;
    void Land(bool hideMeshes);
    Routine Fade();
    void ReturnWeb();

    Ref<Camera> gameCamera;
    Ref<Transform> playerTransform;
    Ref<IGameUIController> uiController;
    bool launched = false;
    bool isTargetSelected = false;
    float distToFly = 0.0f;
};

}  // namespace sky
