#pragma once
// GLBackend: draws a world's cameras with OpenGL 3.3 core on the current
// context of a Window. Owns every GL object (programs, buffers, textures,
// font atlases); created and destroyed with a current context.
#include <memory>
#include <vector>

#include "engine/render/OverlayBatch.h"
#include "engine/render/RenderSettings.h"

namespace sky {

class World;
class Window;
struct RenderStats;

class GLBackend {
public:
    // Null (with a logged error) when the context lacks OpenGL 3.3.
    static std::unique_ptr<GLBackend> Create(Window& window);
    ~GLBackend();
    GLBackend(const GLBackend&) = delete;
    GLBackend& operator=(const GLBackend&) = delete;

    // Draws every enabled camera of the world by depth, then the overlays.
    void Render(const World& world, const RenderSettings& settings, const std::vector<OverlayBatch>& overlays,
                RenderStats& stats);
    // Pixels of the back buffer (RGBA8, bottom row first).
    void ReadPixels(std::vector<unsigned char>& rgba, int& width, int& height);

private:
    struct State;
    explicit GLBackend(Window& window);
    Window& window_;
    std::unique_ptr<State> state_;
};

}  // namespace sky
