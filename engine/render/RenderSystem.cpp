/*
 * Drives drawing from two world phase callbacks: the frame start drops overlays already drawn, and
 * the Render phase counts the current ones, draws through the backend and presents. Window and
 * backend are set and cleared as a pair, so a null backend_ marks a headless run. Screenshots go
 * through ReadFrame, which calls the same RenderFrame but does not swap buffers.
 */
#include "engine/render/RenderSystem.h"

#include <algorithm>
#include <chrono>
#include <ctime>

#include <stb_image_write.h>

#include "engine/input/Screen.h"
#include "engine/log/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/PostEffectVolume.h"
#include "engine/render/TrailRenderer.h"
#include "engine/render/GLBackend.h"
#include "engine/render/Window.h"

namespace sky {
namespace {

double ThreadCpuMilliseconds() {
    timespec t{};
    if (clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t) != 0) return 0;
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

}  // namespace

RenderSystem::RenderSystem(World& world) : world_(world) {
    // Order -1000 runs the cleanup before FrameStart callbacks of higher order.
    frameStartCallback_ = world_.AddPhaseCallback(WorldPhase::FrameStart, [this] { OnFrameStart(); }, -1000);
    renderCallback_ = world_.AddPhaseCallback(WorldPhase::Render, [this] { OnRender(); }, kRenderOrder);
}

RenderSystem::~RenderSystem() {
    // The backend's GL objects go while the window's context is still alive.
    if (backend_ && window_) window_->MakeCurrent();
    backend_.reset();
}

RenderSystem& RenderSystem::Current() { return World::CurrentOrDie().System<RenderSystem>(); }

void RenderSystem::SubmitOverlay(const OverlayBatch& batch) { overlays_.push_back(batch); }
void RenderSystem::SubmitOverlay(OverlayBatch&& batch) { overlays_.push_back(std::move(batch)); }

int RenderSystem::screenWidth() const { return window_ ? window_->drawableWidth() : HeadlessWidth(); }
int RenderSystem::screenHeight() const { return window_ ? window_->drawableHeight() : HeadlessHeight(); }
int RenderSystem::HeadlessWidth() { return Screen::width(); }
int RenderSystem::HeadlessHeight() { return Screen::height(); }

bool RenderSystem::AttachWindow(std::shared_ptr<Window> window) {
    // The old pair goes first, so a null window or a failed Create leaves the system headless
    // rather than on the previous window.
    DetachWindow();
    if (!window) return false;
    window->MakeCurrent();
    auto backend = GLBackend::Create(*window);
    if (!backend) return false;
    window_ = std::move(window);
    backend_ = std::move(backend);
    return true;
}

void RenderSystem::DetachWindow() {
    // GL objects are freed in the current context, so the backend is reset before the window
    // reference is dropped.
    if (backend_ && window_) window_->MakeCurrent();
    backend_.reset();
    window_.reset();
}

// With 3 batches counted at the last render and 1 submitted after it, the first 3 are erased and 1
// stays; min keeps the range within the vector.
void RenderSystem::OnFrameStart() {
    // Batches of the frame that was drawn go; batches submitted since then
    // (between frames) belong to this frame.
    overlays_.erase(overlays_.begin(), overlays_.begin() + static_cast<std::ptrdiff_t>(std::min(drawnOverlays_, overlays_.size())));
    drawnOverlays_ = 0;
}

void RenderSystem::OnRender() {
    // Counted before the headless return, so batches are dropped at the next frame start without a
    // window too.
    drawnOverlays_ = overlays_.size();
    if (!backend_) return;
    RenderFrame();
    if (autoPresent_) {
        backend_->Present();
        window_->SwapBuffers();
    }
}

void RenderSystem::RenderFrame() {
    if (!backend_) return;
    const auto start = std::chrono::steady_clock::now();
    const double cpuStart = ThreadCpuMilliseconds();
    window_->MakeCurrent();
    RenderStats stats;
    backend_->Render(*this, stats);
    stats.submitMilliseconds =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    stats.submitCpuMilliseconds = ThreadCpuMilliseconds() - cpuStart;
    // Stored once complete, so lastStats() holds the previous draw's figures until then.
    stats_ = stats;
}

bool RenderSystem::ReadFrame(std::vector<unsigned char>& rgba, int& width, int& height) {
    if (!backend_) {
        Log::Error("RenderSystem: no window to read a frame from (headless run)");
        return false;
    }
    RenderFrame();
    backend_->ReadPixels(rgba, width, height);
    return width > 0 && height > 0;
}

bool RenderSystem::CaptureScreenshot(const std::string& pngPath) {
    std::vector<unsigned char> rgba;
    int w = 0, h = 0;
    if (!ReadFrame(rgba, w, h)) return false;
    // PNG rows run top-down; the frame is bottom row first.
    stbi_flip_vertically_on_write(1);
    // w * 4 is the row stride: four bytes a pixel with no padding.
    const int ok = stbi_write_png(pngPath.c_str(), w, h, 4, rgba.data(), w * 4);
    // The flip flag is global to stb_image_write, so it is put back before the error check, for
    // the sake of other writers.
    stbi_flip_vertically_on_write(0);
    if (!ok) {
        Log::Error("RenderSystem: cannot write screenshot {}", pngPath);
        return false;
    }
    return true;
}

}  // namespace sky
