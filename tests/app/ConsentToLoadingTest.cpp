// The app run headless from its start scene, the consent scene, through to
// "LoadingScene": with an earlier acceptance of the privacy policy, and with
// a consent plug-in that shows its form; without either it waits for the
// player on the privacy screen.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <unistd.h>

#include "app/GameApp.h"
#include "engine/log/Log.h"
#include "engine/storage/PlayerPrefs.h"
#include "framework/SystemsManager.h"
#include "sdk/consent/DrovikCmp.h"
#include "sdk/platform/NativeBridge.h"
#include "services/ConsentStatus.h"

namespace sky {
namespace {

// The plug-in answers on its own thread while the headless loop runs as
// fast as it can: enough frames that a slow thread start cannot outrun it.
constexpr int kFrames = 300000;

class ConsentToLoadingTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = std::filesystem::temp_directory_path() /
              ("sky-app-consent-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        SystemsManager::ResetRegistry();
        ConsentStatus::ResetForTesting();
        InstallDrovikCmp(NativeBridge::Instance(), DrovikCmpScript{});  // the desktop plug-in: no form
    }
    void TearDown() override {
        PlayerPrefs::Close();
        Log::SetFileDirectory({});
        SystemsManager::ResetRegistry();
        ConsentStatus::ResetForTesting();
        InstallDrovikCmp(NativeBridge::Instance(), DrovikCmpScript{});
        std::filesystem::remove_all(dir);
    }
    int Run(int frames) {
        AppOptions o;
        o.headless = true;
        o.frames = frames;
        o.dataDir = dir.string();
        o.seed = 7;
        std::ostringstream out, err;
        const int code = RunGame(o, out, err);
        EXPECT_EQ(err.str(), "");
        PlayerPrefs::Open(dir);  // read back what the run stored
        return code;
    }
    // The services scene's analytics marks the first session as seen when
    // it starts: proof that "LoadingScene" ran.
    static bool ReachedLoadingScene() { return PlayerPrefs::GetInt("first_session", -1) == 0; }

    std::filesystem::path dir;
};

TEST_F(ConsentToLoadingTest, EarlierAcceptanceGoesOnToTheServicesScene) {
    PlayerPrefs::Open(dir);
    PlayerPrefs::SetInt("PlayerConsent", 1);
    PlayerPrefs::Close();
    EXPECT_EQ(Run(kFrames), 0);
    EXPECT_TRUE(ReachedLoadingScene());
    EXPECT_EQ(PlayerPrefs::GetInt("EuropeanUser", -1), 0);
}

TEST_F(ConsentToLoadingTest, DismissedConsentFormGoesOnToTheServicesScene) {
    DrovikCmpScript form;
    form.formAvailable = true;
    InstallDrovikCmp(NativeBridge::Instance(), form);
    EXPECT_EQ(Run(kFrames), 0);
    EXPECT_TRUE(ReachedLoadingScene());
    EXPECT_EQ(PlayerPrefs::GetInt("EuropeanUser", -1), 1);
    EXPECT_EQ(PlayerPrefs::GetInt("PlayerConsent", 0), 0);
}

TEST_F(ConsentToLoadingTest, WithoutConsentThePrivacyScreenWaits) {
    // As many frames as the other cases, so the plug-in's answer has arrived.
    EXPECT_EQ(Run(kFrames), 0);
    EXPECT_FALSE(ReachedLoadingScene());
    EXPECT_EQ(PlayerPrefs::GetInt("EuropeanUser", -1), 0);
}

}  // namespace
}  // namespace sky
