#include <cstdlib>

#include <gtest/gtest.h>

#include "engine/audio/AudioSystem.h"
#include "engine/core/World.h"
#include "tests/engine/audio/AudioTestUtil.h"

namespace sky {
namespace {

// SDL's "dummy" driver stands in for a sound card.
TEST(AudioDevice, MixesAheadIntoTheDeviceQueue) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    World world;
    auto& audio = world.System<AudioSystem>();
    const bool opened = audio.OpenDevice();
    unsetenv("SDL_AUDIODRIVER");  // read when the device opens
    if (!opened) GTEST_SKIP() << "SDL has no dummy audio driver here";
    EXPECT_TRUE(audio.isDeviceOpen());
    EXPECT_TRUE(audio.OpenDevice()) << "opening twice is harmless";

    // 0.02 s is longer than one frame but shorter than the queue the first
    // frame fills, so it has been mixed completely after one frame.
    auto clip = test::ConstantClip(0.2f, AudioClip::kFrequency / 50);
    AudioSource& s = test::NewSource();
    s.SetClip(clip.get());
    s.Play();
    world.Step();
    EXPECT_FALSE(s.isPlaying());

    audio.CloseDevice();
    EXPECT_FALSE(audio.isDeviceOpen());
    s.Play();
    world.Step();  // headless again: one frame of timing
    EXPECT_TRUE(s.isPlaying());
}

}  // namespace
}  // namespace sky
