#pragma once
// Per-world software mixer. Every enabled AudioSource registers here; the
// mixer adds their voices into a float mono 44100 Hz buffer.
//
// No device (headless, tests, or until the app calls OpenDevice): at the
// start of each frame every source advances by the frame's unscaled time,
// so clips end on the world's clock and nothing is played. Audio keeps
// running while the game is paused (time scale 0), as it does with a device.
// With a device: at the end of each frame the mixer tops up SDL's queue to
// about 50 ms ahead; the sources advance by what was mixed. All of it runs on
// the main thread.
#include <cstdint>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/World.h"

namespace sky {

class AudioSource;

class AudioSystem : public WorldSystem {
public:
    static constexpr int kSampleRate = 44100;

    explicit AudioSystem(World& world);
    ~AudioSystem() override;
    AudioSystem(const AudioSystem&) = delete;
    AudioSystem& operator=(const AudioSystem&) = delete;

    // Opens the default output device (SDL audio); false when there is none,
    // with one warning line (the drivers' own messages are held back). The
    // app calls it in the window build only.
    bool OpenDevice();
    void CloseDevice();
    bool isDeviceOpen() const { return device_ != 0; }

    // Writes the next `frames` samples of the mix to `out` (the sum of all
    // playing voices, not clipped) and advances the sources by them.
    void MixInto(float* out, int frames);
    // Advances the sources by `seconds` without producing samples.
    void Advance(double seconds);

    float listenerVolume() const { return listenerVolume_; }
    void SetListenerVolume(float v);

    // Enabled sources, in the order they were enabled.
    std::vector<AudioSource*> sources() const;

private:
    friend class AudioSource;
    void Add(AudioSource& s);
    void Remove(AudioSource& s);
    void FeedDevice();
    float OutputGain(const AudioSource& s) const;

    World& world_;
    int frameStartId_ = 0;
    int endOfFrameId_ = 0;
    std::vector<Ref<AudioSource>> sources_;
    std::uint32_t device_ = 0;
    bool subsystemStarted_ = false;
    float listenerVolume_ = 1.0f;
    std::vector<float> scratch_;
};

}  // namespace sky
