// The enemy fist: hits only in the attack state, at most once every 0.75 s
// of real time (paused too), as periodic damage scaled by the bot's power;
// never its own bot or the bot's kind; only a target's body counts, not
// its trigger volumes; staying does nothing; a collider switched on inside
// a target hits it.
#include <gtest/gtest.h>

#include "bots/BotAnimatorController.h"
#include "bots/MeleeWeaponTrigger.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "hero/DebuffInfo.h"
#include "tests/bots/BotsTestSupport.h"

namespace sky::test {
namespace {

// A bot that takes damage (the behaviour is not this body's work: its
// frame does not run).
class PunchBag : public PatrollingBot {
public:
    static void Describe(TypeBuilder<PunchBag>& t) { t.Base<PatrollingBot>(); }
    void GetDamage(float amount, MagicSchool, bool) override { currentHealth -= amount; }

protected:
    void Update() override {}
};

class MeleeWeaponTriggerTest : public BotsTest {
protected:
    void SetUp() override {
        BotsTest::SetUp();
        TypeRegistry::Global().Register<PunchBag>("Test.PunchBag");
        Boot();
        bot = &Bot("Brute", Vector3::zero(), [&](PatrollingBot& b) {
            Animator& animator = b.gameObject().AddComponent<Animator>();
            animator.SetRuntimeAnimatorController(
                AssetDatabase::Load<AnimatorController>("anim/controllers/Bot.json").Get());
            driver = &b.gameObject().AddComponent<BotAnimatorController>();
            driver->animator = Ref<Animator>(&animator);
            b.botAnimatorController = Ref<BotAnimatorController>(driver);
        });
        GameObject& fist = GameObject::Create("Fist", &bot->transform());
        fist.SetTag("Enemy");
        fist.transform().SetLocalPosition(Vector3(0, 1, 0.5f));
        SphereCollider& volume = fist.AddComponent<SphereCollider>();
        volume.SetRadius(0.3f);
        volume.SetIsTrigger(true);
        trigger = &fist.AddComponent<MeleeWeaponTrigger>();
        trigger->tickDamageMin = trigger->tickDamageMax = 4;
        target = &Target("Dummy", "Player", Vector3(0, 1, 3));
        StepSeconds(1.0f);  // started; the first blow may land after 0.75 s of real time
    }

    // A hittable with a kinematic body, so the fist's volume can touch it.
    TestHittable& Target(const std::string& name, const std::string& tag, const Vector3& at) {
        GameObject& go = GameObject::Create(name);
        go.SetTag(tag);
        go.transform().SetPosition(at);
        go.AddComponent<BoxCollider>().SetSize(Vector3(0.5f, 0.5f, 0.5f));
        go.AddComponent<Rigidbody>().SetIsKinematic(true);
        return go.AddComponent<TestHittable>();
    }

    // The target steps into the fist and out again after `inside` seconds.
    void Touch(Component& who, float inside = 0.1f) {
        const Vector3 away = who.transform().position();
        who.transform().SetPosition(trigger->transform().position());
        StepSeconds(inside);
        who.transform().SetPosition(away);
        Step();
    }

    int Hits(const TestHittable& h) const { return h.log.Count("GetDamage"); }

    PatrollingBot* bot = nullptr;
    BotAnimatorController* driver = nullptr;
    MeleeWeaponTrigger* trigger = nullptr;
    TestHittable* target = nullptr;
};

TEST_F(MeleeWeaponTriggerTest, BlowsLandOnlyInTheAttackStateAndAtMostEvery075SecondsOfRealTime) {
    Touch(*target);
    EXPECT_EQ(Hits(*target), 0);  // not attacking
    driver->AttackAnim(true);
    Touch(*target);
    EXPECT_EQ(target->log.Named("GetDamage"), (std::vector<std::string>{"GetDamage(4, None, true)"}));
    StepSeconds(0.4f);
    Touch(*target);  // 0.5 s after the first blow
    EXPECT_EQ(Hits(*target), 1);
    StepSeconds(0.2f);
    Touch(*target);  // 0.8 s after it
    EXPECT_EQ(Hits(*target), 2);

    // Paused for 0.8 s: no game time passes, but the cooldown runs in real time.
    Time::SetTimeScale(0);
    StepSeconds(0.8f);
    Time::SetTimeScale(1);
    Touch(*target);
    EXPECT_EQ(Hits(*target), 3);
    driver->ResetAnimator();
    StepSeconds(1.0f);
    Touch(*target);
    EXPECT_EQ(Hits(*target), 3);
}

TEST_F(MeleeWeaponTriggerTest, StayingInTheFistDoesNothingMoreAndASwitchedOnColliderHitsWhatItIsIn) {
    driver->AttackAnim(true);
    Touch(*target, 3.0f);  // three seconds inside: one blow
    EXPECT_EQ(Hits(*target), 1);

    StepSeconds(1.0f);
    SphereCollider& volume = *trigger->GetComponent<SphereCollider>();
    volume.SetEnabled(false);
    target->transform().SetPosition(trigger->transform().position());
    Step(3);
    driver->AttackAnim(true);  // the bot's own frame went back to idling meanwhile
    volume.SetEnabled(true);  // the attack clip's event, with the target already inside
    Step();
    EXPECT_EQ(Hits(*target), 2);
}

TEST_F(MeleeWeaponTriggerTest, TheBotsPowerScalesTheBlowItsDebuffFollowsAndAKillByFistIsReported) {
    DebuffInfo poison;
    poison.SetName("Poison");
    poison.debuffSchool = MagicSchool::Poison;
    trigger->debuffToApply = Ref<DebuffInfo>(&poison);
    bot->ScalePower(1.5f);
    driver->AttackAnim(true);
    Touch(*target);
    EXPECT_EQ(target->log.calls, (std::vector<std::string>{"GetDamage(6, None, true)", "ApplyDebuff(Poison)"}));
    EXPECT_EQ(quests->events["OnKillByBarrel"], 0);  // the dummy is no bot

    // A bot felled by a fist of school None counts as a kill by barrel.
    GameObject& go = GameObject::Create("Victim");
    go.transform().SetPosition(Vector3(3, 0.5f, 3));
    go.AddComponent<BoxCollider>();
    go.AddComponent<Rigidbody>().SetIsKinematic(true);
    PunchBag& victim = go.AddComponent<PunchBag>();
    StepSeconds(1.0f);
    victim.currentHealth = 5;
    Touch(victim);
    EXPECT_LE(victim.currentHealth, 0);
    EXPECT_EQ(quests->events["OnKillByBarrel"], 1);
}

TEST_F(MeleeWeaponTriggerTest, TheFistSparesItsOwnBotTheBotsKindAndTheDead) {
    driver->AttackAnim(true);
    TestHittable& ally = Target("Ally", "Enemy", Vector3(3, 1, 0));
    TestHittable& corpse = Target("Corpse", "Player", Vector3(-3, 1, 0));
    corpse.dead = true;
    Touch(ally);
    StepSeconds(1.0f);
    Touch(corpse);
    EXPECT_EQ(Hits(ally), 0);
    EXPECT_EQ(Hits(corpse), 0);
    Touch(*target);
    EXPECT_EQ(Hits(*target), 1);  // the cooldown was not spent on the refused ones
}

TEST_F(MeleeWeaponTriggerTest, OnlyTheTargetsBodyCountsNotItsWideTriggerVolume) {
    // The hero carries a 0.9 m activator sphere around his body.
    GameObject& activator = GameObject::Create("Activator", &target->transform());
    SphereCollider& sphere = activator.AddComponent<SphereCollider>();
    sphere.SetRadius(0.9f);
    sphere.SetIsTrigger(true);
    const Vector3 fist = trigger->transform().position();
    driver->AttackAnim(true);
    target->transform().SetPosition(fist + Vector3(0, 0, 1.0f));  // the sphere overlaps the fist, the body does not
    StepSeconds(0.5f);
    EXPECT_EQ(Hits(*target), 0);
    target->transform().SetPosition(fist);  // the body steps into the fist
    Step();
    EXPECT_EQ(Hits(*target), 1);
}

}  // namespace
}  // namespace sky::test
