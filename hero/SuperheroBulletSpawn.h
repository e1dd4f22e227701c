#pragma once
// Throws the hero's thrown weapons. It sits on the hero's visible model;
// the throw animation calls SpawnBullet at the release frame and
// ActivateDecorativeBullet / DeactivateDecorativeBullet to show and hide the
// copy in the hand (animation events, by name). The base throws one weapon
// of `requiredBullet` at `pointSpawn` and then tells the hero; the family
// below throws two, bolts, fans of bolts and the web.
#include <vector>

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeBuilder.h"
#include "engine/math/Ray.h"
#include "hero/BulletSuperheroType.h"
#include "hero/BulletsSuperheroTypes.h"

namespace sky {

class Camera;
class GameObject;
class IGameUIController;
class PlayerController;
class Transform;

class SuperheroBulletSpawn : public MonoBehaviour {
public:
    static void Describe(TypeBuilder<SuperheroBulletSpawn>& t);

    // --- Authored settings ----------------------------------------------------
    Ref<Transform> pointSpawn;
    BulletSuperheroType requiredBullet = BulletSuperheroType::BatmansBatarang;
    std::vector<BulletsSuperheroTypes> allBullets;
    Ref<GameObject> decorativeBullet;  // the copy in the hand, may be none

    virtual void SpawnBullet();
    void ActivateDecorativeBullet();
    void DeactivateDecorativeBullet();

    Camera* GameCamera() const { return gameCamera.Get(); }
    PlayerController* Hero() const { return playerController.Get(); }

protected:
    // The hero, whenever the spawner is switched on.
    void OnEnable() override;
    // The main camera and the injection.
    void Start() override;

    // The first row of `requiredBullet`, or -1.
    int FindRequiredRow() const;
    // The crosshair ray of the game camera; false without a camera.
    bool AimRay(Ray& ray) const;
    void TellHero() const;
    // A weapon of the row from the pool at the point's position (and
    // rotation), launched.
    void LaunchRow(int index, const Transform* at, bool withRotation);

    Ref<IGameUIController> uiController;
    Ref<Camera> gameCamera;
    Ref<Transform> playerTransform;
    Ref<PlayerController> playerController;
};

}  // namespace sky
