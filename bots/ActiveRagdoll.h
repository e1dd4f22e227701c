#pragma once
// Keeps a limp ragdoll moving while the bot hangs in the web: each frame
// every physical joint is pulled toward the joint of the same name on an
// invisible animated skeleton. A joint without an animated twin is left
// undriven.
#include <string_view>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeBuilder.h"

namespace sky {

class CharacterJoint;
class Rigidbody;
class Transform;

class ActiveRagdoll : public MonoBehaviour {
public:
    static void Describe(TypeBuilder<ActiveRagdoll>& t);

    Ref<Transform> animatedHips;  // hips of the invisible animated skeleton (authored)
    std::vector<Ref<CharacterJoint>> joints;  // the physical joints to drive (authored)
    float forceStrength = 10.0f;  // velocity change per second toward the twin
    Ref<GameObject> invisibleMovingSkeleton;  // shown only while driving (authored)

    void ActivateMovement();
    void DeactivateMovement();
    bool IsMoving() const { return isMoving; }
    const std::vector<Ref<Transform>>& AnimatedCharacterJoints() const { return animatedCharacterJoints; }

    // The first of parent and its active descendants with that object name.
    static Transform* FindChildByName(Transform* parent, std::string_view childName);

protected:
    void Start() override;
    void Update() override;

    std::vector<Ref<Rigidbody>> rigidbodies;  // each joint's own body, same index
    std::vector<Ref<Transform>> animatedCharacterJoints;  // each joint's twin, same index
    bool isMoving = false;
};

}  // namespace sky
