/*
 * Checks how audio content comes into being: synthesized recipes, 16-bit WAV files, clip and mixer
 * assets, and the AudioSource fields that refer to them. The plain tests call the synthesizer, the
 * recipe codec and the mixer factory directly, without files. The fixture tests write small files
 * into a folder of their own, make it the global asset root and load through it. Failure cases
 * check the error text, a file name or JSON path, as well as the refusal itself. The last test
 * points the same global root at the source tree's assets and puts it back afterwards.
 */
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

#include <gtest/gtest.h>

#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioTypes.h"
#include "engine/core/AssetDatabase.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"

namespace sky {
namespace {

namespace fs = std::filesystem;

// ---- Recipes --------------------------------------------------------------

ClipRecipe Recipe(Waveform wave, float frequency, float duration) {
    // Envelope, sweep and volume keep the defaults of ClipRecipe. The shape test leans on them: a
    // sine that reaches 1.0 at sample 25 needs full volume and no attack.
    ClipRecipe r;
    r.wave = wave;
    r.frequency = frequency;
    r.duration = duration;
    return r;
}

TEST(ClipRecipe, WaveformsHaveTheirShape) {
    // 441 Hz: one cycle is exactly 100 samples.
    auto sine = Recipe(Waveform::Sine, 441, 0.1f).Synthesize();
    ASSERT_EQ(sine.size(), 4410u);
    // Samples 0, 25 and 75 are phases 0, a quarter and three quarters of the cycle, where a sine
    // is 0, 1 and -1.
    EXPECT_NEAR(sine[0], 0.0f, 1e-6f);
    EXPECT_NEAR(sine[25], 1.0f, 1e-5f);
    EXPECT_NEAR(sine[75], -1.0f, 1e-5f);

    auto square = Recipe(Waveform::Square, 441, 0.1f).Synthesize();
    // Sample 10 lies in the high first half of the 100-sample cycle, sample 60 in the low second
    // half.
    EXPECT_EQ(square[10], 1.0f);
    EXPECT_EQ(square[60], -1.0f);

    auto saw = Recipe(Waveform::Saw, 441, 0.1f).Synthesize();
    // The saw rises as 2 * phase - 1: phase 0 gives -1, 0.5 gives 0 and 0.99 gives 0.98, just
    // before it drops back.
    EXPECT_NEAR(saw[0], -1.0f, 1e-6f);
    EXPECT_NEAR(saw[50], 0.0f, 1e-5f);
    EXPECT_NEAR(saw[99], 0.98f, 1e-4f);

    // At 44100 Hz a cycle is one sample long, so the noise may take a new value on each sample.
    auto white = Recipe(Waveform::Noise, 44100, 0.1f).Synthesize();
    EXPECT_EQ(white, Recipe(Waveform::Noise, 44100, 0.1f).Synthesize()) << "noise repeats exactly";
    int changes = 0;
    for (std::size_t i = 1; i < white.size(); ++i) {
        EXPECT_LE(std::fabs(white[i]), 1.0f);
        changes += white[i] != white[i - 1];
    }
    // There are 4409 neighbouring pairs; the margin leaves room for two equal values in a row.
    EXPECT_GT(changes, 4000);
    auto rumble = Recipe(Waveform::Noise, 441, 0.1f).Synthesize();
    // Samples 1 and 99 share the first 100-sample cycle; sample 100 opens the second and draws a
    // new value.
    EXPECT_EQ(rumble[1], rumble[99]) << "low-rate noise holds each value for a cycle";
    EXPECT_NE(rumble[99], rumble[100]);
}

TEST(ClipRecipe, EnvelopeAndSweep) {
    ClipRecipe r = Recipe(Waveform::Square, 441, 0.1f);
    r.attack = 0.01f;  // 441 samples
    r.decay = 0.02f;   // the last 882 samples
    r.volume = 0.5f;
    auto s = r.Synthesize();
    EXPECT_EQ(s[0], 0.0f);
    // Halfway up the attack: 220/441 of the volume 0.5 is about 0.249. The sample is 20 into its
    // cycle, in the high half, so its sign is positive.
    EXPECT_NEAR(s[220], 0.5f * 220.0f / 441.0f, 1e-4f);
    // Past the attack (441) and before the decay, which starts at 4410 - 882 = 3528, so the plain
    // volume shows.
    EXPECT_NEAR(s[1010], 0.5f, 1e-6f);
    // Halfway through the decay, half of 0.5 is left. Sample 3969 falls in the low half of its
    // cycle, hence the fabs.
    EXPECT_NEAR(std::fabs(s[4410 - 441]), 0.25f, 1e-3f);
    // The last sample is one step away from zero, about 0.5 / 882 = 0.0006.
    EXPECT_LT(std::fabs(s.back()), 0.001f);

    // A sweep from 441 Hz up to 1323 Hz: more cycles in the second half.
    ClipRecipe up = Recipe(Waveform::Square, 441, 0.2f);
    up.sweep = 882;
    auto sw = up.Synthesize();
    // Counts sign changes between neighbours, two per cycle of a square wave. Starting at from + 1
    // keeps sw[i - 1] inside the range.
    auto flips = [&](std::size_t from, std::size_t to) {
        int n = 0;
        for (std::size_t i = from + 1; i < to; ++i) n += (sw[i] > 0) != (sw[i - 1] > 0);
        return n;
    };
    // A linear sweep averages 661.5 Hz in the first 0.1 s and 1102.5 Hz in the second: about 132
    // flips against 220, and the bound is 132 * 3 / 2 = 198. A constant frequency would fail.
    EXPECT_GT(flips(sw.size() / 2, sw.size()), flips(0, sw.size() / 2) * 3 / 2);
}

TEST(ClipRecipe, BadRecipesAreLoadErrors) {
    struct Case {
        const char* json;
        const char* where;
    };
    // Values that break a rule of the recipe as a whole are reported at the recipe itself, "$:",
    // such as an attack and decay that add up to 0.16 s in a 0.1 s clip. An unknown wave name, an
    // unknown key or a wrong JSON type is reported at its own key.
    const Case cases[] = {
        {R"({"frequency": 440})", "$:"},
        {R"({"duration": 0})", "$:"},
        {R"({"duration": 31})", "$:"},
        {R"({"duration": 0.1, "frequency": 0})", "$:"},
        {R"({"duration": 0.1, "volume": 1.5})", "$:"},
        {R"({"duration": 0.1, "attack": 0.08, "decay": 0.08})", "$:"},
        {R"({"duration": 0.1, "wave": "triangle"})", "$.wave:"},
        {R"({"duration": 0.1, "pitch": 2})", "$.pitch:"},
        {R"({"duration": "long"})", "$.duration:"},
        {R"([0.1])", "$:"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        // A fresh context per case keeps the errors of one recipe out of the next one's text.
        LoadContext ctx("clip.json");
        ClipRecipe r;
        EXPECT_FALSE(FieldCodec<ClipRecipe>::Read(r, Json::parse(c.json), ctx));
        EXPECT_NE(ctx.ErrorText().find(std::string("clip.json: ") + c.where), std::string::npos) << ctx.ErrorText();
        // Several cases carry a duration of 0.1 that is fine by itself, so the 0 here shows that a
        // refused recipe leaves the target untouched.
        EXPECT_EQ(r.duration, 0.0f);
    }
    std::string error;
    // Recipes built in code pass the same kind of check without a JSON context, and the reason
    // comes back in the string.
    EXPECT_FALSE(AudioClip::FromRecipe("bad", Recipe(Waveform::Sine, 440, -1), error));
    EXPECT_NE(error.find("duration"), std::string::npos);
}

// ---- WAV --------------------------------------------------------------------

void WriteWav16(const fs::path& file, int rate, int channels, const std::vector<std::int16_t>& interleaved) {
    // Writes a 44-byte header and then the samples. The numbers go out as raw memory, so the file
    // is a valid WAV on a little-endian machine. The interleaved vector holds one value per
    // channel and frame: 4410 stereo frames are 8820 values, or 17640 data bytes.
    std::ofstream out(file, std::ios::binary);
    auto u32 = [&](std::uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](std::uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    const auto dataBytes = static_cast<std::uint32_t>(interleaved.size() * 2);
    out.write("RIFF", 4);
    // The RIFF size leaves out its own first 8 bytes: 4 for "WAVE", 24 for the format chunk and 8
    // for the data chunk header make 36.
    u32(36 + dataBytes);
    out.write("WAVEfmt ", 8);
    u32(16);
    // Format tag 1 is uncompressed PCM.
    u16(1);
    u16(static_cast<std::uint16_t>(channels));
    u32(static_cast<std::uint32_t>(rate));
    // Bytes per second, followed by bytes per frame; both must agree with the channel count and
    // the 2-byte samples.
    u32(static_cast<std::uint32_t>(rate * channels * 2));
    u16(static_cast<std::uint16_t>(channels * 2));
    u16(16);
    out.write("data", 4);
    u32(dataBytes);
    out.write(reinterpret_cast<const char*>(interleaved.data()), dataBytes);
}

// Fixture for tests that need real files. The type registry and the asset database are global, so
// the constructor sets them up before a test body loads anything, and the destructor resets the
// database for a later test in the same process.
class AudioFilesTest : public ::testing::Test {
protected:
    AudioFilesTest() {
        fs::create_directories(dir);
        RegisterAudioTypes(TypeRegistry::Global());
        AssetDatabase::SetRoot(dir);
    }
    ~AudioFilesTest() override {
        // Unloading comes first, while the root and its files still exist. The world is a member
        // and is destroyed after this body, so sources in it are still alive when their assets are
        // unloaded.
        AssetDatabase::UnloadAll();
        AssetDatabase::SetRoot("assets");
        fs::remove_all(dir);
    }
    // The temporary stream is closed at the end of the statement, so the text is on disk before
    // the next line of a test loads it.
    void Write(const std::string& name, const std::string& text) { std::ofstream(dir / name) << text; }

    // One folder per test process: ctest runs tests in parallel.
    fs::path dir = fs::temp_directory_path() /
                   ("skycaster_audio_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) +
                    "_" + std::to_string(getpid()));
    World world;
};

TEST_F(AudioFilesTest, WavIsMixedDownAndResampled) {
    // 0.1 s of stereo at 44100 Hz: left 0.5, right 0 → mono 0.25.
    std::vector<std::int16_t> stereo;
    for (int i = 0; i < 4410; ++i) {
        // 16384 / 32768 is 0.5 of full scale; averaged with the silent right channel it becomes
        // 0.25.
        stereo.push_back(16384);
        stereo.push_back(0);
    }
    WriteWav16(dir / "stereo.wav", 44100, 2, stereo);
    std::string error;
    auto clip = AudioClip::LoadWav(dir / "stereo.wav", error);
    ASSERT_TRUE(clip) << error;
    // samples() counts mono samples: 4410, not the 8820 values in the file.
    EXPECT_EQ(clip->samples(), 4410);
    EXPECT_NEAR(clip->data()[100], 0.25f, 1e-3f);

    // 22050 Hz mono doubles its sample count.
    WriteWav16(dir / "low.wav", 22050, 1, std::vector<std::int16_t>(2205, 8192));
    clip = AudioClip::LoadWav(dir / "low.wav", error);
    ASSERT_TRUE(clip) << error;
    // 2205 samples at 22050 Hz last 0.1 s. The tolerance of 0.002 s, about 88 output samples,
    // leaves the resampler some freedom at the ends.
    EXPECT_NEAR(clip->length(), 0.1f, 0.002f);
    // The input is constant at 8192 / 32768 = 0.25, and the middle lies far from the ends, where a
    // resampler may ramp.
    EXPECT_NEAR(clip->data()[clip->samples() / 2], 0.25f, 1e-2f);
}

TEST_F(AudioFilesTest, BrokenWavIsAnError) {
    // The RIFF and WAVE tags stand in their proper places, so checking the tags alone would accept
    // this file; the chunks after them are missing.
    Write("junk.wav", "RIFF????WAVEnothing here");
    std::string error;
    EXPECT_FALSE(AudioClip::LoadWav(dir / "junk.wav", error));
    EXPECT_NE(error.find("junk.wav"), std::string::npos);
    EXPECT_FALSE(AudioClip::LoadWav(dir / "absent.wav", error));
    EXPECT_NE(error.find("absent.wav"), std::string::npos);
}

TEST_F(AudioFilesTest, ClipAssetsFromRecipesAndFiles) {
    Write("Beep.json", R"({"type": "AudioClip", "fields": {"recipe": {"wave": "sine", "frequency": 441, "duration": 0.5}}})");
    WriteWav16(dir / "tone.wav", 44100, 1, std::vector<std::int16_t>(441, 16384));
    Write("Tone.json", R"({"type": "AudioClip", "fields": {"file": "tone.wav"}})");
    Write("Broken.json", R"({"type": "AudioClip", "fields": {"recipe": {"duration": 0.5, "volume": 2}}})");
    Write("NoFile.json", R"({"type": "AudioClip", "fields": {"file": "none.wav"}})");

    auto beep = AssetDatabase::Load<AudioClip>("Beep.json");
    ASSERT_TRUE(beep);
    EXPECT_EQ(beep->samples(), 22050);
    EXPECT_NEAR(beep->data()[25], 1.0f, 1e-5f);
    // Compares the addresses: the second load must return the cached clip, not an equal copy.
    EXPECT_EQ(beep.Get(), AssetDatabase::Load<AudioClip>("Beep.json").Get()) << "one instance per path";

    auto tone = AssetDatabase::Load<AudioClip>("Tone.json");
    ASSERT_TRUE(tone);
    EXPECT_EQ(tone->samples(), 441);

    std::string error;
    EXPECT_FALSE(AssetDatabase::TryLoad<AudioClip>("Broken.json", error));
    // A volume of 2 breaks a rule of the recipe, so the path ends at the recipe object; a missing
    // WAV is reported at the "file" field.
    EXPECT_NE(error.find("$.fields.recipe"), std::string::npos) << error;
    EXPECT_FALSE(AssetDatabase::TryLoad<AudioClip>("NoFile.json", error));
    EXPECT_NE(error.find("$.fields.file"), std::string::npos) << error;
}

// ---- Mixer --------------------------------------------------------------------

TEST(AudioMixer, DecibelsAndExposedParameters) {
    // Gain is 10^(dB / 20). By that formula -80 dB would be 0.0001, ten times the tolerance, so
    // the row proves that -80 and below are cut to true silence.
    const struct {
        float dB, gain;
    } table[] = {{0, 1}, {-6.0206f, 0.5f}, {-20, 0.1f}, {20, 10}, {-80, 0}, {-200, 0}};
    for (const auto& row : table) EXPECT_NEAR(AudioMixer::DecibelsToGain(row.dB), row.gain, 1e-5f) << row.dB;

    std::string error;
    // Group settings are listed as name, parent, volume in dB and exposed parameter name. Master
    // has no exposed name here.
    auto mixer = AudioMixer::Create("m", {{"Master", "", -3, ""}, {"Music", "Master", 0, "MusicVol"}}, error);
    ASSERT_TRUE(mixer) << error;
    float v = 123;
    EXPECT_TRUE(mixer->GetFloat("MusicVol", v));
    EXPECT_EQ(v, 0.0f);
    // A value below the floor is accepted but stored as -80, as the next read shows.
    EXPECT_TRUE(mixer->SetFloat("MusicVol", -200));
    EXPECT_TRUE(mixer->GetFloat("MusicVol", v));
    EXPECT_EQ(v, -80.0f);
    EXPECT_EQ(mixer->FindGroup("Music")->Gain(), 0.0f);
    EXPECT_TRUE(mixer->SetFloat("MusicVol", 6));
    // Gain() includes the parents: 6 dB on Music and -3 dB on Master make 3 dB.
    EXPECT_NEAR(mixer->FindGroup("Music")->Gain(), std::pow(10.0f, 3.0f / 20.0f), 1e-5f);
    EXPECT_FALSE(mixer->SetFloat("MusicVol", NAN));
    EXPECT_FALSE(mixer->SetFloat("Master", 0)) << "only exposed names are parameters";
    // A marker value: a failed GetFloat must leave the output argument alone.
    v = 42;
    EXPECT_FALSE(mixer->GetFloat("EffectVol", v));
    EXPECT_EQ(v, 42.0f);
}

TEST(AudioMixer, GroupRules) {
    using G = AudioMixerGroupSettings;
    // The first group is the root and has no parent; later ones must name a group listed before
    // them, so Music may not refer to Effects further down. That order also rules out cycles.
    // Names and exposed names must be unique, and the index in the path points at the offending
    // entry.
    const struct {
        std::vector<G> groups;
        const char* where;
    } cases[] = {
        {{}, "$:"},
        {{{"Master", "Other", 0, ""}}, "$[0].parent:"},
        {{{"Master", "", 0, ""}, {"Music", "", 0, ""}}, "$[1].parent:"},
        {{{"Master", "", 0, ""}, {"Music", "Effects", 0, ""}, {"Effects", "Master", 0, ""}}, "$[1].parent:"},
        {{{"Master", "", 0, ""}, {"Master", "Master", 0, ""}}, "$[1].name:"},
        {{{"Master", "", 0, "V"}, {"Music", "Master", 0, "V"}}, "$[1].exposedVolume:"},
        {{{"Master", "", 30, ""}}, "$[0].volume:"},
        {{{"", "", 0, ""}}, "$[0].name:"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.where);
        std::string error;
        EXPECT_FALSE(AudioMixer::Create("mixer", c.groups, error));
        EXPECT_NE(error.find(std::string("mixer: ") + c.where), std::string::npos) << error;
    }
}

TEST_F(AudioFilesTest, SourceFieldsReferToClipsAndMixerGroups) {
    Write("Mixer.json", R"({"type": "AudioMixer", "fields": {"groups": [
        {"name": "Master"}, {"name": "Effects", "parent": "Master", "volume": -6, "exposedVolume": "EffectVol"}]}})");
    Write("Beep.json", R"({"type": "AudioClip", "fields": {"recipe": {"duration": 0.1}}})");
    auto& source = GameObject::Create("S").AddComponent<AudioSource>();
    const TypeInfo* type = TypeRegistry::Global().Find<AudioSource>();
    ASSERT_TRUE(type);

    LoadContext ctx("scene.json");
    // Reading the fields and resolving references are two steps, and the load counts as good when
    // both succeed. The assertions on clip and group below depend on the second having run.
    ASSERT_TRUE(ReadObjectFields(*type, source, Json::parse(R"({
        "clip": {"asset": "Beep.json"},
        "outputAudioMixerGroup": {"asset": "Mixer.json", "group": "Effects"},
        "volume": 0.5, "pitch": 1.5, "loop": true, "playOnAwake": false, "mute": true})"), ctx) &&
                ctx.ResolveDeferred())
        << ctx.ErrorText();
    ASSERT_TRUE(source.clip());
    EXPECT_EQ(source.clip()->samples(), 4410);
    ASSERT_TRUE(source.outputAudioMixerGroup());
    EXPECT_EQ(source.outputAudioMixerGroup()->name(), "Effects");
    EXPECT_EQ(source.outputAudioMixerGroup()->volume(), -6.0f);
    EXPECT_EQ(source.volume(), 0.5f);
    EXPECT_EQ(source.pitch(), 1.5f);
    EXPECT_TRUE(source.loop());
    EXPECT_FALSE(source.playOnAwake());
    EXPECT_TRUE(source.mute());

    SaveContext save;
    const Json written = WriteObjectFields(*type, source, save);
    // A group is saved as its mixer's asset path plus the group name, the same form it was read
    // from.
    EXPECT_EQ(written["outputAudioMixerGroup"], Json::parse(R"({"asset": "Mixer.json", "group": "Effects"})"));

    // Covers an unknown group, a missing asset, an extra key and an asset of the wrong type, here
    // a mixer where a clip belongs.
    const struct {
        const char* json;
        const char* where;
    } bad[] = {
        {R"({"outputAudioMixerGroup": {"asset": "Mixer.json", "group": "Voices"}})", "$.outputAudioMixerGroup.group:"},
        {R"({"outputAudioMixerGroup": {"asset": "Nothing.json", "group": "Effects"}})", "$.outputAudioMixerGroup.asset:"},
        {R"({"outputAudioMixerGroup": {"asset": "Mixer.json", "group": "Effects", "x": 1}})", "$.outputAudioMixerGroup.x:"},
        {R"({"clip": {"asset": "Mixer.json"}})", "$.clip"},
    };
    for (const auto& b : bad) {
        SCOPED_TRACE(b.json);
        LoadContext c("scene.json");
        // Either step may be the one that refuses the reference, so the result combines both.
        const bool ok = ReadObjectFields(*type, source, Json::parse(b.json), c) && c.ResolveDeferred();
        EXPECT_FALSE(ok);
        EXPECT_NE(c.ErrorText().find(b.where), std::string::npos) << c.ErrorText();
    }
}

// The game's own audio assets load and sound.
TEST(GameAudioAssets, MixerAndRecipesLoad) {
    // This test has no fixture, so it registers the types and sets the root itself.
    RegisterAudioTypes(TypeRegistry::Global());
    AssetDatabase::SetRoot(fs::path(SKYCASTER_SOURCE_DIR) / "assets");
    auto mixer = AssetDatabase::Load<AudioMixer>("audio/Mixer.json");
    ASSERT_TRUE(mixer);
    float v = 1;
    EXPECT_TRUE(mixer->GetFloat("MusicVol", v));
    EXPECT_TRUE(mixer->GetFloat("EffectVol", v));
    EXPECT_EQ(mixer->FindGroup("Music")->parent(), mixer->masterGroup());
    EXPECT_EQ(mixer->FindGroup("Effects")->parent(), mixer->masterGroup());
    for (const char* name : {"audio/Click.json", "audio/Coin.json", "audio/Jump.json", "audio/Explosion.json"}) {
        SCOPED_TRACE(name);
        auto clip = AssetDatabase::Load<AudioClip>(name);
        ASSERT_TRUE(clip);
        float peak = 0;
        // The loudest absolute sample must lie above 0.1, so the clip is not near silence, and at
        // most 1.0, so it stays within full scale.
        for (float s : clip->data()) peak = std::max(peak, std::fabs(s));
        EXPECT_GT(peak, 0.1f);
        EXPECT_LE(peak, 1.0f);
    }
    AssetDatabase::UnloadAll();
    AssetDatabase::SetRoot("assets");
}

}  // namespace
}  // namespace sky
