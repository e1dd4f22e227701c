/*
 * Checks an address, then hands it either to the handler installed for tests or to a child process
 * running xdg-open. OpenURL validates first, so neither gets a refused address; a handler takes
 * precedence and needs no display.
 */
#include "sdk/consent/UrlLauncher.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cctype>
#include <cstdlib>
#include <mutex>
#include <thread>

#include "engine/log/Log.h"

extern char** environ;

namespace sky {
namespace {

std::mutex g_mutex;
std::function<void(const std::string&)> g_handler;

// A variable that is set but empty counts as no display.
bool DisplayAvailable() {
    const char* x11 = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    return (x11 && *x11) || (wayland && *wayland);
}

bool LaunchBrowser(const std::string& url) {
    std::string program = "xdg-open";
    std::string arg = url;
    // The argument array wants writable char pointers, hence the local string copies.
    char* argv[] = {program.data(), arg.data(), nullptr};
    pid_t pid = 0;
    const int rc = posix_spawnp(&pid, "xdg-open", nullptr, nullptr, argv, environ);
    if (rc != 0) {
        Log::Warning("cannot start xdg-open (error {})", rc);
        return false;
    }
    // Reap the child without holding up the game.
    std::thread([pid] {
        int status = 0;
        // A signal can interrupt the wait with EINTR; giving up then would leave the finished
        // child a zombie.
        while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
    }).detach();
    // Means only that the process started; its exit status is not looked at.
    return true;
}

}  // namespace

bool UrlLauncher::IsHttpsUrl(std::string_view url) {
    constexpr std::string_view kScheme = "https://";
    // Keeps the index below in range and refuses the bare scheme of 8 characters.
    if (url.size() <= kScheme.size()) return false;
    for (std::size_t i = 0; i < kScheme.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(url[i])) != kScheme[i]) return false;
    for (unsigned char c : url)
        if (c <= 0x20 || c == 0x7f) return false;
    const std::string_view rest = url.substr(kScheme.size());
    const std::size_t hostEnd = rest.find_first_of("/?#");
    const std::string_view host = rest.substr(0, hostEnd);
    return !host.empty() && host.front() != '.' && host.front() != ':' && host.front() != '@';
}

bool UrlLauncher::OpenURL(std::string_view url) {
    const std::string address(url);
    if (!IsHttpsUrl(address)) {
        Log::Warning("not opening \"{}\": only https addresses are opened", address);
        return false;
    }
    std::function<void(const std::string&)> handler;
    {
        std::lock_guard lock(g_mutex);
        // Copied so that the handler runs unlocked and may itself call SetHandlerForTesting.
        handler = g_handler;
    }
    Log::Info("opening {}", address);
    if (handler) {
        handler(address);
        return true;
    }
    if (!DisplayAvailable()) return false;
    return LaunchBrowser(address);
}

void UrlLauncher::SetHandlerForTesting(std::function<void(const std::string&)> handler) {
    std::lock_guard lock(g_mutex);
    g_handler = std::move(handler);
}

}  // namespace sky
