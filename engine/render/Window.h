#pragma once
// Window: an SDL2 window with an OpenGL 3.3 core context. PumpEvents drains
// SDL's queue, keeps the window state (size, fullscreen with F11 or
// Alt+Enter, close) and hands every event to the registered hooks, which is
// how engine/input receives keys, mouse and touches.
//
// An offscreen window uses SDL's "offscreen" video driver (EGL, Mesa
// llvmpipe without a display) for screenshots and tests.
#include <functional>
#include <memory>
#include <string>
#include <vector>

union SDL_Event;
struct SDL_Window;

namespace sky {

struct WindowOptions {
    std::string title = "Skycaster";
    int width = 1280;
    int height = 720;
    bool resizable = true;
    bool fullscreen = false;
    bool offscreen = false;  // SDL offscreen driver: no display needed, never shown
    bool hidden = false;     // a normal window that is not shown
    bool vsync = true;
    int samples = 4;  // multisampling of the frame where the driver offers it; 0 or 1 for none
};

using WindowEventHook = std::function<void(const SDL_Event&)>;

class Window {
public:
    // Null with the reason in `error` when SDL or the GL context cannot start,
    // or, for a visible window, when there is no display. SDL_VIDEODRIVER in
    // the environment overrides the driver choice (e.g. x11 under Xvfb).
    static std::unique_ptr<Window> Open(const WindowOptions& options, std::string& error);
    // True when a desktop display looks reachable (X11 or Wayland).
    static bool DisplayAvailable();
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // Handles all pending events; false once the window was asked to close.
    bool PumpEvents();
    bool quitRequested() const { return quitRequested_; }

    int AddEventHook(WindowEventHook hook);
    void RemoveEventHook(int id);

    bool fullscreen() const { return fullscreen_; }
    void SetFullscreen(bool on);
    void ToggleFullscreen() { SetFullscreen(!fullscreen_); }

    // Size of the GL drawable in pixels.
    int drawableWidth() const;
    int drawableHeight() const;
    bool offscreen() const { return offscreen_; }
    int samples() const { return samples_; }
    // True when the driver accepted a swap interval of 1 (it may still not wait).
    bool vsync() const { return vsync_; }
    // The refresh rate of the window's display in Hz; 0 when unknown.
    int refreshRate() const;

    void MakeCurrent();
    void SwapBuffers();

    SDL_Window* sdlWindow() const { return window_.get(); }

private:
    Window() = default;
    void HandleEvent(const SDL_Event& e);

    struct Hook {
        int id;
        WindowEventHook fn;
    };
    // Declared in destruction order: the context goes before its window.
    std::unique_ptr<SDL_Window, void (*)(SDL_Window*)> window_{nullptr, nullptr};
    std::unique_ptr<void, void (*)(void*)> context_{nullptr, nullptr};  // SDL_GLContext
    bool videoInitialised_ = false;
    std::vector<Hook> hooks_;
    int nextHookId_ = 1;
    bool quitRequested_ = false;
    bool fullscreen_ = false;
    bool offscreen_ = false;
    int samples_ = 0;
    bool vsync_ = false;
};

}  // namespace sky
