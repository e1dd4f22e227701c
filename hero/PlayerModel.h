#pragma once
// Animation events of the hero's model, passed on by name to the hero's
// object. Nothing on the hero handles them today, and none needs to.
#include "engine/core/GameObject.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeBuilder.h"

namespace sky {

class PlayerModel : public MonoBehaviour {
public:
    static void Describe(TypeBuilder<PlayerModel>& t);

    void OnShootDone();
    void OnStringReleased();

protected:
    // The object of the PlayerController among the parents.
    void Awake() override;

    Ref<GameObject> animEventsTarget;
};

}  // namespace sky
