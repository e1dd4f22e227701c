#pragma once
#include "engine/render/OverlayBatch.h"
#include "engine/core/MonoBehaviour.h"
namespace sky {
class TextMesh3D : public MonoBehaviour {
public:
    bool BuildBatch(OverlayBatch&) { return false; }
};
}  // namespace sky
