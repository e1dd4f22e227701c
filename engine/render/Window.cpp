/*
 * Opens an SDL window with an OpenGL 3.3 core context, on screen or offscreen, and feeds its
 * events to the engine. Open works in a fixed order: driver choice, SDL video, GL attributes,
 * window, context, then swap interval and screen size. If a step fails it fills the error text and
 * returns null, and the destructor undoes what was already set up. Afterwards PumpEvents passes
 * events to HandleEvent, which updates the window's own state before the registered hooks see
 * them.
 */
#include "engine/render/Window.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include <SDL.h>

#if defined(__SANITIZE_ADDRESS__)
#include <dlfcn.h>
#include <link.h>

#include <string_view>
#endif

#include "engine/input/Screen.h"
#include "engine/log/Log.h"

namespace sky {
namespace {

#if defined(__SANITIZE_ADDRESS__)
// The GL driver keeps allocations reachable from its own globals and is
// unloaded when the last context goes. Once unloaded, LeakSanitizer sees those
// allocations as leaks of an "<unknown module>" that no suppression can name.
// Sanitizer builds keep the GL stack's modules loaded until exit instead.
void KeepGlDriverLoaded() {
    // Matches modules by parts of their path, so it has to run once the context exists and the
    // driver is loaded. Returning 0 keeps the walk going to the next module.
    dl_iterate_phdr(
        [](dl_phdr_info* info, std::size_t, void*) {
            const std::string_view path = info->dlpi_name;
            for (const std::string_view part : {"_dri.so", "libgallium", "libGLX", "libEGL", "libGL.so", "libglapi",
                                                "libLLVM"}) {
                if (path.find(part) == std::string_view::npos) continue;
                // NOLOAD only finds the loaded module; NODELETE pins it.
                dlopen(info->dlpi_name, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
                break;
            }
            return 0;
        },
        nullptr);
}
#else
void KeepGlDriverLoaded() {}
#endif

}  // namespace

// Looks at the environment only: a set variable does not prove that a display server answers. An
// empty value counts as unset.
bool Window::DisplayAvailable() {
    const char* x = std::getenv("DISPLAY");
    const char* w = std::getenv("WAYLAND_DISPLAY");
    return (x && *x) || (w && *w);
}

std::unique_ptr<Window> Window::Open(const WindowOptions& options, std::string& error) {
    std::unique_ptr<Window> win(new Window());
    win->offscreen_ = options.offscreen;
    win->samples_ = options.samples;

    const char* forced = std::getenv("SDL_VIDEODRIVER");
    // A driver forced through SDL_VIDEODRIVER may need neither display variable, so it is let
    // through to SDL.
    if (!options.offscreen && !DisplayAvailable() && !(forced && *forced)) {
        error = "no display to open a window on (DISPLAY and WAYLAND_DISPLAY are not set)";
        return nullptr;
    }
    const char* wanted = options.offscreen ? "offscreen" : nullptr;
    // SDL video is shared by the whole process and counted. Starting it again would keep the
    // running driver, so an offscreen request cannot be met while another one is active.
    if (SDL_WasInit(SDL_INIT_VIDEO)) {
        const char* current = SDL_GetCurrentVideoDriver();
        if (wanted && (!current || std::strcmp(current, wanted) != 0)) {
            error = "the SDL video subsystem already runs another driver";
            return nullptr;
        }
    }
    // SDL reads the driver hint while video starts, so it must be set before SDL_InitSubSystem.
    if (wanted) SDL_SetHint(SDL_HINT_VIDEODRIVER, wanted);
    // The window never grabs the process's signals or stops the screensaver.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = std::string("cannot start SDL video: ") + SDL_GetError();
        return nullptr;
    }
    // From here on the destructor owes SDL one matching quit, on the failure paths below too.
    win->videoInitialised_ = true;
    // SDL falls back to its offscreen driver when no display answers; a
    // window that should be seen must not silently become invisible.
    const char* driver = SDL_GetCurrentVideoDriver();
    if (!options.offscreen && driver && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0)) {
        error = std::string("no display to open a window on (SDL chose the \"") + driver + "\" video driver)";
        return nullptr;
    }

    // SDL reads these when it creates the window and the context, so they come before both. The
    // reset clears values left by an earlier window.
    SDL_GL_ResetAttributes();
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 8);

    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options.resizable) flags |= SDL_WINDOW_RESIZABLE;
    // Offscreen wins over the other options: such a window is hidden and does not go fullscreen.
    if (options.hidden || options.offscreen) flags |= SDL_WINDOW_HIDDEN;
    if (options.fullscreen && !options.offscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    const int w = std::max(1, options.width);
    const int h = std::max(1, options.height);
    win->window_ = {SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h, flags),
                    SDL_DestroyWindow};
    if (!win->window_) {
        error = std::string("cannot create the window: ") + SDL_GetError();
        return nullptr;
    }
    win->context_ = {SDL_GL_CreateContext(win->window_.get()), SDL_GL_DeleteContext};
    if (!win->context_) {
        error = std::string("cannot create an OpenGL 3.3 core context: ") + SDL_GetError();
        return nullptr;
    }
    SDL_GL_MakeCurrent(win->window_.get(), win->context_.get());
    KeepGlDriverLoaded();
    if (!options.offscreen) {
        // The swap interval belongs to the current context, hence after SDL_GL_MakeCurrent. vsync_
        // records what the driver accepted, not what was asked for.
        win->vsync_ = options.vsync && SDL_GL_SetSwapInterval(1) == 0;
        if (!win->vsync_) SDL_GL_SetSwapInterval(0);
    }
    win->fullscreen_ = options.fullscreen && !options.offscreen;
    // Screen counts drawable pixels, not window units: an 800x600 window on a 2x display can
    // report 1600x1200.
    Screen::SetSize(win->drawableWidth(), win->drawableHeight());
    return win;
}

// The context goes before its window, and both before SDL video, which they depend on. The quit
// lowers SDL's count, so other users of video keep it running.
Window::~Window() {
    context_.reset();
    window_.reset();
    if (videoInitialised_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

// Drains the queue before answering, so hooks still see events queued behind a quit.
bool Window::PumpEvents() {
    SDL_Event e;
    while (SDL_PollEvent(&e)) HandleEvent(e);
    return !quitRequested_;
}

void Window::HandleEvent(const SDL_Event& e) {
    switch (e.type) {
        case SDL_QUIT:
            quitRequested_ = true;
            break;
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_CLOSE) quitRequested_ = true;
            // SDL sends this for resizes by the user and by program calls, so a fullscreen switch
            // reaches Screen here as well.
            if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) Screen::SetSize(drawableWidth(), drawableHeight());
            break;
        case SDL_KEYDOWN:
            // Key repeats are ignored, or holding the key would flip the mode back and forth.
            if (!e.key.repeat && (e.key.keysym.sym == SDLK_F11 ||
                                  (e.key.keysym.sym == SDLK_RETURN && (e.key.keysym.mod & KMOD_ALT))))
                ToggleFullscreen();
            break;
        default:
            break;
    }
    // Hooks may add or remove hooks: iterate over a copy.
    const std::vector<Hook> hooks = hooks_;
    // Because of the copy, a hook removed during this event may still be called for it, and one
    // added now starts with the next event.
    for (const Hook& h : hooks) h.fn(e);
}

int Window::AddEventHook(WindowEventHook hook) {
    const int id = nextHookId_++;
    hooks_.push_back({id, std::move(hook)});
    return id;
}

void Window::RemoveEventHook(int id) {
    std::erase_if(hooks_, [id](const Hook& h) { return h.id == id; });
}

void Window::SetFullscreen(bool on) {
    if (offscreen_ || on == fullscreen_) return;
    if (SDL_SetWindowFullscreen(window_.get(), on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
        Log::Warning("Window: cannot switch fullscreen: {}", SDL_GetError());
        return;
    }
    // Reached only after SDL accepted the switch, so a failure leaves the flag matching the
    // window.
    fullscreen_ = on;
}

int Window::drawableWidth() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window_.get(), &w, &h);
    // At least 1, so callers can divide by it even if SDL reports 0.
    return std::max(1, w);
}

int Window::drawableHeight() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window_.get(), &w, &h);
    return std::max(1, h);
}

// Returns 0 when the rate is unknown, including for offscreen windows.
int Window::refreshRate() const {
    SDL_DisplayMode mode{};
    if (offscreen_ || SDL_GetWindowDisplayMode(window_.get(), &mode) != 0) return 0;
    return mode.refresh_rate > 0 ? mode.refresh_rate : 0;
}

// GL calls act on the context current in the calling thread, so this must come before drawing if
// another context was made current.
void Window::MakeCurrent() { SDL_GL_MakeCurrent(window_.get(), context_.get()); }
void Window::SwapBuffers() { SDL_GL_SwapWindow(window_.get()); }

}  // namespace sky
