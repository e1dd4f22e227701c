/*
 * Turns the screen size into a scale factor and stores it, with the reference pixels per unit, on
 * the canvas of the same object. Canvas::FitToScreen reads the stored factor, so Handle has to run
 * before it.
 */
#include "engine/ui/CanvasScaler.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/MathCodecs.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace sky {

void CanvasScaler::Describe(TypeBuilder<CanvasScaler>& t) {
    t.Base<UIBehaviour>();
    t.Field("uiScaleMode", &CanvasScaler::uiScaleMode);
    t.Field("scaleFactor", &CanvasScaler::scaleFactor);
    t.Field("referenceResolution", &CanvasScaler::referenceResolution);
    t.Field("screenMatchMode", &CanvasScaler::screenMatchMode);
    t.Field("matchWidthOrHeight", &CanvasScaler::matchWidthOrHeight);
    t.Field("referencePixelsPerUnit", &CanvasScaler::referencePixelsPerUnit);
}

float CanvasScaler::ComputeScaleFactor(float w, float h) const {
    if (uiScaleMode == ScaleMode::ConstantPixelSize) return scaleFactor > 0 ? scaleFactor : 1.0f;
    // Written as !(x > 0) so that NaN is rejected along with zero and negatives; the ratios and
    // logarithms below need positive numbers.
    if (!(referenceResolution.x > 0) || !(referenceResolution.y > 0) || !(w > 0) || !(h > 0)) return 1.0f;
    const float rx = w / referenceResolution.x;
    const float ry = h / referenceResolution.y;
    switch (screenMatchMode) {
        case ScreenMatchMode::Expand: return std::min(rx, ry);
        case ScreenMatchMode::Shrink: return std::max(rx, ry);
        case ScreenMatchMode::MatchWidthOrHeight:
        default: {
            const float m = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
            const float logW = std::log2(rx);
            const float logH = std::log2(ry);
            // Blending logarithms makes opposite ratios cancel: with rx 2, ry 0.5 and m 0.5 the
            // logs 1 and -1 meet at 0, giving a factor of 1, where a plain average would give
            // 1.25.
            return std::exp2(logW + (logH - logW) * m);
        }
    }
}

void CanvasScaler::Handle(int screenWidth, int screenHeight) {
    RectTransform* rt = rectTransform();
    Canvas* canvas = rt ? rt->uiParts().canvas : nullptr;
    if (!canvas || !canvas->isScreenSpace()) return;
    canvas->SetScaleFactor(ComputeScaleFactor(static_cast<float>(screenWidth), static_cast<float>(screenHeight)));
    canvas->SetReferencePixelsPerUnit(referencePixelsPerUnit);
}

}  // namespace sky
