#pragma once
// AnimationClip: curves that key the local position, local rotation (as Euler
// angles), local scale and activation of objects under the animated root,
// addressed by child path ("" is the root itself, "arm/hand" a descendant),
// plus events that call named methods at clip times. A data asset
// ({"type": "AnimationClip", "fields": {...}}) or made in code.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/anim/AnimationCurve.h"
#include "engine/core/DataAsset.h"
#include "engine/core/TypeInfo.h"

namespace sky {

class GameObject;

enum class ClipProperty {
    LocalPositionX, LocalPositionY, LocalPositionZ,
    LocalEulerX, LocalEulerY, LocalEulerZ,
    LocalScaleX, LocalScaleY, LocalScaleZ,
    Active,  // the object is active while the value is above 0.5
};

template <>
struct EnumTraits<ClipProperty> {
    static constexpr EnumMember<ClipProperty> members[] = {
        {ClipProperty::LocalPositionX, "LocalPositionX"}, {ClipProperty::LocalPositionY, "LocalPositionY"},
        {ClipProperty::LocalPositionZ, "LocalPositionZ"}, {ClipProperty::LocalEulerX, "LocalEulerX"},
        {ClipProperty::LocalEulerY, "LocalEulerY"},       {ClipProperty::LocalEulerZ, "LocalEulerZ"},
        {ClipProperty::LocalScaleX, "LocalScaleX"},       {ClipProperty::LocalScaleY, "LocalScaleY"},
        {ClipProperty::LocalScaleZ, "LocalScaleZ"},       {ClipProperty::Active, "Active"}};
};

struct ClipCurve {
    std::string path;
    ClipProperty property = ClipProperty::LocalPositionX;
    AnimationCurve curve;

    static void Describe(TypeBuilder<ClipCurve>& t);
};

template <>
struct FieldCodec<ClipCurve> : detail::RecordCodec<ClipCurve> {};

// Which of the event's parameters the receiving method gets.
enum class AnimationEventArg { None, Int, Float, String };

template <>
struct EnumTraits<AnimationEventArg> {
    static constexpr EnumMember<AnimationEventArg> members[] = {{AnimationEventArg::None, "None"},
                                                                {AnimationEventArg::Int, "Int"},
                                                                {AnimationEventArg::Float, "Float"},
                                                                {AnimationEventArg::String, "String"}};
};

// The one of the three parameters that `argument` picks, as a message
// argument (empty for None); animation events and timeline signals carry these.
MessageArg PickEventArgument(AnimationEventArg argument, int intParameter, float floatParameter,
                             const std::string& stringParameter);

struct AnimationEvent {
    float time = 0.0f;
    std::string functionName;
    AnimationEventArg argument = AnimationEventArg::None;
    int intParameter = 0;
    float floatParameter = 0.0f;
    std::string stringParameter;

    MessageArg Argument() const;
    static void Describe(TypeBuilder<AnimationEvent>& t);
};

template <>
struct FieldCodec<AnimationEvent> : detail::RecordCodec<AnimationEvent> {};

// The curves of one transform channel (position, Euler rotation or scale:
// up to three axis curves; activation: one), as indices into curves().
enum class ClipChannelKind { Position, Euler, Scale, Active };

struct ClipChannel {
    std::string path;
    ClipChannelKind kind = ClipChannelKind::Position;
    int curve[3] = {-1, -1, -1};
};

// Groups curves by (path, channel), in first-appearance order.
std::vector<ClipChannel> BuildClipChannels(const std::vector<ClipCurve>& curves);

class AnimationClip : public DataAsset {
public:
    // Seconds; when not set (0) the time of the last key or event.
    float length() const;
    void SetLength(float seconds);
    bool loop() const { return loop_; }
    void SetLoop(bool loop) { loop_ = loop; }

    // Adds or replaces the curve of (path, property).
    void SetCurve(std::string path, ClipProperty property, AnimationCurve curve);
    void ClearCurves();
    const std::vector<ClipCurve>& curves() const { return curves_; }

    void AddEvent(AnimationEvent e);
    void ClearEvents();
    // In time order.
    const std::vector<AnimationEvent>& events() const;

    const std::vector<ClipChannel>& channels() const;
    // Grows with every change of curves or events (animators rebind on it).
    std::uint32_t version() const { return version_; }

    // Applies every curve at `time` (clip seconds, clamped to the keys) to
    // the objects under `root`; paths that do not resolve are skipped.
    void SampleAnimation(GameObject& root, float time) const;

    static void Describe(TypeBuilder<AnimationClip>& t);

private:
    void Prepare() const;
    void Changed();

    float length_ = 0.0f;
    bool loop_ = false;
    std::vector<ClipCurve> curves_;
    std::vector<AnimationEvent> events_;
    std::uint32_t version_ = 1;

    mutable bool prepared_ = false;
    mutable std::vector<AnimationEvent> sortedEvents_;
    mutable std::vector<ClipChannel> channels_;
};

}  // namespace sky
