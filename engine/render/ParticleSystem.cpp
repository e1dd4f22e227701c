/*
 * Simulates particles on the CPU. Update scales the frame time and hands it to Step, while
 * Simulate feeds Step short slices directly. Step ages, moves and removes particles first, then
 * walks the emission cycle and calls EmitOne for the rate and the bursts. EmitOne draws its values
 * from one generator per system, so the order of the draws decides the result for a given seed.
 * Play, Stop, Clear and Simulate act on the list that Family returns.
 */
#include "engine/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/math/Mathf.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Texture.h"

namespace sky {

void MinMaxFloat::Describe(TypeBuilder<MinMaxFloat>& t) {
    t.Field("min", &MinMaxFloat::min);
    t.Field("max", &MinMaxFloat::max);
}
void MinMaxColor::Describe(TypeBuilder<MinMaxColor>& t) {
    t.Field("min", &MinMaxColor::min);
    t.Field("max", &MinMaxColor::max);
}
void ParticleBurst::Describe(TypeBuilder<ParticleBurst>& t) {
    t.Field("time", &ParticleBurst::time);
    t.Field("count", &ParticleBurst::count);
    t.Field("cycles", &ParticleBurst::cycles);
    t.Field("repeatInterval", &ParticleBurst::repeatInterval);
}
void ParticleGradientKey::Describe(TypeBuilder<ParticleGradientKey>& t) {
    t.Field("time", &ParticleGradientKey::time);
    t.Field("color", &ParticleGradientKey::color);
}

// Registers the settings only; playback state such as particles_, time_ and burstFired_ is left
// out.
void ParticleSystem::Describe(TypeBuilder<ParticleSystem>& t) {
    t.Base<Component>();
    t.Field("duration", &ParticleSystem::duration);
    t.Field("loop", &ParticleSystem::loop);
    t.Field("startDelay", &ParticleSystem::startDelay);
    t.Field("startLifetime", &ParticleSystem::startLifetime);
    t.Field("startSpeed", &ParticleSystem::startSpeed);
    t.Field("startSize", &ParticleSystem::startSize);
    t.Field("startColor", &ParticleSystem::startColor);
    t.Field("gravityModifier", &ParticleSystem::gravityModifier);
    t.Field("simulationSpace", &ParticleSystem::simulationSpace);
    t.Field("simulationSpeed", &ParticleSystem::simulationSpeed);
    t.Field("useUnscaledTime", &ParticleSystem::useUnscaledTime);
    t.Field("playOnAwake", &ParticleSystem::playOnAwake);
    t.Field("maxParticles", &ParticleSystem::maxParticles);
    t.Field("randomSeed", &ParticleSystem::randomSeed);
    t.Field("emissionEnabled", &ParticleSystem::emissionEnabled);
    t.Field("rateOverTime", &ParticleSystem::rateOverTime);
    t.Field("bursts", &ParticleSystem::bursts);
    t.Field("shape", &ParticleSystem::shape);
    t.Field("shapeAngle", &ParticleSystem::shapeAngle);
    t.Field("shapeRadius", &ParticleSystem::shapeRadius);
    t.Field("colorOverLifetimeEnabled", &ParticleSystem::colorOverLifetimeEnabled);
    t.Field("colorOverLifetime", &ParticleSystem::colorOverLifetime);
    t.Field("material", &ParticleSystem::material);
}

const std::shared_ptr<Material>& ParticleSystem::DefaultMaterial() {
    // Built once on the first call and then shared, so a change to this material shows for every
    // user of it.
    static const std::shared_ptr<Material> m = [] {
        // A soft round dot: alpha falls off smoothly to the rim.
        const int n = 64;
        auto tex = std::make_shared<Texture>(n, n, Color::clear());
        for (int y = 0; y < n; ++y)
            for (int x = 0; x < n; ++x) {
                // Maps pixel centres to -1..1: x = 0 gives -0.984 and x = 63 gives 0.984. r
                // therefore runs from about 0.02 in the middle to 1.39 in the corners, outside the
                // dot.
                const float dx = (x + 0.5f) / n * 2.0f - 1.0f, dy = (y + 0.5f) / n * 2.0f - 1.0f;
                const float r = std::sqrt(dx * dx + dy * dy);
                const float a = Mathf::SmoothStep(1.0f, 0.0f, r);
                tex->SetPixel(x, y, Color(1.0f, 1.0f, 1.0f, a));
            }
        tex->SetName("Default-Particle");
        tex->wrapMode = TextureWrapMode::Clamp;
        auto mat = std::make_shared<Material>("Particles");
        mat->SetName("Default-Particle");
        mat->SetMainTexture(tex);
        return mat;
    }();
    return m;
}

// The generator is created on first use and kept, so changing randomSeed afterwards has no effect
// and a later Play continues the sequence instead of repeating it.
SeededRandom& ParticleSystem::Rng() {
    if (!rng_) {
        const auto seed = randomSeed != 0 ? randomSeed : static_cast<std::uint32_t>(GetInstanceID() * 2654435761u);
        // The mask keeps 31 bits, so the conversion to int cannot turn negative.
        rng_ = std::make_unique<SeededRandom>(static_cast<int>(seed & 0x7fffffff));
    }
    return *rng_;
}

float ParticleSystem::Pick(const MinMaxFloat& r) {
    // A constant uses up no random number, so turning a setting into a range shifts all later
    // draws of a seeded system.
    if (r.min == r.max) return r.min;
    return r.min + (r.max - r.min) * static_cast<float>(Rng().NextDouble());
}

std::vector<ParticleSystem*> ParticleSystem::Family(bool withChildren) {
    std::vector<ParticleSystem*> out;
    if (withChildren) GetComponentsInChildren<ParticleSystem>(out, true);
    // Guarantees that this system is in the list, at the front, whatever the child search
    // returned.
    if (out.empty() || out.front() != this) out.insert(out.begin(), this);
    return out;
}

void ParticleSystem::Play(bool withChildren) {
    for (ParticleSystem* ps : Family(withChildren)) {
        // A system that is still emitting is left alone, so repeated calls do not restart its
        // cycle. One that has only old particles left starts again and keeps them.
        if (ps->playing_ && ps->emitting_) continue;
        ps->playing_ = true;
        ps->emitting_ = true;
        ps->time_ = 0.0f;
        ps->delayLeft_ = std::max(0.0f, ps->startDelay);
        ps->emitCarry_ = 0.0;
        ps->burstFired_.assign(ps->bursts.size(), 0);
    }
}

// Living particles are not frozen by StopEmitting: Step ages and moves them whatever playing_
// says, until they run out.
void ParticleSystem::Stop(bool withChildren, ParticleStopBehavior behavior) {
    for (ParticleSystem* ps : Family(withChildren)) {
        ps->playing_ = false;
        ps->emitting_ = false;
        if (behavior == ParticleStopBehavior::StopEmittingAndClear) ps->particles_.clear();
    }
}

void ParticleSystem::Clear(bool withChildren) {
    for (ParticleSystem* ps : Family(withChildren)) ps->particles_.clear();
}

// Works without Play, but EmitOne still applies maxParticles; a count of zero or less emits
// nothing.
void ParticleSystem::Emit(int count) {
    for (int i = 0; i < count; ++i) EmitOne();
}

void ParticleSystem::Simulate(float seconds, bool withChildren) {
    for (ParticleSystem* ps : Family(withChildren)) {
        // Fixed sub-steps keep long jumps as accurate as frame stepping.
        float left = std::max(0.0f, seconds);
        while (left > 0.0f) {
            // For example, 0.05 s runs as 0.033 and 0.017. simulationSpeed is not applied here,
            // since Update is what multiplies by it.
            const float dt = std::min(left, 1.0f / 30.0f);
            ps->Step(dt);
            left -= dt;
        }
    }
}

bool ParticleSystem::IsAlive(bool withChildren) const {
    std::vector<ParticleSystem*> family;
    if (withChildren) GetComponentsInChildren<ParticleSystem>(family, true);
    // A system waiting out its start delay already counts as emitting, so it is alive before its
    // first particle appears.
    if (isEmitting() || !particles_.empty()) return true;
    for (const ParticleSystem* ps : family)
        if (ps->isEmitting() || !ps->particles_.empty()) return true;
    return false;
}

Color ParticleSystem::ColorOf(const Particle& p) const {
    if (!colorOverLifetimeEnabled || colorOverLifetime.empty()) return p.startColor;
    // Age runs from 0 at birth to 1 at death: a lifetime of 5 with 4 remaining gives 0.2.
    const float age = p.startLifetime > 0.0f ? std::clamp(1.0f - p.remainingLifetime / p.startLifetime, 0.0f, 1.0f) : 1.0f;
    const auto& keys = colorOverLifetime;
    Color c = keys.front().color;
    if (age >= keys.back().time) {
        c = keys.back().color;
    } else {
        // Takes the first key at or after the age, which relies on keys sorted by ascending time.
        // With keys at 0 and 0.5, age 0.2 blends with t = 0.4.
        for (std::size_t i = 1; i < keys.size(); ++i)
            if (age <= keys[i].time) {
                const float span = keys[i].time - keys[i - 1].time;
                // Keys at the same time would divide by zero, so the later one wins.
                const float t = span > 0.0f ? (age - keys[i - 1].time) / span : 1.0f;
                c = age < keys[i - 1].time ? keys[i - 1].color : Color::Lerp(keys[i - 1].color, keys[i].color, t);
                break;
            }
    }
    return p.startColor * c;
}

void ParticleSystem::EmitOne() {
    // At the limit new particles are dropped and the old ones kept; a negative limit counts as
    // zero.
    if (static_cast<int>(particles_.size()) >= std::max(0, maxParticles)) return;
    SeededRandom& rng = Rng();
    auto rand01 = [&] { return static_cast<float>(rng.NextDouble()); };
    auto randomDirection = [&] {
        // Uniform z plus a uniform angle covers the sphere evenly, because bands of equal height
        // have equal area. Picking two uniform angles would crowd the poles.
        const float z = rand01() * 2.0f - 1.0f;
        const float a = rand01() * 2.0f * Mathf::PI;
        const float s = std::sqrt(std::max(0.0f, 1.0f - z * z));
        return Vector3(s * std::cos(a), s * std::sin(a), z);
    };

    Vector3 pos, dir;
    const float radius = std::max(0.0f, shapeRadius);
    switch (shape) {
        case ParticleShape::Sphere:
        case ParticleShape::Hemisphere:
            dir = randomDirection();
            if (shape == ParticleShape::Hemisphere) dir.z = std::fabs(dir.z);
            // The cube root fills the volume evenly: a draw of 0.125 lands at half the radius,
            // which encloses an eighth of the volume. Particles fly straight out from the centre.
            pos = dir * (radius * std::cbrt(rand01()));
            break;
        case ParticleShape::Cone: {
            // The square root spreads points evenly over the disc: a draw of 0.25 gives half the
            // radius, which encloses a quarter of the area.
            const float r = radius * std::sqrt(rand01());
            const float a = rand01() * 2.0f * Mathf::PI;
            const float maxAngle = std::clamp(shapeAngle, 0.0f, 90.0f) * Mathf::Deg2Rad;
            // Particles at the rim lean out by the full angle; with no radius
            // the directions spread uniformly inside the cone.
            const float tilt = radius > 0.0f ? maxAngle * (r / radius) : maxAngle * std::sqrt(rand01());
            pos = {r * std::cos(a), r * std::sin(a), 0.0f};
            // Uses the same angle a as the position, so particles lean away from the axis. At half
            // the radius with shapeAngle 25 the tilt is 12.5 degrees.
            dir = {std::sin(tilt) * std::cos(a), std::sin(tilt) * std::sin(a), std::cos(tilt)};
            break;
        }
        case ParticleShape::Point:
            dir = randomDirection();
            break;
    }

    Particle p;
    const float speed = Pick(startSpeed);
    // World particles are converted once at birth and do not follow the object afterwards; local
    // ones stay in its coordinates.
    if (simulationSpace == ParticleSimulationSpace::World) {
        p.position = transform().TransformPoint(pos);
        p.velocity = transform().TransformDirection(dir) * speed;
    } else {
        p.position = pos;
        p.velocity = dir * speed;
    }
    // The lower bound keeps the age division in ColorOf valid.
    p.startLifetime = std::max(1e-4f, Pick(startLifetime));
    p.remainingLifetime = p.startLifetime;
    p.startSize = std::max(0.0f, Pick(startSize));
    // One t for all channels keeps the colour on the line between min and max. It is drawn even
    // for a constant colour, so the draw count does not depend on it.
    const float t = rand01();
    p.startColor = startColor.min == startColor.max ? startColor.min : Color::Lerp(startColor.min, startColor.max, t);
    particles_.push_back(p);
}

void ParticleSystem::Step(float dt) {
    if (dt <= 0.0f) return;

    // Age and move the living particles.
    Vector3 gravity(0.0f, -9.81f * gravityModifier * dt, 0.0f);
    // Gravity is a world direction, so local particles need it turned into the object's axes;
    // otherwise a tilted emitter would pull them sideways.
    if (simulationSpace == ParticleSimulationSpace::Local && gravityModifier != 0.0f)
        gravity = transform().InverseTransformDirection(gravity);
    for (auto& p : particles_) {
        p.remainingLifetime -= dt;
        // Velocity changes before position, so the move already uses this step's gravity.
        p.velocity += gravity;
        p.position += p.velocity * dt;
    }
    // Removing the dead before emitting frees their places under maxParticles within the same
    // step.
    std::erase_if(particles_, [](const Particle& p) { return p.remainingLifetime <= 0.0f; });

    if (playing_ && emitting_) {
        float left = dt;
        if (delayLeft_ > 0.0f) {
            // The delay takes only its share of the step: with 0.01 s left and a step of 0.03,
            // emission still gets 0.02.
            const float used = std::min(delayLeft_, left);
            delayLeft_ -= used;
            left -= used;
        }
        const float cycle = std::max(0.01f, duration);
        // Bursts may be added or removed during play; the counts go by index and new entries start
        // at zero.
        if (burstFired_.size() != bursts.size()) burstFired_.resize(bursts.size(), 0);
        while (left > 1e-6f && emitting_) {  // float crumbs of a step do not start a cycle
            // Each segment stops at the cycle end, so a step can cross it: with a cycle of 1,
            // time_ 0.9 and a step of 0.3, the segments are 0.1 and 0.2.
            const float seg = std::min(left, cycle - time_);
            const float end = time_ + seg;
            if (emissionEnabled) {
                // Fractions carry over between steps: a rate of 10 at 60 steps per second adds
                // 0.167 each time, about one particle every sixth step.
                emitCarry_ += static_cast<double>(std::max(0.0f, Pick(rateOverTime))) * seg;
                while (emitCarry_ >= 1.0) {
                    EmitOne();
                    emitCarry_ -= 1.0;
                }
                for (std::size_t b = 0; b < bursts.size(); ++b) {
                    const ParticleBurst& burst = bursts[b];
                    while (burstFired_[b] < std::max(1, burst.cycles)) {
                        // The fired count selects the next time: time 0.5 and interval 0.2 give
                        // 0.5, 0.7, 0.9. It also stops a burst from firing twice, and a time at or
                        // past the cycle end is not reached.
                        const float at = burst.time + burstFired_[b] * std::max(0.0f, burst.repeatInterval);
                        if (at > end + 1e-6f || at >= cycle) break;
                        Emit(burst.count);
                        ++burstFired_[b];
                    }
                }
            }
            time_ = end;
            left -= seg;
            // A loop rearms the bursts but keeps emitCarry_, so the rate stays even across cycles.
            // Without loop, time_ rests at the end and clearing emitting_ ends the while loop.
            if (time_ >= cycle - 1e-6f) {
                if (loop) {
                    time_ = 0.0f;
                    std::fill(burstFired_.begin(), burstFired_.end(), 0);
                } else {
                    time_ = cycle;
                    emitting_ = false;
                }
            }
        }
    }
    // A finished system stops playing once its last particle is gone.
    if (playing_ && !emitting_ && particles_.empty()) playing_ = false;
}

void ParticleSystem::Update() {
    const auto& clock = world().time();
    // A simulationSpeed of 0 makes Step return at once, which freezes the particles where they
    // are.
    Step((useUnscaledTime ? clock.unscaledDeltaTime : clock.deltaTime) * simulationSpeed);
}

void ParticleSystem::OnEnable() {
    world().System<RenderSystem>().particleSystems().Add(*this);
    if (playOnAwake) {
        particles_.clear();
        // Clearing playing_ gets past the early return in Play. Children are not started from
        // here; each one follows its own playOnAwake when enabled.
        playing_ = false;
        Play(false);
    }
}

void ParticleSystem::OnDisable() {
    if (auto* rs = world().FindSystem<RenderSystem>()) rs->particleSystems().Remove(*this);
    // Nothing resumes on re-enabling: without playOnAwake the system stays stopped until Play is
    // called.
    playing_ = emitting_ = false;
    particles_.clear();
}

}  // namespace sky
