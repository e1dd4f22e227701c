#pragma once
// A finger image that loops over screen positions: each segment glides from
// the previous position to the current one in lapTime / n seconds, so one
// loop over n positions takes lapTime. It needs two positions; with one it
// stays on it and with none it stays where it is.
#include <vector>

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeBuilder.h"

namespace sky {

class RectTransform;

class MoveFinger : public MonoBehaviour {
public:
    static void Describe(TypeBuilder<MoveFinger>& t);

    std::vector<Ref<RectTransform>> movePositions;
    Ref<RectTransform> uiElement;
    float lapTime = 2.0f;

    int CurrentIndex() const { return currentPositionIndex; }
    int PreviousIndex() const { return previousPositionIndex; }

protected:
    void Start() override;
    void Update() override;

private:
    int currentPositionIndex = 0;
    int previousPositionIndex = 0;
    int lastPositionIndex = 0;
    float segmentTime = 0.0f;
    float fingerInMoveTime = 0.0f;
};

}  // namespace sky
