/*
 * Turns a throw event into a launched weapon: it finds the table row of the wanted type, takes an
 * instance from the pool and launches it with the camera and the hub, then reports the throw to
 * the hero. OnEnable stores the hero and Start stores the camera and has the systems injected, so
 * a throw relies on both having run. The helpers for lookup, aiming, launching and reporting are
 * shared with the derived spawners, which combine them in their own order.
 */
#include "hero/SuperheroBulletSpawn.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/core/WorldFind.h"
#include "engine/render/Camera.h"
#include "framework/PoolSystem.h"
#include "framework/SystemsManager.h"
#include "hero/CrosshairRay.h"
#include "hero/PlayerController.h"
#include "hero/SuperheroBulletObject.h"
#include "ui/IGameUIController.h"

namespace sky {

void SuperheroBulletSpawn::Describe(TypeBuilder<SuperheroBulletSpawn>& t) {
    t.Base<MonoBehaviour>();
    t.Field("pointSpawn", &SuperheroBulletSpawn::pointSpawn).NotEmpty();
    t.Field("requiredBullet", &SuperheroBulletSpawn::requiredBullet);
    t.Field("allBullets", &SuperheroBulletSpawn::allBullets);
    t.Field("decorativeBullet", &SuperheroBulletSpawn::decorativeBullet);
    t.Inject("uiController", &SuperheroBulletSpawn::uiController);
    // Animation events call these three by the names given here, so a changed name has to be
    // changed in the animations too.
    t.Method("SpawnBullet", &SuperheroBulletSpawn::SpawnBullet);
    t.Method("ActivateDecorativeBullet", &SuperheroBulletSpawn::ActivateDecorativeBullet);
    t.Method("DeactivateDecorativeBullet", &SuperheroBulletSpawn::DeactivateDecorativeBullet);
}

void SuperheroBulletSpawn::OnEnable() {
    // When no hero is found, the references from an earlier enabling stay as they were.
    if (PlayerController* hero = world().FindObjectOfType<PlayerController>()) {
        playerController = Ref<PlayerController>(hero);
        playerTransform = Ref<Transform>(hero->GetTransform());
    }
}

void SuperheroBulletSpawn::Start() {
    gameCamera = Ref<Camera>(Camera::main());
    SystemsManager::InjectSystemsTo(this);
}

int SuperheroBulletSpawn::FindRequiredRow() const {
    for (std::size_t i = 0; i < allBullets.size(); ++i)
        if (allBullets[i].type == requiredBullet) return static_cast<int>(i);
    // SpawnBullet stops on -1, before it launches or reports anything.
    return -1;
}

bool SuperheroBulletSpawn::AimRay(Ray& ray) const {
    // Falls back to the main camera when none is stored, as before Start has run.
    Camera* camera = gameCamera ? gameCamera.Get() : Camera::main();
    if (!camera) return false;
    ray = CrosshairRay(*camera, uiController.Get());
    return true;
}

void SuperheroBulletSpawn::TellHero() const {
    if (PlayerController* hero = playerController.Get()) hero->OnSuperheroBulletLaunched();
}

void SuperheroBulletSpawn::LaunchRow(int index, const Transform* at, bool withRotation) {
    // The index is checked while still signed, so -1 or a fixed index beyond a short table
    // launches nothing.
    if (index < 0 || index >= static_cast<int>(allBullets.size()) || !at) return;
    const PrefabTemplate<SuperheroBulletObject>& prefab = allBullets[static_cast<std::size_t>(index)].bulletPrefab;
    SuperheroBulletObject* weapon = withRotation ? PoolSystem::GetInstanceAtPosition(prefab, at->position(), at->rotation())
                                                 : PoolSystem::GetInstanceAtPosition(prefab, at->position());
    if (weapon) weapon->Launch(gameCamera.Get(), uiController.Get());
}

void SuperheroBulletSpawn::SpawnBullet() {
    const int row = FindRequiredRow();
    if (row < 0) return;
    LaunchRow(row, pointSpawn.Get(), false);
    TellHero();
}

void SuperheroBulletSpawn::ActivateDecorativeBullet() {
    if (GameObject* copy = decorativeBullet.Get()) copy->SetActive(true);
}

void SuperheroBulletSpawn::DeactivateDecorativeBullet() {
    if (GameObject* copy = decorativeBullet.Get()) copy->SetActive(false);
}

}  // namespace sky
