// Sound service: stored volumes and sound state read before the first frame
// and written back, decibel levels on the mixer's exposed parameters,
// volumes while sound is off, clamping, the two outputs, and the shipped
// sound table.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <limits>
#include <set>
#include <vector>

#include "engine/audio/AudioSystem.h"
#include "engine/audio/AudioTypes.h"
#include "engine/core/AssetDatabase.h"
#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "engine/storage/PlayerPrefs.h"
#include "framework/PlayerPrefsKeys.h"
#include "framework/RegisterFrameworkIoTypes.h"
#include "framework/SoundManager.h"

namespace sky {
namespace {

class SoundManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterAudioTypes(TypeRegistry::Global());
        RegisterFrameworkIoTypes(TypeRegistry::Global());
        PlayerPrefs::OpenInMemory();
        previousRoot = AssetDatabase::root();
        AssetDatabase::SetRoot(std::filesystem::path(SKYCASTER_SOURCE_DIR) / "assets");
        mixer = AssetDatabase::Load<AudioMixer>("audio/Mixer.json");
        holder = AssetDatabase::Load<SoundHolder>("audio/sounds/SoundHolder.json");
        // A fatal failure in SetUp keeps the test body from running with empty assets.
        ASSERT_TRUE(mixer && holder);
        // Fifty frames make a second, so playback times can be worked out from the number of
        // frames.
        world.SetFrameDelta(1.0f / 50.0f);
    }
    void TearDown() override {
        PlayerPrefs::Close();
        AssetDatabase::UnloadAll();
        AssetDatabase::SetRoot(previousRoot);
    }

    // The service with its two outputs; Start runs in the first frame.
    SoundManager& Service() {
        GameObject& go = GameObject::Create("Sound");
        theme = &GameObject::Create("Theme", &go.transform()).AddComponent<AudioSource>();
        effects = &GameObject::Create("Effects", &go.transform()).AddComponent<AudioSource>();
        SoundManager& s = go.AddComponent<SoundManager>();
        s.soundsHolder = holder;
        s.audioMixer = mixer;
        s.mainThemePlayer = Ref<AudioSource>(theme);
        s.gameEffectsPlayer = Ref<AudioSource>(effects);
        // The fields above must be set before this step, since Start reads the stored settings and
        // writes the mixer levels in it.
        world.Step();
        return s;
    }
    float Db(std::string_view parameter) const {
        // A value no test expects, so a parameter left unwritten cannot pass for a level.
        float v = 1000.0f;
        EXPECT_TRUE(mixer->GetFloat(parameter, v)) << parameter;
        return v;
    }
    // The fallbacks of -1 lie outside the expected volumes and states, so a key that was never
    // written fails the comparison.
    void ExpectStored(float music, float effectsVolume, int state) const {
        EXPECT_NEAR(PlayerPrefs::GetFloat(PlayerPrefsKeys::MusicVolumePrefsKey, -1.0f), music, 1e-6f);
        EXPECT_NEAR(PlayerPrefs::GetFloat(PlayerPrefsKeys::EffectsVolumePrefsKey, -1.0f), effectsVolume, 1e-6f);
        EXPECT_EQ(PlayerPrefs::GetInt(PlayerPrefsKeys::SoundStatePrefsKey, -1), state);
    }

    World world;
    std::filesystem::path previousRoot;
    Ref<AudioMixer> mixer;
    Ref<SoundHolder> holder;
    AudioSource* theme = nullptr;
    AudioSource* effects = nullptr;
};

// With nothing stored, start-up takes 0.2 for music, 0.5 for effects and sound on, and writes all
// three back without waiting for a change.
TEST_F(SoundManagerTest, FirstRunAppliesAndStoresTheDefaults) {
    SoundManager& s = Service();
    EXPECT_NEAR(Db("MusicVol"), -13.98f, 0.01f);
    EXPECT_NEAR(Db("EffectVol"), -6.02f, 0.01f);
    EXPECT_TRUE(s.GetSoundState());
    ExpectStored(0.2f, 0.5f, 1);
    EXPECT_FLOAT_EQ(s.GetSoundVolumeBytType(AudioSourceType::MainTheme), 0.2f);
    EXPECT_FLOAT_EQ(s.GetSoundVolumeBytType(AudioSourceType::Effects), 0.5f);
    // An output the service does not know reports a volume of 0.
    EXPECT_EQ(s.GetSoundVolumeBytType(static_cast<AudioSourceType>(30)), 0.0f);
}

TEST_F(SoundManagerTest, StoredSettingsAreRestored) {
    PlayerPrefs::SetFloat(PlayerPrefsKeys::MusicVolumePrefsKey, 0.8f);
    PlayerPrefs::SetFloat(PlayerPrefsKeys::EffectsVolumePrefsKey, 0.2f);
    PlayerPrefs::SetInt(PlayerPrefsKeys::SoundStatePrefsKey, 1);
    SoundManager& s = Service();
    EXPECT_NEAR(Db("MusicVol"), -1.94f, 0.01f);
    EXPECT_NEAR(Db("EffectVol"), -13.98f, 0.01f);
    EXPECT_TRUE(s.GetSoundState());
    ExpectStored(0.8f, 0.2f, 1);
}

// Only a stored 1 means on; the 2 stands for any other number and is replaced during start-up, not
// at the next switch.
TEST_F(SoundManagerTest, ASoundStateOtherThanOneStartsOffAndIsRewrittenAsZero) {
    PlayerPrefs::SetInt(PlayerPrefsKeys::SoundStatePrefsKey, 2);
    SoundManager& s = Service();
    EXPECT_FALSE(s.GetSoundState());
    EXPECT_EQ(Db("MusicVol"), -80.0f);
    EXPECT_EQ(Db("EffectVol"), -80.0f);
    ExpectStored(0.2f, 0.5f, 0);  // the volumes are kept
}

TEST_F(SoundManagerTest, VolumesSetWhileOffAreStoredAndAppliedWhenSwitchedOn) {
    SoundManager& s = Service();
    s.SwitchSoundState(false);
    ExpectStored(0.2f, 0.5f, 0);
    s.SetEffectsVolume(0.8f);
    EXPECT_EQ(Db("EffectVol"), -80.0f);
    ExpectStored(0.2f, 0.8f, 0);
    // Switching on takes the level from the volume set in between, 0.8 giving -1.94 dB, and not
    // from the 0.5 in force when sound went off.
    s.SwitchSoundState(true);
    EXPECT_NEAR(Db("EffectVol"), -1.94f, 0.01f);
    EXPECT_NEAR(Db("MusicVol"), -13.98f, 0.01f);
    ExpectStored(0.2f, 0.8f, 1);
}

// The stored value is the volume after clamping, expected both in the preferences and from the
// service.
struct VolumeCase {
    const char* name;
    float volume;
    float dB;
    float stored;
};

// Not a number compares false with both limits and would slip through a plain clamp, yet it has to
// end as 0; infinity ends as 1 like other values above the range.
TEST_F(SoundManagerTest, VolumesAreClampedBeforeTheDecibelConversion) {
    SoundManager& s = Service();
    const VolumeCase cases[] = {
        {"zero is silence", 0.0f, -80.0f, 0.0f},
        {"full volume", 1.0f, 0.0f, 1.0f},
        {"half", 0.5f, -6.0206f, 0.5f},
        {"above 1", 1.5f, 0.0f, 1.0f},
        {"below 0", -0.3f, -80.0f, 0.0f},
        {"not a number", std::numeric_limits<float>::quiet_NaN(), -80.0f, 0.0f},
        {"infinity", std::numeric_limits<float>::infinity(), 0.0f, 1.0f},
    };
    for (const VolumeCase& c : cases) {
        SCOPED_TRACE(c.name);
        s.SetMusicVolume(c.volume);
        s.SetEffectsVolume(c.volume);
        EXPECT_NEAR(Db("MusicVol"), c.dB, 1e-3f);
        EXPECT_NEAR(Db("EffectVol"), c.dB, 1e-3f);
        // Compared exactly, since the clamped values 0, 0.5 and 1 all have exact float forms.
        EXPECT_EQ(PlayerPrefs::GetFloat(PlayerPrefsKeys::MusicVolumePrefsKey, -1.0f), c.stored);
        EXPECT_EQ(s.GetSoundVolumeBytType(AudioSourceType::Effects), c.stored);
    }
    // A volume this small would come to about -885 dB, so the floor has to apply to tiny positive
    // values and not just to zero.
    EXPECT_EQ(SoundManager::VolumeToDecibels(4.0f * std::numeric_limits<float>::denorm_min()), -80.0f);
}

// Sum of the next samples of the world's mix.
std::vector<float> Mix(World& world, int frames) {
    std::vector<float> out(static_cast<std::size_t>(frames), 0.0f);
    world.System<AudioSystem>().MixInto(out.data(), frames);
    return out;
}

TEST_F(SoundManagerTest, EffectsOverlapAndTheMainThemeRestarts) {
    SoundManager& s = Service();
    s.PlayClip(SoundType::CoinDing, AudioSourceType::Effects);
    const std::vector<float> one = Mix(world, 256);
    // Without this stop the rest of the first clip would still sound and add to the second
    // measurement.
    effects->Stop();
    s.PlayClip(SoundType::CoinDing, AudioSourceType::Effects);
    s.PlayClip(SoundType::CoinDing, AudioSourceType::Effects);
    const std::vector<float> two = Mix(world, 256);
    float peak = 0.0f;
    for (std::size_t i = 0; i < one.size(); ++i) {
        // Two copies started together add up to twice the sample of one; had the second call
        // restarted the clip, the two mixes would be equal.
        EXPECT_NEAR(two[i], 2.0f * one[i], 1e-5f);
        peak = std::max(peak, std::abs(one[i]));
    }
    // Rules out a silent mix, for which the comparison above would hold without proving anything.
    EXPECT_GT(peak, 0.0f);
    s.StopClip();
    EXPECT_FALSE(effects->isPlaying());

    s.PlayClip(SoundType::None, AudioSourceType::Effects);
    EXPECT_FALSE(effects->isPlaying());
    s.PlayClip(SoundType::Jump, static_cast<AudioSourceType>(0));
    EXPECT_FALSE(effects->isPlaying());
    EXPECT_FALSE(theme->isPlaying());

    s.PlayMainTheme();
    EXPECT_EQ(theme->clip(), holder->GetSoundByName(SoundType::MainTheme));
    EXPECT_TRUE(theme->isPlaying());
    // Ten frames of a fiftieth of a second are 0.2 seconds, so the position is well past zero
    // before the theme is replaced.
    world.StepFrames(10);
    EXPECT_GT(theme->time(), 0.1f);
    s.PlayClip(SoundType::LvlUp, AudioSourceType::MainTheme);  // replaces the theme from the start
    EXPECT_EQ(theme->clip(), holder->GetSoundByName(SoundType::LvlUp));
    EXPECT_EQ(theme->time(), 0.0f);
    EXPECT_FALSE(effects->isPlaying());
}

// Each part the service may lack: the rest keeps working, nothing is
// logged, and the missing part is simply not used.
TEST_F(SoundManagerTest, MissingPartsAreSkipped) {
    enum class Missing { SoundTable, Mixer, ThemeOutput, EffectsOutput };
    for (const Missing missing : {Missing::SoundTable, Missing::Mixer, Missing::ThemeOutput, Missing::EffectsOutput}) {
        SCOPED_TRACE(static_cast<int>(missing));
        // Each round starts from the defaults; the music volume of 0.5 stored by the round before
        // would otherwise set the start-up level.
        PlayerPrefs::DeleteAll();
        // Opened before the service so that messages from its start-up are caught too.
        LogCapture log;
        SoundManager& s = Service();
        // The service has started complete and loses the part only now, which is why the start-up
        // levels are already in the mixer.
        switch (missing) {
            case Missing::SoundTable: s.soundsHolder = Ref<SoundHolder>(); break;
            case Missing::Mixer: s.audioMixer = Ref<AudioMixer>(); break;
            case Missing::ThemeOutput: s.mainThemePlayer = Ref<AudioSource>(); break;
            case Missing::EffectsOutput: s.gameEffectsPlayer = Ref<AudioSource>(); break;
        }
        s.SetMusicVolume(0.5f);
        s.PlayMainTheme();
        s.PlayClip(SoundType::CoinDing, AudioSourceType::Effects);

        // Volumes are stored whatever is missing; a mixer let go keeps the start-up level.
        ExpectStored(0.5f, 0.5f, 1);
        EXPECT_NEAR(Db("MusicVol"), missing == Missing::Mixer ? -13.98f : -6.02f, 0.01f);
        // Without the table the theme output is asked to play nothing.
        EXPECT_EQ(theme->isPlaying(), missing != Missing::SoundTable && missing != Missing::ThemeOutput);
        if (missing == Missing::SoundTable) {
            EXPECT_FALSE(theme->clip());
        }
        // The fixture's own pointers still reach the sources after the service has let go of them.
        EXPECT_EQ(effects->isPlaying(), missing != Missing::SoundTable && missing != Missing::EffectsOutput);
        s.StopClip();
        EXPECT_FALSE(effects->isPlaying());
        EXPECT_TRUE(log.Lines().empty()) << log.Lines().front().text;
        // The two outputs are children of this object and go with it, so the next round builds a
        // fresh set.
        DestroyImmediate(&s.gameObject());
    }
    EXPECT_FALSE(holder->GetSoundByName(static_cast<SoundType>(20)));
}

TEST_F(SoundManagerTest, TheShippedTableHasASynthesisedClipForEverySound) {
    std::set<SoundType> seen;
    // insert reports false for a sound already seen, so a name listed twice in the table fails
    // here.
    for (const SoundEntry& e : holder->Entries) EXPECT_TRUE(seen.insert(e.SoundName()).second) << EnumName(e.soundName);
    for (const auto& m : EnumMembers<SoundType>()) {
        // None must have no entry, which the last check confirms, so it is left out of the search
        // for clips.
        if (m.value == SoundType::None) continue;
        const Ref<AudioClip> clip = holder->GetSoundByName(m.value);
        ASSERT_TRUE(clip) << m.name;
        EXPECT_GT(clip->samples(), 0) << m.name;
        EXPECT_GT(clip->recipe().duration, 0.0f) << m.name;
    }
    EXPECT_FALSE(seen.contains(SoundType::None));
}

}  // namespace
}  // namespace sky
