/*
 * Glides a UI element around a closed loop of positions. Start sets the segment length and the
 * first pair of indices; Update counts the segment's time down, moves to the next pair when it
 * runs out and places the finger between the two.
 */
#include "flow/MoveFinger.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "engine/log/Log.h"
#include "engine/math/Vector3.h"
#include "engine/ui/RectTransform.h"

namespace sky {

void MoveFinger::Describe(TypeBuilder<MoveFinger>& t) {
    t.Base<MonoBehaviour>();
    t.Field("movePositions", &MoveFinger::movePositions);
    t.Field("uiElement", &MoveFinger::uiElement);
    t.Field("lapTime", &MoveFinger::lapTime).Positive();
}

void MoveFinger::Start() {
    const int count = static_cast<int>(movePositions.size());
    if (count < 2) Log::Error("No positions for finger moves");
    currentPositionIndex = 0;
    // The first glide starts at the last position and heads for the first, just as it does after a
    // full loop.
    previousPositionIndex = lastPositionIndex = std::max(count - 1, 0);
    // Without positions there is nothing to glide between: the finger stays put.
    segmentTime = count > 0 ? lapTime / static_cast<float>(count) : 0.0f;
    fingerInMoveTime = segmentTime;
}

void MoveFinger::Update() {
    RectTransform* finger = uiElement.Get();
    // With no positions the time stays 0, so this return also keeps the empty list from being
    // indexed.
    if (fingerInMoveTime <= 0.0f || !finger) return;
    fingerInMoveTime -= Time::deltaTime();
    if (fingerInMoveTime <= 0.0f) {
        if (currentPositionIndex < lastPositionIndex) {
            previousPositionIndex = currentPositionIndex;
            currentPositionIndex += 1;
        } else {
            previousPositionIndex = lastPositionIndex;
            currentPositionIndex = 0;
        }
        fingerInMoveTime = segmentTime;
    }
    const RectTransform* current = movePositions[static_cast<std::size_t>(currentPositionIndex)].Get();
    const RectTransform* previous = movePositions[static_cast<std::size_t>(previousPositionIndex)].Get();
    if (!current || !previous) return;
    // The share of the segment still to go, falling from 1 to 0: with 4 positions and a lap of 2 s
    // a segment lasts 0.5 s, and 0.125 s left gives 0.25, three quarters of the way to the current
    // position.
    const float toPrevious = std::clamp(fingerInMoveTime / segmentTime, 0.0f, 1.0f);
    finger->SetPosition(Vector3::Lerp(current->position(), previous->position(), toPrevious));
}

}  // namespace sky
