#pragma once
// ParticleSystem: emits, moves and ages particles on the game clock (or the
// unscaled clock), headless or not; the GL backend draws them as
// camera-facing billboards with `material` (default: alpha-blended soft dots).
//
// A system plays for `duration` seconds per cycle (repeating when loop is
// set), emitting rateOverTime particles per second plus the bursts at their
// times in the cycle. After Stop, or the last cycle of a non-looping system,
// it stops emitting; it is alive until its last particle dies, so a pooled
// effect can return itself once IsAlive() is false.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/EnumTable.h"
#include "engine/core/TypeBuilder.h"
#include "engine/math/Color.h"
#include "engine/math/SeededRandom.h"
#include "engine/math/Vector3.h"
#include "engine/render/Material.h"
#include "engine/render/RenderCodecs.h"

namespace sky {

// A constant (min == max) or a value picked uniformly between min and max.
struct MinMaxFloat {
    float min = 0.0f;
    float max = 0.0f;
    MinMaxFloat() = default;
    MinMaxFloat(float constant) : min(constant), max(constant) {}
    MinMaxFloat(float lo, float hi) : min(lo), max(hi) {}
    static void Describe(TypeBuilder<MinMaxFloat>& t);
};

struct MinMaxColor {
    Color min = Color::white();
    Color max = Color::white();
    MinMaxColor() = default;
    MinMaxColor(const Color& constant) : min(constant), max(constant) {}
    MinMaxColor(const Color& lo, const Color& hi) : min(lo), max(hi) {}
    static void Describe(TypeBuilder<MinMaxColor>& t);
};

struct ParticleBurst {
    float time = 0.0f;  // seconds into the cycle
    int count = 30;
    int cycles = 1;               // times it fires per cycle
    float repeatInterval = 0.01f;  // between those times
    static void Describe(TypeBuilder<ParticleBurst>& t);
};

// Colour over lifetime: keys at normalised ages 0..1, multiplied with the
// start colour; linear between keys, clamped outside.
struct ParticleGradientKey {
    float time = 0.0f;
    Color color = Color::white();
    static void Describe(TypeBuilder<ParticleGradientKey>& t);
};

enum class ParticleShape { Sphere, Hemisphere, Cone, Point };
enum class ParticleSimulationSpace { Local, World };
enum class ParticleStopBehavior { StopEmittingAndClear, StopEmitting };

struct Particle {
    Vector3 position;  // in the simulation space
    Vector3 velocity;
    float startLifetime = 1.0f;
    float remainingLifetime = 1.0f;
    float startSize = 1.0f;
    Color startColor = Color::white();
};

class ParticleSystem : public Component {
public:
    // Main.
    float duration = 5.0f;
    bool loop = true;
    float startDelay = 0.0f;
    MinMaxFloat startLifetime{5.0f};
    MinMaxFloat startSpeed{5.0f};
    MinMaxFloat startSize{1.0f};
    MinMaxColor startColor{Color::white()};
    float gravityModifier = 0.0f;  // times 9.81 m/s^2 downwards
    ParticleSimulationSpace simulationSpace = ParticleSimulationSpace::Local;
    float simulationSpeed = 1.0f;
    bool useUnscaledTime = false;
    bool playOnAwake = true;
    int maxParticles = 1000;
    std::uint32_t randomSeed = 0;  // 0: derived from the instance id

    // Emission.
    bool emissionEnabled = true;
    MinMaxFloat rateOverTime{10.0f};
    std::vector<ParticleBurst> bursts;

    // Shape: directions leave along local +Z for a cone.
    ParticleShape shape = ParticleShape::Cone;
    float shapeAngle = 25.0f;  // cone half angle, degrees
    float shapeRadius = 1.0f;

    // Colour over lifetime.
    bool colorOverLifetimeEnabled = false;
    std::vector<ParticleGradientKey> colorOverLifetime;

    // Drawing.
    std::shared_ptr<Material> material;  // null: the default particle material

    void Play(bool withChildren = true);
    void Stop(bool withChildren = true, ParticleStopBehavior behavior = ParticleStopBehavior::StopEmitting);
    void Clear(bool withChildren = true);
    // Emits now, whatever the state.
    void Emit(int count);
    // Advances the simulation by `seconds` without waiting for frames.
    void Simulate(float seconds, bool withChildren = true);

    bool isPlaying() const { return playing_; }
    bool isEmitting() const { return playing_ && emitting_; }
    bool isStopped() const { return !playing_ && particles_.empty(); }
    // Emitting or any particle left (here or, withChildren, below).
    bool IsAlive(bool withChildren = true) const;
    int particleCount() const { return static_cast<int>(particles_.size()); }
    // Seconds into the current cycle.
    float time() const { return time_; }
    const std::vector<Particle>& particles() const { return particles_; }

    // Current colour and size of a particle (start values through the lifetime modules).
    Color ColorOf(const Particle& p) const;
    float SizeOf(const Particle& p) const { return p.startSize; }

    static const std::shared_ptr<Material>& DefaultMaterial();
    static void Describe(TypeBuilder<ParticleSystem>& t);

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    void Step(float dt);
    void EmitOne();
    float Pick(const MinMaxFloat& r);
    std::vector<ParticleSystem*> Family(bool withChildren);
    SeededRandom& Rng();

    std::vector<Particle> particles_;
    std::unique_ptr<SeededRandom> rng_;
    float time_ = 0.0f;
    float delayLeft_ = 0.0f;
    double emitCarry_ = 0.0;
    std::vector<int> burstFired_;  // per burst: times fired this cycle
    bool playing_ = false;
    bool emitting_ = false;
};

template <>
struct EnumTraits<ParticleShape> {
    static constexpr EnumMember<ParticleShape> members[] = {{ParticleShape::Sphere, "Sphere"},
                                                            {ParticleShape::Hemisphere, "Hemisphere"},
                                                            {ParticleShape::Cone, "Cone"},
                                                            {ParticleShape::Point, "Point"}};
};
template <>
struct EnumTraits<ParticleSimulationSpace> {
    static constexpr EnumMember<ParticleSimulationSpace> members[] = {{ParticleSimulationSpace::Local, "Local"},
                                                                      {ParticleSimulationSpace::World, "World"}};
};

}  // namespace sky
