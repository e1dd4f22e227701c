#pragma once
// Runs the app headless in this process, on a data directory of its own
// that each test starts fresh.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/GameApp.h"
#include "engine/core/WallClock.h"
#include "engine/log/Log.h"
#include "engine/storage/PlayerPrefs.h"
#include "framework/SystemsManager.h"
#include "sdk/consent/DrovikCmp.h"
#include "sdk/platform/NativeBridge.h"
#include "services/ConsentStatus.h"

namespace sky::test {

inline std::string FileText(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The analytics journal's event-analytics lines, as parsed objects.
inline std::vector<nlohmann::json> JournalEvents(const std::filesystem::path& file) {
    std::vector<nlohmann::json> out;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);) {
        nlohmann::json j = nlohmann::json::parse(line, nullptr, false);
        if (j.is_object() && j.value("service", "") == "events") out.push_back(std::move(j));
    }
    return out;
}

class AppRunTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = std::filesystem::temp_directory_path() /
              ("sky-app-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        FreshDataDirectory();
        InstallDrovikCmp(NativeBridge::Instance(), DrovikCmpScript{});  // the desktop plug-in: no form
    }
    void TearDown() override {
        PlayerPrefs::Close();
        Log::SetFileDirectory({});
        SystemsManager::ResetRegistry();
        ConsentStatus::ResetForTesting();
        InstallDrovikCmp(NativeBridge::Instance(), DrovikCmpScript{});
        WallClock::UseSystemClock();  // what a run leaves behind
        std::filesystem::remove_all(dir);
    }

    void FreshDataDirectory() {
        PlayerPrefs::Close();
        Log::SetFileDirectory({});
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
    }
    // A stored value from an earlier run.
    void Store(const std::string& key, int value) {
        PlayerPrefs::Open(dir);
        PlayerPrefs::SetInt(key, value);
        PlayerPrefs::Close();
    }
    // One headless run, as from a fresh process, with what it printed left
    // in `out` and `err`.
    int RunPrinting(AppOptions o) {
        SystemsManager::ResetRegistry();
        ConsentStatus::ResetForTesting();
        o.headless = true;
        o.dataDir = dir.string();
        out.str("");
        err.str("");
        return RunGame(o, out, err);
    }
    // A run that prints no error; the store stays open on the data
    // directory for reading back what the run stored.
    int Run(AppOptions o) {
        const int code = RunPrinting(std::move(o));
        EXPECT_EQ(err.str(), "");
        PlayerPrefs::Open(dir);
        return code;
    }
    int RunFrames(std::int64_t frames) {
        AppOptions o;
        o.frames = frames;
        return Run(o);
    }
    // The services scene's analytics marks the first session as seen when
    // it starts: proof that "LoadingScene" ran.
    static bool ReachedLoadingScene() { return PlayerPrefs::GetInt("first_session", -1) == 0; }

    std::filesystem::path dir;
    std::ostringstream out, err;
};

}  // namespace sky::test
