// Wiping the store mid-run: the services of the shipped "LoadingScene" that
// keep stored values in memory take the values of an empty store when the
// ProgressWiped channel is raised, and none of the wiped keys is written
// back from memory, neither by the next frames nor at quit.
#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/AssetDatabase.h"
#include "engine/core/SceneManager.h"
#include "engine/log/Log.h"
#include "engine/core/WorldFind.h"
#include "engine/input/InputSystem.h"
#include "flow/IGameController.h"
#include "framework/EventSO.h"
#include "framework/SoundManager.h"
#include "sdk/ads/AdMediation.h"
#include "services/AdsManager.h"
#include "services/GameplayTrackingManager.h"
#include "tests/services/ServicesTestSupport.h"

namespace sky::test {
namespace {

class ProgressWipedTest : public ServicesTest {
protected:
    void SetUp() override {
        ServicesTest::SetUp();
        previousRoot_ = AssetDatabase::root();
        AssetDatabase::SetRoot(std::filesystem::path(SKYCASTER_SOURCE_DIR) / "assets");
        InputSystem::SetDefaultAxesFile(std::filesystem::path(SKYCASTER_SOURCE_DIR) / "assets/input/axes.json");
    }
    void TearDown() override {
        world.reset();
        AssetDatabase::UnloadAll();
        AssetDatabase::SetRoot(previousRoot_);
        InputSystem::SetDefaultAxesFile({});
        ServicesTest::TearDown();
    }
    template <class T>
    T& Find() const {
        T* found = world->FindObjectOfType<T>(true);
        EXPECT_NE(found, nullptr);
        return *found;
    }
    static void Raise(const char* channel) { AssetDatabase::Load<EventSO>(channel)->Invoke(); }

    std::filesystem::path previousRoot_;
};

// The keys the services cache, with an earlier run's values.
const std::vector<std::pair<const char*, int>> kCachedInts = {
    {"ThorHammerOfferAccepted", 1}, {"CapAmericaShieldOfferAccepted", 1}, {"AMTSecondIntervals", 5},
    {"AMTMinuteIntervals", 2},      {"AMTBlockSecondAnalytics", 0},       {"AMTBlockMinuteAnalytics", 0},
    {"CutOffAmt", 1},               {"SoundState", 0},
};
const std::vector<std::pair<const char*, float>> kCachedFloats = {{"MusicVolume", 0.9f}, {"EffectsVolume", 0.7f}};

TEST_F(ProgressWipedTest, WipedKeysDoNotComeBackFromMemory) {
    for (const auto& [key, value] : kCachedInts) PlayerPrefs::SetInt(key, value);
    for (const auto& [key, value] : kCachedFloats) PlayerPrefs::SetFloat(key, value);
    LogCapture log;
    ASSERT_NE(world->System<SceneManager>().LoadScene("LoadingScene"), nullptr);
    world->StepFrames(4);

    // Before the wipe the caches hold the earlier run's values: the offers are
    // taken, and the tracker counts on from 5.
    AdsManager& ads = Find<AdsManager>();
    GameplayTrackingManager& tracker = Find<GameplayTrackingManager>();
    SoundManager& sound = Find<SoundManager>();
    AdMediation& sdk = world->System<AdMediation>();
    sdk.SetPresentation(AdPresentation::Scripted);
    tracker.sceneForTrackingNames = {Find<IGameController>().GetCurrentLevelName()};
    Raise("data/services/LevelLoadedEvent.json");
    world->StepSeconds(10.5f);
    ASSERT_EQ(PlayerPrefs::GetInt("AMTSecondIntervals"), 6);
    ads.ShowAdsForThorWeapon();
    EXPECT_EQ(sdk.showRequests(AdUnitKind::Rewarded), 0);
    EXPECT_FALSE(sound.GetSoundState());

    PlayerPrefs::DeleteAll();
    Raise("data/flow/ProgressWiped.json");
    world->StepSeconds(1.0f);  // the game controller reloads the first level meanwhile
    auto expectNotStored = [](const std::vector<const char*>& keys, const char* when) {
        for (const char* key : keys) EXPECT_FALSE(PlayerPrefs::HasKey(key)) << key << " " << when;
    };
    expectNotStored({"ThorHammerOfferAccepted", "CapAmericaShieldOfferAccepted", "AMTSecondIntervals",
                     "AMTMinuteIntervals", "AMTBlockSecondAnalytics", "AMTBlockMinuteAnalytics", "CutOffAmt",
                     "SoundState", "MusicVolume", "EffectsVolume"},
                    "after the wipe");
    EXPECT_FALSE(ads.thorHammerOfferAccepted());
    EXPECT_FALSE(ads.capAmericaShieldOfferAccepted());
    EXPECT_EQ(tracker.secondIntervals(), 0);
    EXPECT_EQ(tracker.minuteIntervals(), 0);
    EXPECT_FALSE(tracker.blockSecondsAnalytics());
    EXPECT_FALSE(tracker.blockMinutesAnalytics());
    EXPECT_FALSE(tracker.hasAmtCutOff());
    EXPECT_TRUE(sound.GetSoundState());
    EXPECT_FLOAT_EQ(sound.GetSoundVolumeBytType(AudioSourceType::MainTheme), SoundManager::DefaultMusicVolume);
    EXPECT_FLOAT_EQ(sound.GetSoundVolumeBytType(AudioSourceType::Effects), SoundManager::DefaultEffectVolume);

    // A new game from here: a level load starts the series over (the cut-off
    // pair, then interval 1, never the old 7); the hammer offer is open again.
    analytics.Clear();
    Raise("data/services/LevelLoadedEvent.json");
    world->StepSeconds(11.0f);
    EXPECT_EQ(PlayerPrefs::GetInt("AMTSecondIntervals"), 1);
    EXPECT_EQ(PlayerPrefs::GetInt("CutOffAmt"), 1);
    const auto events = Events();
    EXPECT_NE(std::find(events.begin(), events.end(), "ret_by_sec(Interval:int=0, SecondsPlay:int=0)"), events.end());
    EXPECT_NE(std::find(events.begin(), events.end(), "ret_by_sec(Interval:int=1, SecondsPlay:float=10)"), events.end());

    // Nothing writes the offers or the sound settings back at quit either.
    world->Quit();
    expectNotStored({"ThorHammerOfferAccepted", "CapAmericaShieldOfferAccepted", "SoundState", "MusicVolume",
                     "EffectsVolume"},
                    "at quit");
    ads.ShowAdsForThorWeapon();
    EXPECT_EQ(sdk.showRequests(AdUnitKind::Rewarded), 1);
    EXPECT_EQ(log.Count(LogLevel::Error), 0u) << log.Lines().front().text;
}

}  // namespace
}  // namespace sky::test
