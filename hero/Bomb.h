#pragma once
// A timed charge with a fill bar: when its time runs out it shows its
// explosion, pushes every bot alive strictly inside its radius (each with
// its own damage roll) and destroys itself.
#include "engine/core/MonoBehaviour.h"
#include "engine/core/PrefabTemplate.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeBuilder.h"
#include "framework/ParticlePooledObject.h"

namespace sky {

class IEnemiesManager;
class ISoundManager;
class Image;

class Bomb : public MonoBehaviour {
public:
    static void Describe(TypeBuilder<Bomb>& t);

    float damageMin = 5.0f;
    float damageMax = 10.0f;
    float explosionRadius = 5.0f;
    float explosionForce = 100.0f;
    float lifetime = 3.0f;  // s from enabling to the blast
    PrefabTemplate<ParticlePooledObject> explodeEffect;
    Ref<Image> timerBar;    // filled with the time left

    // A uniform value in [damageMin, damageMax].
    float Damage() const;
    virtual void Explode();
    float TimeToExplode() const { return timeToExplode; }

protected:
    void Start() override;
    void OnEnable() override;
    void Update() override;

    Ref<IEnemiesManager> enemiesManager;
    Ref<ISoundManager> soundManager;
    float timeToExplode = 0.0f;
};

}  // namespace sky
