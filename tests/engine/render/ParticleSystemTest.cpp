/*
 * Steps particle systems through frames of 0.1 s and checks their particle counts, states, motion
 * and colours. Tests take a system from Make, set further fields, advance world_ and then read the
 * system. Expected counts follow from rate times elapsed time, which holds because Make's lifetime
 * of 100 s outlasts the tests that don't shorten it.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/render/ParticleSystem.h"

namespace sky {
namespace {

class ParticleSystemTest : public ::testing::Test {
protected:
    // The frame counts in the tests stand for times, so 10 frames mean 1 s. Another delta would
    // change the expected counts.
    void SetUp() override { world_.SetFrameDelta(0.1f); }

    // A system that keeps every particle for 100 s unless told otherwise.
    ParticleSystem& Make(float rate, bool loop = true, float duration = 5.0f) {
        GameObject& go = GameObject::Create("Effect");
        auto& ps = go.AddComponent<ParticleSystem>();
        // The system is already playing once it has been added. Fields set here still count from
        // time zero because no frame has been stepped yet.
        ps.rateOverTime = rate;
        ps.loop = loop;
        ps.duration = duration;
        ps.startLifetime = 100.0f;
        return ps;
    }

    World world_;
};

TEST_F(ParticleSystemTest, RateEmitsThatManyParticlesPerSecondOfGameTime) {
    ParticleSystem& ps = Make(10);
    EXPECT_TRUE(ps.isPlaying());  // play on awake
    world_.StepFrames(10);
    EXPECT_EQ(ps.particleCount(), 10);
    world_.StepFrames(10);
    EXPECT_EQ(ps.particleCount(), 20);
}

TEST_F(ParticleSystemTest, BurstsFireAtTheirTimesWithTheirCyclesAndRepeatEachLoop) {
    ParticleSystem& ps = Make(0, true, 1.0f);
    // The fields are time, count, cycles and interval. The second burst fires 3 times, 0.2 s
    // apart, starting at 0.25 s.
    ps.bursts = {{0.0f, 5, 1, 0.0f}, {0.25f, 2, 3, 0.2f}};  // 5 at 0; 2 at 0.25, 0.45, 0.65
    world_.StepFrames(1);
    EXPECT_EQ(ps.particleCount(), 5);
    world_.StepFrames(2);  // t = 0.3
    EXPECT_EQ(ps.particleCount(), 7);
    world_.StepFrames(7);  // t = 1.0: the cycle ends
    // The 7 so far plus 2 at 0.45 s and 2 at 0.65 s make 11.
    EXPECT_EQ(ps.particleCount(), 11);
    world_.StepFrames(1);  // next cycle's burst at 0
    // Nothing has died after 1.1 s, so the 5 new particles add to the 11.
    EXPECT_EQ(ps.particleCount(), 16);
}

TEST_F(ParticleSystemTest, NonLoopingSystemStopsEmittingAfterItsDurationAndDiesWithItsLastParticle) {
    ParticleSystem& ps = Make(10, false, 1.0f);
    ps.startLifetime = 0.5f;
    world_.StepFrames(9);  // 0.9 s
    EXPECT_TRUE(ps.isEmitting());
    world_.StepFrames(3);  // 1.2 s: the last particles still live
    // Emitting ends with the duration, but playing lasts until the last particle dies. Particles
    // born near 1.0 s live 0.5 s, so some remain at 1.2 s and none at 1.7 s.
    EXPECT_FALSE(ps.isEmitting());
    EXPECT_TRUE(ps.isPlaying());
    EXPECT_TRUE(ps.IsAlive());
    EXPECT_GT(ps.particleCount(), 0);
    world_.StepFrames(5);  // 1.7 s
    EXPECT_FALSE(ps.IsAlive());
    EXPECT_FALSE(ps.isPlaying());
    EXPECT_TRUE(ps.isStopped());
    EXPECT_EQ(ps.particleCount(), 0);
}

TEST_F(ParticleSystemTest, StopWithChildrenReachesChildSystemsAndIsAliveCountsTheirParticles) {
    ParticleSystem& parent = Make(10);
    GameObject& childGo = GameObject::Create("Child", &parent.transform());
    auto& child = childGo.AddComponent<ParticleSystem>();
    child.rateOverTime = 10;
    child.startLifetime = 0.35f;
    // With the parent's rate at 0, the particles counted below can only be the child's.
    parent.rateOverTime = 0;
    world_.StepFrames(5);
    parent.Stop(false);
    EXPECT_FALSE(parent.isPlaying());
    EXPECT_TRUE(child.isEmitting());
    parent.Play();
    parent.Stop();  // with children
    EXPECT_FALSE(child.isEmitting());
    EXPECT_TRUE(parent.IsAlive());      // the child's particles still fly
    EXPECT_FALSE(parent.IsAlive(false));
    // Five frames are 0.5 s, longer than the child's lifetime of 0.35 s, so its last particles die
    // here.
    world_.StepFrames(5);
    EXPECT_FALSE(parent.IsAlive());
    child.Play();
    world_.StepFrames(2);
    parent.Stop(true, ParticleStopBehavior::StopEmittingAndClear);
    EXPECT_EQ(child.particleCount(), 0);
    EXPECT_TRUE(child.isStopped());
}

TEST_F(ParticleSystemTest, SimulationRunsOnTheGameClockUnlessUnscaled) {
    ParticleSystem& scaled = Make(10);
    ParticleSystem& unscaled = Make(10);
    unscaled.useUnscaledTime = true;
    world_.time().timeScale = 0.0f;
    world_.StepFrames(10);
    // At time scale 0 the game clock stands still, while the unscaled system still gets 0.1 s a
    // frame: 10 per second for 1 s gives 10.
    EXPECT_EQ(scaled.particleCount(), 0);
    EXPECT_EQ(unscaled.particleCount(), 10);
    world_.time().timeScale = 1.0f;
}

TEST_F(ParticleSystemTest, ParticlesMoveAgeAndFadeOverTheirLifetime) {
    ParticleSystem& ps = Make(0);
    ps.startLifetime = 1.0f;
    ps.startSpeed = 2.0f;
    ps.shape = ParticleShape::Cone;
    // With no angle and no radius the cone shrinks to a single ray from the emitter along +Z,
    // which makes the position below predictable.
    ps.shapeAngle = 0.0f;
    ps.shapeRadius = 0.0f;
    ps.colorOverLifetimeEnabled = true;
    ps.colorOverLifetime = {{0.0f, Color(1, 1, 1, 1)}, {1.0f, Color(1, 1, 1, 0)}};
    ps.startColor = Color::red();
    ps.Emit(1);
    world_.StepFrames(5);
    ASSERT_EQ(ps.particleCount(), 1);
    const Particle& p = ps.particles()[0];
    EXPECT_NEAR(p.position.z, 1.0f, 1e-4f);  // 2 m/s along +Z for 0.5 s
    EXPECT_NEAR(p.remainingLifetime, 0.5f, 1e-4f);
    // The start colour is multiplied by the gradient at the particle's age. Halfway through its
    // life that is red times (1, 1, 1, 0.5), so red with alpha 0.5.
    const Color c = ps.ColorOf(p);
    EXPECT_NEAR(c.r, 1.0f, 1e-5f);
    EXPECT_NEAR(c.g, 0.0f, 1e-5f);
    EXPECT_NEAR(c.a, 0.5f, 1e-4f);
}

TEST_F(ParticleSystemTest, WorldSpaceParticlesStayWhereTheyWereEmittedWhenTheEmitterMoves) {
    ParticleSystem& world = Make(0);
    world.simulationSpace = ParticleSimulationSpace::World;
    world.startSpeed = 0.0f;
    world.shapeRadius = 0.0f;
    world.transform().SetPosition({3, 0, 0});
    // The particle is emitted between the two moves. It must keep (3, 0, 0), where the emitter
    // stood at that moment, and not follow it to (10, 0, 0).
    world.Emit(1);
    world.transform().SetPosition({10, 0, 0});
    world_.StepFrames(1);
    EXPECT_EQ(world.particles()[0].position, Vector3(3, 0, 0));
}

TEST_F(ParticleSystemTest, MaxParticlesCapsEmissionAndClearEmpties) {
    ParticleSystem& ps = Make(0);
    ps.maxParticles = 3;
    ps.Emit(10);
    EXPECT_EQ(ps.particleCount(), 3);
    ps.Clear();
    EXPECT_EQ(ps.particleCount(), 0);
    EXPECT_TRUE(ps.IsAlive());  // still playing
}

TEST_F(ParticleSystemTest, ReactivatingAPlayOnAwakeEffectRestartsIt) {
    ParticleSystem& ps = Make(10, false, 0.5f);
    ps.startLifetime = 0.2f;
    // Emission ends at 0.5 s and particles live 0.2 s, so after 1 s the effect has finished.
    world_.StepFrames(10);
    EXPECT_FALSE(ps.IsAlive());
    ps.gameObject().SetActive(false);
    ps.gameObject().SetActive(true);
    EXPECT_TRUE(ps.isEmitting());
    world_.StepFrames(2);
    // Two frames at 10 per second give 2, counted from a fresh start.
    EXPECT_EQ(ps.particleCount(), 2);
}

}  // namespace
}  // namespace sky
