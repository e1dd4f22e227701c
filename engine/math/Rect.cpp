/*
 * Tests rectangles against points and each other, and prints them, using edges computed from
 * corner and size.
 */
#include "engine/math/Rect.h"

#include <cstdio>

namespace sky {

bool Rect::Contains(const Vector2& p) const {
    return p.x >= xMin() && p.x < xMax() && p.y >= yMin() && p.y < yMax();
}

// Strict comparisons exclude shared edges: x ranges 0 to 2 and 2 to 4 fail on 2 > 2.
bool Rect::Overlaps(const Rect& o) const {
    return o.xMax() > xMin() && o.xMin() < xMax() && o.yMax() > yMin() && o.yMin() < yMax();
}

std::string Rect::ToString() const {
    char buf[128];
    std::snprintf(buf, sizeof buf, "(x:%.2f, y:%.2f, width:%.2f, height:%.2f)", static_cast<double>(x),
                  static_cast<double>(y), static_cast<double>(width), static_cast<double>(height));
    return buf;
}

} // namespace sky
