/*
 * Raises small sides to the minimum, then shrinks both by one common factor when either is over
 * the limit.
 */
#include "framework/RenderTextureUtil.h"

#include <algorithm>

namespace sky {

IntPair RenderTextureUtil::GetTextureSizeBySystemMemory(IntPair originalSize, bool lowMemory) {
    const int limit = lowMemory ? LowMemoryTextureMaxSize : MemoryTextureMaxSize;
    const int w = std::max(originalSize.x, MemoryTextureMinSize);
    const int h = std::max(originalSize.y, MemoryTextureMinSize);
    if (w <= limit && h <= limit) return {w, h};
    const float s = static_cast<float>(LowMemoryTextureMaxSize) / static_cast<float>(std::max(w, h));
    // For 4096 x 4 the factor is 0.25, giving 1024 and 1; the clamp lifts the 1 to 2.
    const int w2 = std::clamp(static_cast<int>(s * static_cast<float>(w)), MemoryTextureMinSize, limit);
    const int h2 = std::clamp(static_cast<int>(s * static_cast<float>(h)), MemoryTextureMinSize, limit);
    return {w2, h2};
}

}  // namespace sky
