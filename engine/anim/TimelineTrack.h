#pragma once
// The tracks of a timeline. Each track acts on one object: the binding set
// on the director for the track's name, else the object at `targetPath`
// under the director ("" is the director's own object).
#include <string>
#include <vector>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/AnimatorControllerParameter.h"
#include "engine/core/Ref.h"

namespace sky {

// A span of timeline time, seconds.
struct TimelineClip {
    float start = 0.0f;
    float duration = 0.0f;

    float end() const { return start + duration; }
    static void Describe(TypeBuilder<TimelineClip>& t);
};

template <>
struct FieldCodec<TimelineClip> : detail::RecordCodec<TimelineClip> {};

// What an activation track leaves its object as when the director stops.
enum class PostPlaybackState { LeaveAsIs, Active, Inactive, Revert };

template <>
struct EnumTraits<PostPlaybackState> {
    static constexpr EnumMember<PostPlaybackState> members[] = {{PostPlaybackState::LeaveAsIs, "LeaveAsIs"},
                                                                {PostPlaybackState::Active, "Active"},
                                                                {PostPlaybackState::Inactive, "Inactive"},
                                                                {PostPlaybackState::Revert, "Revert"}};
};

// The object is active while the time lies inside one of the clips
// (start included, end excluded) and inactive elsewhere.
struct ActivationTrack {
    std::string name;
    std::string targetPath;
    std::vector<TimelineClip> clips;
    PostPlaybackState postPlaybackState = PostPlaybackState::LeaveAsIs;

    float end() const;
    static void Describe(TypeBuilder<ActivationTrack>& t);
};

template <>
struct FieldCodec<ActivationTrack> : detail::RecordCodec<ActivationTrack> {};

// A clip asset placed on an animation track; `duration` 0 means the clip's
// length / speed. Inside the span the clip plays from `clipIn`, wrapping
// when the clip loops and holding its end otherwise; the end of the span
// shows where the clip stops (the last keys after whole loops). Past the
// span the clip leaves its object alone.
struct AnimationTrackClip {
    float start = 0.0f;
    float duration = 0.0f;
    float clipIn = 0.0f;
    float speed = 1.0f;
    Ref<AnimationClip> clip;

    float end() const;
    static void Describe(TypeBuilder<AnimationTrackClip>& t);
};

template <>
struct FieldCodec<AnimationTrackClip> : detail::RecordCodec<AnimationTrackClip> {};

// Moves transforms under its object: `curves` are keyed in timeline time
// (paths relative to the track's object), and clip assets play in their spans.
struct AnimationTrack {
    std::string name;
    std::string targetPath;
    std::vector<ClipCurve> curves;
    std::vector<AnimationTrackClip> clips;

    float end() const;
    static void Describe(TypeBuilder<AnimationTrack>& t);
};

template <>
struct FieldCodec<AnimationTrack> : detail::RecordCodec<AnimationTrack> {};

// Drives one parameter of the Animator on its object: a float, int (rounded)
// or bool (above 0.5) follows `curve`; a trigger is set at each of
// `triggerTimes` that playback passes.
struct AnimatorParameterTrack {
    std::string name;
    std::string targetPath;
    std::string parameter;
    AnimatorControllerParameterType type = AnimatorControllerParameterType::Float;
    AnimationCurve curve;
    std::vector<float> triggerTimes;

    float end() const;
    static void Describe(TypeBuilder<AnimatorParameterTrack>& t);
};

template <>
struct FieldCodec<AnimatorParameterTrack> : detail::RecordCodec<AnimatorParameterTrack> {};

// Calls the named method (SendMessage) on the track's object when playback
// passes `time`.
struct SignalEmitter {
    float time = 0.0f;
    std::string method;
    AnimationEventArg argument = AnimationEventArg::None;
    int intParameter = 0;
    float floatParameter = 0.0f;
    std::string stringParameter;

    MessageArg Argument() const;
    static void Describe(TypeBuilder<SignalEmitter>& t);
};

template <>
struct FieldCodec<SignalEmitter> : detail::RecordCodec<SignalEmitter> {};

struct SignalTrack {
    std::string name;
    std::string targetPath;
    std::vector<SignalEmitter> signals;

    float end() const;
    static void Describe(TypeBuilder<SignalTrack>& t);
};

template <>
struct FieldCodec<SignalTrack> : detail::RecordCodec<SignalTrack> {};

}  // namespace sky
