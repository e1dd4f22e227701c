/*
 * Builds the world a hero test runs in and gives the test recorders and probes to read it by. The
 * order of calls matters: SetUp registers the component types, BootServices makes the services and
 * then the registry, and the hero comes after them. MakeHero stops at a hero just switched on,
 * while Spawn carries on through its first step and a respawn. The fixture keeps plain pointers to
 * the services, and the rigs refer to weapon records it holds, so both are for use within one
 * test.
 */
#pragma once
// A headless world for the hero: recording fakes of every service it asks
// for (with the real analytics service) behind the registry, a 100 m ground
// on the "Ground" layer, and a hero built in code as the prefab builds it:
// capsule, kinematic body, trigger volume, item slot, eye camera, and rigs
// whose weapon controllers record their firing. One physics step a frame.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "bots/PatrollingBot.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/AssetDatabase.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Camera.h"
#include "framework/EventSO.h"
#include "hero/HoldableObjectController.h"
#include "hero/PlayerController.h"
#include "hero/WeaponController.h"
#include "hero/WeaponInfo.h"
#include "sdk/analytics/AnalyticsJournal.h"
#include "services/AnalyticsManager.h"
#include "tests/hero/CombatTestSupport.h"
#include "tests/support/FakeAdsManager.h"
#include "tests/support/FakeDropManager.h"
#include "tests/support/FakeInputManager.h"
#include "tests/support/FakeLevelEntitiesManager.h"
#include "tests/support/FakeQuestsManager.h"
#include "tests/support/FakeSoundManager.h"
#include "tests/support/FakeTutorialManager.h"
#include "tests/support/TestHittable.h"

namespace sky::test {

// Layer numbers, not masks. SetLayer takes them as they are, while MakeHero shifts 1 by them for
// the hero's masks: 8 becomes 256 and 13 becomes 8192.
constexpr int kGroundLayer = 8;
constexpr int kPlayerLayer = 10;
constexpr int kObstaclesLayer = 13;

// The hero with its inner state in reach.
class ProbedHero : public PlayerController {
public:
    static void Describe(TypeBuilder<ProbedHero>& t) { t.Base<PlayerController>(); }

    // These getters read the hero's protected state as it is at the moment of the call and change
    // nothing.
    float JumpVelocity() const { return currJumpVelocity; }
    float Velocity() const { return currentVelocity; }
    bool Grounded() const { return isGrounded; }
    bool FlyingUp() const { return flyUpActive; }
    bool ShakingByDamage() const { return cameraShakingByDamage; }
    float FlyTime() const { return currFlyTime; }
    // Refers to the hero's own list, so later kills show up in it. Copy it to compare before and
    // after.
    const std::vector<std::string>& KillLog() const { return killedEnemiesPerLevel; }
    int SpellIndex() const { return currentSpellIndex; }
    // Writes the field directly, with no limit applied and nobody told. The same goes for
    // SetHealth, so a test can start from any value.
    void SetMana(float value) { currentMana = value; }
    void SetHealth(float value) { currentHealth = value; }
    Transform* Eye() const { return cameraTransform.Get(); }
};

// A rig's weapon controller that records what the hero asks of it.
class RecordingWeaponController : public WeaponController {
public:
    static void Describe(TypeBuilder<RecordingWeaponController>& t) { t.Base<WeaponController>(); }

    CallLog log;
    // The answer IsAlternativeFireReady gives, set by the test. The base class's own conditions
    // are not asked.
    bool alternativeFireReady = false;

    void SetShooting(bool value, IHittable* newTarget) override {
        // Logged before the base runs, so the request stands in the log ahead of anything the base
        // logs through it. The real shooting still happens afterwards.
        log.Add("SetShooting", value, newTarget);
        WeaponController::SetShooting(value, newTarget);
    }
    bool IsAlternativeFireReady() const override { return alternativeFireReady; }
};

// A bot that records the pushes it gets.
class PushRecordingBot : public PatrollingBot {
public:
    static void Describe(TypeBuilder<PushRecordingBot>& t) { t.Base<PatrollingBot>(); }

    CallLog log;

    // Only records: the base is not called, so the push neither moves nor hurts the bot. The
    // centre is left out of the log, which gives five values for six arguments.
    void Push(float force, const Vector3&, float radius, float damage, float upwards, DebuffInfo* debuff) override {
        log.Add("Push", force, radius, damage, upwards, debuff);
    }
};

// A telekinetic body that records the telekinesis calls it gets.
class RecordingTelekinetic : public TestHittable, public virtual ITelekinetic {
public:
    static void Describe(TypeBuilder<RecordingTelekinetic>& t) { t.Base<TestHittable>(); }

    // The overrides here do nothing but log, so the body stays where the test put it. Arguments
    // without a name are dropped from the record.
    void ForcedMoveTo(const Vector3&) override { log.Add("ForcedMoveTo"); }
    void StopForcedMovement() override { log.Add("StopForcedMovement"); }
    void Pull(float, const Vector3&, bool) override { log.Add("Pull"); }
    void EndPulling() override { log.Add("EndPulling"); }
    void Push(float force, const Vector3&, float radius, float damage, float upwards, DebuffInfo* debuff) override {
        log.Add("Push", force, radius, damage, upwards, debuff);
    }
    void PushFromPlayer(float force, float damage) override { log.Add("PushFromPlayer", force, damage); }
    void StartDragging(Rigidbody*) override { log.Add("StartDragging"); }
    void EndDragging() override { log.Add("EndDragging"); }
    void DisableDragging() override { log.Add("DisableDragging"); }
    // Fixed, so a telekinesis grab does not take this body, however light it is.
    bool IsDraggable() const override { return false; }
    int GetTelekineticWeight() const override { return 1; }
    void ReduceTelekinesisResistance(float f) override { log.Add("ReduceTelekinesisResistance", f); }
};

// Runs before each test on the registry shared by the whole process, so registering the same type
// again has to be accepted. A new fake component for these tests gets its line here, under a
// "Test." name of its own.
inline void RegisterHeroTestTypes() {
    RegisterCombatTestTypes();
    TypeRegistry& r = TypeRegistry::Global();
    r.Register<FakeQuestsManager>("Test.FakeQuestsManager");
    r.Register<FakeSoundManager>("Test.FakeSoundManager");
    r.Register<FakeTutorialManager>("Test.FakeTutorialManager");
    r.Register<FakeAdsManager>("Test.FakeAdsManager");
    r.Register<FakeDropManager>("Test.FakeDropManager");
    r.Register<FakeLevelEntitiesManager>("Test.FakeLevelEntitiesManager");
    r.Register<FakeInputManager>("Test.FakeInputManager");
    r.Register<ProbedHero>("Test.ProbedHero");
    r.Register<RecordingWeaponController>("Test.RecordingWeaponController");
    r.Register<PushRecordingBot>("Test.PushRecordingBot");
    r.Register<RecordingTelekinetic>("Test.RecordingTelekinetic");
}

class HeroTest : public CombatTest {
protected:
    // The base goes first, as the types are registered into what it has set up.
    void SetUp() override {
        CombatTest::SetUp();
        RegisterHeroTestTypes();
    }

    // The services, then the registry, so everything made later is injected at once.
    void BootServices() {
        // The game objects own these components. The pointers are only for the tests to reach
        // them.
        game = &GameObject::Create("Game").AddComponent<FakeGameController>();
        game->currentMagic = MagicSchool::Fire;  // a new game's school
        ui = &GameObject::Create("UI").AddComponent<FakeGameUIController>();
        enemies = &GameObject::Create("Enemies").AddComponent<FakeEnemiesManager>();
        quests = &GameObject::Create("Quests").AddComponent<FakeQuestsManager>();
        sound = &GameObject::Create("Sound").AddComponent<FakeSoundManager>();
        tutorial = &GameObject::Create("Tutorial").AddComponent<FakeTutorialManager>();
        ads = &GameObject::Create("Ads").AddComponent<FakeAdsManager>();
        drops = &GameObject::Create("Drops").AddComponent<FakeDropManager>();
        entities = &GameObject::Create("Entities").AddComponent<FakeLevelEntitiesManager>();
        input = &GameObject::Create("Input").AddComponent<FakeInputManager>();
        // The real service, unlike its neighbours. What it reports is meant to be read through the
        // recording kept by the fixture.
        analytics = &GameObject::Create("Analytics").AddComponent<AnalyticsManager>();
        // Stays last: a service added to this list belongs above this line.
        GameObject::Create("SystemsManager").AddComponent<SystemsManager>();
    }

    GameObject& MakeGround(float size = 100.0f) {
        GameObject& ground = GameObject::Create("Ground");
        ground.SetLayer(kGroundLayer);
        // Half a metre down with a thickness of one puts the top at y = 0, the height of the
        // hero's feet. The size changes only the width and the depth.
        ground.transform().SetPosition(Vector3(0, -0.5f, 0));
        ground.AddComponent<BoxCollider>().SetSize(Vector3(size, 1, size));
        return ground;
    }

    // A solid box on a layer (a roof, a wall).
    GameObject& MakeBox(const std::string& name, const Vector3& center, const Vector3& size, int layer) {
        GameObject& go = GameObject::Create(name);
        go.SetLayer(layer);
        go.transform().SetPosition(center);
        go.AddComponent<BoxCollider>().SetSize(size);
        return go;
    }

    // A rig of the school with its record, animator, decorative projectile,
    // fly visuals and stuff holder, under the hero's eye; the record keeps
    // its defaults (Record changes them).
    ArmInHand MakeArm(Transform& eye, MagicSchool school) {
        // Owned here until the end of the function, then by weaponInfos. Moving the pointer does
        // not move the record, so the reference taken by the controller below stays good.
        auto info = std::make_unique<WeaponInfo>();
        info->weaponType = school;
        GameObject& rig = GameObject::Create(std::string(EnumName(school)) + "Arm", &eye);
        // The rig is returned switched off, and nothing in this function turns it on.
        rig.SetActive(false);
        // The recording type is what allows Rig to cast without a check, so a rig made with
        // another controller would break that.
        auto& controller = rig.AddComponent<RecordingWeaponController>();
        controller.weaponInfo = Ref<WeaponInfo>(info.get());
        ArmInHand arm;
        arm.armType = school;
        arm.armInstance = Ref<GameObject>(&rig);
        Animator& hands = rig.AddComponent<Animator>();
        hands.SetRuntimeAnimatorController(AssetDatabase::Load<AnimatorController>("anim/controllers/Hands.json").Get());
        arm.armAnimator = Ref<Animator>(&hands);
        GameObject& arrow = GameObject::Create("DecorativeArrow", &rig.transform());
        // Off like the fly visuals below, so a test that finds one of them on knows it was
        // switched on later.
        arrow.SetActive(false);
        arm.decorativeArrow = Ref<GameObject>(&arrow);
        GameObject& fly = GameObject::Create("FlyVisuals", &rig.transform());
        fly.SetActive(false);
        arm.flyVisuals = Ref<GameObject>(&fly);
        GameObject& holder = GameObject::Create("StuffHolder", &rig.transform());
        holder.transform().SetLocalPosition(Vector3(-0.3f, -0.4f, 0.9f));
        arm.stuffHolder = Ref<GameObject>(&holder);
        weaponInfos.push_back(std::move(info));
        return arm;
    }

    // The hero standing on the ground at `at` (its feet), configured before
    // it wakes. Rigs for `schools` in that order; Fire is its default spell.
    ProbedHero& MakeHero(const std::vector<MagicSchool>& schools = {MagicSchool::Fire},
                         const std::function<void(ProbedHero&)>& configure = {},
                         const Vector3& at = Vector3::zero()) {
        // The hero is a child of this root. The root stands at the feet, and the child carries the
        // body, the colliders and the components.
        GameObject& root = GameObject::Create("Hero");
        root.transform().SetPosition(at);
        GameObject& go = GameObject::Create("Player", &root.transform());
        // Off until the last step, so waking finds the references, the masks and the rigs already
        // set.
        go.SetActive(false);
        go.SetTag("Player");
        go.SetLayer(kPlayerLayer);
        // The capsule is two metres high around this point, so it reaches from 0 to 2 above `at`.
        // Feet subtracts the same metre, so the two must change together.
        go.transform().SetLocalPosition(Vector3(0, 1, 0));
        go.AddComponent<Rigidbody>().SetIsKinematic(true);
        auto& cc = go.AddComponent<CharacterController>();
        cc.SetRadius(0.4f);
        cc.SetHeight(2.0f);
        auto& volume = go.AddComponent<SphereCollider>();
        volume.SetIsTrigger(true);
        // Half a metre wider than the capsule on each side, so it meets things before the body
        // does. Its lowest point is 1 - 0.9 = 0.1 m above the feet, clear of the ground.
        volume.SetRadius(0.9f);
        auto& slot = go.AddComponent<HoldableObjectController>();
        slot.throwoutDistance = 1.5f;
        GameObject& eye = GameObject::Create("Eye", &go.transform());
        eye.SetTag("MainCamera");
        // Above the middle of the body, so the eye is 1.7 m over the feet.
        eye.transform().SetLocalPosition(Vector3(0, 0.7f, 0));
        Camera& camera = eye.AddComponent<Camera>();
        GameObject& pivot = GameObject::Create("GroundCheck", &go.transform());
        pivot.transform().SetLocalPosition(Vector3(0, 0.1f, 0));

        ProbedHero& hero = go.AddComponent<ProbedHero>();
        hero.groundMask = 1 << kGroundLayer;
        hero.obstaclesMask = 1 << kObstaclesLayer;
        hero.cameraController = Ref<Camera>(&camera);
        hero.groundCheckPivot = Ref<Transform>(&pivot.transform());
        hero.holdableObjectController = Ref<HoldableObjectController>(&slot);
        // Points to a member of the fixture, which outlives the hero's use of it in the test.
        hero.revivePlayerEvent = Ref<EventSO>(&revived);
        hero.defaultTools = {MagicSchool::Fire};
        // Made in the order of `schools`, which is then the order of armsInHand. A test that works
        // with spell indices depends on it.
        for (MagicSchool s : schools) hero.armsInHand.push_back(MakeArm(eye.transform(), s));
        // An empty function is skipped. It comes after all the defaults, so a test can replace any
        // of them, and before the hero wakes, so the waking already sees the change.
        if (configure) configure(hero);
        go.SetActive(true);
        return hero;
    }

    // The level start: a respawn without reload.
    void Respawn(ProbedHero& hero) { hero.Respawn(false); }

    // A hero that has started and been respawned by the level start.
    ProbedHero& Spawn(const std::vector<MagicSchool>& schools = {MagicSchool::Fire},
                      const std::function<void(ProbedHero&)>& configure = {}, const Vector3& at = Vector3::zero()) {
        // The first step lets the hero start before it is respawned, and the second runs a frame
        // on the respawned hero. A test about the start itself uses MakeHero instead.
        ProbedHero& hero = MakeHero(schools, configure, at);
        Step();
        hero.Respawn(false);
        Step();
        return hero;
    }

    RecordingWeaponController& Rig(ProbedHero& hero, MagicSchool school) {
        // The school must be one of those the hero was made with, as the result is dereferenced
        // without a check.
        return static_cast<RecordingWeaponController&>(*hero.GetWeaponControllerForSpell(school));
    }
    // Gives the live record, not a copy, so a change through it is seen by the rig's controller as
    // well.
    WeaponInfo& Record(ProbedHero& hero, MagicSchool school) { return *hero.GetWeaponInfo(school); }

    // The hero's feet.
    static Vector3 Feet(const PlayerController& hero) { return hero.GetTransform()->position() - Vector3(0, 1, 0); }

    // Null until BootServices has run, as are the others down to the analytics service.
    FakeQuestsManager* quests = nullptr;
    FakeSoundManager* sound = nullptr;
    FakeTutorialManager* tutorial = nullptr;
    FakeAdsManager* ads = nullptr;
    FakeDropManager* drops = nullptr;
    FakeLevelEntitiesManager* entities = nullptr;
    FakeInputManager* input = nullptr;
    AnalyticsManager* analytics = nullptr;
    EventSO revived;
    // A member, so it is in place before SetUp makes the analytics service and lasts until after
    // TearDown.
    ScopedAnalyticsRecording recording;
};

}  // namespace sky::test
