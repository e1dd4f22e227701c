#pragma once
// PlayableDirector: plays a TimelineAsset on its object. Playing advances the
// time on the game clock (or unscaled time) in the Animation phase, fires
// signals and animator triggers the time passes, and evaluates the tracks.
// At the end the extrapolation mode decides: None stops (time back to the
// initial time, `stopped` raised), Hold stays on the last frame and keeps
// playing, Loop wraps. A step that passes the end of an animation clip's span
// samples the clip at its end, so the final pose does not depend on the frame
// length; past its span a clip leaves its object alone. Setting the time
// scrubs: nothing in between fires.
// Authored fields: "playableAsset" (a timeline asset) and "bindings".
#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/PlayableBinding.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Callback.h"
#include "engine/core/Ref.h"

namespace sky {

class Animator;
class GameObject;
class TimelineAsset;
class Transform;

enum class DirectorWrapMode { Hold, Loop, None };

template <>
struct EnumTraits<DirectorWrapMode> {
    static constexpr EnumMember<DirectorWrapMode> members[] = {
        {DirectorWrapMode::Hold, "Hold"}, {DirectorWrapMode::Loop, "Loop"}, {DirectorWrapMode::None, "None"}};
};

enum class DirectorUpdateMode { GameTime, UnscaledGameTime, Manual };

template <>
struct EnumTraits<DirectorUpdateMode> {
    static constexpr EnumMember<DirectorUpdateMode> members[] = {{DirectorUpdateMode::GameTime, "GameTime"},
                                                                 {DirectorUpdateMode::UnscaledGameTime, "UnscaledGameTime"},
                                                                 {DirectorUpdateMode::Manual, "Manual"}};
};

enum class PlayState { Stopped, Playing, Paused };

class PlayableDirector : public Behaviour {
public:
    PlayableDirector();
    ~PlayableDirector() override;

    TimelineAsset* playableAsset() const { return asset_.Get(); }
    // Stops a running playback first.
    void SetPlayableAsset(TimelineAsset* asset);

    // Plays on every activation (OnEnable) when set.
    bool playOnAwake() const { return playOnAwake_; }
    void SetPlayOnAwake(bool v) { playOnAwake_ = v; }
    DirectorWrapMode extrapolationMode() const { return wrapMode_; }
    void SetExtrapolationMode(DirectorWrapMode m) { wrapMode_ = m; }
    DirectorUpdateMode timeUpdateMode() const { return updateMode_; }
    void SetTimeUpdateMode(DirectorUpdateMode m) { updateMode_ = m; }
    // Where playback starts after a stop.
    double initialTime() const { return initialTime_; }
    void SetInitialTime(double t) { initialTime_ = t < 0.0 ? 0.0 : t; }

    // Starts (or resumes) from the current time; nothing while already playing.
    void Play();
    void Play(TimelineAsset& asset);
    // Ends playback: activation tracks take their post-playback state, the
    // time goes back to the initial time and `stopped` is raised.
    void Stop();
    void Pause();
    void Resume();
    // Applies the tracks at the current time (without signals or triggers).
    void Evaluate();

    double time() const { return time_; }
    // Scrubs to t (clamped to 0..duration); a playing director goes on from there.
    void SetTime(double t);
    double duration() const;
    PlayState state() const { return state_; }
    bool isPlaying() const { return state_ == PlayState::Playing; }

    // The object a track acts on, replacing its target path (null clears it).
    void SetGenericBinding(std::string_view trackName, GameObject* target);
    GameObject* GetGenericBinding(std::string_view trackName) const;

    // Raised after playback starts, pauses and stops.
    CallbackList<PlayableDirector&>& played() { return played_; }
    CallbackList<PlayableDirector&>& paused() { return paused_; }
    CallbackList<PlayableDirector&>& stopped() { return stopped_; }

    // Advances a playing director by `deltaTime` seconds; the animation
    // system calls it each frame unless the update mode is Manual.
    void Step(float deltaTime);

    static void Describe(TypeBuilder<PlayableDirector>& t);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    struct BoundAnimation {
        Ref<GameObject> root;
        std::vector<ClipChannel> channels;
        std::vector<Ref<Transform>> targets;  // per channel of the track's own curves
    };

    void Bind();
    GameObject* Resolve(const std::string& trackName, const std::string& path) const;
    // Applies the tracks at `to` after a step from `from` (from included when
    // `inclusive`): clips whose span ended in between are sampled at their end
    // first. False when a track switch stopped, scrubbed or destroyed the director.
    bool ApplyTracks(double from, double to, bool inclusive);
    bool ApplyAnimation(double from, double to, bool inclusive);
    // Fires signals and triggers in (from, to] (from included when `inclusive`);
    // false when a receiver stopped, paused, scrubbed or destroyed the director.
    bool Fire(double from, double to, bool inclusive);
    void StopInternal(bool raise);
    bool Unchanged(const Ref<PlayableDirector>& self, std::uint64_t serial) const;

    Ref<TimelineAsset> asset_;
    bool playOnAwake_ = true;
    DirectorWrapMode wrapMode_ = DirectorWrapMode::None;
    DirectorUpdateMode updateMode_ = DirectorUpdateMode::GameTime;
    double initialTime_ = 0.0;

    PlayState state_ = PlayState::Stopped;
    double time_ = 0.0;
    bool fromStart_ = false;    // the next step includes the current time
    std::uint64_t serial_ = 0;  // grows on play, stop, pause and scrub
    bool registered_ = false;

    std::deque<PlayableBinding> bindings_;
    bool bound_ = false;
    Ref<TimelineAsset> boundAsset_;
    std::uint32_t boundVersion_ = 0;
    std::vector<Ref<GameObject>> activationTargets_;
    std::vector<int> revertStates_;  // activeSelf at play start: 0, 1, or -1 unknown
    std::vector<BoundAnimation> animationTargets_;
    std::vector<Ref<Animator>> parameterTargets_;
    std::vector<Ref<GameObject>> signalTargets_;
    struct Due {
        double time;
        bool trigger;
        std::size_t track;
        std::size_t item;
    };
    std::vector<Due> due_;

    CallbackList<PlayableDirector&> played_;
    CallbackList<PlayableDirector&> paused_;
    CallbackList<PlayableDirector&> stopped_;

    void PlayMessage() { Play(); }
};

}  // namespace sky
