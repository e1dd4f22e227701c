#pragma once
// Holds a bot's left hand on a target (a weapon grip, say) through its
// animator's inverse-kinematics pass while ikActive is set.
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeBuilder.h"

namespace sky {

class Animator;
class Transform;

class IKControl : public MonoBehaviour {
public:
    static void Describe(TypeBuilder<IKControl>& t);

    Ref<Animator> animator;
    Ref<Transform> leftHandObj;  // the hand's target
    bool ikActive = false;

protected:
    void OnAnimatorIK(int layerIndex) override;
};

}  // namespace sky
