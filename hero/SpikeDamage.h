#pragma once
// A level trap that hurts and throws back whatever touches it, once per
// contact window of pushTime seconds: a bot loses half its health and is
// pushed away from the trap's root, the hero loses a twentieth of its
// greatest health and is thrown sideways away from the trap's middle line,
// anything else takes damageAmount.
#include <vector>

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeBuilder.h"
#include "hero/MagicSchool.h"

namespace sky {

class Collider;
class IHittable;
class Transform;

class SpikeDamage : public MonoBehaviour {
public:
    static void Describe(TypeBuilder<SpikeDamage>& t);

    static constexpr float BotPushForce = 5000.0f;
    static constexpr float BotPushRadius = 5.0f;

    float pushTime = 1.0f;      // s a target stays affected
    float pushDistance = 3.0f;  // push length given to the hero
    float damageAmount = 10.0f;  // to targets that are neither bot nor hero
    MagicSchool magicSchool = MagicSchool::None;
    bool damagePlayer = true;  // kept with the trap; no operation reads it
    Ref<Transform> root;       // its position and right axis define the trap

    bool IsAffected(const IHittable& target) const;

protected:
    void OnTriggerStay(Collider& other) override;
    void LateUpdate() override;

    struct Affected {
        Ref<IHittable> target;
        InstanceId id = 0;
        float time = 0.0f;  // game time of the contact
    };
    Transform& Root() const;

    std::vector<Affected> affected;
};

}  // namespace sky
