#pragma once
// Canvas: the root of a tree of UI elements. A screen-space overlay canvas
// covers the screen: its rectangle is the screen size divided by the scale
// factor, scaled by it, so world units under it are screen pixels
// (bottom-left origin). A world-space canvas keeps its own RectTransform and
// is drawn in the scene. Canvases are drawn by ascending sortingOrder
// (world-space ones before overlays) and raycast the other way round.
// A canvas below another canvas is part of that canvas.
#include "engine/core/EnumTable.h"
#include "engine/core/Ref.h"
#include "engine/ui/UIBehaviour.h"

namespace sky {

class Camera;

enum class RenderMode { ScreenSpaceOverlay = 0, ScreenSpaceCamera = 1, WorldSpace = 2 };

template <>
struct EnumTraits<RenderMode> {
    static constexpr EnumMember<RenderMode> members[] = {
        {RenderMode::ScreenSpaceOverlay, "ScreenSpaceOverlay"},
        {RenderMode::ScreenSpaceCamera, "ScreenSpaceCamera"},
        {RenderMode::WorldSpace, "WorldSpace"},
    };
};

class Canvas : public UIBehaviour {
public:
    RenderMode renderMode() const { return renderMode_; }
    void SetRenderMode(RenderMode m) { renderMode_ = m; }
    int sortingOrder() const { return sortingOrder_; }
    void SetSortingOrder(int order) { sortingOrder_ = order; }
    // Scale of canvas units to pixels (set by a CanvasScaler, else 1).
    float scaleFactor() const { return scaleFactor_; }
    void SetScaleFactor(float f);
    float referencePixelsPerUnit() const { return referencePixelsPerUnit_; }
    void SetReferencePixelsPerUnit(float v) { referencePixelsPerUnit_ = v; }

    // Camera that world-space canvases are raycast through (empty: the main camera).
    Ref<Camera> worldCamera;
    const Camera* eventCamera() const;

    // Screen-space canvases cover the screen (camera mode is drawn as overlay).
    bool isScreenSpace() const { return renderMode_ != RenderMode::WorldSpace; }
    bool isRootCanvas() const;
    Canvas& rootCanvas();
    // Order among canvases with equal sortingOrder (enable order).
    int registrationIndex() const { return registrationIndex_; }

    // Fits a root screen-space canvas to the screen; called by the layout pass.
    void FitToScreen(int screenWidth, int screenHeight);

    // Runs the pending layout of every canvas of the current world now.
    static void ForceUpdateCanvases();

    static void Describe(TypeBuilder<Canvas>& t);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class UISystem;
    RenderMode renderMode_ = RenderMode::ScreenSpaceOverlay;
    int sortingOrder_ = 0;
    float scaleFactor_ = 1.0f;
    float referencePixelsPerUnit_ = 100.0f;
    int registrationIndex_ = 0;
};

}  // namespace sky
