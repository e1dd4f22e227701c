#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include <fcntl.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "engine/audio/AudioSystem.h"
#include "engine/core/World.h"
#include "engine/log/Log.h"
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

// A sound card that does not exist: the drivers' own complaints stay off the
// terminal, and the player sees the one warning line.
TEST(AudioDevice, MissingDeviceIsOneWarningLine) {
    const std::filesystem::path captured =
        std::filesystem::temp_directory_path() / ("sky-audio-stderr-" + std::to_string(::getpid()));
    setenv("SDL_AUDIODRIVER", "alsa", 1);
    setenv("AUDIODEV", "hw:97,0", 1);
    bool opened = false;
    LogCapture log;
    {
        std::fflush(stderr);
        const int saved = ::dup(STDERR_FILENO);
        const int file = ::open(captured.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        ASSERT_GE(file, 0);
        ::dup2(file, STDERR_FILENO);
        ::close(file);
        {
            World world;
            opened = world.System<AudioSystem>().OpenDevice();
        }
        std::fflush(stderr);
        ::dup2(saved, STDERR_FILENO);
        ::close(saved);
    }
    unsetenv("SDL_AUDIODRIVER");
    unsetenv("AUDIODEV");
    std::ifstream in(captured);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::filesystem::remove(captured);

    ASSERT_FALSE(opened);
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(log.Lines()[0].level, LogLevel::Warning);
    EXPECT_TRUE(log.Lines()[0].text.starts_with("no audio device (")) << log.Lines()[0].text;
    EXPECT_EQ(text, "[warning] " + log.Lines()[0].text + "\n");
}

}  // namespace
}  // namespace sky
