#pragma once
// An authored dialogue: its lines in the order they are shown.
#include <vector>

#include "engine/core/DataAsset.h"
#include "engine/core/TypeBuilder.h"
#include "ui/Replica.h"

namespace sky {

class DialogHolder : public DataAsset {
public:
    std::vector<Replica> replicas;

    const std::vector<Replica>& Replicas() const { return replicas; }

    static void Describe(TypeBuilder<DialogHolder>& t) {
        t.Base<DataAsset>();
        t.Field("replicas", &DialogHolder::replicas);
    }
};

}  // namespace sky
