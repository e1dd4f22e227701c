#pragma once
// The game executable as a child process, for tests that need a real
// process: separate address spaces per run, a kill at any moment.
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/storage/JsonRecord.h"
#include "engine/storage/PlayerPrefs.h"
#include "flow/PlayerSaves.h"

extern char** environ;

namespace sky::test {

class GameProcess {
public:
    // Starts the game with `args`, its standard output and error going to `log`.
    GameProcess(const std::vector<std::string>& args, const std::filesystem::path& log) {
        std::vector<std::string> all{SKYCASTER_GAME_EXE};
        all.insert(all.end(), args.begin(), args.end());
        std::vector<char*> argv;
        for (std::string& a : all) argv.push_back(a.data());
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        posix_spawn_file_actions_adddup2(&actions, 1, 2);
        posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
        if (posix_spawn(&pid_, all[0].c_str(), &actions, nullptr, argv.data(), environ) != 0) pid_ = -1;
        posix_spawn_file_actions_destroy(&actions);
    }
    ~GameProcess() {
        if (pid_ > 0 && !reaped_) {
            ::kill(pid_, SIGKILL);
            Wait();
        }
    }
    GameProcess(const GameProcess&) = delete;
    GameProcess& operator=(const GameProcess&) = delete;

    bool started() const { return pid_ > 0; }
    void Kill() { ::kill(pid_, SIGKILL); }
    // The wait status (see waitpid).
    int Wait() {
        if (!reaped_) {
            while (::waitpid(pid_, &status_, 0) < 0 && errno == EINTR) {
            }
            reaped_ = true;
        }
        return status_;
    }

private:
    pid_t pid_ = -1;
    int status_ = 0;
    bool reaped_ = false;
};

// A data directory whose player has accepted the privacy policy, is past the
// skin selector and has seen the intro: "LoadingScene" goes on to the hub.
inline void PrepareDataDirectoryForTheHub(const std::filesystem::path& dir) {
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    PlayerPrefs::Open(dir);
    PlayerPrefs::SetInt("PlayerConsent", 1);
    PlayerSaves saves;
    saves.currentLevelNumber = 1;
    PlayerPrefs::SetString("playerSaves", ToJson(saves));
    PlayerPrefs::SetInt("PlayedIntroKey", 1);
    PlayerPrefs::Close();
}

}  // namespace sky::test
