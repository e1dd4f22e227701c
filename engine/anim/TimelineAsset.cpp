/*
 * Works out when timeline content ends, builds tracks in code and names the fields that data
 * assets load. Ends are taken bottom up: each track takes the latest end among its items, and the
 * asset takes the latest among its tracks unless a fixed duration replaces it. The Add methods
 * raise a shared version counter so that directors can notice a new track and rebind.
 */
#include "engine/anim/TimelineAsset.h"

#include <algorithm>

namespace sky {

void TimelineClip::Describe(TypeBuilder<TimelineClip>& t) {
    t.Field("start", &TimelineClip::start);
    t.Field("duration", &TimelineClip::duration);
}

// Clips may be unsorted or overlap, so the maximum is taken over the whole list; a track without
// clips ends at 0.
float ActivationTrack::end() const {
    float e = 0.0f;
    for (const auto& c : clips) e = std::max(e, c.end());
    return e;
}

void ActivationTrack::Describe(TypeBuilder<ActivationTrack>& t) {
    t.Field("name", &ActivationTrack::name);
    t.Field("targetPath", &ActivationTrack::targetPath);
    t.Field("clips", &ActivationTrack::clips);
    t.Field("postPlaybackState", &ActivationTrack::postPlaybackState);
}

float AnimationTrackClip::end() const {
    // A set duration wins even when it is longer or shorter than the clip asset.
    if (duration > 0.0f) return start + duration;
    const AnimationClip* c = clip.Get();
    // Zero or negative speed counts as 1 here, which avoids dividing by zero or ending before the
    // start.
    const float s = speed > 0.0f ? speed : 1.0f;
    // With start 2, a clip of 3 seconds and speed 1.5, the end is 2 + 3 / 1.5 = 4. Without a clip
    // the span is empty and ends at its start. clipIn does not shorten the span.
    return start + (c ? c->length() / s : 0.0f);
}

void AnimationTrackClip::Describe(TypeBuilder<AnimationTrackClip>& t) {
    t.Field("start", &AnimationTrackClip::start);
    t.Field("duration", &AnimationTrackClip::duration);
    t.Field("clipIn", &AnimationTrackClip::clipIn);
    t.Field("speed", &AnimationTrackClip::speed);
    t.Field("clip", &AnimationTrackClip::clip);
}

// Curve keys are already in timeline time, so their end times compare directly with the clip ends.
float AnimationTrack::end() const {
    float e = 0.0f;
    for (const auto& c : curves) e = std::max(e, c.curve.endTime());
    for (const auto& c : clips) e = std::max(e, c.end());
    return e;
}

void AnimationTrack::Describe(TypeBuilder<AnimationTrack>& t) {
    t.Field("name", &AnimationTrack::name);
    t.Field("targetPath", &AnimationTrack::targetPath);
    t.Field("curves", &AnimationTrack::curves);
    t.Field("clips", &AnimationTrack::clips);
}

// The curve and the trigger times both count, whatever the parameter type is.
float AnimatorParameterTrack::end() const {
    float e = curve.endTime();
    for (float t : triggerTimes) e = std::max(e, t);
    return e;
}

void AnimatorParameterTrack::Describe(TypeBuilder<AnimatorParameterTrack>& t) {
    t.Field("name", &AnimatorParameterTrack::name);
    t.Field("targetPath", &AnimatorParameterTrack::targetPath);
    t.Field("parameter", &AnimatorParameterTrack::parameter);
    t.Field("type", &AnimatorParameterTrack::type);
    t.Field("curve", &AnimatorParameterTrack::curve);
    t.Field("triggerTimes", &AnimatorParameterTrack::triggerTimes);
}

// Passes all three stored values along with the selector, which decides the one the message
// carries.
MessageArg SignalEmitter::Argument() const {
    return PickEventArgument(argument, intParameter, floatParameter, stringParameter);
}

void SignalEmitter::Describe(TypeBuilder<SignalEmitter>& t) {
    t.Field("time", &SignalEmitter::time);
    t.Field("method", &SignalEmitter::method);
    t.Field("argument", &SignalEmitter::argument);
    t.Field("intParameter", &SignalEmitter::intParameter);
    t.Field("floatParameter", &SignalEmitter::floatParameter);
    t.Field("stringParameter", &SignalEmitter::stringParameter);
}

float SignalTrack::end() const {
    float e = 0.0f;
    for (const auto& s : signals) e = std::max(e, s.time);
    return e;
}

void SignalTrack::Describe(TypeBuilder<SignalTrack>& t) {
    t.Field("name", &SignalTrack::name);
    t.Field("targetPath", &SignalTrack::targetPath);
    t.Field("signals", &SignalTrack::signals);
}

// A fixed duration cuts or extends the timeline: with 5 set and the last item ending at 8, the
// result is 5. Otherwise the end is recomputed from the tracks on each call, so items added
// through a track reference count at once. An empty timeline gives 0.
float TimelineAsset::duration() const {
    if (fixedDuration_ > 0.0f) return fixedDuration_;
    float e = 0.0f;
    for (const auto& t : activation_) e = std::max(e, t.end());
    for (const auto& t : animation_) e = std::max(e, t.end());
    for (const auto& t : parameters_) e = std::max(e, t.end());
    for (const auto& t : signals_) e = std::max(e, t.end());
    return e;
}

// Adding at the back of a deque does not move existing elements, which keeps earlier returned
// references valid; a vector would break that. The version rises for the new track itself, not for
// clips later added through the reference.
ActivationTrack& TimelineAsset::AddActivationTrack(std::string name, std::string targetPath) {
    ++version_;
    activation_.push_back(ActivationTrack{std::move(name), std::move(targetPath), {}, PostPlaybackState::LeaveAsIs});
    return activation_.back();
}

AnimationTrack& TimelineAsset::AddAnimationTrack(std::string name, std::string targetPath) {
    ++version_;
    animation_.push_back(AnimationTrack{std::move(name), std::move(targetPath), {}, {}});
    return animation_.back();
}

AnimatorParameterTrack& TimelineAsset::AddAnimatorParameterTrack(std::string name, std::string targetPath,
                                                                 std::string parameter,
                                                                 AnimatorControllerParameterType type) {
    ++version_;
    // The curve and trigger times start empty, and the caller fills them through the returned
    // reference.
    AnimatorParameterTrack t;
    t.name = std::move(name);
    t.targetPath = std::move(targetPath);
    t.parameter = std::move(parameter);
    t.type = type;
    parameters_.push_back(std::move(t));
    return parameters_.back();
}

SignalTrack& TimelineAsset::AddSignalTrack(std::string name, std::string targetPath) {
    ++version_;
    signals_.push_back(SignalTrack{std::move(name), std::move(targetPath), {}});
    return signals_.back();
}

void TimelineAsset::Describe(TypeBuilder<TimelineAsset>& t) {
    t.Base<DataAsset>();
    // Loading writes the member directly, without the clamp in SetFixedDuration; duration() still
    // treats a negative value as not set.
    t.Field("fixedDuration", &TimelineAsset::fixedDuration_);
    t.Field("activationTracks", &TimelineAsset::activation_);
    t.Field("animationTracks", &TimelineAsset::animation_);
    t.Field("parameterTracks", &TimelineAsset::parameters_);
    t.Field("signalTracks", &TimelineAsset::signals_);
}

}  // namespace sky
