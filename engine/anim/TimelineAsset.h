#pragma once
// TimelineAsset: tracks that switch objects, move transforms, drive animator
// parameters and fire signals over a span of time, played by a PlayableDirector.
#include <vector>

#include "engine/anim/TimelineTrack.h"
#include "engine/core/Object.h"

namespace sky {

class TimelineAsset : public Object {
public:
    // Seconds: the fixed duration when set (above 0), else the end of the last track item.
    float duration() const;
    float fixedDuration() const { return fixedDuration_; }
    void SetFixedDuration(float seconds) { fixedDuration_ = seconds > 0.0f ? seconds : 0.0f; }

    ActivationTrack& AddActivationTrack(std::string name, std::string targetPath = {});
    AnimationTrack& AddAnimationTrack(std::string name, std::string targetPath = {});
    AnimatorParameterTrack& AddAnimatorParameterTrack(std::string name, std::string targetPath, std::string parameter,
                                                      AnimatorControllerParameterType type);
    SignalTrack& AddSignalTrack(std::string name, std::string targetPath = {});

    const std::vector<ActivationTrack>& activationTracks() const { return activation_; }
    const std::vector<AnimationTrack>& animationTracks() const { return animation_; }
    const std::vector<AnimatorParameterTrack>& parameterTracks() const { return parameters_; }
    const std::vector<SignalTrack>& signalTracks() const { return signals_; }
    // Grows with every structural change (directors rebind on it).
    std::uint32_t version() const { return version_; }

    static void Describe(TypeBuilder<TimelineAsset>& t);

private:
    float fixedDuration_ = 0.0f;
    std::vector<ActivationTrack> activation_;
    std::vector<AnimationTrack> animation_;
    std::vector<AnimatorParameterTrack> parameters_;
    std::vector<SignalTrack> signals_;
    std::uint32_t version_ = 1;
};

}  // namespace sky
