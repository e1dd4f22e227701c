/*
 * Plays AudioSources and compares the result with numbers worked out by hand. The mixing tests
 * call the mixer directly without stepping the world; rendering also advances the playing sources,
 * so consecutive calls read consecutive stretches of sound. The headless tests read no samples and
 * let world steps move the sources on by the frame time. Clips and mixers belong to local
 * variables of each test and are handed to the sources as raw pointers, while the sources live in
 * the fixture's world.
 */
#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "tests/engine/audio/AudioTestUtil.h"

namespace sky {
namespace {

using test::ConstantClip;
using test::NewSource;
using test::RampClip;

// All three groups start at 0 dB, a gain of 1, so a test sees just the volumes it sets. The check
// is an EXPECT because a gtest ASSERT cannot be used in a function that returns a value.
std::unique_ptr<AudioMixer> GameMixer() {
    std::string error;
    auto mixer = AudioMixer::Create("mixer",
                                    {{"Master", "", 0, "MasterVol"},
                                     {"Music", "Master", 0, "MusicVol"},
                                     {"Effects", "Master", 0, "EffectVol"}},
                                    error);
    EXPECT_TRUE(mixer) << error;
    return mixer;
}

// Fixture that renders into a buffer of its own, with no audio device and no frame timing.
class AudioMixingTest : public ::testing::Test {
protected:
    std::vector<float> Mix(int frames) {
        // The fill of 99 is far outside the expected values, so a sample left unwritten would show
        // up.
        std::vector<float> out(static_cast<std::size_t>(frames), 99.0f);  // MixInto overwrites
        audio.MixInto(out.data(), frames);
        return out;
    }

    // Must stay declared before audio, whose initializer asks this world for its system.
    World world;
    AudioSystem& audio = world.System<AudioSystem>();
};

TEST_F(AudioMixingTest, TwoSourcesAndAGroupAtMinusSixDecibels) {
    auto music = RampClip(8);
    auto effect = ConstantClip(0.5f, 8);
    auto mixer = GameMixer();
    ASSERT_TRUE(mixer->SetFloat("EffectVol", -6.0f));

    AudioSource& a = NewSource("A");
    a.SetClip(music.get());
    a.SetVolume(0.5f);
    a.SetOutputAudioMixerGroup(mixer->FindGroup("Music"));
    AudioSource& b = NewSource("B");
    b.SetClip(effect.get());
    b.SetVolume(0.8f);
    b.SetOutputAudioMixerGroup(mixer->FindGroup("Effects"));
    a.Play();
    b.Play();

    const float minus6 = std::pow(10.0f, -6.0f / 20.0f);  // 0.501187
    // Two samples more than the clips hold, to show that the output is silent once both have
    // ended.
    auto out = Mix(10);
    for (int i = 0; i < 10; ++i) {
        SCOPED_TRACE(i);
        // Sample 0, for example: 0.01 * 0.5 + 0.5 * 0.8 * 0.501187 = 0.205475.
        const float expected = i < 8 ? music->data()[i] * 0.5f + 0.5f * 0.8f * minus6 : 0.0f;
        EXPECT_NEAR(out[i], expected, 1e-6f);
    }
    EXPECT_FALSE(a.isPlaying());
    EXPECT_FALSE(b.isPlaying());

    // The master scales every group below it, as does the listener volume.
    ASSERT_TRUE(mixer->SetFloat("MasterVol", -6.0f));
    audio.SetListenerVolume(0.5f);
    // The effect ran out above, so Play starts it from its first sample again.
    b.Play();
    out = Mix(1);
    // -6 dB applies twice, for Effects and for Master, and the listener halves the rest: 0.4 *
    // 0.251189 * 0.5 is about 0.0502.
    EXPECT_NEAR(out[0], 0.5f * 0.8f * minus6 * minus6 * 0.5f, 1e-6f);
}

TEST_F(AudioMixingTest, OneShotsOverlapEachOtherAndTheClip) {
    auto main = ConstantClip(0.1f, 6);
    auto shot = RampClip(4);
    AudioSource& s = NewSource();
    s.SetClip(main.get());
    s.SetVolume(0.5f);
    s.Play();
    s.PlayOneShot(shot.get());
    auto out = Mix(2);
    // The source volume scales the one-shot as well as the clip: 0.5 * (0.1 + 0.01) = 0.055.
    EXPECT_NEAR(out[0], 0.5f * (0.1f + 0.01f), 1e-6f);
    EXPECT_NEAR(out[1], 0.5f * (0.1f + 0.02f), 1e-6f);

    s.PlayOneShot(shot.get(), 2.0f);  // starts two samples after the first one
    out = Mix(5);
    // Four samples of the clip and two of the first shot are left. The second shot, at double
    // scale, lasts four samples, so everything ends together and the fifth is silent.
    const float expected[] = {0.1f + 0.03f + 2 * 0.01f, 0.1f + 0.04f + 2 * 0.02f, 0.1f + 2 * 0.03f, 0.1f + 2 * 0.04f,
                              0.0f};
    for (int i = 0; i < 5; ++i) EXPECT_NEAR(out[i], 0.5f * expected[i], 1e-6f) << i;
    EXPECT_FALSE(s.isPlaying());

    // One-shots alone keep the source playing.
    s.PlayOneShot(shot.get());
    EXPECT_TRUE(s.isPlaying());
    Mix(4);
    EXPECT_FALSE(s.isPlaying());
}

TEST_F(AudioMixingTest, LoopWrapsAroundAndKeepsPlaying) {
    auto clip = RampClip(3);
    AudioSource& s = NewSource();
    s.SetClip(clip.get());
    s.SetLoop(true);
    s.Play();
    auto out = Mix(7);
    const float expected[] = {0.01f, 0.02f, 0.03f, 0.01f, 0.02f, 0.03f, 0.01f};
    for (int i = 0; i < 7; ++i) EXPECT_NEAR(out[i], expected[i], 1e-6f) << i;
    EXPECT_TRUE(s.isPlaying());
    // Seven samples are two rounds of three plus one, so time() reports the wrapped position 1,
    // not 7.
    EXPECT_NEAR(s.time(), 1.0f / AudioClip::kFrequency, 1e-9f);
}

TEST_F(AudioMixingTest, StopPauseAndMute) {
    auto clip = RampClip(10);
    auto shot = ConstantClip(1.0f, 10);
    AudioSource& s = NewSource();
    s.SetClip(clip.get());
    s.Play();
    Mix(2);

    s.Pause();
    EXPECT_FALSE(s.isPlaying());
    // Pausing must neither sound nor advance. Two samples were played before it, so the next one
    // heard is the third, 0.03.
    EXPECT_EQ(Mix(3), std::vector<float>(3, 0.0f));
    s.UnPause();
    EXPECT_NEAR(Mix(1)[0], 0.03f, 1e-6f) << "a pause keeps the position";

    s.SetMute(true);
    EXPECT_EQ(Mix(2), std::vector<float>(2, 0.0f));
    EXPECT_TRUE(s.isPlaying()) << "muted sources keep playing";
    s.SetMute(false);
    // Muting does advance: 0.04 and 0.05 passed unheard, so 0.06 follows.
    EXPECT_NEAR(Mix(1)[0], 0.06f, 1e-6f);

    // A full-scale shot would be plain to see in the output if Stop left it running.
    s.PlayOneShot(shot.get());
    s.Stop();
    EXPECT_FALSE(s.isPlaying());
    EXPECT_EQ(s.time(), 0.0f);
    EXPECT_EQ(Mix(3), std::vector<float>(3, 0.0f)) << "Stop also ends the one-shots";

    s.Play();
    EXPECT_NEAR(Mix(1)[0], 0.01f, 1e-6f) << "Play starts from the beginning";
}

TEST_F(AudioMixingTest, PitchChangesThePlaybackRate) {
    auto clip = RampClip(8);
    AudioSource& s = NewSource();
    s.SetClip(clip.get());
    s.SetPitch(2.0f);
    s.Play();
    auto out = Mix(5);
    // At double speed the positions read are 0, 2, 4 and 6; the fifth would be 8, past the last
    // sample.
    const float fast[] = {0.01f, 0.03f, 0.05f, 0.07f, 0.0f};
    for (int i = 0; i < 5; ++i) EXPECT_NEAR(out[i], fast[i], 1e-6f) << i;

    s.SetPitch(0.5f);
    s.Play();
    out = Mix(4);
    const float slow[] = {0.01f, 0.015f, 0.02f, 0.025f};  // halfway samples interpolate
    for (int i = 0; i < 4; ++i) EXPECT_NEAR(out[i], slow[i], 1e-6f) << i;

    // Out-of-range settings are clamped rather than refused: pitch 7 becomes 3 and volume -1
    // becomes 0.
    s.SetPitch(7.0f);
    EXPECT_EQ(s.pitch(), 3.0f);
    s.SetVolume(-1.0f);
    EXPECT_EQ(s.volume(), 0.0f);
}

TEST_F(AudioMixingTest, SourcesWithoutClipOrDisabledPlayNothing) {
    AudioSource& s = NewSource();
    // Without a clip, Play has nothing to start and the source stays stopped.
    s.Play();
    EXPECT_FALSE(s.isPlaying());

    auto clip = ConstantClip(0.25f, 100);
    s.SetClip(clip.get());
    s.Play();
    s.gameObject().SetActive(false);  // disabling stops the source
    EXPECT_FALSE(s.isPlaying());
    EXPECT_EQ(Mix(1)[0], 0.0f);
    // Play is ignored while the object is inactive.
    s.Play();
    EXPECT_FALSE(s.isPlaying());

    // NewSource switched this off; it has to be on before the activation that triggers it.
    s.SetPlayOnAwake(true);
    s.gameObject().SetActive(true);  // playOnAwake starts it again
    EXPECT_TRUE(s.isPlaying());
    EXPECT_NEAR(Mix(1)[0], 0.25f, 1e-6f);

    // A clip destroyed while playing ends its voice.
    clip.reset();
    // Nearly all of the 100 samples were still to come, so the silence is due to the missing clip,
    // not to its end.
    EXPECT_EQ(Mix(1)[0], 0.0f);
    EXPECT_FALSE(s.isPlaying());
}

// Headless: no device, sources follow the world's clock.
class HeadlessAudioTest : public ::testing::Test {
protected:
    // A fixed frame length turns frame counts into exact sample counts.
    HeadlessAudioTest() { world.SetFrameDelta(1.0f / 60.0f); }  // 735 samples a frame
    World world;
};

TEST_F(HeadlessAudioTest, IsPlayingTurnsFalseAfterTheClipLength) {
    auto clip = ConstantClip(0.5f, AudioClip::kFrequency / 2);  // 0.5 s = 30 frames
    auto shot = ConstantClip(0.5f, AudioClip::kFrequency / 4);  // 15 frames
    AudioSource& s = NewSource();
    AudioSource& shots = NewSource("Shots");
    s.SetClip(clip.get());
    s.Play();
    shots.PlayOneShot(shot.get());
    world.StepFrames(15);
    EXPECT_FALSE(shots.isPlaying());
    // 15 frames of 1/60 s have passed, half of the long clip.
    EXPECT_NEAR(s.time(), 0.25f, 1e-5f);
    world.StepFrames(14);
    // After 29 frames 735 samples remain, exactly one more frame; the next step ends the clip and
    // sets the time back to 0.
    EXPECT_TRUE(s.isPlaying());
    world.Step();
    EXPECT_FALSE(s.isPlaying());
    EXPECT_EQ(s.time(), 0.0f);
}

TEST_F(HeadlessAudioTest, LoopsRunOnAndPausedGameTimeDoesNotStopSound) {
    auto clip = ConstantClip(0.5f, AudioClip::kFrequency / 10);  // 0.1 s
    AudioSource& s = NewSource();
    s.SetClip(clip.get());
    s.SetLoop(true);
    s.Play();
    world.StepFrames(9);  // 0.15 s
    EXPECT_TRUE(s.isPlaying());
    // 9 frames are 6615 samples; less one round of 4410 that leaves 2205, or 0.05 s.
    EXPECT_NEAR(s.time(), 0.05f, 1e-5f);

    auto once = ConstantClip(0.5f, AudioClip::kFrequency / 10);
    s.SetClip(once.get());
    s.SetLoop(false);
    s.Play();
    // Stops game time, yet 6 frames * 735 = 4410 samples still play the whole clip, since sound
    // follows the unscaled frame time.
    Time::SetTimeScale(0);
    world.StepFrames(6);
    EXPECT_FALSE(s.isPlaying());
}

TEST_F(HeadlessAudioTest, PlayOnAwakeStartsLoadedSources) {
    auto clip = ConstantClip(0.5f, 100);
    GameObject& go = GameObject::Create("Off");
    // The object is inactive before the source is added, so playOnAwake cannot act until the clip
    // is in place. NewSource is not used because it turns playOnAwake off.
    go.SetActive(false);
    auto& s = go.AddComponent<AudioSource>();
    s.SetClip(clip.get());
    EXPECT_FALSE(s.isPlaying());
    go.SetActive(true);
    EXPECT_TRUE(s.isPlaying());
    // The 100 samples fit into a single frame of 735.
    world.Step();
    EXPECT_FALSE(s.isPlaying());
}

}  // namespace
}  // namespace sky
