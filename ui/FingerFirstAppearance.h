#pragma once
// A one-time finger hint on a control: it shows once its object has been
// active for firstTimeShowDelay seconds of game time in a run, until the
// player first taps the control (stored for good). The control stays usable.
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeBuilder.h"

namespace sky {

class Image;

class FingerFirstAppearance : public MonoBehaviour {
public:
    static constexpr const char* ShowRewardFingerPointerFirstTimeKey = "ShowRewardFingerPointerFirstTimeKey";

    static void Describe(TypeBuilder<FingerFirstAppearance>& t);

    Ref<Image> fingerImage;
    float firstTimeShowDelay = 2.0f;

    // Bound to the control it decorates.
    void OnClick();

    bool shownOnce() const { return wasShown; }

protected:
    void Start() override;
    void Update() override;

private:
    bool wasShown = false;
};

}  // namespace sky
