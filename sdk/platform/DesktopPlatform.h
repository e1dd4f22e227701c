#pragma once
// The desktop stand-in of the phone platform's classes: the system version
// is 0, and the current activity's "moveTaskToBack" quits the game cleanly
// (asks the current World to quit), since a desktop window has no task to
// send to the background.
#include <string_view>

namespace sky {

class NativeBridge;

namespace platform {
inline constexpr std::string_view kBuildVersionClass = "android.os.Build$VERSION";
inline constexpr std::string_view kSdkIntField = "SDK_INT";
// The engine's player class that keeps the running activity.
inline constexpr std::string_view kPlayerClass = "sky.platform.GamePlayer";
inline constexpr std::string_view kCurrentActivityField = "currentActivity";
inline constexpr std::string_view kActivityClass = "android.app.Activity";
inline constexpr std::string_view kMoveTaskToBack = "moveTaskToBack";
inline constexpr int kDesktopSdkVersion = 0;
}  // namespace platform

// Defines the desktop classes on the bridge (replacing same-named ones).
void InstallDesktopPlatform(NativeBridge& bridge);

}  // namespace sky
