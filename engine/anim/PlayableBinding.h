#pragma once
// The object a timeline track acts on for one director, by track name
// (authored as {"track": "Banner", "target": {"ref": 11}}). Track names are
// unique among a director's bindings; an empty target leaves the track
// without an object.
#include <string>

#include "engine/anim/AnimRecordCodec.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace sky {

struct PlayableBinding {
    std::string track;
    Ref<GameObject> target;

    static constexpr const char* kKeyField = "track";
    const std::string& RecordKey() const { return track; }
    static void Describe(TypeBuilder<PlayableBinding>& t);
};

template <>
struct FieldCodec<PlayableBinding> : detail::RecordCodec<PlayableBinding> {};

}  // namespace sky
