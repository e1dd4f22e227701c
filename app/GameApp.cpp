/*
 * Carries one run of the game from parsed options to an exit code. RunGame sets up signals, the
 * data directory and the global registries, then builds a World in an inner block, gives it a
 * window, clocks, a seed and a start scene, and steps it until a limit, a quit, a signal or the
 * window ends the loop. Hash, label dump and screenshot are taken from the still living world
 * before it quits. RunReport carries what is needed past the world's end, and the destructors of
 * StopSignals and CloseStores undo their setup on the way out.
 */
#include "app/GameApp.h"

#include <atomic>
#include <cstdio>
#include <optional>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <memory>
#include <ostream>
#include <thread>
#include <vector>

#include <fmt/format.h>
#include <signal.h>
#include <unistd.h>

#include "app/CursorCapture.h"
#include "app/FramePacer.h"
#include "app/GameStateHash.h"
#include "app/InputScript.h"
#include "app/UiTextDump.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/AssetDatabase.h"
#include "engine/core/SceneManager.h"
#include "engine/core/WallClock.h"
#include "engine/core/World.h"
#include "engine/core/WorldFind.h"
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "engine/input/Screen.h"
#include "engine/log/Log.h"
#include "engine/math/Random.h"
#include "engine/physics/PhysicsLayers.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Window.h"
#include "engine/storage/PlayerPrefs.h"
#include "framework/PoolSystem.h"
#include "sdk/platform/StandInClock.h"
#include "services/PrivacyPolicyManager.h"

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
    // The directory fixed at build time wins when it exists; otherwise a run started in /games/sky
    // uses /games/sky/assets.
    fs::path built(SKYCASTER_ASSETS_DIR);
    if (fs::is_directory(built)) return built;
#endif
    return fs::current_path() / "assets";
}

bool LimitReached(const AppOptions& o, std::int64_t frames, double seconds) {
    // Tested before a step, so --frames 0 runs none and --frames 3 at most three.
    if (o.frames && frames >= *o.frames) return true;
    // Seconds are a sum of rounded deltas; the small margin keeps a sum that falls a hair short
    // from costing one more frame.
    if (o.seconds && seconds + 1e-9 >= *o.seconds) return true;
    return false;
}

// SIGINT and SIGTERM end the run the way a quit does. The handlers reset
// after the first signal, so a second one stops a run that hangs on its way out.
std::atomic<int> g_stopSignal{0};
// A signal handler may touch an atomic only if it is lock-free, so a platform where this one is
// not must fail to build.
static_assert(std::atomic<int>::is_always_lock_free);

extern "C" void OnStopSignal(int signal) { g_stopSignal.store(signal); }

// SIGUSR1 asks for a status line (soak runs sample the run with it).
std::atomic<bool> g_statusRequested{false};
extern "C" void OnStatusSignal(int) { g_statusRequested.store(true); }

// The handlers just store a value that the frame loop reads, so a signal takes effect between
// frames.
class StopSignals {
public:
    StopSignals() {
        // Cleared before the handler goes in: a value left by an earlier run would end this one at
        // once, and clearing later could wipe out a signal that had just arrived.
        g_stopSignal.store(0);
        struct sigaction action {};
        action.sa_handler = OnStopSignal;
        sigemptyset(&action.sa_mask);
        // The reset is per signal: after a first SIGINT the next SIGINT has its default effect,
        // while a first SIGTERM is still caught.
        action.sa_flags = SA_RESETHAND;
        sigaction(SIGINT, &action, &previousInt_);
        sigaction(SIGTERM, &action, &previousTerm_);
        g_statusRequested.store(false);
        struct sigaction status {};
        status.sa_handler = OnStatusSignal;
        sigemptyset(&status.sa_mask);
        sigaction(SIGUSR1, &status, &previousUsr1_);
        sigset_t both;
        sigemptyset(&both);
        sigaddset(&both, SIGINT);
        sigaddset(&both, SIGTERM);
        sigaddset(&both, SIGUSR1);
        // A blocked mask is inherited from the parent process; without this a launcher that blocks
        // these signals would keep the handlers from running.
        pthread_sigmask(SIG_UNBLOCK, &both, &previousMask_);
    }
    ~StopSignals() {
        sigaction(SIGINT, &previousInt_, nullptr);
        sigaction(SIGTERM, &previousTerm_, nullptr);
        sigaction(SIGUSR1, &previousUsr1_, nullptr);
        pthread_sigmask(SIG_SETMASK, &previousMask_, nullptr);
    }
    StopSignals(const StopSignals&) = delete;
    StopSignals& operator=(const StopSignals&) = delete;

    int received() const { return g_stopSignal.load(); }
    // Reads and clears in one step, so a request arriving in between is not lost. Several requests
    // within one frame give one line.
    bool TakeStatusRequest() { return g_statusRequested.exchange(false); }

private:
    struct sigaction previousInt_ {};
    struct sigaction previousTerm_ {};
    struct sigaction previousUsr1_ {};
    sigset_t previousMask_{};
};

const char* SignalName(int signal) { return signal == SIGINT ? "SIGINT" : signal == SIGTERM ? "SIGTERM" : "a signal"; }

std::string JoinNames(const std::vector<std::string>& names) {
    std::string out;
    for (const std::string& n : names) out += (out.empty() ? "" : ", ") + n;
    return out.empty() ? "none" : out;
}

// The start scene must be a name (or file) of the index; names are matched exactly.
bool InSceneIndex(SceneManager& scenes, const std::string& name) {
    for (const SceneIndexEntry& e : scenes.sceneIndex())
        if (e.name == name || e.path == name) return true;
    return false;
}

// True when the run ended in the consent scene with consent not settled: a
// first run waits there for the privacy policy to be accepted.
bool WaitingForConsent(const World& world) {
    const PrivacyPolicyManager* screen = world.FindObjectOfType<PrivacyPolicyManager>();
    return screen && !screen->loadRequested();
}

// Resident set size of this process in MiB (0 where /proc is not there).
double ResidentMiB() {
    std::FILE* f = std::fopen("/proc/self/statm", "r");
    if (!f) return 0;
    // The second field of statm counts resident pages, so 25600 pages of 4096 bytes give 100 MiB.
    long pages = 0, resident = 0;
    const int read = std::fscanf(f, "%ld %ld", &pages, &resident);
    std::fclose(f);
    return read == 2 ? static_cast<double>(resident) * static_cast<double>(::sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0)
                     : 0;
}

void PrintStatus(std::ostream& out, const World& world, std::int64_t frames) {
    std::size_t live = 0, active = 0;
    // The final true takes in inactive objects as well, which is why active ones are counted
    // apart.
    world.ForEachGameObject(
        [&](GameObject& go) {
            ++live;
            if (go.activeInHierarchy()) ++active;
        },
        true);
    const PoolSystem* pool = PoolSystem::Instance();
    out << fmt::format("status: frame {}, resident {:.1f} MiB, objects {} ({} active), parked in pools {}\n", frames,
                       ResidentMiB(), live, active, pool ? pool->ParkedCount() : 0)
        << std::flush;
}

struct RunReport {
    std::int64_t frames = 0;
    double seconds = 0;
    int stopSignal = 0;
    std::vector<std::string> scenes;  // in the order they were reached
    bool waitingForConsent = false;
};

// What a headless run did, for someone who saw no window.
void PrintHeadlessReport(std::ostream& out, const RunReport& r, const fs::path& dataDir, bool logToFile,
                         bool prefsOnDisk) {
    out << "Headless run ";
    if (r.stopSignal) out << "stopped by " << SignalName(r.stopSignal) << " ";
    out << fmt::format("after {} frames ({:.1f} s of game time); scenes reached: {}.\n", r.frames, r.seconds,
                       JoinNames(r.scenes));
    if (r.waitingForConsent) {
        out << "The run ended in the consent scene: a first run goes on to \"" << PrivacyPolicyManager::NextSceneName
            << "\" only once the privacy policy has been accepted in a window (`make play` on a desktop).\n";
    }
    const fs::path logFile = dataDir / "skycaster.log";
    if (logToFile)
        out << "Log: " << logFile.string() << "\n";
    else
        out << "Log: stderr only (" << logFile.string() << " cannot be written)\n";
    out << "Data directory: " << dataDir.string();
    if (!prefsOnDisk) out << " (not writable: progress was kept in memory for this run)";
    out << std::endl;
}

}  // namespace

int RunGame(const AppOptions& o, std::ostream& out, std::ostream& err) {
    if (o.help) {
        out << UsageText();
        return static_cast<int>(ExitCode::Ok);
    }
    // Made before the stores and the world and so destroyed after them: a first stop signal during
    // their shutdown still meets these handlers.
    StopSignals signals;

    // Progress and logs.
    const fs::path dataDir = o.dataDir.empty() ? PlayerPrefs::DefaultDataDirectory() : fs::path(o.dataDir);
    std::error_code ec;
    fs::create_directories(dataDir, ec);
    if (ec || !fs::is_directory(dataDir)) {
        err << "skycaster: cannot use data directory " << dataDir << ": " << ec.message() << "\n";
        return static_cast<int>(ExitCode::Failure);
    }
    // Failure to write the log or the prefs does not end the run. Both results are kept for the
    // headless report, and an empty DataDirectory after Open means the prefs stay in memory.
    const bool logToFile = Log::SetFileDirectory(dataDir);
    PlayerPrefs::Open(dataDir);
    const bool prefsOnDisk = !PlayerPrefs::DataDirectory().empty();
    // Every way out of the run closes the stores, after the world is gone.
    struct CloseStores {
        ~CloseStores() {
            // Saving needs the store still open, and the log file is let go last so that messages
            // from both calls can reach it.
            PlayerPrefs::Save();
            PlayerPrefs::Close();
            Log::SetFileDirectory({});
        }
    } closeStores;

    // Process-wide setup, done before the World exists so that everything created in it finds the
    // types, asset root, axes and layers in place.
    RegisterAllTypes();
    AssetDatabase::SetRoot(AssetsDirectory());
    InputSystem::SetDefaultAxesFile(AssetsDirectory() / "input" / "axes.json");
    PhysicsLayers::Global().LoadFile((AssetsDirectory() / "physics" / "layers.json").string());

    int code = static_cast<int>(ExitCode::Ok);
    RunReport report;
    {
        World world;
        world.SetFrameDelta(kHeadlessFrameDelta);

        // A window unless headless; screenshots render offscreen when there is no display.
        const bool wantRender = !o.headless || !o.screenshot.empty();
        // The event hook holds a reference to this pointer, so it is declared ahead of the window
        // and stays alive for as long as events are pumped.
        std::unique_ptr<CursorCapture> cursor;
        std::shared_ptr<Window> window;
        if (wantRender) {
            WindowOptions wo;
            wo.offscreen = o.headless || !Window::DisplayAvailable();
            // Without a display and without --headless the run goes on if a screenshot was asked
            // for, drawing offscreen on the fixed clock; otherwise it ends with NoDisplay.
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
            // A real window looks with a captured mouse; offscreen runs have no mouse to capture.
            if (!wo.offscreen) cursor = std::make_unique<CursorCapture>(CursorCapture::GameHooks());
            window->AddEventHook([&cursor](const SDL_Event& e) {
                if (cursor)
                    cursor->Feed(e);
                else
                    Input::FeedSdlEvent(e);
            });
            // A headless run draws only its screenshot: until then the
            // offscreen window just gives the screen its size.
            if (!o.headless && !world.System<RenderSystem>().AttachWindow(window)) {
                err << "skycaster: the window cannot draw with OpenGL 3.3\n";
                return static_cast<int>(ExitCode::NoDisplay);
            }
            if (!wo.offscreen) world.System<AudioSystem>().OpenDevice();
        }

        // A window runs on real time; headless and offscreen runs on the fixed
        // frame clock, where the stand-in SDKs answer on the game clock too.
        const bool realClock = window && !window->offscreen();
        // The clocks are chosen before the seed and the start scene, so code that runs during the
        // load already reads the right time.
        if (realClock) {
            WallClock::UseSystemClock();
            StandInClock::SetTiming(StandInTiming::RealTime);
        } else {
            WallClock::FollowGameClock(kFixedClockStartUtcMillis);
            StandInClock::SetTiming(StandInTiming::GameClock);
        }
        // An explicit seed wins: --headless gives 1, --headless --seed 7 gives 7, and a window
        // without --seed takes the low 32 bits of the steady clock. Seeding precedes the load, so
        // random draws made while the scene loads repeat too.
        Random::InitState(o.seed       ? *o.seed
                          : !realClock ? kFixedClockSeed
                                       : static_cast<std::uint32_t>(
                                             std::chrono::steady_clock::now().time_since_epoch().count()));

        // Start scene: named on the command line, else the first of the index.
        SceneManager& scenes = world.System<SceneManager>();
        // Registered before LoadScene so the start scene is recorded. Direct repeats are dropped
        // and later returns kept: A, A, B, A is reported as A, B, A.
        scenes.AddSceneLoadedListener([&report](Scene& s, LoadSceneMode) {
            if (report.scenes.empty() || report.scenes.back() != s.name()) report.scenes.push_back(s.name());
        });
        // With an empty index a named scene skips the name check and LoadScene decides; without a
        // name there is nothing to start, and the run fails.
        std::string start = o.scene;
        if (start.empty()) {
            if (scenes.sceneIndex().empty()) {
                err << "skycaster: the scene index " << SceneManager::kIndexPath << " lists no scene\n";
                return static_cast<int>(ExitCode::Failure);
            }
            start = scenes.sceneIndex().front().name;
        } else if (!scenes.sceneIndex().empty() && !InSceneIndex(scenes, start)) {
            std::vector<std::string> names;
            for (const SceneIndexEntry& e : scenes.sceneIndex()) names.push_back(e.name);
            err << "skycaster: no scene named \"" << start << "\"; the scenes are " << JoinNames(names)
                << " (names are case-sensitive)\n";
            return static_cast<int>(ExitCode::BadOptions);
        }
        if (!scenes.LoadScene(start)) {
            // The scene manager has logged why.
            err << "skycaster: the start scene \"" << start << "\" did not load\n";
            return static_cast<int>(ExitCode::Failure);
        }

        // Scripted or random input, applied before each frame.
        std::optional<InputScript> script;
        if (!o.inputScript.empty() && o.randomInput) {
            err << "skycaster: --input-script and --random-input exclude each other\n";
            return static_cast<int>(ExitCode::BadOptions);
        }
        if (!o.inputScript.empty()) {
            std::string error;
            script = InputScript::Load(o.inputScript, error);
            if (!script) {
                err << "skycaster: " << error << "\n";
                return static_cast<int>(ExitCode::BadOptions);
            }
        } else if (o.randomInput) {
            script = InputScript::Random(*o.randomInput);
        }

        // The frame loop: real clock in a window, fixed delta headless or offscreen.
        std::unique_ptr<FramePacer> pacer;
        if (realClock) {
            pacer = std::make_unique<FramePacer>(window->refreshRate(), window->vsync(),
                                                 [](FramePacer::Clock::time_point until) {
                                                     std::this_thread::sleep_until(until);
                                                 });
        }
        // Taken after the load, so loading time does not enter the first delta.
        auto last = std::chrono::steady_clock::now();
        while (!world.quitRequested() && !LimitReached(o, report.frames, report.seconds)) {
            // A stop signal leaves just the loop, so the hash, dump, screenshot and Quit below
            // still happen.
            if (signals.received()) break;
            // Window events and then script input go in ahead of the Step that is to read them.
            if (window && !window->PumpEvents()) break;
            if (signals.TakeStatusRequest()) PrintStatus(out, world, report.frames);
            if (script) script->BeforeFrame(report.frames, world.System<InputSystem>());
            // With the fixed delta, --seconds counts game time: --seconds 10 stops after 600
            // frames however long they take to compute.
            float dt = kHeadlessFrameDelta;
            if (realClock) {
                const auto now = std::chrono::steady_clock::now();
                // Measured from frame start to frame start, so it includes the pacer's sleep at
                // the end of the previous frame.
                dt = std::chrono::duration<float>(now - last).count();
                last = now;
            }
            world.Step(dt);
            // Comes after the step, so a screen the step has opened frees the mouse before the
            // next events are pumped.
            if (cursor) cursor->AfterFrame();
            ++report.frames;
            report.seconds += dt;
            if (pacer) pacer->FrameEnded(std::chrono::steady_clock::now());
        }
        report.stopSignal = signals.received();
        report.waitingForConsent = WaitingForConsent(world);
        if (o.stateHash)
            out << fmt::format("state hash: {:016x} after {} frames\n", GameStateHash(world), report.frames);
        // A failed dump sets the exit code but does not cut the ending short: the screenshot is
        // still tried and the world still quits.
        if (!o.uiDump.empty()) {
            std::string error;
            if (!WriteUiTextDump(world, o.uiDump, error)) {
                err << "skycaster: " << error << "\n";
                code = static_cast<int>(ExitCode::Failure);
            }
        }

        if (!o.screenshot.empty()) {
            RenderSystem& render = world.System<RenderSystem>();
            // A headless run attaches the renderer here for the first time; any other run that
            // gets this far was attached when its window opened.
            if (!render.hasBackend() && !render.AttachWindow(window)) {
                err << "skycaster: the window cannot draw with OpenGL 3.3\n";
                code = static_cast<int>(ExitCode::NoDisplay);
            } else if (render.CaptureScreenshot(o.screenshot)) {
                out << "screenshot written to " << o.screenshot << "\n";
            } else {
                err << "skycaster: cannot write the screenshot " << o.screenshot << "\n";
                code = static_cast<int>(ExitCode::Failure);
            }
        }
        // Quit runs while the world's systems, the stores and the log are still open.
        world.Quit();
    }

    if (o.headless) PrintHeadlessReport(out, report, dataDir, logToFile, prefsOnDisk);
    return code;
}

}  // namespace sky
