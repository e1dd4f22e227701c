// The timed street props (metal box, street light, hydrant and its puddle,
// gas pipe, glass facade) and the props respawner, on the shipped prefabs
// where the respawner places them.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/anim/PlayableDirector.h"
#include "engine/core/AssetDatabase.h"
#include "engine/core/Prefab.h"
#include "engine/core/World.h"
#include "engine/physics/PhysicsLayers.h"
#include "engine/render/ParticleSystem.h"
#include "framework/PoolSystem.h"
#include "hero/Projectile.h"
#include "tests/world/WorldTestSupport.h"
#include "world/GasPipeProps.h"
#include "world/GlassFacade.h"
#include "world/HydrantProps.h"
#include "world/HydrantPuddle.h"
#include "world/MetalBoxProp.h"
#include "world/PropsRespawner.h"
#include "world/StreetlightProps.h"

namespace sky::test {
namespace {

// Breaks street props that a respawner has placed from their prefabs, steps the world, and checks
// what the break does to bodies, bots and other props. Respawner fills in the spots before it
// switches the respawner on, so its props stand ready when it returns, and Placed picks one of
// them by spot. MoveInto pushes bodies into triggers through the physics. From there a prop can be
// followed through its whole cycle: it breaks, is parked in the pool after its time, waits in
// PendingRespawns, and comes back through ActiveProps with its state reset.
class StreetPropsTest : public WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        LoadLayerTable();
        BootWorld();
    }

    // A respawner with one spot per prefab, started.
    PropsRespawner& Respawner(const std::vector<std::pair<std::string, Vector3>>& places) {
        GameObject& go = GameObject::Create("Street");
        // Off until the spots are filled in. An active respawner could start on an empty list and
        // place nothing.
        go.SetActive(false);
        PropsRespawner& respawner = go.AddComponent<PropsRespawner>();
        for (const auto& [prefab, at] : places) {
            GameObject& spot = GameObject::Create("Spot", &go.transform());
            spot.transform().SetPosition(at);
            PresetDestructibleProps preset;
            preset.spawnPosition = Ref<Transform>(&spot.transform());
            preset.propsPrefab = PrefabTemplate<BaseDestructibleProps>(
                AssetDatabase::Load<Prefab>("prefabs/world/" + prefab + ".json"));
            respawner.presetDestructibleProps.push_back(preset);
        }
        // Switching on and stepping once lets the respawner start, so ActiveProps is filled for
        // the caller.
        go.SetActive(true);
        Step();
        return respawner;
    }

    // The index follows the order of the places while nothing has broken. T must match the
    // prefab's component, as a failed cast gives null and is dereferenced here; an index past the
    // end throws.
    template <class T>
    T& Placed(const PropsRespawner& respawner, std::size_t i) {
        return *dynamic_cast<T*>(respawner.ActiveProps().at(i));
    }

    // A kinematic body that moves to `to` over the next steps.
    void MoveInto(GameObject& go, const Vector3& to) {
        // Needs a Rigidbody. MovePosition only sets the goal and the body arrives during the
        // physics step; the second step leaves time for the contact to be handled.
        go.GetComponent<Rigidbody>()->MovePosition(to);
        Step(2);
    }
};

// --- Metal box ------------------------------------------------------------------------------

TEST_F(StreetPropsTest, ABrokenMetalBoxFliesAtALiveBotStrictlyWithinThreeMetresElseDrops) {
    struct Case {
        float distance;
        bool dead;
        bool flies;
    };
    // 2.9 and 3.1 straddle the limit of 3 m with a living bot. The third case is well in range but
    // dead, so only the bot's state can make the box drop.
    for (const Case& c : std::vector<Case>{{2.9f, false, true}, {3.1f, false, false}, {2.0f, true, false}}) {
        PropsRespawner& street = Respawner({{"MetalBox", Vector3(0, 0.5f, 0)}});
        MetalBoxProp& box = Placed<MetalBoxProp>(street, 0);
        TestBot& bot = Bot("Guard", Vector3(c.distance, 0.5f, 0), c.dead ? 0.0f : 100.0f);
        box.GetDamage(20, MagicSchool::None, false);
        ASSERT_TRUE(box.IsActivated());
        // Breaking must release the body, because a kinematic one would take neither the push nor
        // gravity.
        EXPECT_FALSE(box.rb->isKinematic());
        Step();
        const Vector3 v = box.rb->velocity();
        // The bot stands on the +x side, so a clear positive x speed means the box flew at it.
        EXPECT_EQ(v.x > 1.0f, c.flies) << c.distance << " m, dead " << c.dead << ": " << v.x;
        EXPECT_LT(v.y, 0.0f) << "falls under gravity";
        // The 3 s timer has lost exactly one frame of 0.02 s, so the break itself uses up no time.
        EXPECT_FLOAT_EQ(box.Timer(), 3.0f - 0.02f);
        // Both go before the next case, and the step lets the destruction take effect. A bot left
        // over from this case could draw the next box.
        Destroy(&street.gameObject());
        Destroy(&bot.gameObject());
        Step();
    }
}

TEST_F(StreetPropsTest, ABoxSetOffByAnotherBreaksAndSpinsAwayFromItAndItsContactsHurt) {
    PropsRespawner& street = Respawner({{"MetalBox", Vector3(0, 0.5f, 0)}, {"MetalBox", Vector3(2, 0.5f, 0)}});
    MetalBoxProp& first = Placed<MetalBoxProp>(street, 0);
    MetalBoxProp& second = Placed<MetalBoxProp>(street, 1);
    // This overload takes the box that caused the break, and the push is worked out from its
    // position: from x = 0 to x = 2 means along +x.
    second.GetDamage(100, &first);
    ASSERT_TRUE(second.IsActivated());
    EXPECT_TRUE(second.ActivatedByMetalBox());
    Step();
    EXPECT_GT(second.rb->velocity().x, 1.0f) << "away from the other box";
    // Push (1, 0, 0) x up (0, 1, 0) gives (0, 0, 1), so the spin is about z and x stays at zero.
    const Vector3 spin = second.rb->angularVelocity();
    EXPECT_GT(std::abs(spin.z), 0.1f) << "about push x up";
    EXPECT_NEAR(spin.x, 0.0f, 1e-3f);

    // The box flying into a bot and into a prop: 100 each, and its debuffs to the prop.
    DebuffInfo& burn = MakeDebuff("Burn", MagicSchool::Fire, 10.0f);
    second.ApplyDebuff(&burn);
    // Added after the break, so it cannot have steered the box, which reaches it on the push from
    // the first box alone.
    TestBot& bot = Bot("Guard", Vector3(3.2f, 0.5f, 0));
    StepSeconds(0.3f);
    ASSERT_FALSE(bot.log.Named("GetDamage").empty());
    // Just the first hit is compared, since the box may touch the bot again within the 0.3 s.
    EXPECT_EQ(bot.log.Named("GetDamage")[0], "GetDamage(100, None, false)");

    PropsRespawner& more = Respawner({{"StreetLight", Vector3(10, 0, 0)}});
    StreetlightProps& pole = Placed<StreetlightProps>(more, 0);
    MetalBoxProp& third = Placed<MetalBoxProp>(Respawner({{"MetalBox", Vector3(8, 0.5f, 0)}}), 0);
    third.ApplyDebuff(&burn);
    third.GetDamage(20, MagicSchool::None, false);
    // Speed is set by hand, as no bot stands near enough to draw this box. At 10 m/s it can cover
    // 3 m in 0.3 s, enough for the 2 m to the pole.
    third.rb->SetVelocity(Vector3(10, 0, 0));
    StepSeconds(0.3f);
    EXPECT_TRUE(pole.IsActivated()) << "100 through its intake";
    EXPECT_EQ(pole.GetDebuffs().size(), 1u);
}

TEST_F(StreetPropsTest, ABrokenBoxGoesBackToThePoolAfterItsLiveTimeAndComesBackFiveSecondsLater) {
    PropsRespawner& street = Respawner({{"MetalBox", Vector3(0, 0.5f, 0)}});
    MetalBoxProp& box = Placed<MetalBoxProp>(street, 0);
    box.GetDamage(20, MagicSchool::None, false);
    // 2.9 s is just short of the 3 s live time, and the 0.2 s below carries it past.
    StepSeconds(2.9f);
    EXPECT_TRUE(box.gameObject().activeSelf());
    StepSeconds(0.2f);
    EXPECT_FALSE(box.gameObject().activeSelf());
    EXPECT_TRUE(street.ActiveProps().empty());
    ASSERT_EQ(street.PendingRespawns().size(), 1u);
    // The metal box is reported when it leaves, at about 3 s, so its return is due at about 8 s.
    // This reaches 7.9 s, and the next 0.3 s reaches 8.2 s.
    StepSeconds(4.8f);
    EXPECT_FALSE(box.gameObject().activeSelf());
    StepSeconds(0.3f);
    ASSERT_EQ(street.ActiveProps().size(), 1u);
    EXPECT_EQ(street.ActiveProps()[0], &box) << "the same box, from the pool";
    EXPECT_TRUE(box.gameObject().activeSelf());
    // A pooled box keeps its fields, so the return has to undo the break: the flag, the released
    // body and the place it fell to.
    EXPECT_FALSE(box.IsActivated());
    EXPECT_TRUE(box.rb->isKinematic());
    EXPECT_EQ(box.transform().position(), Vector3(0, 0.5f, 0));
}

// --- Street light -----------------------------------------------------------------------------

TEST_F(StreetPropsTest, AStreetLightFallsTowardAnyBotWithinThreeMetresDeadOnesIncluded) {
    PropsRespawner& street = Respawner({{"StreetLight", Vector3(0, 0, 0)}});
    StreetlightProps& light = Placed<StreetlightProps>(street, 0);
    // Zero health makes the bot dead. A metal box ignores such a bot, while a street light still
    // falls toward it.
    Bot("Fallen guard", Vector3(0, 0, 2.5f), 0.0f);
    light.GetDamage(15, MagicSchool::None, false);
    Step();
    const Vector3 v = light.rb->velocity();
    // The push is an impulse, so the speed it gives is impulse / mass.
    const float mass = light.rb->mass();
    EXPECT_NEAR(v.z, 5.0f / mass, 0.02f) << "5 toward the bot";
    // One step of gravity, 9.81 x 0.02 = about 0.196, is already taken off the upward speed.
    EXPECT_NEAR(v.y, 1.0f / mass - 9.81f * 0.02f, 0.02f) << "an upward kick of 1";
}

// --- Hydrant ----------------------------------------------------------------------------------

TEST_F(StreetPropsTest, AHydrantsPuddleKnocksBotsDownAndOnceFrozenFreezesAndKillsThem) {
    PropsRespawner& street = Respawner({{"Hydrant", Vector3(0, 0, 0)}});
    HydrantProps& hydrant = Placed<HydrantProps>(street, 0);
    GameObject& puddle = *hydrant.puddle;
    hydrant.GetDamage(15, MagicSchool::None, false);
    EXPECT_TRUE(puddle.activeSelf());
    EXPECT_TRUE(hydrant.waterSpray->activeSelf());
    EXPECT_TRUE(hydrant.hydrantDirector->isPlaying());
    // The broken hydrant's own collider goes off while its object stays active to carry the
    // puddle.
    EXPECT_FALSE(hydrant.collider->enabled());

    TestBot& first = Bot("First", Vector3(0, 0.5f, 10));
    // Made 10 m away and then moved in, so the puddle sees the bot enter.
    MoveInto(first.gameObject(), Vector3(1, 0.5f, 1));
    EXPECT_EQ(first.log.Named("SwitchState"), (std::vector<std::string>{"SwitchState(FallBotState)"}));
    EXPECT_TRUE(first.log.Named("Die").empty());

    // Tagged as a projectile but without one: ignored.
    GameObject& stray = GameObject::Create("Stray");
    stray.SetTag("Projectile");
    stray.transform().SetPosition(Vector3(0, 0.5f, -10));
    stray.AddComponent<BoxCollider>();
    stray.AddComponent<Rigidbody>().SetIsKinematic(true);
    // The tag alone must not freeze the water; that takes a Projectile carrying a frost debuff,
    // like the bolt below.
    MoveInto(stray, Vector3(0, 0.5f, 0));
    EXPECT_FALSE(hydrant.Frozen());

    DebuffInfo& frost = MakeDebuff("Frost bolt", MagicSchool::Frost, 3.0f);
    GameObject& bolt = GameObject::Create("Frost bolt");
    bolt.SetTag("Projectile");
    bolt.transform().SetPosition(Vector3(-10, 0.5f, 0));
    bolt.AddComponent<BoxCollider>();
    bolt.AddComponent<Rigidbody>().SetIsKinematic(true);
    bolt.AddComponent<Projectile>().debuffInfo = Ref<DebuffInfo>(&frost);
    MoveInto(bolt, Vector3(-1, 0.5f, 0));
    EXPECT_TRUE(hydrant.Frozen());
    EXPECT_EQ(hydrant.waterRenderers[0]->sharedMaterial(), hydrant.frozenMaterial);

    TestBot& second = Bot("Second", Vector3(0, 0.5f, 10));
    MoveInto(second.gameObject(), Vector3(-1, 0.5f, 1));
    // The bot gets the puddle's own Freeze, not the bolt's debuff. Freezing replaces the
    // knockdown, which is why no SwitchState is logged.
    EXPECT_EQ(second.log.Named("ApplyDebuff"), (std::vector<std::string>{"ApplyDebuff(Freeze)"}));
    EXPECT_EQ(second.log.Count("Die"), 1);
    EXPECT_TRUE(second.log.Named("SwitchState").empty());

    // Back from the pool, the water is water again.
    StepSeconds(12.0f);
    EXPECT_FALSE(hydrant.gameObject().activeSelf());
    // The hydrant left at some point within the 12 s, so 5.1 s more is sure to cover the 5 s
    // respawn delay.
    StepSeconds(5.1f);
    ASSERT_EQ(street.ActiveProps().size(), 1u);
    EXPECT_FALSE(hydrant.Frozen());
    EXPECT_FALSE(puddle.activeSelf());
    // Without this reset a hydrant frozen once would come back from the pool with ice.
    EXPECT_NE(hydrant.waterRenderers[0]->sharedMaterial(), hydrant.frozenMaterial);
    EXPECT_TRUE(hydrant.collider->enabled());
    EXPECT_FALSE(hydrant.hydrantDirector->isPlaying());
}

// --- Gas pipe and glass facade ------------------------------------------------------------------

TEST_F(StreetPropsTest, AGasPipeBlastsFourTimesAtOneSecondIntervalsAndLeavesAfterFive) {
    PropsRespawner& street = Respawner({{"GasPipe", Vector3(0, 0, 0)}});
    GasPipeProps& pipe = Placed<GasPipeProps>(street, 0);
    TestBot& bot = Bot("Guard", Vector3(2, 0.5f, 0), 1000.0f);
    pipe.GetDamage(25, MagicSchool::None, false);
    EXPECT_EQ(bot.log.Count("GetDamage"), 1) << "at once";
    // Unlike the metal box, which is reported when it leaves, the pipe is reported on breaking, so
    // its replacement falls due just as the broken pipe goes.
    EXPECT_EQ(street.PendingRespawns().size(), 1u) << "the respawner is told at the break";
    EXPECT_TRUE(pipe.explosionHolder->activeSelf());
    EXPECT_FALSE(pipe.intactState->activeSelf());
    // The blasts' frames (50 frames a second), then the pipe's last one.
    std::vector<int> blastFrames;
    int lastActiveFrame = 0;
    // 260 frames are 5.2 s, past the pipe's end at 5 s and past the point where a blast at 4 s
    // would show. Comparing the count around each step pins a blast to its frame.
    for (int frame = 1; frame <= 260; ++frame) {
        const int before = bot.log.Count("GetDamage");
        Step();
        if (bot.log.Count("GetDamage") > before) blastFrames.push_back(frame);
        if (pipe.gameObject().activeSelf()) lastActiveFrame = frame;
    }
    ASSERT_EQ(blastFrames.size(), 3u) << "three more blasts, no fifth";
    // A second apart each (a frame of rounding at most, as the timer restarts at 1).
    for (std::size_t i = 0; i < blastFrames.size(); ++i)
        EXPECT_NEAR(blastFrames[i] - (i ? blastFrames[i - 1] : 0), 50, 1) << "blast " << i + 2;
    // Had the respawner brought back this same pipe, it would count as active again and push the
    // value to 260.
    EXPECT_NEAR(lastActiveFrame, 249, 2) << "back to the pool at 5 s";
    EXPECT_EQ(street.ActiveProps().size(), 1u) << "its respawn was due 5 s after breaking";
}

TEST_F(StreetPropsTest, AGlassFacadeShattersOntoTheBotsOnceAndRunsTheBaseFrameStep) {
    PropsRespawner& street = Respawner({{"GlassFacade", Vector3(0, 0, 0)}});
    GlassFacade& facade = Placed<GlassFacade>(street, 0);
    // Level 2 for the two hits that are to be refused, and back to 1 for the one that breaks the
    // glass.
    facade.entityLevel = 2;
    TestBot& bot = Bot("Guard", Vector3(0, 0.5f, 2));
    facade.GetDamage(1, MagicSchool::Fire, false);
    // Longer than the throttle on refusal texts. If the facade's frame step left out the base one,
    // the throttle would not run down and the second hit would add no text.
    StepSeconds(1.1f);
    facade.GetDamage(1, MagicSchool::Fire, false);
    EXPECT_EQ(ui->statusTexts.size(), 2u) << "the refusal throttle runs down";
    facade.entityLevel = 1;
    facade.GetDamage(10, MagicSchool::None, false);
    EXPECT_FALSE(facade.intactGlass->activeSelf());
    EXPECT_TRUE(facade.destroyGlass->activeSelf());
    EXPECT_TRUE(facade.brakingGlassEffect->isPlaying());
    EXPECT_FALSE(facade.colldier->enabled());
    EXPECT_EQ(bot.log.Named("GetDamage"), (std::vector<std::string>{"GetDamage(100, None, false)"}));
    // 4.9 s and then 5.1 s bracket the 5 s the broken facade stays. The bot's count is read again
    // afterwards, so a late second hit would show.
    StepSeconds(4.9f);
    EXPECT_TRUE(facade.gameObject().activeSelf());
    StepSeconds(0.2f);
    EXPECT_FALSE(facade.gameObject().activeSelf());
    EXPECT_EQ(bot.log.Count("GetDamage"), 1);
}

// --- Respawner ----------------------------------------------------------------------------------

TEST_F(StreetPropsTest, TheRespawnerBringsBackOnePropAFrameAndARepeatedReportKeepsTheEarlierTime) {
    PropsRespawner& street = Respawner({{"GasPipe", Vector3(0, 0, 0)}, {"GasPipe", Vector3(5, 0, 0)}});
    ASSERT_EQ(street.ActiveProps().size(), 2u);
    auto* a = street.ActiveProps()[0];
    auto* b = street.ActiveProps()[1];
    // Reported directly, without breaking the props, and b first, so that report order differs
    // from spot order.
    street.OnPropsDestroyed(b);
    street.OnPropsDestroyed(a);
    const float due = street.PendingRespawns()[0].second;
    StepSeconds(2.0f);
    // Counting from this report would move the due time from 5 s to 7 s.
    street.OnPropsDestroyed(b);  // pending already: kept as it was
    ASSERT_EQ(street.PendingRespawns().size(), 2u);
    EXPECT_FLOAT_EQ(street.PendingRespawns()[0].second, due);
    // The pair holds the spot's index and its due time; 1 is b's spot.
    EXPECT_EQ(street.PendingRespawns()[0].first, 1u) << "in report order";

    // 4.98 s in all, one frame short of the 5 s delay.
    StepSeconds(2.98f);
    EXPECT_TRUE(street.ActiveProps().empty());
    // Allows a few frames for rounding and stops at the first one with a prop back. Both are due
    // at the same time, so a second prop here would break the limit of one a frame.
    for (int i = 0; i < 4 && street.ActiveProps().empty(); ++i) Step();
    ASSERT_EQ(street.ActiveProps().size(), 1u) << "one this frame";
    Step();
    EXPECT_EQ(street.ActiveProps().size(), 2u) << "the next one the frame after";
    EXPECT_TRUE(street.PendingRespawns().empty());
}

TEST_F(StreetPropsTest, ADestroyedRespawnerSendsItsPropsBackToThePool) {
    PropsRespawner& street = Respawner({{"MetalBox", Vector3(0, 0.5f, 0)}, {"StreetLight", Vector3(4, 0, 0)}});
    // Copied out first, because the respawner's own list goes away with it.
    std::vector<Ref<BaseDestructibleProps>> props;
    for (BaseDestructibleProps* p : street.ActiveProps()) props.emplace_back(p);
    Destroy(&street.gameObject());
    Step();
    for (const auto& p : props) {
        // A Ref to a destroyed object tests false, so this checks that the prop outlived its
        // respawner before asking the pool about it.
        ASSERT_TRUE(p);
        EXPECT_TRUE(PoolSystem::Instance()->IsParked(*p));
    }
}

}  // namespace
}  // namespace sky::test
