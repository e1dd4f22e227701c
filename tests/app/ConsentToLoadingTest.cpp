// The app run headless from its start scene, the consent scene, through to
// "LoadingScene": with an earlier acceptance of the privacy policy, and with
// a consent plug-in that shows its form; without either it waits for the
// player on the privacy screen.
#include "tests/app/AppTestSupport.h"

namespace sky::test {
namespace {

// The plug-in answers on the game clock: a few frames settle consent.
constexpr int kFrames = 10;

using ConsentToLoadingTest = AppRunTest;

TEST_F(ConsentToLoadingTest, EarlierAcceptanceGoesOnToTheServicesScene) {
    Store("PlayerConsent", 1);
    EXPECT_EQ(RunFrames(kFrames), 0);
    EXPECT_TRUE(ReachedLoadingScene());
    EXPECT_EQ(PlayerPrefs::GetInt("EuropeanUser", -1), 0);
}

TEST_F(ConsentToLoadingTest, DismissedConsentFormGoesOnToTheServicesScene) {
    DrovikCmpScript form;
    form.formAvailable = true;
    InstallDrovikCmp(NativeBridge::Instance(), form);
    EXPECT_EQ(RunFrames(kFrames), 0);
    EXPECT_TRUE(ReachedLoadingScene());
    EXPECT_EQ(PlayerPrefs::GetInt("EuropeanUser", -1), 1);
    EXPECT_EQ(PlayerPrefs::GetInt("PlayerConsent", 0), 0);
}

TEST_F(ConsentToLoadingTest, WithoutConsentThePrivacyScreenWaits) {
    EXPECT_EQ(RunFrames(kFrames), 0);
    EXPECT_FALSE(ReachedLoadingScene());
    EXPECT_EQ(PlayerPrefs::GetInt("EuropeanUser", -1), 0);
}

}  // namespace
}  // namespace sky::test
