/*
 * Holds a clip's authored curves and events, and derives from them a time-sorted event list and a
 * list of channels grouped by object. The derived lists are built lazily: an edit goes through
 * Changed, which marks them stale, and the next call of events() or channels() rebuilds both
 * through Prepare. Sampling walks the channels, finds each target under the root and applies the
 * curves the channel points to.
 */
#include "engine/anim/AnimationClip.h"

#include <algorithm>

#include "engine/anim/ClipSampler.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace sky {

void ClipCurve::Describe(TypeBuilder<ClipCurve>& t) {
    t.Field("path", &ClipCurve::path);
    t.Field("property", &ClipCurve::property);
    t.Field("curve", &ClipCurve::curve);
}

void AnimationEvent::Describe(TypeBuilder<AnimationEvent>& t) {
    t.Field("time", &AnimationEvent::time);
    t.Field("functionName", &AnimationEvent::functionName);
    t.Field("argument", &AnimationEvent::argument);
    t.Field("intParameter", &AnimationEvent::intParameter);
    t.Field("floatParameter", &AnimationEvent::floatParameter);
    t.Field("stringParameter", &AnimationEvent::stringParameter);
}

MessageArg PickEventArgument(AnimationEventArg argument, int intParameter, float floatParameter,
                             const std::string& stringParameter) {
    switch (argument) {
        case AnimationEventArg::Int: return intParameter;
        case AnimationEventArg::Float: return floatParameter;
        case AnimationEventArg::String: return stringParameter;
        case AnimationEventArg::None: break;
    }
    // None breaks out of the switch to this empty argument, and so would a value outside the enum.
    return {};
}

MessageArg AnimationEvent::Argument() const {
    return PickEventArgument(argument, intParameter, floatParameter, stringParameter);
}

void AnimationClip::Describe(TypeBuilder<AnimationClip>& t) {
    t.Base<DataAsset>();
    // The raw field is bound rather than length(), so an unset 0 stays 0 in the data instead of
    // becoming a computed length.
    t.Field("length", &AnimationClip::length_);
    t.Field("loop", &AnimationClip::loop_);
    t.Field("curves", &AnimationClip::curves_);
    t.Field("events", &AnimationClip::events_);
}

std::vector<ClipChannel> BuildClipChannels(const std::vector<ClipCurve>& curves) {
    std::vector<ClipChannel> out;
    for (std::size_t i = 0; i < curves.size(); ++i) {
        const ClipCurve& c = curves[i];
        // The arithmetic below relies on the order of ClipProperty: positions are 0 to 2, Euler
        // angles 3 to 5, scales 6 to 8. LocalEulerY is 4, so it becomes kind Euler with axis 4 - 3
        // = 1. Reordering the enum would send curves to the wrong channel.
        const int p = static_cast<int>(c.property);
        ClipChannelKind kind;
        int axis = 0;
        if (c.property == ClipProperty::Active) kind = ClipChannelKind::Active;
        else if (p <= static_cast<int>(ClipProperty::LocalPositionZ)) { kind = ClipChannelKind::Position; axis = p; }
        else if (p <= static_cast<int>(ClipProperty::LocalEulerZ)) { kind = ClipChannelKind::Euler; axis = p - 3; }
        else { kind = ClipChannelKind::Scale; axis = p - 6; }
        auto it = std::find_if(out.begin(), out.end(), [&](const ClipChannel& ch) { return ch.kind == kind && ch.path == c.path; });
        if (it == out.end()) {
            // An axis left at -1 has no curve.
            out.push_back(ClipChannel{c.path, kind, {-1, -1, -1}});
            it = out.end() - 1;
        }
        it->curve[axis] = static_cast<int>(i);  // a later duplicate wins
    }
    return out;
}

float AnimationClip::length() const {
    // A positive set length wins even when keys or events lie beyond it. Otherwise the latest time
    // counts: curves ending at 1.5 and an event at 2 give 2, and a clip without either gives 0.
    if (length_ > 0.0f) return length_;
    float end = 0.0f;
    for (const auto& c : curves_) end = std::max(end, c.curve.endTime());
    for (const auto& e : events_) end = std::max(end, e.time);
    return end;
}

void AnimationClip::SetLength(float seconds) {
    // Zero, negative and NaN input all store 0, which returns the clip to its computed length.
    length_ = seconds > 0.0f ? seconds : 0.0f;
    Changed();
}

void AnimationClip::SetCurve(std::string path, ClipProperty property, AnimationCurve curve) {
    for (auto& c : curves_)
        if (c.path == path && c.property == property) {
            c.curve = std::move(curve);
            Changed();
            return;
        }
    curves_.push_back(ClipCurve{std::move(path), property, std::move(curve)});
    Changed();
}

void AnimationClip::ClearCurves() {
    curves_.clear();
    Changed();
}

void AnimationClip::AddEvent(AnimationEvent e) {
    events_.push_back(std::move(e));
    Changed();
}

void AnimationClip::ClearEvents() {
    events_.clear();
    Changed();
}

void AnimationClip::Changed() {
    // The version lets users of the clip notice an edit by comparing numbers, while the flag only
    // concerns the clip's own derived lists.
    ++version_;
    prepared_ = false;
}

void AnimationClip::Prepare() const {
    if (prepared_) return;
    // Sorting a copy leaves the authored order in events_ untouched; the stable sort keeps events
    // with equal times in that order.
    sortedEvents_ = events_;
    std::stable_sort(sortedEvents_.begin(), sortedEvents_.end(),
                     [](const AnimationEvent& a, const AnimationEvent& b) { return a.time < b.time; });
    channels_ = BuildClipChannels(curves_);
    prepared_ = true;
}

const std::vector<AnimationEvent>& AnimationClip::events() const {
    Prepare();
    return sortedEvents_;
}

const std::vector<ClipChannel>& AnimationClip::channels() const {
    Prepare();
    return channels_;
}

void AnimationClip::SampleAnimation(GameObject& root, float time) const {
    // Channels hold indices into curves_, so the same vector they were built from has to go along
    // with them.
    for (const ClipChannel& ch : channels())
        if (Transform* t = root.transform().Find(ch.path)) detail::ApplyClipChannel(*t, ch, curves_, time, 1.0f);
}

}  // namespace sky
