#pragma once
// GLBackend: draws a world's cameras with OpenGL 3.3 core on the current
// context of a Window. Owns every GL object (programs, buffers, textures,
// font atlases); created and destroyed with the context current.
//
// A frame renders into an offscreen framebuffer (RGBA8 + depth/stencil) of
// the window's drawable size, which is then copied to the window; screenshots
// read that framebuffer, so they match what the window shows.
#include <memory>
#include <vector>

namespace sky {

class Window;
class RenderSystem;
struct RenderStats;

class GLBackend {
public:
    // Null (with a logged error) when the context lacks OpenGL 3.3.
    static std::unique_ptr<GLBackend> Create(Window& window);
    ~GLBackend();
    GLBackend(const GLBackend&) = delete;
    GLBackend& operator=(const GLBackend&) = delete;

    // Draws every enabled camera of the world by depth, the post effects,
    // then the overlays, into the offscreen framebuffer.
    void Render(RenderSystem& system, RenderStats& stats);
    // Copies the last frame to the window (call before swapping).
    void Present();
    // Pixels of the last frame (RGBA8, bottom row first).
    void ReadPixels(std::vector<unsigned char>& rgba, int& width, int& height);

    struct State;

private:
    explicit GLBackend(Window& window);
    bool Init();

    Window& window_;
    std::unique_ptr<State> state_;
};

}  // namespace sky
