#pragma once
// Facts about the platform the game runs on. This build runs on desktops,
// so isMobilePlatform() is false unless a test switches it on to exercise
// the phone paths.
namespace sky {

class Application {
public:
    static bool isMobilePlatform();
    static void SetMobilePlatformForTesting(bool mobile);
};

}  // namespace sky
