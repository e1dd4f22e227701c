#pragma once
// RenderSystem: the world's rendering service. It collects the frame's
// overlay batches from the UI toolkit and, when a window is attached, draws
// the world's cameras in WorldPhase::Render and presents the frame. Without
// a window (headless) it keeps the same state and draws nothing.
//
// Overlay batches submitted during a frame are drawn at the end of that
// frame's Render phase and dropped when the next frame starts, so headless
// tests can read them after stepping (and a screenshot taken between frames
// shows them). Submit from LateUpdate or from a Render phase callback with an
// order below kRenderOrder; a batch submitted between frames is drawn by the
// next frame.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/render/OverlayBatch.h"
#include "engine/render/RenderRegistry.h"
#include "engine/render/RenderSettings.h"

namespace sky {

class Window;
class GLBackend;
class Camera;
class Light;
class MeshRenderer;
class LineRenderer;
class TrailRenderer;
class ParticleSystem;
class PostEffectVolume;

struct RenderStats {
    int drawCalls = 0;
    int triangles = 0;
    int cameras = 0;
    int samples = 0;  // multisampling of the frame (0: none)
    // Wall time of RenderFrame: building the draw lists and issuing the GL
    // calls (with a software rasteriser this includes its vertex work).
    double submitMilliseconds = 0;
    // CPU time the calling thread spent in RenderFrame (what a software
    // rasteriser's own threads do is not in it; waits for them are not either).
    double submitCpuMilliseconds = 0;
    // CPU time of building the frame's draw lists (gather, cull, sort,
    // instance and vertex data), without the time inside GL calls.
    double buildMilliseconds = 0;
};

class RenderSystem : public WorldSystem {
public:
    static constexpr int kRenderOrder = 1000;  // order of the draw in WorldPhase::Render

    explicit RenderSystem(World& world);
    ~RenderSystem() override;
    RenderSystem(const RenderSystem&) = delete;
    RenderSystem& operator=(const RenderSystem&) = delete;

    // The render system of the current world (created on first use).
    static RenderSystem& Current();

    // UI seam: queue a batch for this frame (copied or moved in).
    void SubmitOverlay(const OverlayBatch& batch);
    void SubmitOverlay(OverlayBatch&& batch);
    const std::vector<OverlayBatch>& overlays() const { return overlays_; }

    // Size of the render target in pixels: the window's drawable size, or
    // without a window the input module's Screen size.
    int screenWidth() const;
    int screenHeight() const;
    static int HeadlessWidth();
    static int HeadlessHeight();

    // Enabled render components of this world (they add themselves).
    RenderRegistry<Camera>& cameras() { return cameras_; }
    RenderRegistry<Light>& lights() { return lights_; }
    RenderRegistry<MeshRenderer>& meshRenderers() { return meshRenderers_; }
    RenderRegistry<LineRenderer>& lineRenderers() { return lineRenderers_; }
    RenderRegistry<TrailRenderer>& trailRenderers() { return trailRenderers_; }
    RenderRegistry<ParticleSystem>& particleSystems() { return particleSystems_; }
    RenderRegistry<PostEffectVolume>& volumes() { return volumes_; }

    // Fog, ambient light and skybox of this world.
    RenderSettings& settings() { return settings_; }
    const RenderSettings& settings() const { return settings_; }

    // Window and GL backend. Attaching creates the backend on the window's
    // context; false (with a logged error) when the context cannot draw.
    bool AttachWindow(std::shared_ptr<Window> window);
    void DetachWindow();
    bool hasBackend() const { return backend_ != nullptr; }
    Window* window() const { return window_.get(); }

    // Presents each drawn frame (swap buffers). Off for offscreen capture loops.
    void SetAutoPresent(bool present) { autoPresent_ = present; }

    // Draws the world as it is now and writes the image as PNG. False with a
    // logged error when there is no backend or the file cannot be written.
    bool CaptureScreenshot(const std::string& pngPath);
    // Draws the world now and returns the pixels (RGBA8, bottom row first).
    bool ReadFrame(std::vector<unsigned char>& rgba, int& width, int& height);

    // Draws all cameras of the world into the window (what the Render phase calls).
    void RenderFrame();
    const RenderStats& lastStats() const { return stats_; }

private:
    void OnFrameStart();
    void OnRender();

    World& world_;
    RenderSettings settings_;
    std::vector<OverlayBatch> overlays_;
    std::shared_ptr<Window> window_;
    std::unique_ptr<GLBackend> backend_;
    RenderStats stats_;
    RenderRegistry<Camera> cameras_;
    RenderRegistry<Light> lights_;
    RenderRegistry<MeshRenderer> meshRenderers_;
    RenderRegistry<LineRenderer> lineRenderers_;
    RenderRegistry<TrailRenderer> trailRenderers_;
    RenderRegistry<ParticleSystem> particleSystems_;
    RenderRegistry<PostEffectVolume> volumes_;
    bool autoPresent_ = true;
    std::size_t drawnOverlays_ = 0;  // batches the last Render phase saw
    int frameStartCallback_ = 0;
    int renderCallback_ = 0;
};

}  // namespace sky
