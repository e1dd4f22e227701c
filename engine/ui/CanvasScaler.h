#pragma once
// CanvasScaler: sets its canvas's scale factor. ConstantPixelSize uses
// scaleFactor as given; ScaleWithScreenSize compares the screen with the
// reference resolution: MatchWidthOrHeight blends the width and height
// ratios logarithmically by matchWidthOrHeight (0 width, 1 height); Expand
// takes the smaller ratio, Shrink the larger.
#include "engine/core/EnumTable.h"
#include "engine/math/Vector2.h"
#include "engine/ui/UIBehaviour.h"

namespace sky {

enum class ScaleMode { ConstantPixelSize = 0, ScaleWithScreenSize = 1 };
enum class ScreenMatchMode { MatchWidthOrHeight = 0, Expand = 1, Shrink = 2 };

template <>
struct EnumTraits<ScaleMode> {
    static constexpr EnumMember<ScaleMode> members[] = {
        {ScaleMode::ConstantPixelSize, "ConstantPixelSize"},
        {ScaleMode::ScaleWithScreenSize, "ScaleWithScreenSize"},
    };
};
template <>
struct EnumTraits<ScreenMatchMode> {
    static constexpr EnumMember<ScreenMatchMode> members[] = {
        {ScreenMatchMode::MatchWidthOrHeight, "MatchWidthOrHeight"},
        {ScreenMatchMode::Expand, "Expand"},
        {ScreenMatchMode::Shrink, "Shrink"},
    };
};

class CanvasScaler : public UIBehaviour {
public:
    ScaleMode uiScaleMode = ScaleMode::ConstantPixelSize;
    float scaleFactor = 1.0f;
    Vector2 referenceResolution{800.0f, 600.0f};
    ScreenMatchMode screenMatchMode = ScreenMatchMode::MatchWidthOrHeight;
    float matchWidthOrHeight = 0.0f;
    float referencePixelsPerUnit = 100.0f;

    // Scale factor for a screen of this size.
    float ComputeScaleFactor(float screenWidth, float screenHeight) const;
    // Applies it to the canvas on this object.
    void Handle(int screenWidth, int screenHeight);

    static void Describe(TypeBuilder<CanvasScaler>& t);
};

}  // namespace sky
