#include "app/GameApp.h"

#include <chrono>
#include <filesystem>
#include <memory>
#include <ostream>

#include "engine/audio/AudioSystem.h"
#include "engine/core/AssetDatabase.h"
#include "engine/core/SceneManager.h"
#include "engine/core/WallClock.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "engine/input/Screen.h"
#include "engine/log/Log.h"
#include "engine/math/Random.h"
#include "engine/physics/PhysicsLayers.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Window.h"
#include "engine/storage/PlayerPrefs.h"
#include "sdk/platform/StandInClock.h"

namespace sky {
namespace {

namespace fs = std::filesystem;

constexpr float kHeadlessFrameDelta = 1.0f / 60.0f;
// Runs on the fixed frame clock repeat exactly: the same seed, and a wall
// clock that starts at the same instant (2024-01-01 00:00 UTC).
constexpr std::uint32_t kFixedClockSeed = 1;
constexpr std::int64_t kFixedClockStartUtcMillis = 1704067200000;

fs::path AssetsDirectory() {
#ifdef SKYCASTER_ASSETS_DIR
    fs::path built(SKYCASTER_ASSETS_DIR);
    if (fs::is_directory(built)) return built;
#endif
    return fs::current_path() / "assets";
}

bool LimitReached(const AppOptions& o, std::int64_t frames, double seconds) {
    if (o.frames && frames >= *o.frames) return true;
    if (o.seconds && seconds + 1e-9 >= *o.seconds) return true;
    return false;
}

}  // namespace

int RunGame(const AppOptions& o, std::ostream& out, std::ostream& err) {
    if (o.help) {
        out << UsageText();
        return static_cast<int>(ExitCode::Ok);
    }

    // Progress and logs.
    const fs::path dataDir = o.dataDir.empty() ? PlayerPrefs::DefaultDataDirectory() : fs::path(o.dataDir);
    std::error_code ec;
    fs::create_directories(dataDir, ec);
    if (ec || !fs::is_directory(dataDir)) {
        err << "skycaster: cannot use data directory " << dataDir << ": " << ec.message() << "\n";
        return static_cast<int>(ExitCode::Failure);
    }
    Log::SetFileDirectory(dataDir);
    PlayerPrefs::Open(dataDir);

    RegisterAllTypes();
    AssetDatabase::SetRoot(AssetsDirectory());
    InputSystem::SetDefaultAxesFile(AssetsDirectory() / "input" / "axes.json");
    PhysicsLayers::Global().LoadFile((AssetsDirectory() / "physics" / "layers.json").string());

    World world;
    world.SetFrameDelta(kHeadlessFrameDelta);

    // A window unless headless; screenshots render offscreen when there is no display.
    const bool wantRender = !o.headless || !o.screenshot.empty();
    std::shared_ptr<Window> window;
    if (wantRender) {
        WindowOptions wo;
        wo.offscreen = o.headless || !Window::DisplayAvailable();
        if (!o.headless && wo.offscreen && o.screenshot.empty()) {
            err << "skycaster: no display found (DISPLAY is not set); run with --headless to play without a window\n";
            return static_cast<int>(ExitCode::NoDisplay);
        }
        std::string error;
        window = Window::Open(wo, error);
        if (!window) {
            err << "skycaster: cannot open a window: " << error << "\n";
            return static_cast<int>(ExitCode::NoDisplay);
        }
        Screen::SetSize(window->drawableWidth(), window->drawableHeight());
        window->AddEventHook([](const SDL_Event& e) { Input::FeedSdlEvent(e); });
        if (!world.System<RenderSystem>().AttachWindow(window)) {
            err << "skycaster: the window cannot draw with OpenGL 3.3\n";
            return static_cast<int>(ExitCode::NoDisplay);
        }
        if (!wo.offscreen) world.System<AudioSystem>().OpenDevice();
    }

    // A window runs on real time; headless and offscreen runs on the fixed
    // frame clock, where the stand-in SDKs answer on the game clock too.
    const bool realClock = window && !window->offscreen();
    if (realClock) {
        WallClock::UseSystemClock();
        StandInClock::SetTiming(StandInTiming::RealTime);
    } else {
        WallClock::FollowGameClock(kFixedClockStartUtcMillis);
        StandInClock::SetTiming(StandInTiming::GameClock);
    }
    Random::InitState(o.seed       ? *o.seed
                      : !realClock ? kFixedClockSeed
                                   : static_cast<std::uint32_t>(std::chrono::steady_clock::now().time_since_epoch().count()));

    // Start scene: named on the command line, else the first of the index.
    SceneManager& scenes = world.System<SceneManager>();
    std::string start = o.scene;
    if (start.empty()) {
        if (scenes.sceneIndex().empty()) {
            err << "skycaster: the scene index " << SceneManager::kIndexPath << " lists no scene\n";
            return static_cast<int>(ExitCode::Failure);
        }
        start = scenes.sceneIndex().front().name;
    }
    if (!scenes.LoadScene(start)) {
        err << "skycaster: cannot load scene \"" << start << "\": " << scenes.lastError() << "\n";
        return static_cast<int>(ExitCode::Failure);
    }

    // The frame loop: real clock in a window, fixed delta headless or offscreen.
    std::int64_t frames = 0;
    double seconds = 0;
    auto last = std::chrono::steady_clock::now();
    while (!world.quitRequested() && !LimitReached(o, frames, seconds)) {
        if (window && !window->PumpEvents()) break;
        float dt = kHeadlessFrameDelta;
        if (realClock) {
            const auto now = std::chrono::steady_clock::now();
            dt = std::chrono::duration<float>(now - last).count();
            last = now;
        }
        world.Step(dt);
        ++frames;
        seconds += dt;
    }

    int code = static_cast<int>(ExitCode::Ok);
    if (!o.screenshot.empty()) {
        if (world.System<RenderSystem>().CaptureScreenshot(o.screenshot)) {
            out << "screenshot written to " << o.screenshot << "\n";
        } else {
            err << "skycaster: cannot write the screenshot " << o.screenshot << "\n";
            code = static_cast<int>(ExitCode::Failure);
        }
    }
    world.Quit();
    PlayerPrefs::Save();
    return code;
}

}  // namespace sky
