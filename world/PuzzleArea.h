#pragma once
// A volume that launches its puzzle (on its own object or an ancestor) once
// per scene load, when the hero stays in it and the puzzle is not running.
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeBuilder.h"

namespace sky {

class PuzzleBase;

class PuzzleArea : public MonoBehaviour {
public:
    static void Describe(TypeBuilder<PuzzleArea>& t);

    bool activatePuzzle = true;

    bool WasActivated() const { return wasActivated; }

protected:
    void Start() override;
    void OnTriggerStay(Collider& other) override;

    Ref<PuzzleBase> puzzle;
    bool wasActivated = false;
};

}  // namespace sky
