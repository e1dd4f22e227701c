#pragma once
// Stand-in of the phone's haptic feedback. A desktop has no vibration motor,
// so a tap does nothing but count; tests read the count.
namespace sky {

class Haptics {
public:
    Haptics() = delete;

    // A light impact, as on collecting a pickup.
    static void LightImpact();
    // Light impacts asked for since start (or the last reset).
    static int lightImpactCount();
    static void ResetForTesting();
};

}  // namespace sky
