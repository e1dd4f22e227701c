#pragma once
// One finger on the screen during one frame. Positions are pixels with the
// origin at the bottom-left corner of the screen.
#include "engine/core/EnumTable.h"
#include "engine/math/Vector2.h"

namespace sky {

// Began: first frame of the finger; Moved / Stationary: later frames, by
// whether it moved since the previous frame; Ended / Canceled: the last
// frame (lifted, or taken away by the system), after which it is gone.
enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

template <>
struct EnumTraits<TouchPhase> {
    static constexpr EnumMember<TouchPhase> members[] = {
        {TouchPhase::Began, "Began"},   {TouchPhase::Moved, "Moved"},
        {TouchPhase::Stationary, "Stationary"}, {TouchPhase::Ended, "Ended"},
        {TouchPhase::Canceled, "Canceled"},
    };
};

struct Touch {
    int fingerId = 0;  // small number, stable while the finger is down, reused after
    Vector2 position;
    Vector2 deltaPosition;  // since the previous frame; zero on Began
    TouchPhase phase = TouchPhase::Began;
};

}  // namespace sky
