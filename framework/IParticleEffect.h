#pragma once
// What a pooled effect needs of a particle effect: whether it still has
// particles or is still emitting.

namespace sky {

class IParticleEffect {
public:
    virtual ~IParticleEffect() = default;
    virtual bool IsAlive() const = 0;
};

}  // namespace sky
