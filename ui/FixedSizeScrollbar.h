#pragma once
// A scroll bar whose handle keeps a fixed share of the track, whatever its
// scroll view sets: restored whenever its rectangle changes size and
// whenever its value is set without notification. Without a handle it is
// left alone.
#include "engine/core/TypeBuilder.h"
#include "engine/ui/Scrollbar.h"

namespace sky {

class FixedSizeScrollbar : public Scrollbar {
public:
    static void Describe(TypeBuilder<FixedSizeScrollbar>& t);

    float fixedHandleSize = 0.1f;  // share of the track

    void SetValueWithoutNotify(float input) override;

protected:
    void OnRectTransformDimensionsChange() override;

private:
    void RestoreHandleSize();
};

}  // namespace sky
