#pragma once
// Layout passes. A rectangle whose layout inputs changed marks its layout
// root (the top of the chain of enclosing layout groups) for the next pass
// of its world's UISystem; ForceRebuildLayoutImmediate runs a pass now.
// A pass computes the layout inputs bottom-up and sets rectangles top-down,
// horizontally first, then vertically.
namespace sky {

class RectTransform;

class LayoutRebuilder {
public:
    static void MarkLayoutForRebuild(RectTransform& rt);
    static void ForceRebuildLayoutImmediate(RectTransform& rt);

    // One full pass over the subtree of `root` (no marking).
    static void Rebuild(RectTransform& root);
};

}  // namespace sky
