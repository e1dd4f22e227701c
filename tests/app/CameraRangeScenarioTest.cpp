// The camera range over the services scene: the rig follows the hero in
// third person and is the main camera, the garden wall behind the spawn
// fades and is solid again once the hero has moved on, the blade thrown
// through the hero's casting strikes the target, sticks and is back in the
// pool 3 s later, the web ties the crate to the stone wall and pulls it
// there, and the web's launch hooks the hero to the tower's point. In the
// walker range the walker turns from 350 to 10 degrees through 180.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/World.h"
#include "engine/core/WorldFind.h"
#include "engine/log/Log.h"
#include "engine/math/Mathf.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/ui/PointerEventData.h"
#include "flow/GameController.h"
#include "flow/TutorialPhaseName.h"
#include "framework/InputJoyStick.h"
#include "framework/PoolSystem.h"
#include "hero/AutoHidingObject.h"
#include "hero/BatarangControl.h"
#include "hero/CameraController.h"
#include "hero/CrosshairRay.h"
#include "hero/HidingObjectsManager.h"
#include "hero/HookPoint.h"
#include "hero/PlayerController.h"
#include "hero/SimplePlayerController.h"
#include "hero/WeaponController.h"
#include "hero/SuperheroSpiderBulletSpawn.h"
#include "sdk/ads/Reachability.h"
#include "tests/app/LevelScenarioTest.h"
#include "ui/GameUIController.h"
#include "world/BaseDestructibleProps.h"

namespace sky {
namespace {

class CameraRangeScenarioTest : public test::LevelScenarioTest {
protected:
    PlayerController* LoadCameraRange() { return LoadLevel("Camera_Range"); }

    // The hero stands at `feet` facing +Z; the rig catches up.
    void Stand(PlayerController& hero, const Vector3& feet) {
        hero.TeleportTo(feet + Vector3(0, 1, 0));
        hero.GetTransform()->SetLocalRotation(Quaternion::identity());
        StepSeconds(1.0f);
    }
    // The point the crosshair ray meets now, within `reach`.
    bool CrosshairPoint(Vector3& point, float reach = 60.0f) const {
        const IGameUIController* ui = world->FindObjectOfType<GameUIController>();
        Ray ray = CrosshairRay(*Camera::main(), ui);
        RaycastHit hit;
        if (!Physics::Raycast(ray, hit, reach)) return false;
        point = hit.point;
        return true;
    }
    template <class T>
    static T* Named(const std::string& name) {
        GameObject* go = GameObject::Find(name);
        return go ? go->GetComponent<T>() : nullptr;
    }
    // One cast of the equipped school: held until the throw's release frame.
    void Cast(PlayerController& hero) {
        hero.StartMagicCasting();
        StepSeconds(0.3f);
        hero.StopMagicCasting();
        StepSeconds(0.1f);
    }
};

TEST_F(CameraRangeScenarioTest, TheRigFadesTheWallThrowsTheBladeWebsTheCrateAndHooksTheHero) {
    PlayerController* found = LoadCameraRange();
    ASSERT_NE(found, nullptr);
    PlayerController& hero = *found;
    CameraController* rig = Named<CameraController>("CameraRig");
    ASSERT_NE(rig, nullptr);
    EXPECT_EQ(Camera::main(), rig->GetComponent<Camera>()) << "the rig is the main camera";
    EXPECT_FALSE(hero.cameraController->enabled()) << "the hero's eye camera is off";
    EXPECT_TRUE(rig->FollowPlayerIsOn());

    // The garden wall behind the spawn hides the hero: faded within a tick.
    AutoHidingObject* wall = Named<AutoHidingObject>("Garden Wall");
    ASSERT_NE(wall, nullptr);
    Stand(hero, Vector3::zero());
    EXPECT_TRUE(wall->IsHidden());
    Stand(hero, Vector3(0, 0, 8));
    StepSeconds(HidingObjectsManager::TickPeriod + kFrame);
    EXPECT_FALSE(wall->IsHidden()) << "solid again once the hero moved on";

    // The blade at the target under the crosshair.
    BaseDestructibleProps* target = Named<BaseDestructibleProps>("Target");
    ASSERT_NE(target, nullptr);
    Stand(hero, Vector3::zero());
    // Right on the crosshair ray, held still.
    const Ray ray = CrosshairRay(*Camera::main(), world->FindObjectOfType<GameUIController>());
    target->GetComponent<Rigidbody>()->SetIsKinematic(true);
    target->transform().SetPosition(ray.GetPoint(15.0f) + ray.direction * 0.5f);
    StepSeconds(0.2f);
    const float healthBefore = target->Health();
    hero.GiveNewArm(MagicSchool::Batarang);
    hero.EquipArm(MagicSchool::Batarang);
    StepSeconds(0.1f);
    Cast(hero);
    std::vector<BatarangControl*> blades = world->FindObjectsOfType<BatarangControl>(false);
    ASSERT_EQ(blades.size(), 1u);
    BatarangControl& blade = *blades[0];
    ASSERT_TRUE(StepUntil([&] { return !blade.IsLaunched(); }, 3.0f));
    EXPECT_LT(target->Health(), healthBefore) << "damage";
    EXPECT_EQ(blade.transform().parent(), &target->transform()) << "stuck";
    StepSeconds(2.9f);
    EXPECT_FALSE(PoolSystem::Instance()->IsParked(blade));
    StepSeconds(0.2f);
    EXPECT_TRUE(PoolSystem::Instance()->IsParked(blade)) << "back in the pool 3 s after it stuck";

    // The web: the crate under the crosshair, then the stone wall two and a half metres to the left.
    GameObject* crate = GameObject::Find("Crate");
    GameObject* stone = GameObject::Find("Tie Wall");
    ASSERT_TRUE(crate && stone);
    Stand(hero, Vector3(-12, 0, 0));
    const Ray webRay = CrosshairRay(*Camera::main(), world->FindObjectOfType<GameUIController>());
    ASSERT_LT(webRay.direction.y, 0.0f);
    const Vector3 onGround = webRay.GetPoint((webRay.origin.y - 0.5f) / -webRay.direction.y);
    crate->transform().SetPosition(onGround + Vector3(0, 0, 0.5f));
    stone->transform().SetPosition(Vector3(webRay.origin.x - 2.5f, 2, onGround.z + 2.0f));
    StepSeconds(0.1f);
    hero.GiveNewArm(MagicSchool::SpiderManWeb);
    hero.EquipArm(MagicSchool::SpiderManWeb);
    StepSeconds(0.1f);
    auto* web = hero.GetWeaponControllerForSpell(MagicSchool::SpiderManWeb)->GetComponent<SuperheroSpiderBulletSpawn>();
    ASSERT_NE(web, nullptr);
    Cast(hero);
    ASSERT_NE(web->HeldBody(), nullptr) << "the crate is held";
    hero.TeleportTo(Vector3(-14.5f, 1, 0));
    StepSeconds(0.5f);
    Cast(hero);
    ASSERT_EQ(web->TiedBodies().size(), 1u) << "tied to the wall";
    const Vector3 tiePoint = web->TiedBodies()[0].second->Position();
    EXPECT_NEAR(tiePoint.x, webRay.origin.x - 2.5f, 0.3f);
    StepSeconds(3.0f);
    EXPECT_LT((crate->transform().position() - tiePoint).magnitude(), 2.0f) << "pulled there";

    // The web's launch with the tower's point selected hooks the hero there.
    StepSeconds(3.0f);
    HookPoint* hook = Named<HookPoint>("Hook Point");
    ASSERT_NE(hook, nullptr);
    Stand(hero, Vector3(8, 0, 0));
    // The point the hub would detect, and the release frame's launch.
    hero.SetHookPoint(hook);
    web->SpawnBullet();
    EXPECT_EQ(hero.GetPlayerState(), PlayerState::Hooking);
    ASSERT_TRUE(StepUntil([&] { return hero.GetPlayerState() != PlayerState::Hooking; }, 10.0f));
    EXPECT_LT((hero.GetTransform()->position() - hook->transform().position()).magnitude(), 2.5f);
}

TEST_F(CameraRangeScenarioTest, TheWalkerTurnsFrom350To10Through180) {
    LogCapture log;
    ASSERT_NE(world->System<SceneManager>().LoadScene("Walker_Range"), nullptr);
    SimplePlayerController* walker = world->FindObjectOfType<SimplePlayerController>();
    ASSERT_NE(walker, nullptr);
    walker->transform().SetEulerAngles(Vector3(0, 350, 0));
    world->Step();
    EXPECT_NEAR(walker->GetCurrentDir().y, 350.0f, 1e-3f);
    // The stick toward a heading of 10 degrees (its vertical axis is mirrored in this scene).
    InputJoyStick* stick = world->FindObjectOfType<InputJoyStick>();
    ASSERT_NE(stick, nullptr);
    PointerEventData e;
    e.position = Vector2(300, 300);
    stick->OnPointerDown(e);
    const float r = stick->MovementRange();
    e.position = Vector2(300, 300) + Vector2(std::cos(10.0f * Mathf::Deg2Rad), -std::sin(10.0f * Mathf::Deg2Rad)) * r;
    stick->OnDrag(e);
    bool through180 = false;
    for (int i = 0; i < 150; ++i) {
        world->Step();
        const float y = walker->GetCurrentDir().y;
        through180 = through180 || (y > 150.0f && y < 210.0f);
    }
    EXPECT_TRUE(through180);
    EXPECT_NEAR(walker->GetCurrentDir().y, 10.0f, 0.5f);
    EXPECT_EQ(walker->GetPlayerState(), PlayerState::Running);
    for (const LogLine& line : log.Lines()) EXPECT_LT(line.level, LogLevel::Error) << line.text;
}

}  // namespace
}  // namespace sky
