#pragma once
// TimelineAsset: tracks that switch objects, move transforms, drive animator
// parameters and fire signals over a span of time, played by a PlayableDirector.
// A data asset ({"type": "TimelineAsset", "fields": {...}}) or made in code;
// references returned by Add*Track stay valid while more tracks are added.
#include <deque>

#include "engine/anim/TimelineTrack.h"
#include "engine/core/DataAsset.h"

namespace sky {

class TimelineAsset : public DataAsset {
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

    const std::deque<ActivationTrack>& activationTracks() const { return activation_; }
    const std::deque<AnimationTrack>& animationTracks() const { return animation_; }
    const std::deque<AnimatorParameterTrack>& parameterTracks() const { return parameters_; }
    const std::deque<SignalTrack>& signalTracks() const { return signals_; }
    // Grows with every structural change (directors rebind on it).
    std::uint32_t version() const { return version_; }

    static void Describe(TypeBuilder<TimelineAsset>& t);

private:
    float fixedDuration_ = 0.0f;
    std::deque<ActivationTrack> activation_;
    std::deque<AnimationTrack> animation_;
    std::deque<AnimatorParameterTrack> parameters_;
    std::deque<SignalTrack> signals_;
    std::uint32_t version_ = 1;
};

}  // namespace sky
