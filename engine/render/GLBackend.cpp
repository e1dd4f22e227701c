#include "engine/render/GLBackend.h"

#include "engine/log/Log.h"

namespace sky {

struct GLBackend::State {};

GLBackend::GLBackend(Window& window) : window_(window), state_(std::make_unique<State>()) {}
GLBackend::~GLBackend() = default;

std::unique_ptr<GLBackend> GLBackend::Create(Window&) {
    Log::Error("GLBackend: not available in this build yet");
    return nullptr;
}

void GLBackend::Render(const World&, const RenderSettings&, const std::vector<OverlayBatch>&, RenderStats&) {}
void GLBackend::ReadPixels(std::vector<unsigned char>& rgba, int& width, int& height) {
    rgba.clear();
    width = height = 0;
}

}  // namespace sky
