/*
 * Plays a timeline by moving a clock: a step first fires the signals and triggers it passed, then
 * poses the tracks at the new time. Bind() resolves targets into arrays parallel to the asset's
 * track lists, and the playback methods walk both by the same index. Receivers and object switches
 * can run code that stops, scrubs or destroys the director, so the longer walks note `serial_` and
 * a reference to themselves first, and give up once the serial moves or the reference is empty.
 */
#include "engine/anim/PlayableDirector.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/AnimationSystem.h"
#include "engine/anim/Animator.h"
#include "engine/anim/ClipSampler.h"
#include "engine/anim/TimelineAsset.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/log/Log.h"

namespace sky {

PlayableDirector::PlayableDirector() = default;
PlayableDirector::~PlayableDirector() = default;

void PlayableDirector::Describe(TypeBuilder<PlayableDirector>& t) {
    t.Base<Behaviour>();
    t.Field("playOnAwake", &PlayableDirector::playOnAwake_);
    t.Field("extrapolationMode", &PlayableDirector::wrapMode_);
    t.Field("timeUpdateMode", &PlayableDirector::updateMode_);
    t.Field("initialTime", &PlayableDirector::initialTime_);
    t.Field("playableAsset", &PlayableDirector::asset_);
    t.Field("bindings", &PlayableDirector::bindings_);
    // Play is overloaded, so the parameterless wrapper is registered to give an unambiguous method
    // pointer.
    t.Method("Play", &PlayableDirector::PlayMessage);
    t.Method("Stop", &PlayableDirector::Stop);
    t.Method("Pause", &PlayableDirector::Pause);
    t.Method("Resume", &PlayableDirector::Resume);
    t.Method("Evaluate", &PlayableDirector::Evaluate);
}

void PlayableDirector::OnEnable() {
    world().System<AnimationSystem>().Add(*this);
    registered_ = true;
    if (playOnAwake_ && asset_) Play();
}

void PlayableDirector::OnDisable() {
    // Runs for a paused director too, so its activation tracks take their post-playback state and
    // `stopped` is raised.
    if (state_ != PlayState::Stopped) StopInternal(true);
    if (registered_) {
        if (auto* s = world().FindSystem<AnimationSystem>()) s->Remove(*this);
        registered_ = false;
    }
}

void PlayableDirector::SetPlayableAsset(TimelineAsset* asset) {
    // Must come before the asset is swapped: StopInternal() reads the old asset's activation
    // tracks to choose the end states.
    if (state_ != PlayState::Stopped) StopInternal(true);
    asset_.Reset(asset);
    bound_ = false;
}

// ---- Bindings --------------------------------------------------------------------

void PlayableBinding::Describe(TypeBuilder<PlayableBinding>& t) {
    t.Field("track", &PlayableBinding::track)
        .Check([](const std::string& name) { return !name.empty(); }, "expected the name of a timeline track");
    t.Field("target", &PlayableBinding::target);
}

void PlayableDirector::SetGenericBinding(std::string_view trackName, GameObject* target) {
    auto it = std::find_if(bindings_.begin(), bindings_.end(),
                           [&](const PlayableBinding& b) { return b.track == trackName; });
    // Null removes the entry instead of storing an empty target, because Resolve() treats the two
    // differently: without an entry the track's path is used again.
    if (!target) {
        if (it != bindings_.end()) bindings_.erase(it);
    } else if (it != bindings_.end()) {
        it->target.Reset(target);
    } else {
        bindings_.push_back(PlayableBinding{std::string(trackName), Ref<GameObject>(target)});
    }
    bound_ = false;
}

GameObject* PlayableDirector::GetGenericBinding(std::string_view trackName) const {
    for (const auto& b : bindings_)
        if (b.track == trackName) return b.target.Get();
    return nullptr;
}

GameObject* PlayableDirector::Resolve(const std::string& trackName, const std::string& path) const {
    // An entry for the track wins even when its target is empty; that returns null without trying
    // the path. Unnamed tracks skip the bindings.
    if (!trackName.empty())
        for (const auto& b : bindings_)
            if (b.track == trackName) return b.target.Get();
    // An empty path means the director's own object.
    if (path.empty()) return &gameObject();
    Transform* t = transform().Find(path);
    return t ? &t->gameObject() : nullptr;
}

void PlayableDirector::Bind() {
    const TimelineAsset* asset = asset_.Get();
    bound_ = asset != nullptr;
    // The asset and its version are remembered so that Step() and Evaluate() can tell when the
    // targets are out of date.
    boundAsset_ = asset_;
    activationTargets_.clear();
    animationTargets_.clear();
    parameterTargets_.clear();
    signalTargets_.clear();
    if (!asset) return;
    boundVersion_ = asset->version();
    auto missing = [&](const std::string& track, const std::string& path) {
        Log::Warning("timeline \"{}\" on \"{}\": track \"{}\" has no object at \"{}\"", asset->name(), gameObject().name(),
                     track, path);
    };
    for (const auto& t : asset->activationTracks()) {
        GameObject* g = Resolve(t.name, t.targetPath);
        if (!g) missing(t.name, t.targetPath);
        // An empty reference is stored for a missing object as well; skipping it would shift later
        // targets away from their tracks.
        activationTargets_.emplace_back(g);
    }
    for (const auto& t : asset->animationTracks()) {
        BoundAnimation b;
        GameObject* g = Resolve(t.name, t.targetPath);
        if (!g) missing(t.name, t.targetPath);
        b.root.Reset(g);
        b.channels = BuildClipChannels(t.curves);
        // Channel paths start at the track's object, and the transforms found are kept until the
        // next Bind().
        for (const auto& ch : b.channels) b.targets.emplace_back(g ? g->transform().Find(ch.path) : nullptr);
        animationTargets_.push_back(std::move(b));
    }
    for (const auto& t : asset->parameterTracks()) {
        GameObject* g = Resolve(t.name, t.targetPath);
        Animator* a = g ? g->GetComponent<Animator>() : nullptr;
        // An animator on the object itself is preferred over one below it.
        if (g && !a) a = g->GetComponentInChildren<Animator>(true);
        if (!a) Log::Warning("timeline \"{}\": track \"{}\" finds no animator", asset->name(), t.name);
        parameterTargets_.emplace_back(a);
    }
    for (const auto& t : asset->signalTracks()) {
        GameObject* g = Resolve(t.name, t.targetPath);
        if (!g) missing(t.name, t.targetPath);
        signalTargets_.emplace_back(g);
    }
    // Resized, not reassigned: a rebind during playback keeps the states saved at play start by
    // index, and added slots get -1, which StopInternal() leaves alone.
    revertStates_.resize(activationTargets_.size(), -1);
}

// ---- Control ------------------------------------------------------------------------

void PlayableDirector::Play(TimelineAsset& asset) {
    // Passing the asset already set does not stop anything, so a paused director goes on from its
    // time.
    if (asset_.Get() != &asset) SetPlayableAsset(&asset);
    Play();
}

void PlayableDirector::Play() {
    if (!asset_) {
        Log::Warning("director on \"{}\": Play without a timeline", gameObject().name());
        return;
    }
    if (state_ == PlayState::Playing) return;
    // Resuming from a pause skips this block, so the saved states still describe the objects as
    // they were before playback touched them.
    if (state_ == PlayState::Stopped) {
        Bind();
        revertStates_.assign(activationTargets_.size(), -1);
        for (std::size_t i = 0; i < activationTargets_.size(); ++i)
            if (GameObject* g = activationTargets_[i].Get()) revertStates_[i] = g->activeSelf() ? 1 : 0;
        // The first step includes its own start, so a signal at exactly the starting time fires;
        // later steps exclude theirs and do not repeat it.
        fromStart_ = true;
    }
    state_ = PlayState::Playing;
    ++serial_;
    // Raised last, once state and serial are final, so nothing here overwrites what a listener
    // does, such as pausing at once.
    played_.Invoke(*this);
}

void PlayableDirector::Pause() {
    if (state_ != PlayState::Playing) return;
    state_ = PlayState::Paused;
    ++serial_;
    paused_.Invoke(*this);
}

void PlayableDirector::Resume() {
    if (state_ == PlayState::Paused) Play();
}

void PlayableDirector::Stop() {
    if (state_ != PlayState::Stopped) StopInternal(true);
}

void PlayableDirector::StopInternal(bool raise) {
    Ref<PlayableDirector> self(this);
    // State, time and serial change before any object is switched, because SetActive can run code
    // that calls back in. If that code starts playback again, the serial differs and the loop
    // below returns without raising `stopped`.
    state_ = PlayState::Stopped;
    time_ = initialTime_;
    fromStart_ = false;
    const std::uint64_t serial = ++serial_;
    if (const TimelineAsset* asset = asset_.Get()) {
        const auto& tracks = asset->activationTracks();
        for (std::size_t i = 0; i < tracks.size() && i < activationTargets_.size(); ++i) {
            GameObject* g = activationTargets_[i].Get();
            if (!g) continue;
            // -1 leaves the object as it is. Revert also ends there when the target was missing at
            // play start.
            int want = -1;
            switch (tracks[i].postPlaybackState) {
                case PostPlaybackState::Active: want = 1; break;
                case PostPlaybackState::Inactive: want = 0; break;
                case PostPlaybackState::Revert: want = i < revertStates_.size() ? revertStates_[i] : -1; break;
                case PostPlaybackState::LeaveAsIs: break;
            }
            if (want >= 0 && g->activeSelf() != (want == 1)) g->SetActive(want == 1);
            if (!self || serial_ != serial) return;
        }
    }
    if (raise) stopped_.Invoke(*this);
}

void PlayableDirector::SetTime(double t) {
    const double d = duration();
    // Without an asset or with zero duration the range shrinks to 0. With a duration of 4, t = 7
    // gives 4.
    time_ = std::clamp(t, 0.0, d > 0.0 ? d : 0.0);
    // The next step then starts just after t, so a signal exactly at t does not fire unless Play()
    // starts from a stop. The new serial makes a step in progress give up instead of overwriting
    // the time set here.
    fromStart_ = false;
    ++serial_;
}

double PlayableDirector::duration() const {
    const TimelineAsset* a = asset_.Get();
    return a ? static_cast<double>(a->duration()) : 0.0;
}

void PlayableDirector::Evaluate() {
    if (!asset_) return;
    if (!bound_ || !(boundAsset_ == asset_) || boundVersion_ != asset_->version()) Bind();
    // A step from a time to itself, start excluded, contains no ended spans, so just the pose at
    // the current time is applied.
    ApplyTracks(time_, time_, false);
}

// ---- Playback ---------------------------------------------------------------------------

bool PlayableDirector::Unchanged(const Ref<PlayableDirector>& self, std::uint64_t serial) const {
    // `self` is tested first because the other operands read members that are gone once the
    // director is destroyed. A pause counts as a change here.
    return self && serial_ == serial && state_ == PlayState::Playing && !isDestroyPending();
}

bool PlayableDirector::Fire(double from, double to, bool inclusive) {
    const TimelineAsset* asset = asset_.Get();
    if (!asset) return false;
    // Excluding the start keeps neighbouring steps from sharing an event: with steps 0 to 1 and 1
    // to 2, a signal at 1 fires in the first alone.
    auto inWindow = [&](double t) { return (t > from || (inclusive && t == from)) && t <= to; };
    due_.clear();
    const auto& signals = asset->signalTracks();
    for (std::size_t ti = 0; ti < signals.size(); ++ti)
        for (std::size_t si = 0; si < signals[ti].signals.size(); ++si)
            if (inWindow(signals[ti].signals[si].time)) due_.push_back(Due{signals[ti].signals[si].time, false, ti, si});
    const auto& params = asset->parameterTracks();
    for (std::size_t ti = 0; ti < params.size(); ++ti) {
        if (params[ti].type != AnimatorControllerParameterType::Trigger) continue;
        for (std::size_t k = 0; k < params[ti].triggerTimes.size(); ++k)
            if (inWindow(params[ti].triggerTimes[k])) due_.push_back(Due{params[ti].triggerTimes[k], true, ti, k});
    }
    if (due_.empty()) return true;
    // Stable, so events at equal times keep the order of collection: signals before triggers,
    // lower tracks first.
    std::stable_sort(due_.begin(), due_.end(), [](const Due& a, const Due& b) { return a.time < b.time; });
    Ref<PlayableDirector> self(this);
    const std::uint64_t serial = serial_;
    // Iterates over a local copy, since a receiver that steps the director would refill due_.
    const std::vector<Due> due = due_;
    for (const Due& d : due) {
        const TimelineAsset* a = asset_.Get();
        if (!a) return false;
        if (d.trigger) {
            // An earlier receiver may have changed the asset or the targets, so the saved indexes
            // are checked again before use.
            if (d.track >= a->parameterTracks().size() || d.track >= parameterTargets_.size()) continue;
            if (Animator* anim = parameterTargets_[d.track].Get()) anim->SetTrigger(a->parameterTracks()[d.track].parameter);
        } else {
            if (d.track >= a->signalTracks().size() || d.track >= signalTargets_.size()) continue;
            const SignalTrack& track = a->signalTracks()[d.track];
            if (d.item >= track.signals.size()) continue;
            // Copied so that the method name and argument survive a receiver that edits the track.
            const SignalEmitter signal = track.signals[d.item];
            if (GameObject* g = signalTargets_[d.track].Get()) g->SendMessage(signal.method, signal.Argument());
        }
        if (!Unchanged(self, serial)) return false;
    }
    return true;
}

namespace {

// Clip seconds at timeline time t within the placed clip's span. The end of
// the span maps exactly to where the clip stops (a looping clip ending on a
// whole pass shows its last keys, not its first).
float ClipLocalTime(const AnimationTrackClip& c, const AnimationClip& clip, double t) {
    const float len = clip.length();
    const bool atEnd = t >= c.end();
    float local;
    // With start 2, clipIn 0.5 and speed 2, t = 3 gives 0.5 + 1 * 2 = 2.5 clip seconds.
    if (!atEnd) local = c.clipIn + static_cast<float>(t - c.start) * c.speed;
    else if (c.duration > 0.0f) local = c.clipIn + c.duration * c.speed;
    else local = c.clipIn + (c.speed > 0.0f ? len : len * c.speed);
    if (clip.loop() && len > 0.0f) {
        const float wrapped = std::fmod(local, len);
        // A looping clip of length 2 placed for 6 seconds at speed 1 leaves fmod(6, 2) = 0, and at
        // the end that becomes 2. The tolerance catches remainders slightly above 0 from rounding.
        return atEnd && local > 0.0f && wrapped <= len * 1e-5f ? len : wrapped;
    }
    return std::min(local, len);
}

}  // namespace

// Poses are layered by write order, the last one winning: the track's own curves, then spans that
// ended during the step, then spans that contain `to`.
bool PlayableDirector::ApplyAnimation(double from, double to, bool inclusive) {
    const TimelineAsset* asset = asset_.Get();
    if (!asset) return false;
    Ref<PlayableDirector> self(this);
    const std::uint64_t serial = serial_;
    const float ft = static_cast<float>(to);
    const auto& animation = asset->animationTracks();
    for (std::size_t i = 0; i < animation.size() && i < animationTargets_.size(); ++i) {
        BoundAnimation& b = animationTargets_[i];
        GameObject* root = b.root.Get();
        if (!root) continue;
        const AnimationTrack& track = animation[i];
        for (std::size_t c = 0; c < b.channels.size() && c < b.targets.size(); ++c)
            if (Transform* target = b.targets[c].Get()) detail::ApplyClipChannel(*target, b.channels[c], track.curves, ft, 1.0f);
        // Spans that ended during the step leave their last pose, under the ones still playing.
        for (const auto& c : track.clips) {
            const AnimationClip* clip = c.clip.Get();
            const double end = c.end();
            // For a step from 1 to 3, a span ending at 2 is sampled here; one ending at 3 is left
            // to the next loop, and one ending at 1 counts only when `inclusive`.
            if (!clip || to <= end || end < from || (end == from && !inclusive)) continue;
            clip->SampleAnimation(*root, ClipLocalTime(c, *clip, end));
            if (!self || serial_ != serial) return false;
        }
        for (const auto& c : track.clips) {
            const AnimationClip* clip = c.clip.Get();
            // Both ends are included, so when one clip ends where another starts, both are sampled
            // and the later in the list writes last.
            if (!clip || to < c.start || to > c.end()) continue;
            clip->SampleAnimation(*root, ClipLocalTime(c, *clip, to));
            if (!self || serial_ != serial) return false;
        }
        if (!self || serial_ != serial) return false;
    }
    return true;
}

bool PlayableDirector::ApplyTracks(double from, double to, bool inclusive) {
    const TimelineAsset* asset = asset_.Get();
    if (!asset) return false;
    Ref<PlayableDirector> self(this);
    const std::uint64_t serial = serial_;
    const double end = asset->duration();

    const auto& activation = asset->activationTracks();
    for (std::size_t i = 0; i < activation.size() && i < activationTargets_.size(); ++i) {
        GameObject* g = activationTargets_[i].Get();
        if (!g) continue;
        // Gaps between clips switch the object off. With clips 0 to 2 and 2 to 4 on a timeline of
        // length 4, time 2 belongs to the second clip alone, and time 4 still shows it.
        bool on = false;
        for (const auto& c : activation[i].clips)
            // The last instant of the timeline still shows clips that end there.
            if (to >= c.start && (to < c.end() || (to >= end && c.end() >= end))) on = true;
        if (g->activeSelf() != on) {
            g->SetActive(on);
            if (!self || serial_ != serial) return false;
        }
    }

    if (!ApplyAnimation(from, to, inclusive)) return false;

    const float ft = static_cast<float>(to);
    const auto& params = asset->parameterTracks();
    for (std::size_t i = 0; i < params.size() && i < parameterTargets_.size(); ++i) {
        Animator* a = parameterTargets_[i].Get();
        const AnimatorParameterTrack& track = params[i];
        // A track without keys leaves its parameter alone instead of writing a value.
        if (!a || track.curve.length() == 0) continue;
        const float v = track.curve.Evaluate(ft);
        switch (track.type) {
            case AnimatorControllerParameterType::Float: a->SetFloat(track.parameter, v); break;
            // Rounds to the nearest whole number, halves away from zero: 1.6 becomes 2 and -2.5
            // becomes -3.
            case AnimatorControllerParameterType::Int: a->SetInteger(track.parameter, static_cast<int>(std::lround(v))); break;
            case AnimatorControllerParameterType::Bool: a->SetBool(track.parameter, v > 0.5f); break;
            // Triggers are set by Fire() at their listed times, which is why Evaluate() does not
            // set them.
            case AnimatorControllerParameterType::Trigger: break;
        }
    }
    return true;
}

void PlayableDirector::Step(float deltaTime) {
    if (state_ != PlayState::Playing) return;
    if (!asset_) {
        StopInternal(true);
        return;
    }
    if (!bound_ || !(boundAsset_ == asset_) || boundVersion_ != asset_->version()) Bind();
    Ref<PlayableDirector> self(this);
    const std::uint64_t serial = serial_;
    const double d = duration();
    const double from = time_;
    // A negative delta counts as 0. Such a step right after a start still fires the events lying
    // exactly at the current time.
    const double to = time_ + std::max(0.0f, deltaTime);
    const bool inclusive = fromStart_;
    // Cleared before any event goes out, so a receiver that restarts playback can set it again for
    // the next step.
    fromStart_ = false;

    if (to < d) {
        // Stored before firing, so receivers read the new time and a scrub made by one of them is
        // not overwritten.
        time_ = to;
        if (!Fire(from, to, inclusive)) return;
        ApplyTracks(from, to, inclusive);
        return;
    }
    // A timeline of zero length takes the end branch below, which also keeps the division by d
    // valid.
    if (wrapMode_ == DirectorWrapMode::Loop && d > 0.0) {
        time_ = d;
        if (!Fire(from, d, inclusive)) return;
        // The pass that ends leaves its clips at their end before the wrap.
        if (!ApplyAnimation(from, d, inclusive)) return;
        // With d = 4, from = 3 and a step of 10, `to` is 13 and loops is 3: the events after 3 up
        // to 4 fire, then two whole passes, then 0 to 1 as the remainder 13 - 12.
        const double loops = std::floor(to / d);
        // Whole extra passes within one step (a long frame) fire once each, up to a limit.
        for (double k = 1.0; k < loops && k < 100.0; k += 1.0) {
            time_ = d;
            if (!Fire(0.0, d, true)) return;
        }
        // A whole pass also ends spans that lie before `from`. Sampling it once is enough, since
        // repeated passes end in the same pose.
        if (loops >= 2.0 && !ApplyAnimation(0.0, d, true)) return;
        time_ = to - loops * d;
        if (!Fire(0.0, time_, true)) return;
        ApplyTracks(0.0, time_, true);
        return;
    }
    // Hold comes back here on each later step with from equal to d and the start excluded, so no
    // event fires twice while the tracks are still applied.
    time_ = d;
    if (!Fire(from, d, inclusive)) return;
    if (!ApplyTracks(from, d, inclusive)) return;
    // ApplyTracks() does not test the serial after setting parameters, so it is tested here before
    // stopping.
    if (!self || serial_ != serial) return;
    if (wrapMode_ == DirectorWrapMode::None) StopInternal(true);
}

}  // namespace sky
