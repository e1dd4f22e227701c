/*
 * Mixes the registered sources and moves them forward once per frame, in one of two ways. With a
 * device open, the end of the frame mixes enough samples to refill SDL's queue, and mixing itself
 * advances the voices. Without one, the start of the frame advances them by elapsed time. The
 * value of device_ selects the way, so opening or closing the device switches between them while
 * the sources stay registered.
 */
#include "engine/audio/AudioSystem.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include <fcntl.h>
#include <unistd.h>

#include "engine/audio/AudioSource.h"
#include "engine/log/Log.h"
#include "engine/math/Mathf.h"

namespace sky {
namespace {
// How far ahead of the device the queue is kept.
constexpr int kQueueTarget = AudioSystem::kSampleRate / 20;

// Sound drivers print their own diagnostics to stderr while SDL probes them
// (ALSA's card lookups, sound servers' runtime-directory complaints). While
// it lives, stderr goes nowhere; the outcome is logged in one line after.
// The device opens on the main thread before any other thread starts.
class QuietStderr {
public:
    QuietStderr() {
        // Text already buffered still belongs on the real stderr, so it is flushed before the
        // switch.
        std::fflush(stderr);
        saved_ = ::dup(STDERR_FILENO);
        const int null = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
        // Redirects only if the original was saved, as it could not be restored otherwise. The
        // duplicate stays open when `null` is closed.
        if (saved_ >= 0 && null >= 0) ::dup2(null, STDERR_FILENO);
        if (null >= 0) ::close(null);
    }
    ~QuietStderr() {
        // Flushed while stderr still points to /dev/null, so leftover driver text does not show up
        // after the restore.
        std::fflush(stderr);
        if (saved_ < 0) return;
        ::dup2(saved_, STDERR_FILENO);
        ::close(saved_);
    }
    // A copy would restore and close the same saved descriptor twice.
    QuietStderr(const QuietStderr&) = delete;
    QuietStderr& operator=(const QuietStderr&) = delete;

private:
    int saved_ = -1;
};

}  // namespace

AudioSystem::AudioSystem(World& world) : world_(world) {
    // Both callbacks test the device when they run, not when they are added, so it can be opened
    // at a later time.
    frameStartId_ = world_.AddPhaseCallback(WorldPhase::FrameStart, [this] {
        if (!isDeviceOpen()) Advance(world_.time().unscaledDeltaTime);
    }, -1000);
    endOfFrameId_ = world_.AddPhaseCallback(WorldPhase::EndOfFrame, [this] {
        if (isDeviceOpen()) FeedDevice();
    }, 1000);
}

AudioSystem::~AudioSystem() {
    CloseDevice();
    // The callbacks capture `this`, so they must be gone before the object is.
    world_.RemovePhaseCallback(frameStartId_);
    world_.RemovePhaseCallback(endOfFrameId_);
}

bool AudioSystem::OpenDevice() {
    if (isDeviceOpen()) return true;
    // Copied out of SDL and logged only after the block below, when stderr works again.
    std::string failure;
    {
        QuietStderr quiet;
        if (!subsystemStarted_) {
            if (SDL_InitSubSystem(SDL_INIT_AUDIO) == 0)
                subsystemStarted_ = true;
            else
                failure = SDL_GetError();
        }
        if (subsystemStarted_) {
            // Zeroed, so the callback stays null and SDL takes its samples from SDL_QueueAudio.
            SDL_AudioSpec want{};
            want.freq = kSampleRate;
            want.format = AUDIO_F32SYS;
            want.channels = 1;
            want.samples = 1024;
            SDL_AudioSpec have{};
            // No allowed changes: SDL converts our format to the device's.
            device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
            if (device_ == 0) {
                failure = SDL_GetError();
                // SDL counts subsystem starts, so each successful start is paired with one quit. A
                // later OpenDevice then begins afresh.
                SDL_QuitSubSystem(SDL_INIT_AUDIO);
                subsystemStarted_ = false;
            }
        }
    }
    if (device_ == 0) {
        Log::Warning("no audio device ({}): the game runs without sound", failure);
        return false;
    }
    // SDL opens a device paused; without this call the queue would not play.
    SDL_PauseAudioDevice(device_, 0);
    Log::Info("audio device opened ({})", SDL_GetCurrentAudioDriver() ? SDL_GetCurrentAudioDriver() : "?");
    return true;
}

// Can be called repeatedly: each part is released only if held, the device before its subsystem.
void AudioSystem::CloseDevice() {
    if (device_ != 0) {
        SDL_CloseAudioDevice(device_);
        device_ = 0;
    }
    if (subsystemStarted_) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        subsystemStarted_ = false;
    }
}

void AudioSystem::FeedDevice() {
    const int queued = static_cast<int>(SDL_GetQueuedAudioSize(device_) / sizeof(float));
    // The target is 44100 / 20 = 2205 samples; with 1500 still queued, 705 are mixed.
    const int need = kQueueTarget - queued;
    if (need <= 0) return;
    scratch_.resize(static_cast<std::size_t>(need));
    MixInto(scratch_.data(), need);
    // The sum of several voices can leave the -1..1 range, and MixInto does not limit it.
    for (float& s : scratch_) s = Mathf::Clamp(s, -1.0f, 1.0f);
    // SDL copies the samples, so scratch_ can be reused in the next frame.
    if (SDL_QueueAudio(device_, scratch_.data(), static_cast<Uint32>(need * sizeof(float))) != 0)
        Log::Warning("audio queue: {}", SDL_GetError());
}

float AudioSystem::OutputGain(const AudioSource& s) const {
    const AudioMixerGroup* group = s.output_.Get();
    return (group ? group->Gain() : 1.0f) * listenerVolume_;
}

void AudioSystem::MixInto(float* out, int frames) {
    if (!out || frames <= 0) return;
    // Render adds to the buffer, so it must start at zero; with no sources the result is silence.
    std::fill(out, out + frames, 0.0f);
    for (AudioSource* s : sources()) s->Render(out, frames, OutputGain(*s));
}

void AudioSystem::Advance(double seconds) {
    // Written as a negation so that NaN is rejected along with zero and negative times.
    if (!(seconds > 0)) return;
    for (AudioSource* s : sources()) s->Advance(seconds);
}

void AudioSystem::SetListenerVolume(float v) { listenerVolume_ = std::isnan(v) ? 0.0f : Mathf::Clamp01(v); }

std::vector<AudioSource*> AudioSystem::sources() const {
    std::vector<AudioSource*> out;
    out.reserve(sources_.size());
    for (const auto& r : sources_)
        if (AudioSource* s = r.Get()) out.push_back(s);
    return out;
}

void AudioSystem::Add(AudioSource& s) {
    // A source listed twice would be mixed twice and run at double speed.
    for (const auto& r : sources_)
        if (r == &s) return;
    sources_.emplace_back(&s);
}

void AudioSystem::Remove(AudioSource& s) {
    // Also clears out entries whose reference has become null, which sources() merely skips.
    std::erase_if(sources_, [&](const Ref<AudioSource>& r) { return !r || r == &s; });
}

}  // namespace sky
