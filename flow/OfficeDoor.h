#pragma once
// The office mission's door: opening it frees the doorway and plays the
// opening timeline.
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeBuilder.h"

namespace sky {

class Collider;
class PlayableDirector;

class OfficeDoor : public MonoBehaviour {
public:
    static void Describe(TypeBuilder<OfficeDoor>& t);

    Ref<Collider> mainCollider;      // blocks the doorway
    Ref<PlayableDirector> director;  // the opening

    void Open();
};

}  // namespace sky
