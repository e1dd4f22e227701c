#pragma once
// UISystem: the toolkit's per-world service (created on first use by the
// first canvas, layout group or event system).
//   - Input phase: runs the current EventSystem (pointer events).
//   - Render phase (before the renderer): fits screen-space canvases to the
//     screen, runs the pending layout passes, builds one OverlayBatch per
//     canvas (and per world-space text) and submits them to the RenderSystem.
// It also answers raycasts through the canvases, topmost first.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/World.h"
#include "engine/math/Vector2.h"
#include "engine/render/OverlayBatch.h"
#include "engine/ui/RaycastResult.h"

namespace sky {

class Canvas;
class RectTransform;
class LayoutGroup;
class ContentSizeFitter;
class EventSystem;
class TextMesh3D;

class UISystem : public WorldSystem {
public:
    static constexpr int kRenderOrder = 500;  // before RenderSystem::kRenderOrder
    static constexpr int kInputOrder = 100;   // after the input module's own update

    explicit UISystem(World& world);
    ~UISystem() override;
    UISystem(const UISystem&) = delete;
    UISystem& operator=(const UISystem&) = delete;

    // The system of the current world, created on first use.
    static UISystem& Current();

    // Screen size in pixels: Screen::width/height unless overridden here.
    void SetScreenSizeOverride(int width, int height);
    void ClearScreenSizeOverride() { overrideScreen_ = false; }
    int screenWidth() const;
    int screenHeight() const;

    // Registration (by the components themselves).
    void RegisterCanvas(Canvas& c);
    void UnregisterCanvas(Canvas& c);
    void RegisterLayoutGroup(LayoutGroup& g);
    void UnregisterLayoutGroup(LayoutGroup& g);
    void RegisterFitter(ContentSizeFitter& f);
    void UnregisterFitter(ContentSizeFitter& f);
    void RegisterEventSystem(EventSystem& e);
    void UnregisterEventSystem(EventSystem& e);
    EventSystem* currentEventSystem() const;
    void RegisterText3D(TextMesh3D& t);
    void UnregisterText3D(TextMesh3D& t);

    // Layout.
    void MarkLayoutForRebuild(RectTransform& rt);
    // Fits canvases, notices changed groups and runs the pending passes.
    void UpdateLayout();
    bool isRebuildingLayout() const { return rebuilding_ > 0; }
    void BeginRebuild() { ++rebuilding_; }
    void EndRebuild() { --rebuilding_; }
    std::size_t pendingLayoutRoots() const { return dirtyRoots_.size(); }

    // Root canvases in draw order (world space first, then by sortingOrder).
    std::vector<Canvas*> RootCanvasesInDrawOrder() const;

    // Every raycast-target graphic under the screen point, topmost first.
    void RaycastAll(const Vector2& screenPoint, std::vector<RaycastResult>& out) const;

    // Draw lists of this frame: layout, then one batch per root canvas in
    // draw order, each built anew.
    void BuildDrawLists(std::vector<OverlayBatch>& out);
    // What the last Render phase built (also submitted to the RenderSystem).
    // The Render phase keeps a canvas's (or world text's) batch from the
    // frame before while nothing it is drawn from changed.
    const std::vector<OverlayBatch>& lastBatches() const { return batches_; }
    // How many of lastBatches() the last Render phase built anew.
    std::size_t lastRebuiltBatches() const { return rebuiltBatches_; }

private:
    // What a batch of batches_ was built from: its canvas or text and the
    // record of everything its items depend on.
    struct BatchSource {
        InstanceId owner = 0;
        std::vector<std::uint32_t> record;
        std::vector<std::size_t> cuts;    // a canvas's record: where each child's segment begins, and the end
        std::vector<std::size_t> starts;  // the batch: where each child's items begin, and the end (empty: one piece)
    };

    void OnInput();
    void OnRender();
    // The Render phase's lists: batches_ updated in place, rebuilt where a record changed.
    void UpdateDrawLists();
    std::size_t TakeSlot(std::size_t& used, InstanceId owner);
    // Builds a canvas's batch into its slot from this frame's record.
    void BuildCanvasBatch(Canvas& c, RectTransform& rt, std::size_t slot);
    // Whether child k's segment of this frame's record is the one the slot was built from.
    bool SegmentKept(const BatchSource& src, std::size_t k) const;

    World& world_;
    int inputCallback_ = 0;
    int renderCallback_ = 0;
    bool overrideScreen_ = false;
    int screenW_ = 0;
    int screenH_ = 0;
    int nextCanvasIndex_ = 1;
    int rebuilding_ = 0;
    std::vector<Canvas*> canvases_;
    std::vector<LayoutGroup*> groups_;
    std::vector<std::size_t> groupSignatures_;
    std::vector<ContentSizeFitter*> fitters_;
    std::vector<int> fitterSignatures_;
    std::vector<EventSystem*> eventSystems_;
    std::vector<TextMesh3D*> texts3D_;
    std::vector<Ref<RectTransform>> dirtyRoots_;
    std::vector<OverlayBatch> batches_;
    std::vector<BatchSource> sources_;  // beside batches_
    std::vector<std::uint32_t> record_;  // this frame's record, swapped in on a rebuild
    std::vector<std::size_t> cuts_;
    std::vector<std::size_t> starts_;
    OverlayBatch spare_;  // a rebuild's list, swapped with the slot's
    std::size_t rebuiltBatches_ = 0;
};

}  // namespace sky
