#pragma once
// A pooled particle effect: each frame, once its effect is no longer alive
// (no particle left and emission over), it returns itself to the pool.
#include <string>

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeBuilder.h"
#include "engine/render/ParticleSystem.h"
#include "framework/IPooledObject.h"

namespace sky {

class ParticlePooledObject : public MonoBehaviour, public IPooledObject {
public:
    static void Describe(TypeBuilder<ParticlePooledObject>& t);

    std::string GetName() const override { return poolName; }
    void SetName(const std::string& name) override { poolName = name; }

    void SetParticleSystem(ParticleSystem* effect) { particleSystem = Ref<ParticleSystem>(effect); }

protected:
    void Update() override;

    Ref<ParticleSystem> particleSystem;
    std::string poolName;
};

}  // namespace sky
