/*
 * Fills the bridge with two classes holding static fields only; the activity is a NativeObject
 * stored as a field value.
 */
#include "sdk/platform/DesktopPlatform.h"

#include <memory>

#include "engine/core/World.h"
#include "sdk/platform/NativeBridge.h"
#include "sdk/platform/NativeObject.h"

namespace sky {

void InstallDesktopPlatform(NativeBridge& bridge) {
    bridge.DefineClass(std::string(platform::kBuildVersionClass))
        .SetStaticField(std::string(platform::kSdkIntField), platform::kDesktopSdkVersion);

    auto activity = std::make_shared<NativeObject>(std::string(platform::kActivityClass));
    activity->DefineMethod(std::string(platform::kMoveTaskToBack), [](std::span<const NativeValue>) -> NativeValue {
        // Without a current World nothing is asked to quit, yet the call still returns true.
        if (World* w = World::Current()) w->RequestQuit();
        return true;
    });
    bridge.DefineClass(std::string(platform::kPlayerClass))
        .SetStaticField(std::string(platform::kCurrentActivityField), std::move(activity));
}

}  // namespace sky
