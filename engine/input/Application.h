#pragma once
// Facts about the platform the game runs on. This build runs on desktops,
// so isMobilePlatform() is false unless a test switches it on to exercise
// the phone paths. isDebugBuild() is true in builds without NDEBUG (debug
// and sanitizer builds); tests may stand in for the other kind.
namespace sky {

class Application {
public:
    static bool isMobilePlatform();
    static void SetMobilePlatformForTesting(bool mobile);

    static bool isDebugBuild();
    static void SetDebugBuildForTesting(bool debug);
    // Back to the kind this binary was built as.
    static void ResetDebugBuildForTesting();
};

}  // namespace sky
