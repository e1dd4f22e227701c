#pragma once
// Texture sizes limited for the device's memory class.
#include "framework/IntPair.h"

namespace sky {

class RenderTextureUtil final {
public:
    RenderTextureUtil() = delete;
    static constexpr int LowMemoryTextureMaxSize = 1024;
    static constexpr int MemoryTextureMaxSize = 2048;
    static constexpr int MemoryTextureMinSize = 2;

    // Each side at least 2; a size over the limit (1024 low-memory, else 2048)
    // is scaled so its longer side is 1024, then held within [2, limit].
    static IntPair GetTextureSizeBySystemMemory(IntPair originalSize, bool lowMemory);
};

}  // namespace sky
