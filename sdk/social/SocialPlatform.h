#pragma once
// Stand-in of the social-platform SDK, which the game only initialises.
namespace sky {

class SocialPlatform {
public:
    SocialPlatform() = delete;

    static void Initialize();
    static bool isInitialized();
    // Times Initialize was called in this process.
    static int initializeCount();
    static void ResetForTesting();
};

}  // namespace sky
