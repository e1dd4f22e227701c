#pragma once
// A room behind an unexplored-area cover: unlocking switches the room on,
// starts its animator and fades the cover out over unlockAnimLength seconds
// of game time, then switches the cover off.
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/TypeBuilder.h"

namespace sky {

class Animator;
class MeshRenderer;

class RoomController : public MonoBehaviour {
public:
    static void Describe(TypeBuilder<RoomController>& t);

    Ref<MeshRenderer> terraIncognitaRenderer;
    float unlockAnimLength = 1.0f;
    bool activateAtStart = false;

    void Unlock();

protected:
    void Awake() override;
    void Start() override;
    Routine FadeCover();

    Ref<Animator> animator;
};

}  // namespace sky
